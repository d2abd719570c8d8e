// SPDX-License-Identifier: GPL-3.0-or-later
// taravelle-sim: the computer opponent plays a seeded random player on a shipped
// definition set, without a window, and reports how the games ended, how long the
// opponent's ticks and turns took, and the signature of every move made. It is also the
// search engine's arena: either side may be played by the engine instead.
//
//   taravelle-sim [--dir DIR] [--set FILE] [--seed N] [--games N] [--moves CAP]
//                 [--player random|engine] [--computer standard|engine]
//                 [--player-playouts N] [--computer-playouts N] [--records DIR]
//                 [--jobs N] [--shard K/N] [--json]
//   taravelle-sim --report [--dir DIR] [--set FILE] [--seed N] [--games N] [--moves CAP]
//                 [--player-playouts N] [--computer-playouts N] [--jobs N] [--json]
//   taravelle-sim merge [--json] FILE...
//
// DIR is the program's folder (default: the folder of this executable), FILE a
// definition set in it (default easy2.ini). The playout counts are the engine's budget on
// each side (0, the default, is its default strength). With --json the last line is one
// JSON object with the run's figures. With --records every game's record is written into
// DIR as seedN-gameNNNN.tvr, to be read and replayed. The games are played by --jobs
// threads at once (default: one for every core); each game is seeded by the run's seed and
// its number alone, so the results are the same for any number. --shard K/N plays only
// every Nth game, from the Kth, and writes one JSON line for the run and one for each game;
// merge puts such files back together into the summary of the whole run. --report plays
// the balance report of the set (see report.h), and exits 1 when the set misses a goal.
// The figures never fail a run; it exits 1 when the set cannot be loaded or the state
// breaks (its consistency is checked after every move), 2 when the arguments are wrong.
#include "control/startup.h"
#include "gameline.h"
#include "progress.h"
#include "report.h"
#include "selfplay.h"
#include "tools/jsontext.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using tv::tools::jsonText;
namespace sim = tv::sim;

int usage() {
    std::fprintf(stderr, "usage: taravelle-sim [--dir DIR] [--set FILE] [--seed N] [--games N] [--moves CAP]\n"
                         "                     [--player random|engine] [--computer standard|engine]\n"
                         "                     [--player-playouts N] [--computer-playouts N] [--records DIR]\n"
                         "                     [--jobs N] [--shard K/N] [--json]\n"
                         "       taravelle-sim --report [--dir DIR] [--set FILE] [--seed N] [--games N] [--moves CAP]\n"
                         "                     [--player-playouts N] [--computer-playouts N] [--jobs N] [--json]\n"
                         "       taravelle-sim merge [--json] FILE...\n");
    return 2;
}

// A whole number in [lo, hi], all of the text.
int whole(const std::string& v, int lo, int hi) {
    std::size_t used = 0;
    const int n = std::stoi(v, &used);
    if (used != v.size() || n < lo || n > hi) throw std::out_of_range(v);
    return n;
}

// Median, 99th percentile and maximum of a list of times, as a JSON object.
std::string spread(const std::vector<double>& v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"median\":%.1f,\"p99\":%.1f,\"max\":%.1f}", sim::percentile(v, 50),
                  sim::percentile(v, 99), sim::percentile(v, 100));
    return buf;
}

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

double average(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

void printGame(const sim::GameRecord& g) {
    std::printf("game %3d (%s first): %-15s after %4d moves  %s\n", g.index + 1, g.playerFirst ? "player" : "computer",
                sim::endingName(g.ending), g.moves, oneLine(g.verdict).c_str());
    std::fflush(stdout);
}

struct Tally {
    int counts[7] = {};
    int unfinished() const { return counts[3] + counts[4] + counts[5] + counts[6]; }
};

Tally tally(const std::vector<sim::GameRecord>& games) {
    Tally t;
    for (const sim::GameRecord& g : games) ++t.counts[static_cast<int>(g.ending)];
    return t;
}

// The lines a run and the merge of its shards have in common: the endings, the moves and
// the signature.
void printEndings(const Tally& t) {
    std::printf("endings: player %d, computer %d, draw %d, move cap %d, player stuck %d, computer "
                "stuck %d\n",
                t.counts[0], t.counts[1], t.counts[2], t.counts[3], t.counts[4], t.counts[5]);
}

void printMoves(int moves, std::size_t games) {
    const double perGame = games == 0 ? 0 : static_cast<double>(moves) / static_cast<double>(games);
    std::printf("moves: %d in %zu games (%.1f a game)\n", moves, games, perGame);
}

// The start of the JSON object of a run, up to the signature.
std::string jsonResults(const sim::RunLine& r, std::size_t games, const Tally& t, int moves, std::uint64_t signature) {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"set\":\"%s\",\"seed\":%" PRIu32 ",\"player\":\"%s\",\"computer\":\"%s\",\"games\":%zu,"
                  "\"player_wins\":%d,\"computer_wins\":%d,\"draws\":%d,\"unfinished\":%d,\"plies\":%d,"
                  "\"signature\":\"0x%016" PRIx64 "\"",
                  jsonText(r.definition).c_str(), r.seed, r.player.c_str(), r.computer.c_str(), games, t.counts[0],
                  t.counts[1], t.counts[2], t.unfinished(), moves, signature);
    return buf;
}

int merge(int argc, char** argv) {
    bool json = false;
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--json")
            json = true;
        else if (a.starts_with("--"))
            return usage();
        else
            files.push_back(a);
    }
    if (files.empty()) return usage();
    const sim::Merged m = sim::mergeShards(files);
    if (!m.error.empty()) {
        std::fprintf(stderr, "taravelle-sim: merge: %s\n", m.error.c_str());
        return 1;
    }
    std::printf("taravelle-sim: %s, seed %" PRIu32 ", %d games, move cap %d\n", m.run.definition.c_str(), m.run.seed,
                m.run.games, m.run.moveCap);
    int moves = 0;
    for (const sim::GameRecord& g : m.games) {
        printGame(g);
        moves += g.moves;
    }
    const Tally t = tally(m.games);
    printEndings(t);
    printMoves(moves, m.games.size());
    const std::uint64_t signature = sim::runSignature(m.games);
    std::printf("signature: 0x%016" PRIx64 "\n", signature);
    if (json) std::printf("%s}\n", jsonResults(m.run, m.games.size(), t, moves, signature).c_str());
    return 0;
}

// Whether the games could be played through: the set loaded and the state held. Says
// what went wrong when not.
bool playedThrough(bool started, const std::string& inconsistency, const std::string& definition,
                   const std::string& programDir) {
    if (!started) {
        std::fprintf(stderr, "taravelle-sim: cannot load %s from %s\n", definition.c_str(), programDir.c_str());
        return false;
    }
    if (!inconsistency.empty()) {
        std::fprintf(stderr, "taravelle-sim: the state broke in %s\n", inconsistency.c_str());
        return false;
    }
    return true;
}

int report(const sim::ReportOptions& options, bool json) {
    double work = 0;
    for (const sim::Matchup& m : sim::reportMatchups(options)) work += m.games * sim::reportWeight(m, options);
    sim::Report r;
    {
        sim::Progress progress(work, sim::stderrIsTerminal());
        r = sim::runReport(
            options, [&](const sim::Matchup& m) { progress.stage(m.name, m.games, sim::reportWeight(m, options)); },
            [&](const sim::GameRecord& g) { progress.ended(g); });
    }
    if (!playedThrough(r.started, r.inconsistency, options.definition, options.programDir)) return 1;
    std::printf("%s", json ? (sim::reportJson(r) + "\n").c_str() : sim::reportText(r).c_str());
    return r.met ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "merge") return merge(argc, argv);

    sim::SelfPlayOptions options;
    bool json = false, reportMode = false, movesGiven = false, playersGiven = false, recordsGiven = false,
         shardGiven = false;
    bool playerPlayoutsGiven = false, computerPlayoutsGiven = false, gamesGiven = false;
    std::error_code ec;
    options.programDir = tv::programFolder(std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string());
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--json") {
                json = true;
                continue;
            }
            if (a == "--report") {
                reportMode = true;
                continue;
            }
            if (i + 1 >= argc) return usage();
            const std::string v = argv[++i];
            if (a == "--dir")
                options.programDir = v;
            else if (a == "--set")
                options.definition = v;
            else if (a == "--seed")
                options.seed = static_cast<std::uint32_t>(std::stoul(v));
            else if (a == "--games")
                options.games = whole(v, 0, 100000000), gamesGiven = true;
            else if (a == "--moves")
                options.moveCap = std::stoi(v), movesGiven = true;
            else if (a == "--player" && (v == "random" || v == "engine"))
                options.player = v == "engine" ? sim::PlayerPolicy::Engine : sim::PlayerPolicy::Random,
                playersGiven = true;
            else if (a == "--computer" && (v == "standard" || v == "engine"))
                options.computer = v == "engine" ? sim::ComputerPolicy::Engine : sim::ComputerPolicy::Standard,
                playersGiven = true;
            else if (a == "--player-playouts")
                options.playerPlayouts = whole(v, 0, 1000000), playerPlayoutsGiven = true;
            else if (a == "--computer-playouts")
                options.computerPlayouts = whole(v, 0, 1000000), computerPlayoutsGiven = true;
            else if (a == "--records")
                options.records = v, recordsGiven = true;
            else if (a == "--jobs")
                options.jobs = whole(v, 1, 1024);
            else if (a == "--shard") {
                const std::size_t slash = v.find('/');
                if (slash == std::string::npos) return usage();
                options.shards = whole(v.substr(slash + 1), 1, 1000000);
                options.shard = whole(v.substr(0, slash), 1, options.shards) - 1;
                shardGiven = true;
            } else
                return usage();
        }
    } catch (const std::exception&) {
        return usage();
    }

    if (reportMode) {
        // The report picks the sides itself, and keeps no records.
        if (playersGiven || recordsGiven || shardGiven || (gamesGiven && options.games == 0)) return usage();
        sim::ReportOptions r;
        r.programDir = options.programDir;
        r.definition = options.definition;
        r.seed = options.seed;
        r.games = gamesGiven ? options.games : 0;
        if (movesGiven) r.moveCap = options.moveCap;
        if (playerPlayoutsGiven) r.playerPlayouts = options.playerPlayouts;
        if (computerPlayoutsGiven) r.computerPlayouts = options.computerPlayouts;
        r.jobs = options.jobs;
        return report(r, json);
    }
    if (shardGiven && json) return usage(); // a shard's lines are JSON already

    const sim::RunLine named{options.definition,
                             options.seed,
                             options.games,
                             options.moveCap,
                             options.player == sim::PlayerPolicy::Engine ? "engine" : "random",
                             options.computer == sim::ComputerPolicy::Engine ? "engine" : "standard",
                             options.playerPlayouts,
                             options.computerPlayouts,
                             options.shard + 1,
                             options.shards};
    if (shardGiven)
        std::printf("%s\n", sim::runLine(named).c_str());
    else
        std::printf("taravelle-sim: %s, seed %" PRIu32 ", %d games, move cap %d\n", options.definition.c_str(),
                    options.seed, options.games, options.moveCap);
    std::fflush(stdout);

    const int shardGames = (options.games - options.shard + options.shards - 1) / options.shards;
    sim::Progress progress(std::max(0, shardGames), sim::stderrIsTerminal());
    progress.stage("", std::max(0, shardGames));
    const bool stdoutIsTerminal = ::isatty(STDOUT_FILENO) == 1;
    const sim::SelfPlayRun run = sim::runSelfPlay(
        options,
        [&](int, const sim::GameRecord& g) {
            if (stdoutIsTerminal) progress.clear();
            if (shardGiven) {
                std::printf("%s\n", sim::gameLine(g).c_str());
                std::fflush(stdout);
            } else {
                printGame(g);
            }
            if (stdoutIsTerminal) progress.redraw();
        },
        [&](const sim::GameRecord& g) { progress.ended(g); });
    progress.clear();
    if (!playedThrough(run.started, run.inconsistency, options.definition, options.programDir)) return 1;
    if (shardGiven) return 0;
    const Tally t = tally(run.games);
    printEndings(t);
    printMoves(run.moves, run.games.size());
    std::printf("think tick:    %8zu ticks, avg %8.1f us, p99 %8.1f us\n", run.tickMicros.size(),
                average(run.tickMicros), sim::percentile(run.tickMicros, 99));
    std::printf("computer turn: %8zu turns, avg %8.1f us, p99 %8.1f us\n", run.turnMicros.size(),
                average(run.turnMicros), sim::percentile(run.turnMicros, 99));
    std::printf("signature: 0x%016" PRIx64 "\n", run.signature);
    const double gamesPerSecond = run.seconds > 0 ? static_cast<double>(run.games.size()) / run.seconds : 0;
    const double playoutsPerSecond =
        run.engineMicros > 0 ? static_cast<double>(run.enginePlayouts) / (run.engineMicros / 1e6) : 0;
    if (options.player == sim::PlayerPolicy::Engine || options.computer == sim::ComputerPolicy::Engine)
        std::printf("engine: %" PRId64 " playouts, %.0f playouts a second\n", run.enginePlayouts, playoutsPerSecond);
    if (json)
        std::printf("%s,\"games_per_second\":%.3f,\"player_move_us\":%s,\"computer_move_us\":%s,"
                    "\"engine_playouts_per_second\":%.0f}\n",
                    jsonResults(named, run.games.size(), t, run.moves, run.signature).c_str(), gamesPerSecond,
                    spread(run.playerMoveMicros).c_str(), spread(run.turnMicros).c_str(), playoutsPerSecond);
    return 0;
}
