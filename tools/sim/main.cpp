// SPDX-License-Identifier: GPL-3.0-or-later
// taravelle-sim: the computer opponent plays a seeded random player on a shipped
// definition set, without a window, and reports how the games ended, how long the
// opponent's ticks and turns took, and the signature of every move made. It is also the
// search engine's arena: either side may be played by the engine instead.
//
//   taravelle-sim [--dir DIR] [--set FILE] [--seed N] [--games N] [--moves CAP]
//                 [--player random|engine] [--computer standard|engine]
//                 [--player-playouts N] [--computer-playouts N] [--records DIR] [--json]
//
// DIR is the program's folder (default: the folder of this executable), FILE a
// definition set in it (default easy2.ini). The playout counts are the engine's budget on
// each side (0, the default, is its default strength). With --json the last line is one
// JSON object with the run's figures. With --records every game's record is written into
// DIR as seedN-gameNNNN.tvr, to be read and replayed. The figures never fail the run; it exits
// non-zero only when the set cannot be loaded, the arguments are wrong, or the state
// breaks (its consistency is checked after every move).
#include "control/startup.h"
#include "selfplay.h"
#include "tools/jsontext.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>

namespace {

using tv::tools::jsonText;

int usage() {
    std::fprintf(stderr,
                 "usage: taravelle-sim [--dir DIR] [--set FILE] [--seed N] [--games N] [--moves CAP]\n"
                 "                     [--player random|engine] [--computer standard|engine]\n"
                 "                     [--player-playouts N] [--computer-playouts N] [--records DIR] [--json]\n");
    return 2;
}

// A playout budget: 0 (the default) up to a million.
int budget(const std::string& v) {
    const int n = std::stoi(v);
    if (n < 0 || n > 1000000) throw std::out_of_range(v);
    return n;
}

// Median, 99th percentile and maximum of a list of times, as a JSON object.
std::string spread(const std::vector<double>& v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"median\":%.1f,\"p99\":%.1f,\"max\":%.1f}", tv::sim::percentile(v, 50),
                  tv::sim::percentile(v, 99), tv::sim::percentile(v, 100));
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

} // namespace

int main(int argc, char** argv) {
    tv::sim::SelfPlayOptions options;
    bool json = false;
    std::error_code ec;
    options.programDir = tv::programFolder(std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string());
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            if (a == "--json") {
                json = true;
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
                options.games = std::stoi(v);
            else if (a == "--moves")
                options.moveCap = std::stoi(v);
            else if (a == "--player" && (v == "random" || v == "engine"))
                options.player = v == "engine" ? tv::sim::PlayerPolicy::Engine : tv::sim::PlayerPolicy::Random;
            else if (a == "--computer" && (v == "standard" || v == "engine"))
                options.computer = v == "engine" ? tv::sim::ComputerPolicy::Engine : tv::sim::ComputerPolicy::Standard;
            else if (a == "--player-playouts")
                options.playerPlayouts = budget(v);
            else if (a == "--computer-playouts")
                options.computerPlayouts = budget(v);
            else if (a == "--records")
                options.records = v;
            else
                return usage();
        }
    } catch (const std::exception&) {
        return usage();
    }

    std::printf("taravelle-sim: %s, seed %" PRIu32 ", %d games, move cap %d\n", options.definition.c_str(),
                options.seed, options.games, options.moveCap);
    const tv::sim::SelfPlayRun run = tv::sim::runSelfPlay(options, [](int n, const tv::sim::GameRecord& g) {
        std::printf("game %3d (%s first): %-15s after %4d moves  %s\n", n + 1, g.playerFirst ? "player" : "computer",
                    tv::sim::endingName(g.ending), g.moves, oneLine(g.verdict).c_str());
        std::fflush(stdout);
    });
    if (!run.started) {
        std::fprintf(stderr, "taravelle-sim: cannot load %s from %s\n", options.definition.c_str(),
                     options.programDir.c_str());
        return 1;
    }

    if (!run.inconsistency.empty()) {
        std::fprintf(stderr, "taravelle-sim: the state broke in %s\n", run.inconsistency.c_str());
        return 1;
    }
    int counts[7] = {};
    for (const tv::sim::GameRecord& g : run.games) ++counts[static_cast<int>(g.ending)];
    std::printf("endings: player %d, computer %d, draw %d, move cap %d, player stuck %d, computer "
                "stuck %d\n",
                counts[0], counts[1], counts[2], counts[3], counts[4], counts[5]);
    const double perGame =
        run.games.empty() ? 0 : static_cast<double>(run.moves) / static_cast<double>(run.games.size());
    std::printf("moves: %d in %zu games (%.1f a game)\n", run.moves, run.games.size(), perGame);
    std::printf("think tick:    %8zu ticks, avg %8.1f us, p99 %8.1f us\n", run.tickMicros.size(),
                average(run.tickMicros), tv::sim::percentile(run.tickMicros, 99));
    std::printf("computer turn: %8zu turns, avg %8.1f us, p99 %8.1f us\n", run.turnMicros.size(),
                average(run.turnMicros), tv::sim::percentile(run.turnMicros, 99));
    std::printf("signature: 0x%016" PRIx64 "\n", run.signature);
    const double gamesPerSecond = run.seconds > 0 ? static_cast<double>(run.games.size()) / run.seconds : 0;
    const double playoutsPerSecond =
        run.engineMicros > 0 ? static_cast<double>(run.enginePlayouts) / (run.engineMicros / 1e6) : 0;
    if (options.player == tv::sim::PlayerPolicy::Engine || options.computer == tv::sim::ComputerPolicy::Engine)
        std::printf("engine: %" PRId64 " playouts, %.0f playouts a second\n", run.enginePlayouts, playoutsPerSecond);
    if (json)
        std::printf("{\"set\":\"%s\",\"seed\":%" PRIu32 ",\"player\":\"%s\",\"computer\":\"%s\",\"games\":%zu,"
                    "\"player_wins\":%d,\"computer_wins\":%d,\"draws\":%d,\"unfinished\":%d,\"plies\":%d,"
                    "\"signature\":\"0x%016" PRIx64 "\",\"games_per_second\":%.3f,\"player_move_us\":%s,"
                    "\"computer_move_us\":%s,\"engine_playouts_per_second\":%.0f}\n",
                    jsonText(options.definition).c_str(), options.seed,
                    options.player == tv::sim::PlayerPolicy::Engine ? "engine" : "random",
                    options.computer == tv::sim::ComputerPolicy::Engine ? "engine" : "standard", run.games.size(),
                    counts[0], counts[1], counts[2], counts[3] + counts[4] + counts[5] + counts[6], run.moves,
                    run.signature, gamesPerSecond, spread(run.playerMoveMicros).c_str(), spread(run.turnMicros).c_str(),
                    playoutsPerSecond);
    return 0;
}
