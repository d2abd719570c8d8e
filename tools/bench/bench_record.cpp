// SPDX-License-Identifier: GPL-3.0-or-later
// bench-record: how long a record of a long game takes to read and check, and how long
// the save of the game in progress takes once the game is long.
//
//   bench-record [--set FILE] [--moves N] [--runs N] [--seed N] [--dir DIR]
//
// One game is played on a shipped set (easy2.ini unless told) with a keeper attached, as
// the program keeps its games: both sides play random legal moves, passing over those
// that would end the game, until the record holds N moves (2000 unless told). The keeper
// saves the game after every move; the saves of the last 300 moves are the save's
// figures. Then the save of the game at N moves and the record of the same game once
// resigned are each read as the program reads a file: the file's bytes, parseRecord, the
// set's bytes and their SHA-256, the set's definition, checkRecord; --runs times (50).
// The files go to a fresh folder under the temporary folder unless --dir names one (where
// they are kept; it must not hold the data/ of an earlier run).
// It prints figures only; it never fails on a time.
#include "control/gamekeeper.h"
#include "control/gamestart.h"
#include "control/menucommands.h"
#include "control/startup.h"
#include "data/files.h"
#include "data/komadef.h"
#include "data/record.h"
#include "support/randomgame.h"
#include "support/scriptedfrontend.h"
#include "support/tempfolder.h"

#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tv;
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// The smallest figure that `share` of them do not exceed.
double at(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto rank = static_cast<std::size_t>(share * static_cast<double>(v.size()) + 0.999999);
    return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

void printFigures(const char* what, const std::vector<double>& millis) {
    std::printf("%-48s %5zu runs  min %7.3f  median %7.3f  p99 %7.3f  max %7.3f ms\n", what, millis.size(),
                at(millis, 0), at(millis, 0.5), at(millis, 0.99), at(millis, 1));
}

// Reads a record file as the program does when it goes on with a save; the figures of
// each step go to `steps` (file, parse, set, check), the whole time is returned.
double readAndCheck(const std::string& path, const std::string& programDir, std::vector<double> (&steps)[4]) {
    const Clock::time_point begin = Clock::now();
    Clock::time_point t = begin;
    auto step = [&t, &steps](int i) {
        steps[i].push_back(millisSince(t));
        t = Clock::now();
    };
    std::string bytes;
    if (readFile(path, std::size_t{16} << 20, bytes) != 0) return -1;
    step(0);
    GameRecord record;
    if (std::optional<RecordError> e = parseRecord(bytes, record)) {
        std::fprintf(stderr, "bench-record: %s:%d: %s\n", path.c_str(), e->line, e->reason.c_str());
        return -1;
    }
    step(1);
    const std::string setPath = AppFile(programDir, record.header.set);
    std::string setBytes;
    KomaDefinition definition;
    if (readFile(setPath, IniFileMaxBytes, setBytes) != 0 || sha256Hex(setBytes) != record.header.setSha256 ||
        readKomaDefinition(setPath, definition))
        return -1;
    step(2);
    if (std::optional<RecordError> e = checkRecord(record, definition)) {
        std::fprintf(stderr, "bench-record: %s:%d: %s\n", path.c_str(), e->line, e->reason.c_str());
        return -1;
    }
    step(3);
    return millisSince(begin);
}

bool benchRead(const char* what, const std::string& path, const std::string& programDir, int runs) {
    std::vector<double> whole, steps[4];
    for (int r = 0; r < runs; ++r) {
        const double ms = readAndCheck(path, programDir, steps);
        if (ms < 0) return false;
        whole.push_back(ms);
    }
    std::error_code ec;
    std::printf("%s: %s, %ju bytes\n", what, path.c_str(),
                static_cast<std::uintmax_t>(std::filesystem::file_size(path, ec)));
    printFigures("  read + check, whole", whole);
    const char* names[4] = {"  of which the file's bytes", "  of which parseRecord",
                            "  of which the set (bytes, SHA-256, definition)", "  of which checkRecord"};
    for (int i = 0; i < 4; ++i) printFigures(names[i], steps[i]);
    return true;
}

const char* fileSystemOf(const std::string& path) {
    struct statfs s {};
    if (::statfs(path.c_str(), &s) != 0) return "?";
    switch (s.f_type) {
    case 0xEF53: return "ext2/3/4";
    case 0x01021994: return "tmpfs";
    case 0x9123683E: return "btrfs";
    case 0x58465342: return "xfs";
    case 0x794C7630: return "overlayfs";
    default: return "other";
    }
}

} // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    const std::string programDir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    std::string set = "easy2.ini", dir;
    std::size_t moves = 2000;
    int runs = 50;
    std::uint32_t seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--set")
            set = v;
        else if (a == "--moves")
            moves = std::stoul(v);
        else if (a == "--runs")
            runs = std::max(1, std::stoi(v));
        else if (a == "--seed")
            seed = static_cast<std::uint32_t>(std::stoul(v));
        else if (a == "--dir")
            dir = v;
    }
    std::optional<testing::TempFolder> temp;
    if (dir.empty()) {
        temp.emplace("bench-record");
        dir = temp->path().string();
    }
    std::filesystem::create_directories(dir, ec);
    if (std::filesystem::exists(dir + "/data")) {
        std::fprintf(stderr, "bench-record: %s/data is there already: give another folder\n", dir.c_str());
        return 1;
    }
    std::printf("bench-record --set %s --moves %zu --runs %d --seed %u (files in %s, %s)\n", set.c_str(), moves, runs,
                seed, dir.c_str(), fileSystemOf(dir));

    Game game;
    ScriptedFrontend frontend;
    GameKeeper keeper(dir + "/data");
    StartupOptions options{programDir, "bench-record", dir + "/bench-record.INI", seed};
    options.keeper = &keeper;
    Form_Load(game, frontend, options);
    game.MsgDisp = false;
    if (game.AppliedKomaData != set) {
        game.KomaData = set;
        if (!ApplyKomaData(game, frontend)) {
            std::fprintf(stderr, "bench-record: cannot load %s from %s\n", set.c_str(), programDir.c_str());
            return 1;
        }
    }
    RandomPlacement(game, frontend);
    StartGame(game, frontend, true);
    Lcg24 dice(seed);
    const Clock::time_point playBegin = Clock::now();
    testing::playRandomMoves(game, frontend, dice, moves);
    const double playSeconds = millisSince(playBegin) / 1000;
    if (game.PlacementMode || game.History.size() < moves) {
        std::fprintf(stderr, "bench-record: the game stopped after %zu moves: no move kept it going\n",
                     game.History.size());
        return 1;
    }
    std::printf("game: %zu moves on %s, played with a save after each in %.1f s\n", game.History.size(), set.c_str(),
                playSeconds);

    // The save: the keeper's own figure for each move's save, the time the game waits for it
    // (the record with the whole match copied and handed to the writer's thread, which
    // writes it out and puts it in place of the last), over the last 300 moves.
    const std::vector<double>& all = keeper.saveMicros;
    const std::size_t last = std::min<std::size_t>(300, all.size());
    std::vector<double> saves;
    for (std::size_t i = all.size() - last; i < all.size(); ++i) saves.push_back(all[i] / 1000);
    std::printf("save of the game in progress, moves %zu..%zu:\n", game.History.size() - last + 1, game.History.size());
    printFigures("  GameKeeper save, as the game waits for it", saves);
    keeper.flush();
    // What the writer's thread does for each save: the text, and the file.
    const std::optional<GameRecord> now = keeper.recordNow(game, true);
    std::vector<double> writes, replaces;
    std::string text;
    for (int r = 0; r < runs; ++r) {
        Clock::time_point t = Clock::now();
        text = writeRecord(*now, &game);
        writes.push_back(millisSince(t));
        t = Clock::now();
        if (replaceFileAtomically(dir + "/replace.tvr", text) != 0) return 1;
        replaces.push_back(millisSince(t));
    }
    printFigures("  writeRecord alone, at the last move", writes);
    printFigures("  replaceFileAtomically alone (2 fsyncs)", replaces);

    // A copy of the save, which resigning removes; kept with the record in a --dir folder.
    const std::string save = dir + "/save-at-" + std::to_string(moves) + ".tvr";
    keeper.flush();
    std::filesystem::copy_file(keeper.savePath(), save, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec || !benchRead("the save at this move", save, programDir, runs)) return 1;
    menuClick(game, frontend, MenuId::Conn, ConnEntry::Resign);
    keeper.flush();
    std::string history;
    for (const auto& e : std::filesystem::directory_iterator(keeper.historyFolder(), ec)) history = e.path().string();
    if (history.empty() || !benchRead("the record of the game, resigned", history, programDir, runs)) return 1;
    return 0;
}
