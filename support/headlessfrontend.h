// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted frontend with real pictures: boxes are scripted and printed, while the
// board is composed by the same renderer the window uses, so `png` shows what a player
// would see.
#pragma once

#include "game/battle.h"
#include "game/standings.h"
#include "support/scriptedfrontend.h"
#include "ui/render.h"

namespace tv {

class HeadlessFrontend : public ScriptedFrontend {
  public:
    explicit HeadlessFrontend(Game& game) : game_(game) {}
    void LoadPictures(const Game& game) override { renderer.loadPictures(game, *this); }
    void WriteBan() override {
        ScriptedFrontend::WriteBan();
        LookUpRings(game_);
        renderer.WriteBan(game_);
    }
    void ThinkDisp(int n) override {
        ScriptedFrontend::ThinkDisp(n);
        renderer.ThinkDisp(game_, n);
    }
    // The standings window without a window: the lines it would show are kept.
    void WriteWL(std::int32_t code) override {
        ScriptedFrontend::WriteWL(code);
        if (standingsLoaded_) standingsRedraw(game_, code, standingsLines);
    }
    void ShowStandings(bool visible) override {
        ScriptedFrontend::ShowStandings(visible);
        if (visible && !standingsLoaded_) {
            standingsLoaded_ = true;
            WriteWL(128);
        }
    }

    BoardRenderer renderer;
    std::vector<StandingsLine> standingsLines;

  private:
    Game& game_;
    bool standingsLoaded_ = false;
};

} // namespace tv
