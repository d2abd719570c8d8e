// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameend.h"

#include "movement.h"
#include "placement.h"
#include "texts.h"

#include <utility>

namespace tv {

namespace {

using Winner = Ending::Winner;
using Reason = Ending::Reason;

// The box of an ending: its text and caption.
std::pair<const char*, const char*> verdictOf(const Ending& ending) {
    // Only a Player winner counts as won, so a Computer winner takes the losing texts. Nobody only
    // arrives here with DrawLine, which is handled before `won` is read.
    const bool won = ending.winner == Winner::Player;
    switch (ending.reason) {
    case Reason::DrawLine: return {text::DrawText, text::DrawCaption};
    case Reason::Landing:
        return won ? std::pair{text::TransportWinText, text::WinCaption}
                   : std::pair{text::InvadedText, text::LoseCaption};
    // Every other reason, such as NoMobilePiece and NoLegalMove from this file, gets the
    // no-mobile-piece texts, and the winner picks which side's.
    default:
        return won ? std::pair{text::NoMobileEnemyText, text::WinCaption}
                   : std::pair{text::NoMobileOwnText, text::LoseCaption};
    }
}

// Tells whoever keeps the game how it ended, shows the verdict and sets up the next game.
void declareEnd(Game& game, Frontend& frontend, const Ending& ending) {
    // The report goes out first and ReGame runs only after the modal box is closed, so the
    // finished position stays on screen while the verdict is shown.
    game.report(MatchEvent::Ended, ending);
    const auto [verdict, caption] = verdictOf(ending);
    frontend.MsgBox(verdict, MsgButtons::OK, caption);
    ReGame(game);
}

} // namespace

std::optional<Ending> endingAfterMoveTo(const Match& game, int x, int y) {
    // The totals are kept in 64 bits so that adding many pieces' move values cannot overflow.
    std::int64_t playerMobility = 0, computerMobility = 0;
    // A draw is assumed until a mobile player piece stands below DrawRow (cy > DrawRow) or a
    // mobile computer piece stands above it. Pieces on DrawRow itself never clear it, and a board
    // with no pieces stays a draw.
    bool draw = true;
    for (int cy = 1; cy <= game.MaxY; ++cy) {
        for (int cx = 1; cx <= game.MaxX; ++cx) {
            std::int32_t move = game.moveOf(game.BanKoma(cx, cy));
            if (game.IsMine(cx, cy)) {
                playerMobility += move;
                if (cy > DrawRow && move != 0) draw = false;
            } else if (game.IsEnemy(cx, cy)) {
                computerMobility += move;
                if (cy < DrawRow && move != 0) draw = false;
            }
        }
    }

    // A code the table does not know gives a null info, which counts as no transport.
    const KomaCode here = game.BanKoma(x, y);
    const KomaInfo* info = game.infoOf(here);
    const bool transport = info != nullptr && info->Landing;
    const std::int32_t terrain = game.AreaMap(x, y);

    // The order of the checks decides ties. If neither side has a mobile piece, draw is still true
    // and the game is a draw, not a loss.
    if (draw) return Ending{Winner::Nobody, Reason::DrawLine};
    if (playerMobility == 0) return Ending{Winner::Computer, Reason::NoMobilePiece};
    if (computerMobility == 0) return Ending{Winner::Player, Reason::NoMobilePiece};
    // Only the piece at (x, y) is looked at. It must be a lander on a cell whose terrain flags
    // include the other side's homeland.
    if (transport && game.IsMine(x, y) && (terrain & EnemyHome)) return Ending{Winner::Player, Reason::Landing};
    if (transport && game.IsEnemy(x, y) && (terrain & PlayerHome)) return Ending{Winner::Computer, Reason::Landing};
    return std::nullopt;
}

void CheckGameEnd(Game& game, Frontend& frontend) {
    // (CurX, CurY) is taken as the cell the last move went to.
    if (std::optional<Ending> ending = endingAfterMoveTo(game, game.CurX, game.CurY))
        declareEnd(game, frontend, *ending);
}

bool EndIfStuck(Game& game, Frontend& frontend, Side side) {
    // During placement, or while the side still has a legal move, nothing ends and false is
    // returned.
    if (game.PlacementMode || HasLegalMove(game, side)) return false;
    // The stuck side loses, and the reason is NoLegalMove.
    declareEnd(game, frontend, Ending{side == Side::Computer ? Winner::Player : Winner::Computer, Reason::NoLegalMove});
    return true;
}

} // namespace tv
