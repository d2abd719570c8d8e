// SPDX-License-Identifier: GPL-3.0-or-later
#include "turnloop.h"

#include "handlerguard.h"
#include "joystick.h"

namespace tv {

namespace {

// Counts the banner ticks: every ChangeTime ticks it redraws and shows frame c / ChangeTime, and
// at ChangeTime × ImageNumber it resets without drawing. With ChangeTime 3 and ImageNumber 2,
// ticks 0 and 3 show frames 0 and 1, and tick 6 resets.
void animateBanner(Game& game, Frontend& frontend) {
    const std::int32_t c = game.BannerTick;
    if (game.ChangeTime <= 0 || game.ImageNumber <= 0) {
        game.BannerTick = 0; // a set without a banner animation draws nothing
    } else if (c == static_cast<std::int64_t>(game.ChangeTime) * game.ImageNumber) {
        game.BannerTick = 0; // a pause of one tick closes every cycle
    } else if (c % game.ChangeTime == 0) {
        frontend.WriteBan();
        frontend.ThinkDisp(c / game.ChangeTime);
        game.BannerTick = c + 1;
    } else {
        game.BannerTick = c + 1;
    }
}

} // namespace

void tmrMain_Timer(Game& game, Frontend& frontend) {
    HandlerGuard guard(game);
    if (!guard.entered()) return;
    if (game.PlayerTurn) {
        frontend.WriteBan();
        // Resetting here makes the computer's next turn start its banner at frame 0.
        game.BannerTick = 0;
        JoyPoll(game, frontend);
    } else {
        animateBanner(game, frontend);
    }
    game.setComputerThinking(!game.PlayerTurn);
    game.menus.MenuMain[MainEntry::EasyStart].enabled = game.PlacementMode;
    game.menus.MenuMain[MainEntry::EasyResign].enabled = !game.PlacementMode;
    game.menus.MenuMain[MainEntry::EasyStandings].enabled = !game.menus.MenuConf[ConfEntry::Standings].checked;
}

} // namespace tv
