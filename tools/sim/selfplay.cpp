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
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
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
bool enginePlayerMove(Game& game, Frontend& frontend, const engine::Budget& budget, std::uint64_t salt,
                      SelfPlayRun& run) {
    const engine::Decision d =
        engine::chooseMove(engine::viewOf(game, Side::Player), budget, engine::seedFor(game, salt));
    run.enginePlayouts += d.playouts;
    run.engineMicros += d.micros;
    return d.found && !playMove(game, frontend, Side::Player, d.move);
}

// One computer turn, tick by tick, as the window's two timers would run it. False when
// the opponent has not moved within tickCap ticks.
bool computerTurn(Game& game, Frontend& frontend, EngineHost& host, int tickCap, SelfPlayRun& run) {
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

SelfPlayRun runSelfPlay(const SelfPlayOptions& options,
                        const std::function<void(int index, const GameRecord&)>& onGame) {
    SelfPlayRun run;
    Game game;
    SimFrontend frontend;
    const StartupOptions startup{options.programDir, "taravelle-sim", "", options.seed};
    if (!Form_Load(game, frontend, startup)) return run;
    game.MsgDisp = false; // no report boxes, whatever a settings file there says
    if (game.KomaData != options.definition) {
        game.KomaData = options.definition;
        if (!ApplyKomaData(game, frontend)) return run;
    }
    run.started = true;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begin = Clock::now();
    EngineHost host(false);
    host.salt = options.seed;
    host.computerBudget.playouts = options.computerPlayouts;
    game.Strength = options.computer == ComputerPolicy::Engine ? StrengthEntry::Strong : StrengthEntry::Standard;
    engine::Budget playerBudget;
    playerBudget.playouts = options.playerPlayouts;

    // Every game's record, named by the run's seed and the game's number, so that a game
    // worth a look can be read and replayed.
    GameKeeper keeper(options.records);
    int gameNumber = 0;
    if (!options.records.empty()) {
        keeper.saveInProgress = false;
        keeper.historySubfolder.clear();
        keeper.recordName = [&options, &gameNumber] {
            char name[64];
            std::snprintf(name, sizeof name, "seed%u-game%04d", options.seed, gameNumber);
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
        game.onMatchEvent = [kept, &options](Game& g, MatchEvent event, const tv::Ending& ending) {
            if (kept) kept(g, event, ending);
            if (event == MatchEvent::Moved) options.afterMove(g);
        };
    }

    Lcg24 dice(options.seed ^ 0x9E3779u);
    Fnv1a signature;
    for (int n = 0; n < options.games; ++n) {
        gameNumber = n + 1;
        GameRecord record;
        record.playerFirst = n % 2 == 0;
        frontend.lastCaption.clear();
        frontend.lastText.clear();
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
                moved = computerTurn(game, frontend, host, options.tickCap, run);
            } else {
                const Clock::time_point start = Clock::now();
                moved = options.player == PlayerPolicy::Engine
                            ? enginePlayerMove(game, frontend, playerBudget, options.seed, run)
                            : playerMove(game, frontend, dice);
                run.playerMoveMicros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
            if (!moved) {
                record.ending = playersTurn ? Ending::PlayerStuck : Ending::ComputerStuck;
                byRules = false;
                break;
            }
            ++record.moves;
            if (std::string problem = game.inconsistency(); !problem.empty()) {
                run.inconsistency =
                    "game " + std::to_string(n + 1) + ", move " + std::to_string(record.moves) + ": " + problem;
                run.signature = signature.value();
                return run;
            }
            signature.add(game.SelX);
            signature.add(game.SelY);
            signature.add(game.LastX);
            signature.add(game.LastY);
            signature.add(game.LastResult);
        }
        if (byRules) {
            record.ending = endingOf(frontend.lastCaption);
            record.verdict = frontend.lastText;
        } else {
            // Called off: the player goes back to placement, possibly in the middle of
            // the computer's thinking, which the next game then resumes.
            ReGame(game);
        }
        run.moves += record.moves;
        run.games.push_back(record);
        if (onGame) onGame(n, record);
        if (record.ending == Ending::Refused) break;
    }
    run.signature = signature.value();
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
