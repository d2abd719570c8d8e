// SPDX-License-Identifier: GPL-3.0-or-later
#include "play.h"

#include "battle.h"
#include "texts.h"

#include <cassert>

namespace tv {

std::optional<MoveRefusal> playMove(Game& game, Frontend& frontend, Side side, const LegalMove& move) {
    const bool computer = side == Side::Computer;
    if (game.PlacementMode) return MoveRefusal::NotInGame;
    if (game.PlayerTurn == computer) return MoveRefusal::NotItsTurn;
    if (!IsLegalMove(game, side, move)) return MoveRefusal::NotLegal;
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
    return std::nullopt;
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
