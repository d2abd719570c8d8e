// SPDX-License-Identifier: GPL-3.0-or-later
// The search engine at work for the window and the tools: it plays the computer's side
// when the strength is 強い, and finds the player's hint when one is asked for.
//
// Both kinds of search share one life: started for a position, picked up once done,
// thrown away when the position is gone. A search runs either within the tick that
// starts it (tools and tests: reproducible and simple) or on the host's one worker thread,
// which lives as long as the host (the window: the event loop keeps running and the
// thinking banner keeps turning). The worker searches a copy of the engine's view, so it
// never touches the game, and says when it is done through onSearchDone, so that nobody
// has to keep asking; a search whose position is gone (another game, another move, another
// side to move) is stopped at once and its result thrown away.
#pragma once

#include "engine/engine.h"
#include "game/frontend.h"
#include "game/game.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace tv {

// The longest a player waits for the search engine: one move or one hint. The window and
// the headless driver cap every search at it.
inline constexpr double EngineWallMillis = 1000;

class EngineHost {
  public:
    explicit EngineHost(bool background);
    ~EngineHost(); // stops a search still running and ends the worker
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    // One tick of the opponent's timer. With the standard strength the phases run as they
    // always have; with 強い the engine searches and, once it has its move, makes it
    // through playMove, with the same reports as the phases' moves. A computer without any
    // move loses, as a stuck fleet does.
    void thinkTick(Game& game, Frontend& frontend);

    // Looks after the hint: starts the search of a hint asked for, frames its move once
    // found, and drops a search whose turn has passed. Run on every main tick and after
    // every command.
    void hintTick(Game& game, Frontend& frontend);

    // Whether a search (either kind) is running or waits to be picked up.
    bool searching() const;

    // Whether a search runs on the worker and has not ended yet: until it does, nothing is
    // to be picked up, and the window need not tick the opponent's timer.
    bool workerBusy() const;

    // Called on the worker's thread each time a search it ran has ended (not one that was
    // thrown away). The window queues a call into its own thread from here, which runs
    // thinkTick and hintTick to pick the result up.
    std::function<void()> onSearchDone;

    engine::Budget computerBudget; // the default strength unless set
    engine::Budget hintBudget;
    std::uint64_t salt = 0; // mixed into every search's seed (the arena varies it by run)

    // The last search of the computer's move whose result was used (a move, or the
    // finding that there was none), for the arena's figures.
    engine::Decision lastComputerDecision;

  private:
    struct Job;
    class Worker;
    // The decision of a search of the game's position for this side: taken from the slot
    // once its search is done, started there when the slot is empty or holds a search of
    // a position that is gone; nothing while it runs.
    std::optional<engine::Decision> searchFor(const Game& game, Side side, const engine::Budget& budget,
                                              std::shared_ptr<Job>& slot);
    static void drop(std::shared_ptr<Job>& slot); // stops its search and forgets it
    static bool stillCurrent(const Game& game, const Job& job);

    bool background_;
    std::shared_ptr<Job> think_, hint_;
    std::unique_ptr<Worker> worker_; // started with the first search on it
};

} // namespace tv
