// The scripted frontend with real pictures: boxes are scripted and printed, while the
// board is composed by the same renderer the window uses, so `png` shows what a player
// would see.
#pragma once

#include "game/scriptedfrontend.h"
#include "ui/render.h"

namespace tv {

class HeadlessFrontend : public ScriptedFrontend {
  public:
    explicit HeadlessFrontend(Game& game) : game_(game) {}
    void LoadPictures(const Game& game) override { renderer.loadPictures(game, *this); }
    void WriteBan() override {
        ScriptedFrontend::WriteBan();
        renderer.WriteBan(game_);
    }
    void ThinkDisp(int n) override {
        ScriptedFrontend::ThinkDisp(n);
        renderer.ThinkDisp(game_, n);
    }
    BoardRenderer renderer;

  private:
    Game& game_;
};

} // namespace tv
