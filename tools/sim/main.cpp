// taravelle-sim: the computer opponent plays a seeded random player on a shipped
// definition set, without a window, and reports how the games ended, how long the
// opponent's ticks and turns took, and the signature of every move made.
//
//   taravelle-sim [--dir DIR] [--set FILE] [--seed N] [--games N] [--moves CAP]
//
// DIR is the program's folder (default: the folder of this executable), FILE a
// definition set in it (default easy2.ini). The figures never fail the run; it exits
// non-zero only when the set cannot be loaded, the arguments are wrong, or the state
// breaks (its consistency is checked after every move).
#include "selfplay.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: taravelle-sim [--dir DIR] [--set FILE] [--seed N] [--games N] [--moves CAP]\n");
    return 2;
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
    std::error_code ec;
    options.programDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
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
    return 0;
}
