// SPDX-License-Identifier: GPL-3.0-or-later
#include "selfplay.h"

#include "control/enginehost.h"
#include "control/gamekeeper.h"
#include "control/menucommands.h"
#include "control/startup.h"
#include "data/settings.h"
#include "engine/engine.h"
#include "game/battle.h"
#include "game/movement.h"
#include "game/placement.h"
#include "game/play.h"
#include "game/texts.h"
#include "game/turnloop.h"
#include "opponent/think.h"
#include "support/scriptedfrontend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace tv::sim {

namespace {

// Answers every box with its first button and remembers the last one, which tells how a
// game ended. The record of all boxes is dropped as it goes, so long runs stay small.
class SimFrontend : public ScriptedFrontend {
  public:
    MsgResult MsgBox(const std::string& text, MsgButtons buttons, const std::string& caption,
                     MsgIcon icon = MsgIcon::None) override {
        lastCaption = caption;
        lastText = text;
        boxes.clear();
        return ScriptedFrontend::MsgBox(text, buttons, caption, icon);
    }
    std::string lastCaption, lastText;
};

class Fnv1a {
  public:
    void add(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) { // little-endian, so the figure is the same everywhere
            hash_ ^= (bits >> (8 * i)) & 0xFFu;
            hash_ *= 1099511628211ull;
        }
    }
    void add(std::uint64_t value) {
        add(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
        add(static_cast<std::int32_t>(static_cast<std::uint32_t>(value >> 32)));
    }
    std::uint64_t value() const { return hash_; }

    Fnv1a() = default;
    explicit Fnv1a(std::uint64_t carriedOn) : hash_(carriedOn) {} // goes on from a hash already made

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// One game as it was played: its record, its figures, and where its state broke, if it did.
struct Played {
    GameRecord record;
    std::vector<double> tickMicros, turnMicros, playerMoveMicros;
    std::int64_t enginePlayouts = 0;
    double engineMicros = 0;
    std::string inconsistency;
};

using Cells = std::vector<std::pair<int, int>>;

std::size_t pick(Lcg24& dice, std::size_t n) {
    return std::min(n - 1, static_cast<std::size_t>(static_cast<double>(dice()) * static_cast<double>(n)));
}

// The random player: random pieces of his own until one has somewhere to go, then a
// random one of its cells. False when no piece of his can move.
bool playerMove(Game& game, Frontend& frontend, Lcg24& dice) {
    const std::vector<LegalMove> moves = LegalMoves(game, Side::Player);
    Cells own;
    for (int y = 1; y <= game.MaxY; ++y)
        for (int x = 1; x <= game.MaxX; ++x)
            if (game.IsMine(x, y)) own.emplace_back(x, y);
    while (!own.empty()) {
        const std::size_t i = pick(dice, own.size());
        const auto [x, y] = own[i];
        own[i] = own.back();
        own.pop_back();
        std::vector<LegalMove> targets;
        for (const LegalMove& m : moves)
            if (m.fromX == x && m.fromY == y) targets.push_back(m);
        if (!targets.empty()) return !playMove(game, frontend, Side::Player, targets[pick(dice, targets.size())]);
    }
    return false;
}

// The engine's move for the player, made as a click would make it. False when no piece
// of his can move, or the rules refuse the engine's answer.
bool enginePlayerMove(Game& game, Frontend& frontend, const engine::Budget& budget, std::uint64_t salt, Played& run) {
    const engine::Decision d =
        engine::chooseMove(engine::viewOf(game, Side::Player), budget, engine::seedFor(game, salt));
    run.enginePlayouts += d.playouts;
    run.engineMicros += d.micros;
    return d.found && !playMove(game, frontend, Side::Player, d.move);
}

// One computer turn, tick by tick, as the window's two timers would run it. False when
// the opponent has not moved within tickCap ticks.
bool computerTurn(Game& game, Frontend& frontend, EngineHost& host, int tickCap, Played& run) {
    using Clock = std::chrono::steady_clock;
    double turn = 0;
    int ticks = 0;
    while (!game.PlayerTurn) {
        if (!game.tmrThinkEnabled) {
            tmrMain_Timer(game, frontend); // switches the opponent's timer on
            continue;
        }
        if (ticks++ >= tickCap) return false;
        const Clock::time_point start = Clock::now();
        host.thinkTick(game, frontend);
        const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        run.tickMicros.push_back(micros);
        turn += micros;
    }
    run.turnMicros.push_back(turn);
    if (game.Strength == StrengthEntry::Strong) {
        run.enginePlayouts += host.lastComputerDecision.playouts;
        run.engineMicros += host.lastComputerDecision.micros;
    }
    return true;
}

// How a game that ended by the rules ended, read from its verdict box.
Ending endingOf(const std::string& caption) {
    if (caption == text::WinCaption) return Ending::PlayerWins;
    if (caption == text::LoseCaption) return Ending::ComputerWins;
    if (caption == text::DrawCaption) return Ending::Draw;
    return Ending::Refused;
}

} // namespace

const char* endingName(Ending e) {
    switch (e) {
    case Ending::PlayerWins: return "player wins";
    case Ending::ComputerWins: return "computer wins";
    case Ending::Draw: return "draw";
    case Ending::MoveCap: return "move cap";
    case Ending::PlayerStuck: return "player stuck";
    case Ending::ComputerStuck: return "computer stuck";
    case Ending::Refused: return "could not start";
    }
    return "?";
}

std::uint32_t gameSeed(std::uint32_t runSeed, int index) {
    // Splitmix64's mixing of the index times its increment, which leaves 0 at 0.
    std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::uint32_t>(index)) * SplitMixIncrement;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return runSeed ^ static_cast<std::uint32_t>(z ^ (z >> 32));
}

std::uint64_t runSignature(const std::vector<GameRecord>& games) {
    if (games.empty()) return Fnv1a().value();
    Fnv1a signature(games.front().signature);
    for (std::size_t i = 1; i < games.size(); ++i) signature.add(games[i].signature);
    return signature.value();
}

bool unfinished(Ending e) { return e != Ending::PlayerWins && e != Ending::ComputerWins && e != Ending::Draw; }

namespace {

// Plays game n of the run on a copy of the loaded game. `told` keeps calls of afterMove
// one at a time.
Played playGame(const Game& loaded, const SelfPlayOptions& options, int n, std::mutex& told) {
    using Clock = std::chrono::steady_clock;
    Played played;
    GameRecord& record = played.record;
    record.index = n;
    record.seed = gameSeed(options.seed, n);
    record.playerFirst = n % 2 == 0;

    Game game = loaded;
    game.Rnd = Lcg24(record.seed);
    SimFrontend frontend;
    EngineHost host(false);
    host.salt = record.seed;
    host.computerBudget.playouts = options.computerPlayouts;
    engine::Budget playerBudget;
    playerBudget.playouts = options.playerPlayouts;

    // The game's record, named by the run's seed and the game's number, so that a game
    // worth a look can be read and replayed.
    GameKeeper keeper(options.records);
    if (!options.records.empty()) {
        keeper.saveInProgress = false;
        keeper.historySubfolder.clear();
        keeper.recordName = [&options, n] {
            char name[64];
            std::snprintf(name, sizeof name, "seed%u-game%04d", options.seed, n + 1);
            return std::string(name);
        };
        keeper.playerName = options.player == PlayerPolicy::Engine
                                ? "engine " + std::to_string(options.playerPlayouts) + " playouts"
                                : "random player";
        keeper.engineName = "engine " + std::to_string(options.computerPlayouts) + " playouts";
        keeper.attach(game, frontend);
    }
    if (options.afterMove) {
        auto kept = game.onMatchEvent;
        game.onMatchEvent = [kept, &options, &told](Game& g, MatchEvent event, const tv::Ending& ending) {
            if (kept) kept(g, event, ending);
            if (event != MatchEvent::Moved) return;
            const std::lock_guard<std::mutex> lock(told);
            options.afterMove(g);
        };
    }

    Lcg24 dice(record.seed ^ 0x9E3779u);
    Fnv1a signature;
    MenuFile_Click(game, frontend, FileEntry::RandomPlace); // the hand at random
    MenuConn_Click(game, frontend, record.playerFirst ? ConnEntry::StartFirst : ConnEntry::StartSecond); // start

    bool byRules = true;
    while (!game.PlacementMode) {
        if (record.moves >= options.moveCap) {
            record.ending = Ending::MoveCap;
            byRules = false;
            break;
        }
        const bool playersTurn = game.PlayerTurn;
        bool moved = false;
        if (!playersTurn) {
            moved = computerTurn(game, frontend, host, options.tickCap, played);
        } else {
            const Clock::time_point start = Clock::now();
            moved = options.player == PlayerPolicy::Engine
                        ? enginePlayerMove(game, frontend, playerBudget, record.seed, played)
                        : playerMove(game, frontend, dice);
            played.playerMoveMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        if (!moved) {
            record.ending = playersTurn ? Ending::PlayerStuck : Ending::ComputerStuck;
            byRules = false;
            break;
        }
        ++record.moves;
        if (std::string problem = game.inconsistency(); !problem.empty()) {
            played.inconsistency =
                "game " + std::to_string(n + 1) + ", move " + std::to_string(record.moves) + ": " + problem;
            record.signature = signature.value();
            return played;
        }
        signature.add(game.SelX);
        signature.add(game.SelY);
        signature.add(game.LastX);
        signature.add(game.LastY);
        signature.add(game.LastResult);
    }
    record.signature = signature.value();
    if (byRules) {
        record.ending = endingOf(frontend.lastCaption);
        record.verdict = frontend.lastText;
    } else {
        ReGame(game); // called off: the player goes back to placement, and the record says so
    }
    return played;
}

// Whether the run keeps no game after this one.
bool lastOfRun(const Played& p) { return !p.inconsistency.empty() || p.record.ending == Ending::Refused; }

} // namespace

SelfPlayRun runSelfPlay(const SelfPlayOptions& options, const std::function<void(int index, const GameRecord&)>& onGame,
                        const std::function<void(const GameRecord&)>& onEnded) {
    SelfPlayRun run;
    Game loaded;
    SimFrontend frontend;
    const StartupOptions startup{options.programDir, "taravelle-sim", "", options.seed};
    if (!Form_Load(loaded, frontend, startup)) return run;
    loaded.MsgDisp = false; // no report boxes, whatever a settings file there says
    if (loaded.KomaData != options.definition) {
        loaded.KomaData = options.definition;
        if (!ApplyKomaData(loaded, frontend)) return run;
    }
    loaded.Strength = options.computer == ComputerPolicy::Engine ? StrengthEntry::Strong : StrengthEntry::Standard;
    run.started = true;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();

    std::vector<int> indices;
    const int shards = std::max(1, options.shards);
    for (int n = 0; n < options.games; ++n)
        if (n % shards == options.shard) indices.push_back(n);

    auto keep = [&run, &onGame](Played& p) {
        run.moves += p.record.moves;
        run.tickMicros.insert(run.tickMicros.end(), p.tickMicros.begin(), p.tickMicros.end());
        run.turnMicros.insert(run.turnMicros.end(), p.turnMicros.begin(), p.turnMicros.end());
        run.playerMoveMicros.insert(run.playerMoveMicros.end(), p.playerMoveMicros.begin(), p.playerMoveMicros.end());
        run.enginePlayouts += p.enginePlayouts;
        run.engineMicros += p.engineMicros;
        if (run.inconsistency.empty()) run.inconsistency = p.inconsistency;
        run.games.push_back(p.record);
        if (onGame) onGame(p.record.index, p.record);
    };

    std::mutex told;
    const std::size_t workers = std::min(indices.size(), static_cast<std::size_t>(std::max(1, options.jobs)));
    if (workers <= 1) {
        for (const int n : indices) {
            Played p = playGame(loaded, options, n, told);
            if (onEnded) onEnded(p.record);
            keep(p);
            if (lastOfRun(p)) break;
        }
    } else {
        // The workers take the games in order; the calling thread hands each on as it ends
        // and keeps them in order. A game that ends the run stops the taking of new ones,
        // and those after it that were under way are dropped.
        std::mutex m;
        std::condition_variable changed;
        std::vector<std::optional<Played>> slots(indices.size());
        std::deque<std::pair<std::size_t, GameRecord>> ended; // games that ended, not yet told of
        std::size_t next = 0, stopAt = indices.size();
        auto work = [&] {
            for (;;) {
                std::size_t k;
                {
                    const std::lock_guard<std::mutex> lock(m);
                    if (next >= stopAt) return;
                    k = next++;
                }
                Played p = playGame(loaded, options, indices[k], told);
                {
                    const std::lock_guard<std::mutex> lock(m);
                    if (lastOfRun(p)) stopAt = std::min(stopAt, k + 1);
                    ended.emplace_back(k, p.record);
                    slots[k] = std::move(p);
                }
                changed.notify_all();
            }
        };
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < workers; ++i) threads.emplace_back(work);
        std::size_t delivered = 0;
        std::unique_lock<std::mutex> lock(m);
        while (delivered < stopAt) {
            changed.wait(lock, [&] { return !ended.empty(); });
            while (!ended.empty()) {
                const auto [k, record] = std::move(ended.front());
                ended.pop_front();
                if (k >= stopAt || !onEnded) continue;
                lock.unlock();
                onEnded(record);
                lock.lock();
            }
            while (delivered < stopAt && slots[delivered]) {
                Played p = std::move(*slots[delivered]);
                slots[delivered].reset();
                ++delivered;
                lock.unlock();
                keep(p);
                lock.lock();
            }
        }
        lock.unlock();
        for (std::thread& t : threads) t.join();
    }
    run.signature = runSignature(run.games);
    run.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return run;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
    const std::size_t i = rank < 1 ? 0 : std::min(values.size() - 1, static_cast<std::size_t>(rank) - 1);
    return values[i];
}

} // namespace tv::sim
