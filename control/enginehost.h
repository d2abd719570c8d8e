// SPDX-License-Identifier: GPL-3.0-or-later
// The search engine at work for the window and the tools: it plays the computer's side
// when the strength is 強い, and finds the player's hint when one is asked for.
//
// A search runs either within the tick that starts it (tools and tests: reproducible and
// simple) or on a worker thread of its own (the window: the event loop keeps running and
// the thinking banner keeps turning). A worker searches a copy of the engine's view, so
// it never touches the game; its result is used only if the game is still where it was
// when the search began (same game, same number of moves, same side to move), and thrown
// away otherwise.
#pragma once

#include "engine/engine.h"
#include "game/frontend.h"
#include "game/game.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace tv {

// The longest a player waits for the search engine: one move or one hint. The window and
// the headless driver cap every search at it.
inline constexpr double EngineWallMillis = 1000;

class EngineHost {
  public:
    explicit EngineHost(bool background);
    ~EngineHost(); // stops and waits for a search still running
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // One tick of the opponent's timer. With the standard strength the phases run as they
    // always have; with 強い the engine searches and, once it has its move, makes it
    // through the same selection and MoveKoma as the phases, with the same reports. A
    // computer without any move loses, as a stuck fleet does.
    void thinkTick(Game& game, Frontend& frontend);

    // Looks after the hint: starts the search of a hint asked for, frames its move once
    // found, and drops a search whose turn has passed. Run on every main tick and after
    // every command.
    void hintTick(Game& game, Frontend& frontend);

    // Whether a search (either kind) is under way.
    bool searching() const;

    engine::Budget computerBudget; // the default strength unless set
    engine::Budget hintBudget;
    std::uint64_t salt = 0; // mixed into every search's seed (the arena varies it by run)

    // The last search of the computer's move whose result was used (a move, or the
    // finding that there was none), for the arena's figures.
    engine::Decision lastComputerDecision;

  private:
    struct Job;
    void finish(std::unique_ptr<Job>& job); // waits for its worker
    void drop(std::unique_ptr<Job>& job);   // stops it, waits and forgets it
    std::unique_ptr<Job> start(const Game& game, engine::Side side, const engine::Budget& budget);
    static bool stillCurrent(const Game& game, const Job& job);

    bool background_;
    std::unique_ptr<Job> think_, hint_;
};

} // namespace tv
