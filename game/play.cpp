// SPDX-License-Identifier: GPL-3.0-or-later
#include "play.h"

#include "battle.h"
#include "texts.h"

#include <cassert>

namespace tv {

namespace {

// The match as it stands before one of the player's moves, for taking it back: the move
// record is left out of the copy, as it only grows during a game.
void keepForTakeBack(Game& game) {
    Game::BeforeMove before;
    before.moves = game.History.size();
    std::vector<MoveRecord> record = std::move(game.History);
    game.History.clear();
    before.match = game;
    game.History = std::move(record);
    game.takeBacks.push_back(std::move(before));
}

} // namespace

std::optional<MoveRefusal> playMove(Game& game, Frontend& frontend, Side side, const LegalMove& move) {
    const bool computer = side == Side::Computer;
    if (game.PlacementMode) return MoveRefusal::NotInGame;
    if (game.PlayerTurn == computer) return MoveRefusal::NotItsTurn;
    if (!IsLegalMove(game, side, move)) return MoveRefusal::NotLegal;
    if (!computer) keepForTakeBack(game);
    const bool selected =
        game.Selecting && game.SelX == move.fromX && game.SelY == move.fromY && game.MoveMap(move.toX, move.toY) > 0;
    if (!selected) {
        game.CurX = move.fromX;
        game.CurY = move.fromY;
        game.Selecting = false;
        SelectKoma(game, computer);
    }
    game.CurX = move.toX;
    game.CurY = move.toY;
    MoveKoma(game, frontend, false);
    if (computer) restComputerPhases(game);
    assert(game.Match::inconsistency().empty());
    // A move that ended the game has been told with the ending; the game is back in placement.
    if (!game.PlacementMode) game.report(MatchEvent::Moved);
    return std::nullopt;
}

bool takeBack(Game& game) {
    if (!game.canTakeBack()) return false;
    Game::BeforeMove before = std::move(game.takeBacks.back());
    game.takeBacks.pop_back();
    std::vector<MoveRecord> record = std::move(game.History);
    record.resize(before.moves);
    const std::int32_t takenBack = game.TakenBack + 1;
    static_cast<Match&>(game) = std::move(before.match);
    game.History = std::move(record);
    game.TakenBack = takenBack;
    game.txtMsg = std::string(text::TookBack) + text::CRLF + text::LogSeparator + text::CRLF + game.txtMsg;
    game.dropHint();
    game.refreshTurnEntries();
    game.report(MatchEvent::TakenBack);
    return true;
}

void moveSelection(Game& game, Frontend& frontend, bool showMsg) {
    if (game.PlacementMode || game.SelX == 0) {
        MoveKoma(game, frontend, showMsg);
        return;
    }
    if (playMove(game, frontend, Side::Player, {game.SelX, game.SelY, game.CurX, game.CurY}) && showMsg)
        frontend.MsgBox(text::CannotMove, MsgButtons::OK, AppTitle);
}

void restComputerPhases(Game& game) {
    game.ThinkPhase = PhaseClear;
    game.setComputerThinking(false);
    game.FruitlessCycles = 0;
}

} // namespace tv
