// SPDX-License-Identifier: GPL-3.0-or-later
// The progress bar of taravelle-sim on standard error: games done of the stage's total,
// the running score, and the time left. Drawn only when standard error is a terminal, so
// that nothing of it lands in a log or a pipe.
#pragma once

#include "selfplay.h"

#include <chrono>
#include <string>

namespace tv::sim {

class Progress {
  public:
    // `work` is the whole run's work, in units of the stages' weights a game; `shown`
    // whether anything is drawn at all.
    Progress(double work, bool shown);
    ~Progress(); // clears the bar

    // A stage of `games` games, each `weight` units of the work, with its label.
    void stage(const std::string& label, int games, double weight = 1);
    // A game of the stage has ended.
    void ended(const GameRecord& game);
    // Takes the bar off the screen (before the run's own lines are printed), and puts it
    // back.
    void clear();
    void redraw() { draw(true); }

    // The line drawn for the stage now, at most `width` characters wide (for the test of its
    // figures too).
    std::string line(double elapsedSeconds, int width) const;

  private:
    void draw(bool force);

    double work_, done_ = 0;
    bool shown_, drawn_ = false;
    std::string label_;
    int games_ = 0, ended_ = 0;
    double weight_ = 1;
    int player_ = 0, computer_ = 0, draws_ = 0, unfinished_ = 0;
    std::chrono::steady_clock::time_point begin_, lastDrawn_;
};

// Whether standard error is a terminal.
bool stderrIsTerminal();

} // namespace tv::sim
