// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamestart.h"

#include "game/gameend.h"
#include "game/movement.h"
#include "game/placement.h"
#include "game/texts.h"

#include <vector>

namespace tv {

void RandomPlacement(Game& game, Frontend& frontend) {
    if (freeZoneCells(game, PlayerZone) < piecesToPlace(game.OkiList, game.OkiCount)) {
        frontend.MsgBox(text::PlayerZoneTooSmall, MsgButtons::OK, AppTitle, MsgIcon::Exclamation);
        return;
    }
    RandomPlace(game, game.OkiList, game.OkiCount, PlayerZone, false);
    KomaSetEnd(game);
}

void EndPlacement(Game& game, Frontend& frontend) {
    // Any nonzero count among the entries 0 through OkiCount, kept within the list's size, means
    // pieces are still in the hand.
    bool left = false;
    for (std::int32_t i = 0; i <= game.OkiCount && static_cast<std::size_t>(i) < game.OkiList.size(); ++i)
        left = left || game.OkiList[static_cast<std::size_t>(i)] != 0;
    // With pieces left, the hand closes only when the player answers OK; an empty hand closes
    // without asking.
    if (left && frontend.MsgBox(text::AskEndPlacement, MsgButtons::OKCancel, AppTitle) != MsgResult::OK) return;
    KomaSetEnd(game);
}

void StartGame(Game& game, Frontend& frontend, bool playerFirst) {
    std::vector<std::int32_t> enemyList;
    // n is the count BuildKomaList gives for the computer's list, and it is what both the zone
    // check and RandomPlace go by.
    std::int32_t n = BuildKomaList(game, enemyList, false);
    // The computer's zone must take every one of its pieces before anything changes.
    if (freeZoneCells(game, EnemyZone) < piecesToPlace(enemyList, n)) {
        frontend.MsgBox(text::EnemyZoneTooSmall, MsgButtons::OK, AppTitle, MsgIcon::Exclamation);
        return;
    }
    // Both start entries are switched off, so a second start cannot be chosen while this game
    // runs.
    game.menus.MenuConn[ConnEntry::StartFirst].enabled = false;
    game.menus.MenuConn[ConnEntry::StartSecond].enabled = false;
    game.PlayerTurn = playerFirst;
    game.PlacementMode = false;
    RandomPlace(game, enemyList, n, EnemyZone, true);
    // A piece selected during placement must not carry its zone-wide marks into play.
    game.Selecting = false;
    ClearMoveMap(game);
    // Taken after the computer's pieces are placed, so StartBan is set from the board the game
    // begins from.
    game.StartBan = game.BanKoma;
    game.History.clear();
    game.report(MatchEvent::GameStarted);
    // The starting position may already end the game; when the player moves first, EndIfStuck
    // checks the player's side at once.
    CheckGameEnd(game, frontend);
    if (game.PlayerTurn) EndIfStuck(game, frontend, Side::Player);
}

} // namespace tv
