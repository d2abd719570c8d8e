// SPDX-License-Identifier: GPL-3.0-or-later
// bench-history: how long the record window waits for the list of a long history, with and
// without the history's index.
//
//   bench-history [--games N] [--runs N] [--seed N] [--dir DIR]
//
// A few real games are played by self-play on two shipped sets, and their records copied
// into a history of N games (10,000 unless told), each copy under its own start time, a
// file named by it as the program names them, and its time of last change when it ended;
// a third of them against 強い, and some of the games called off written as resigned, so
// that the statistics have every kind of row. Then openHistory, as the window calls it, is
// timed --runs times (5) in three cases:
//   - cold: no index, so every record is read and the index written;
//   - warm: the index there and every file as it says;
//   - 10 new: ten more games since the index was written (they are removed again after
//     each run).
// The files go to a fresh folder under the temporary folder unless --dir names one (where
// they are kept; it must not hold a history/ of an earlier run). They are in the page cache
// all along: the figures are those of the work, not of a disk.
// It prints figures only; it never fails on a time.
#include "control/historyindex.h"
#include "data/files.h"
#include "support/tempfolder.h"
#include "tools/sim/selfplay.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

void printFigures(const char* what, std::vector<double> millis, std::size_t filesRead) {
    std::sort(millis.begin(), millis.end());
    std::printf("%-34s %2zu runs  min %8.1f  median %8.1f  max %8.1f ms   (%zu records read)\n", what, millis.size(),
                millis.front(), millis[millis.size() / 2], millis.back(), filesRead);
}

// The lines of a text, and back.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t nl = text.find('\n', from);
        lines.push_back(text.substr(from, nl - from));
        from = nl == std::string::npos ? text.size() : nl + 1;
    }
    return lines;
}

std::string textOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + '\n';
    return text;
}

// UTC times, so that the names do not depend on where the benchmark runs.
std::string formatted(std::int64_t seconds, const char* format) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char buf[40];
    std::strftime(buf, sizeof buf, format, &utc);
    return buf;
}

// Game `number` of the history: a copy of one of the source records, begun `start`.
void writeGame(const fs::path& folder, const std::vector<std::string>& source, std::size_t number, std::int64_t start) {
    std::vector<std::string> lines = source;
    const std::int64_t end = start + 300 + static_cast<std::int64_t>(number % 7) * 60;
    // The header's lines (docs/record-format.md): 7 Computer, 9 Started, 10 Ended, 12 Result.
    if (number % 3 == 2) lines[6] = "Computer: engine 1000 playouts, 1000 ms";
    lines[8] = "Started: " + formatted(start, "%Y-%m-%dT%H:%M:%S+00:00");
    lines[9] = "Ended: " + formatted(end, "%Y-%m-%dT%H:%M:%S+00:00");
    if (lines[11] == "Result: nobody abandoned" && number % 2 == 0) lines[11] = "Result: computer resignation";
    const fs::path path = folder / (formatted(start, "%Y%m%d-%H%M%S") + ".tvr");
    tv::testing::spit(path, textOf(lines));
    const timespec times[2] = {{static_cast<std::time_t>(end), 0}, {static_cast<std::time_t>(end), 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    const std::string programDir = fs::read_symlink("/proc/self/exe", ec).parent_path().string();
    std::size_t games = 10000;
    int runs = 5;
    std::uint32_t seed = 7;
    std::string dir;
    const std::pair<const char*, std::function<void(const std::string&)>> options[] = {
        {"--games", [&games](const std::string& v) { games = std::max<std::size_t>(1, std::stoul(v)); }},
        {"--runs", [&runs](const std::string& v) { runs = std::max(1, std::stoi(v)); }},
        {"--seed", [&seed](const std::string& v) { seed = static_cast<std::uint32_t>(std::stoul(v)); }},
        {"--dir", [&dir](const std::string& v) { dir = v; }},
    };
    for (int i = 1; i + 1 < argc; i += 2)
        for (const auto& [name, set] : options)
            if (argv[i] == std::string_view(name)) set(argv[i + 1]);
    std::optional<tv::testing::TempFolder> temp;
    if (dir.empty()) {
        temp.emplace("bench-history");
        dir = temp->path().string();
    }
    const fs::path history = fs::path(dir) / "history";
    if (fs::exists(history)) {
        std::fprintf(stderr, "bench-history: %s is there already: give another folder\n", history.c_str());
        return 1;
    }
    fs::create_directories(history);
    std::printf("bench-history --games %zu --runs %d --seed %u (files in %s)\n", games, runs, seed, dir.c_str());

    // The games to copy: eight on each of two seas.
    std::vector<std::vector<std::string>> sources;
    for (const char* set : {"easy2.ini", "naikai.inf"}) {
        tv::sim::SelfPlayOptions options;
        options.programDir = programDir;
        options.definition = set;
        options.seed = seed;
        options.games = 8;
        options.records = (fs::path(dir) / "source" / set).string();
        if (!tv::sim::runSelfPlay(options).started) {
            std::fprintf(stderr, "bench-history: cannot load %s from %s\n", set, programDir.c_str());
            return 1;
        }
        for (const auto& e : fs::directory_iterator(options.records))
            sources.push_back(linesOf(tv::testing::slurp(e.path())));
    }
    std::sort(sources.begin(), sources.end());

    const std::int64_t first = 1'767'225'600; // 2026-01-01, a game every 17 minutes from then
    std::uintmax_t bytes = 0;
    for (std::size_t n = 0; n < games; ++n) writeGame(history, sources[n % sources.size()], n, first + n * 17 * 60);
    for (const auto& e : fs::directory_iterator(history)) bytes += e.file_size();
    std::printf("history: %zu records from %zu games played, %.1f MB\n", games, sources.size(), bytes / 1e6);

    const std::string folder = history.string();
    const fs::path index = history / tv::HistoryIndexName;
    auto timed = [&folder](std::size_t& filesRead, std::size_t expected) {
        const Clock::time_point begin = Clock::now();
        const tv::HistoryListing listing = tv::openHistory(folder);
        const double ms = millisSince(begin);
        filesRead = listing.filesRead;
        if (listing.games.size() != expected || !listing.skipped.empty() || listing.indexError != 0)
            std::fprintf(stderr, "bench-history: %zu games listed of %zu, %zu skipped, index error %d\n",
                         listing.games.size(), expected, listing.skipped.size(), listing.indexError);
        return ms;
    };

    std::vector<double> cold, warm, added;
    std::size_t coldRead = 0, warmRead = 0, addedRead = 0;
    for (int r = 0; r < runs; ++r) {
        fs::remove(index);
        cold.push_back(timed(coldRead, games));
    }
    for (int r = 0; r < runs; ++r) warm.push_back(timed(warmRead, games));
    const std::int64_t later = first + static_cast<std::int64_t>(games) * 17 * 60;
    for (int r = 0; r < runs; ++r) {
        for (std::size_t n = 0; n < 10; ++n) writeGame(history, sources[n % sources.size()], n, later + n * 600);
        added.push_back(timed(addedRead, games + 10));
        for (std::size_t n = 0; n < 10; ++n)
            fs::remove(history / (formatted(later + static_cast<std::int64_t>(n) * 600, "%Y%m%d-%H%M%S") + ".tvr"));
        std::size_t ignored = 0;
        timed(ignored, games); // the index as it was
    }
    std::printf("index: %.1f MB\n", static_cast<double>(fs::file_size(index)) / 1e6);
    printFigures("cold (no index: every record read)", cold, coldRead);
    printFigures("warm (index fresh)", warm, warmRead);
    printFigures("warm, 10 new records", added, addedRead);
    const std::vector<tv::HistoryEntry> listed = tv::openHistory(folder).games;
    const Clock::time_point begin = Clock::now();
    const std::vector<tv::SeaStatistics> stats = tv::historyStatistics(listed);
    std::printf("statistics of the %zu games: %zu rows in %.1f ms\n", listed.size(), stats.size(), millisSince(begin));
    return 0;
}
