// SPDX-License-Identifier: GPL-3.0-or-later
#include "enginehost.h"

#include "game/battle.h"
#include "game/gameend.h"
#include "game/handlerguard.h"
#include "game/movement.h"
#include "game/play.h"
#include "opponent/think.h"

#include <utility>

namespace tv {

struct EngineHost::Job {
    engine::Side side = engine::Side::Computer;
    std::int32_t gameCount = 0;
    std::size_t moves = 0;
    Grid board; // the position searched
    // (side, gameCount, moves and board are set before the worker starts and never by it)
    std::atomic<bool> stop{false}, done{false};
    engine::Decision result;
    std::thread worker;
};

EngineHost::EngineHost(bool background) : background_(background) {}

EngineHost::~EngineHost() {
    drop(think_);
    drop(hint_);
}

bool EngineHost::searching() const { return think_ != nullptr || hint_ != nullptr; }

void EngineHost::finish(std::unique_ptr<Job>& job) {
    if (job && job->worker.joinable()) job->worker.join();
}

void EngineHost::drop(std::unique_ptr<Job>& job) {
    if (!job) return;
    job->stop = true;
    finish(job);
    job.reset();
}

std::unique_ptr<EngineHost::Job> EngineHost::start(const Game& game, engine::Side side, const engine::Budget& budget) {
    auto job = std::make_unique<Job>();
    job->side = side;
    job->gameCount = game.GameCount;
    job->moves = game.History.size();
    job->board = game.BanKoma;
    const std::uint64_t seed = engine::seedFor(game, salt * 2 + (side == engine::Side::Computer ? 1 : 0));
    if (!background_) {
        job->result = engine::chooseMove(engine::viewOf(game, side), budget, seed);
        job->done = true;
        return job;
    }
    job->worker = std::thread([view = engine::viewOf(game, side), budget, seed, j = job.get()] {
        j->result = engine::chooseMove(view, budget, seed, &j->stop);
        j->done = true;
    });
    return job;
}

bool EngineHost::stillCurrent(const Game& game, const Job& job) {
    return game.GameCount == job.gameCount && game.History.size() == job.moves && !game.PlacementMode &&
           game.PlayerTurn == (job.side == engine::Side::Player) && game.BanKoma == job.board;
}

void EngineHost::thinkTick(Game& game, Frontend& frontend) {
    if (game.Strength != StrengthEntry::Strong) {
        drop(think_); // the strength was switched back mid-search
        tmrThink_Timer(game, frontend);
        return;
    }
    HandlerGuard guard(game);
    if (!guard.entered() || game.PlayerTurn || game.PlacementMode) return;
    if (think_ && !stillCurrent(game, *think_)) drop(think_); // a search of a game that is gone: start afresh
    if (!think_) {
        think_ = start(game, engine::Side::Computer, computerBudget);
        if (background_) return;
    }
    if (!think_->done) return;
    finish(think_);
    const engine::Decision decision = think_->result;
    think_.reset();
    lastComputerDecision = decision;

    if (!decision.found && EndIfStuck(game, frontend, true)) return;
    if (!playMove(game, frontend, Side::Computer, decision.move)) return;
    // Never stand still: should the rules refuse the engine's answer, their first move
    // stands in for it.
    const std::vector<LegalMove> legal = LegalMoves(game, true);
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
    if (hint_ && !stillCurrent(game, *hint_)) drop(hint_);
    if (!hint_) {
        hint_ = start(game, engine::Side::Player, hintBudget);
        if (background_) return;
    }
    if (!hint_->done) return;
    finish(hint_);
    const engine::Decision decision = hint_->result;
    hint_.reset();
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
