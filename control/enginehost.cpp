// SPDX-License-Identifier: GPL-3.0-or-later
#include "enginehost.h"

#include "game/battle.h"
#include "game/gameend.h"
#include "game/handlerguard.h"
#include "game/movement.h"
#include "game/play.h"
#include "opponent/think.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace tv {

struct EngineHost::Job {
    Side side = Side::Computer;
    std::int32_t gameCount = 0;
    std::size_t moves = 0;
    Grid board; // the position searched
    // What the worker needs, and what it gives back. Everything above is set before the
    // job is handed over and never by the worker; the result is written before done.
    engine::View view;
    engine::Budget budget;
    std::uint64_t seed = 0;
    std::atomic<bool> stop{false}, done{false};
    engine::Decision result;

    void run() {
        result = engine::chooseMove(view, budget, seed, &stop);
        done = true;
    }
};

// The one thread that searches in the background: it takes jobs in order, one at a time,
// and tells the host of each that ends unless it was stopped.
class EngineHost::Worker {
  public:
    explicit Worker(EngineHost& host) : host_(host), thread_([this] { loop(); }) {}
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            quitting_ = true;
            for (const std::shared_ptr<Job>& job : queue_) job->stop = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void post(std::shared_ptr<Job> job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

  private:
    void loop() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return quitting_ || !queue_.empty(); });
                if (quitting_) return;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job->run();
            if (!job->stop && host_.onSearchDone) host_.onSearchDone();
        }
    }

    EngineHost& host_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Job>> queue_;
    bool quitting_ = false;
    std::thread thread_; // last: it starts once everything above is in place
};

EngineHost::EngineHost(bool background) : background_(background) {}

EngineHost::~EngineHost() {
    drop(think_);
    drop(hint_);
    worker_.reset(); // waits for the search it may be running, which was told to stop
}

bool EngineHost::searching() const { return think_ != nullptr || hint_ != nullptr; }

bool EngineHost::workerBusy() const {
    return (think_ != nullptr && !think_->done) || (hint_ != nullptr && !hint_->done);
}

void EngineHost::drop(std::shared_ptr<Job>& slot) {
    if (slot) slot->stop = true; // the worker, if it is on it, ends it and lets it go
    slot.reset();
}

std::optional<engine::Decision> EngineHost::searchFor(const Game& game, Side side, const engine::Budget& budget,
                                                      std::shared_ptr<Job>& slot) {
    if (slot && !stillCurrent(game, *slot)) drop(slot); // a search of a game that is gone: start afresh
    if (!slot) {
        slot = std::make_shared<Job>();
        slot->side = side;
        slot->gameCount = game.GameCount;
        slot->moves = game.History.size();
        slot->board = game.BanKoma;
        slot->view = engine::viewOf(game, side);
        slot->budget = budget;
        slot->seed = engine::seedFor(game, salt * 2 + (side == Side::Computer ? 1 : 0));
        if (!background_) {
            slot->run();
        } else {
            if (!worker_) worker_ = std::make_unique<Worker>(*this);
            worker_->post(slot);
        }
    }
    if (!slot->done) return std::nullopt;
    const engine::Decision decision = slot->result;
    slot.reset();
    return decision;
}

bool EngineHost::stillCurrent(const Game& game, const Job& job) {
    return game.GameCount == job.gameCount && game.History.size() == job.moves && !game.PlacementMode &&
           game.PlayerTurn == (job.side == Side::Player) && game.BanKoma == job.board;
}

void EngineHost::thinkTick(Game& game, Frontend& frontend) {
    if (game.Strength != StrengthEntry::Strong) {
        drop(think_); // the strength was switched back mid-search
        tmrThink_Timer(game, frontend);
        return;
    }
    HandlerGuard guard(game);
    if (!guard.entered() || game.PlayerTurn || game.PlacementMode) return;
    const std::optional<engine::Decision> found = searchFor(game, Side::Computer, computerBudget, think_);
    if (!found) return;
    const engine::Decision& decision = *found;
    lastComputerDecision = decision;

    if (!decision.found && EndIfStuck(game, frontend, Side::Computer)) return;
    if (!playMove(game, frontend, Side::Computer, decision.move)) return;
    // Never stand still: should the rules refuse the engine's answer, their first move
    // stands in for it.
    const std::vector<LegalMove> legal = LegalMoves(game, Side::Computer);
    if (!legal.empty()) playMove(game, frontend, Side::Computer, legal.front());
}

void EngineHost::hintTick(Game& game, Frontend& frontend) {
    HandlerGuard guard(game);
    if (!guard.entered()) return;
    const bool playersMove = !game.PlacementMode && game.PlayerTurn;
    if (!game.HintWanted || !playersMove) {
        game.HintWanted = false;
        drop(hint_);
        if (!playersMove) game.HintShown = false;
        return;
    }
    const std::optional<engine::Decision> found = searchFor(game, Side::Player, hintBudget, hint_);
    if (!found) return;
    const engine::Decision& decision = *found;
    game.HintWanted = false;
    if (!decision.found) return;
    game.HintShown = true;
    game.HintFromX = decision.move.fromX;
    game.HintFromY = decision.move.fromY;
    game.HintToX = decision.move.toX;
    game.HintToY = decision.move.toY;
    frontend.WriteBan();
}

} // namespace tv
