// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameend.h"

#include "movement.h"
#include "placement.h"
#include "texts.h"

namespace tv {

namespace {

// Shows the verdict and sets up the next game.
void declareEnd(Game& game, Frontend& frontend, const char* verdict, const char* caption) {
    frontend.MsgBox(verdict, MsgButtons::OK, caption);
    ReGame(game);
}

} // namespace

void CheckGameEnd(Game& game, Frontend& frontend) {
    std::int64_t playerMobility = 0, computerMobility = 0;
    bool draw = true;
    for (int y = 1; y <= game.MaxY; ++y) {
        for (int x = 1; x <= game.MaxX; ++x) {
            std::int32_t move = game.moveOf(game.BanKoma(x, y));
            if (game.IsMine(x, y)) {
                playerMobility += move;
                if (y > DrawRow && move != 0) draw = false;
            } else if (game.IsEnemy(x, y)) {
                computerMobility += move;
                if (y < DrawRow && move != 0) draw = false;
            }
        }
    }

    const KomaCode here = game.BanKoma(game.CurX, game.CurY);
    const KomaInfo* info = game.infoOf(here);
    const bool transport = info != nullptr && info->Landing;
    const std::int32_t terrain = game.AreaMap(game.CurX, game.CurY);

    const char* textOut = nullptr;
    const char* caption = nullptr;
    if (draw) {
        textOut = text::DrawText, caption = text::DrawCaption;
    } else if (playerMobility == 0) {
        textOut = text::NoMobileOwnText, caption = text::LoseCaption;
    } else if (computerMobility == 0) {
        textOut = text::NoMobileEnemyText, caption = text::WinCaption;
    } else if (transport && game.IsMine(game.CurX, game.CurY) && (terrain & EnemyHome)) {
        textOut = text::TransportWinText, caption = text::WinCaption;
    } else if (transport && game.IsEnemy(game.CurX, game.CurY) && (terrain & PlayerHome)) {
        textOut = text::InvadedText, caption = text::LoseCaption;
    } else {
        return;
    }
    declareEnd(game, frontend, textOut, caption);
}

bool EndIfStuck(Game& game, Frontend& frontend, Side side) {
    if (game.PlacementMode || HasLegalMove(game, side)) return false;
    if (side == Side::Computer)
        declareEnd(game, frontend, text::NoMobileEnemyText, text::WinCaption);
    else
        declareEnd(game, frontend, text::NoMobileOwnText, text::LoseCaption);
    return true;
}

} // namespace tv
