// SPDX-License-Identifier: GPL-3.0-or-later
// The history's index: built on the first opening, trusted while the files are as it
// says, brought up to date when they change, built anew when it does not read; broken
// records skipped and said once; the statistics per sea and opponent; a game deleted or
// copied out.
#include "control/historyindex.h"
#include "data/record.h"
#include "game/texts.h"
#include "historyrecords.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing::RecordSpec;
using testing::slurp;
using testing::spit;
using testing::writeRecordFile;

// A history of three games, by file name: the third began first. The sea's name of the
// second holds what the index must write with escapes.
struct ThreeGames {
    testing::TempFolder tmp{"tv-history"};
    std::string folder = tmp.path().string();
    std::vector<RecordSpec> specs{
        {.started = "2026-12-13T20:30:05+09:00", .result = testing::Win, .moves = 3},
        {.started = "2026-12-14T08:00:00+09:00",
         .setName = "tab\there \\ back\\tslash",
         .computer = "engine 1000 playouts, 1000 ms",
         .first = Side::Computer,
         .result = testing::Resignation,
         .moves = 5},
        {.started = "2026-12-12T23:59:59-05:00", .result = std::nullopt, .moves = 0},
    };
    std::vector<std::string> names{"20261213-203005.tvr", "20261214-080000.tvr", "20261214-135959.tvr"};

    ThreeGames() {
        for (std::size_t i = 0; i < specs.size(); ++i) writeRecordFile(tmp.path() / names[i], specs[i]);
    }
    std::string path(std::size_t i) const { return tmp.file(names[i]); }
    fs::path index() const { return tmp.path() / HistoryIndexName; }
};

// What a listing says of a game, all of it: the header as the record has it, less the
// set's SHA-256, which the index does not keep.
void expectGame(const HistoryEntry& got, const std::string& path, const RecordSpec& spec) {
    GameRecord want = testing::specRecord(spec);
    EXPECT_EQ(got.path, path);
    EXPECT_EQ(got.moves, want.moves.size());
    const RecordHeader& h = got.header;
    const RecordHeader& w = want.header;
    EXPECT_EQ(std::tie(h.set, h.setName, h.maxX, h.maxY, h.player, h.computer, h.first, h.started, h.ended, h.takenBack,
                       h.result),
              std::tie(w.set, w.setName, w.maxX, w.maxY, w.player, w.computer, w.first, w.started, w.ended, w.takenBack,
                       w.result))
        << path;
}

void expectGames(const HistoryListing& listing, const ThreeGames& h) {
    ASSERT_EQ(listing.games.size(), h.specs.size());
    for (std::size_t i = 0; i < h.specs.size(); ++i) expectGame(listing.games[i], h.path(i), h.specs[i]);
}

// Rewrites a file's bytes in place, its size and its time of last change kept.
void overwriteKeepingSizeAndTime(const fs::path& path, const std::string& bytes) {
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(st.st_size));
    spit(path, bytes);
    testing::setMtime(path, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
}

std::string spoiled(std::string text) {
    text.replace(0, 9, "Garbage!!");
    return text;
}

TEST(HistoryIndex, BuiltOnceThenTrustedWhileTheFilesAreAsItSays) {
    ThreeGames h;
    const HistoryListing first = openHistory(h.folder);
    EXPECT_EQ(first.filesRead, 3u);
    EXPECT_TRUE(first.indexWritten);
    EXPECT_TRUE(first.skipped.empty());
    ASSERT_NO_FATAL_FAILURE(expectGames(first, h));
    const std::string index = slurp(h.index());
    EXPECT_EQ(index.rfind("Taravelle history index 1\nScanned: ", 0), 0u) << index;
    EXPECT_EQ(std::count(index.begin(), index.end(), '\n'), 2 + 3);
    EXPECT_NE(index.find("tab\\there \\\\ back\\\\tslash"), std::string::npos) << index;

    const HistoryListing second = openHistory(h.folder);
    EXPECT_EQ(second.filesRead, 0u);
    EXPECT_FALSE(second.indexWritten);
    ASSERT_NO_FATAL_FAILURE(expectGames(second, h));
    EXPECT_EQ(slurp(h.index()), index);

    // A file spoiled behind the index's back, its size and time kept, is not read again:
    // its game stays as the index has it.
    overwriteKeepingSizeAndTime(h.path(1), spoiled(slurp(h.path(1))));
    const HistoryListing third = openHistory(h.folder);
    EXPECT_EQ(third.filesRead, 0u);
    EXPECT_TRUE(third.skipped.empty());
    ASSERT_NO_FATAL_FAILURE(expectGames(third, h));
}

// Each change to the folder is seen at the next opening, and only the files it touches
// are read.
TEST(HistoryIndex, BroughtUpToDateWhenAFileComesGoesOrChanges) {
    ThreeGames h;
    openHistory(h.folder);

    const RecordSpec added{.started = "2026-12-15T10:00:00+09:00", .result = testing::Draw, .moves = 4};
    writeRecordFile(h.tmp.path() / "20261215-100000.tvr", added);
    HistoryListing listing = openHistory(h.folder);
    EXPECT_EQ(listing.filesRead, 1u);
    EXPECT_TRUE(listing.indexWritten);
    ASSERT_EQ(listing.games.size(), 4u);
    expectGame(listing.games[3], h.tmp.file("20261215-100000.tvr"), added);

    fs::remove(h.path(0));
    listing = openHistory(h.folder);
    EXPECT_EQ(listing.filesRead, 0u);
    EXPECT_TRUE(listing.indexWritten);
    ASSERT_EQ(listing.games.size(), 3u);
    EXPECT_EQ(listing.games[0].path, h.path(1));
    EXPECT_EQ(slurp(h.index()).find(h.names[0]), std::string::npos);

    // The same size, another time: read again.
    RecordSpec changed = h.specs[1];
    changed.computer = "engine 1000 playouts, 2000 ms";
    spit(h.path(1), testing::recordText(changed));
    ASSERT_EQ(fs::file_size(h.path(1)), testing::recordText(h.specs[1]).size());
    testing::setMtime(h.path(1), 1'700'000'100);
    listing = openHistory(h.folder);
    EXPECT_EQ(listing.filesRead, 1u);
    ASSERT_EQ(listing.games.size(), 3u);
    expectGame(listing.games[0], h.path(1), changed);

    // The same time, another size: read again, and a record no longer is left out.
    spit(h.path(1), "not a record");
    testing::setMtime(h.path(1), 1'700'000'100);
    listing = openHistory(h.folder);
    EXPECT_EQ(listing.filesRead, 1u);
    EXPECT_TRUE(listing.indexWritten);
    EXPECT_EQ(listing.games.size(), 2u);
    ASSERT_EQ(listing.skipped.size(), 1u);
    EXPECT_EQ(slurp(h.index()).find(h.names[1]), std::string::npos);
}

// A file changed just before the index was written may change again within the same tick
// of the clock: the index does not trust its time until it has been written again later.
TEST(HistoryIndex, AFileChangedJustBeforeTheIndexWasWrittenIsReadAgain) {
    ThreeGames h;
    const fs::path fresh = h.tmp.path() / "20261215-100000.tvr";
    spit(fresh, testing::recordText({}));
    ASSERT_EQ(openHistory(h.folder).games.size(), 4u);

    overwriteKeepingSizeAndTime(fresh, spoiled(slurp(fresh)));
    const HistoryListing listing = openHistory(h.folder);
    EXPECT_EQ(listing.filesRead, 1u);
    EXPECT_EQ(listing.games.size(), 3u);
    ASSERT_EQ(listing.skipped.size(), 1u);
    EXPECT_NE(listing.skipped[0].find(fresh.string() + ":1: "), std::string::npos) << listing.skipped[0];
}

TEST(HistoryIndex, AnIndexThatDoesNotReadIsBuiltAnew) {
    ThreeGames h;
    openHistory(h.folder);
    const std::string good = slurp(h.index());
    const std::string body = good.substr(good.find('\n', good.find('\n') + 1) + 1); // the files' lines
    const std::string head = good.substr(0, good.size() - body.size());
    const std::string firstLine = body.substr(0, body.find('\n') + 1);
    auto replaced = [&](std::string line, const std::string& from, const std::string& to) {
        return head + line.replace(line.find(from), from.size(), to) + body.substr(firstLine.size());
    };
    const struct {
        const char* what;
        std::string index;
    } cases[] = {
        {"missing", ""},
        {"foreign", "name\tsize\n" + body},
        {"another version", "Taravelle history index 2" + good.substr(good.find('\n'))},
        {"no scan time", "Taravelle history index 1\n" + body},
        {"cut short", good.substr(0, good.size() - 1)},
        {"a field too few", replaced(firstLine, "\t3\n", "\n")},
        {"a size that is no number", replaced(firstLine, h.names[0] + "\t", h.names[0] + "\tx")},
        {"an unknown escape", replaced(firstLine, h.names[0], "a\\qb")},
        {"an unknown result", replaced(firstLine, "player landing", "player flying")},
        {"a line twice", head + firstLine + body},
    };
    for (const auto& c : cases) {
        if (c.index.empty())
            fs::remove(h.index());
        else
            spit(h.index(), c.index);
        const HistoryListing listing = openHistory(h.folder);
        EXPECT_EQ(listing.filesRead, 3u) << c.what;
        EXPECT_TRUE(listing.indexWritten) << c.what;
        ASSERT_NO_FATAL_FAILURE(expectGames(listing, h)) << c.what;
        const std::string rebuilt = slurp(h.index());
        EXPECT_EQ(rebuilt.substr(rebuilt.size() - body.size()), body) << c.what;
    }
}

// Whatever is in the folder besides records: broken and foreign files are left out and
// said, every time; the rest is passed over without a word.
TEST(HistoryIndex, FilesThatAreNoRecordsAreSkippedAndSaid) {
    ThreeGames h;
    const std::string text = slurp(h.path(0));
    spit(h.tmp.path() / "0-garbage.tvr", "\x89PNG not a record");
    spit(h.tmp.path() / "1-cut.tvr", text.substr(0, text.size() / 2));
    ASSERT_EQ(::mkfifo((h.tmp.path() / "2-fifo.tvr").c_str(), 0600), 0);
    fs::create_directory(h.tmp.path() / "a-folder");
    spit(h.tmp.path() / ".hidden.tvr", text);
    spit(h.tmp.path() / "x.tvr.unreadable", text);

    for (int opening = 0; opening < 2; ++opening) {
        const HistoryListing listing = openHistory(h.folder);
        EXPECT_EQ(listing.filesRead, opening == 0 ? 6u : 3u);
        ASSERT_NO_FATAL_FAILURE(expectGames(listing, h));
        ASSERT_EQ(listing.skipped.size(), 3u);
        EXPECT_NE(listing.skipped[0].find("0-garbage.tvr:1: "), std::string::npos) << listing.skipped[0];
        EXPECT_NE(listing.skipped[1].find("1-cut.tvr:"), std::string::npos) << listing.skipped[1];
        EXPECT_NE(listing.skipped[2].find("2-fifo.tvr"), std::string::npos) << listing.skipped[2];
    }

    const struct {
        std::vector<std::string> skipped;
        std::string warning;
    } warnings[] = {
        {{}, ""},
        {{"a: why"}, std::string(text::HistorySkipped) + "\r\na: why"},
        {{"a: why", "b", "c"}, std::string(text::HistorySkipped) + "\r\na: why\r\n" + text::HistorySkippedMore + "2"},
    };
    for (const auto& w : warnings) EXPECT_EQ(skippedWarning(w.skipped), w.warning);
}

TEST(HistoryIndex, AMissingFolderIsAnEmptyHistory) {
    testing::TempFolder tmp("tv-history");
    const HistoryListing listing = openHistory(tmp.file("history"));
    EXPECT_TRUE(listing.games.empty());
    EXPECT_TRUE(listing.skipped.empty());
    EXPECT_FALSE(fs::exists(tmp.path() / "history"));
}

TEST(HistoryIndex, AGameDeletedLeavesTheIndexWithoutIt) {
    ThreeGames h;
    openHistory(h.folder);
    EXPECT_EQ(deleteHistoryGame(h.path(1)), 0);
    EXPECT_FALSE(fs::exists(h.path(1)));
    EXPECT_EQ(slurp(h.index()).find(h.names[1]), std::string::npos);
    EXPECT_NE(slurp(h.index()).find(h.names[2]), std::string::npos);
    const HistoryListing listing = openHistory(h.folder);
    EXPECT_EQ(listing.filesRead, 0u);
    EXPECT_FALSE(listing.indexWritten);
    EXPECT_EQ(listing.games.size(), 2u);
    EXPECT_EQ(deleteHistoryGame(h.path(1)), 0); // gone already
    fs::create_directory(h.tmp.path() / "a-folder");
    EXPECT_EQ(deleteHistoryGame(h.tmp.file("a-folder")), EISDIR);
    EXPECT_TRUE(fs::exists(h.tmp.path() / "a-folder"));
}

TEST(HistoryIndex, AGameExportedIsACopyOfItsRecord) {
    ThreeGames h;
    const fs::path out = h.tmp.path() / "out";
    fs::create_directory(out);
    EXPECT_EQ(exportHistoryGame(h.path(1), (out / "copy.tvr").string()), 0);
    EXPECT_EQ(slurp(out / "copy.tvr"), slurp(h.path(1)));
    // Over an older file of that name, too.
    EXPECT_EQ(exportHistoryGame(h.path(0), (out / "copy.tvr").string()), 0);
    EXPECT_EQ(slurp(out / "copy.tvr"), slurp(h.path(0)));

    // Each refusal names the file it is about.
    const struct {
        std::string from, to;
        int error;
        std::string failed;
    } refusals[] = {
        {h.path(0), out.string(), EISDIR, out.string()},
        {h.path(0), "/dev/null", EINVAL, "/dev/null"},
        {h.tmp.file("none.tvr"), (out / "none.tvr").string(), ENOENT, h.tmp.file("none.tvr")},
        {h.path(0), (out / "no-such-folder" / "x.tvr").string(), ENOENT, (out / "no-such-folder" / "x.tvr").string()},
    };
    for (const auto& r : refusals) {
        std::string failed;
        EXPECT_EQ(exportHistoryGame(r.from, r.to, &failed), r.error) << r.to;
        EXPECT_EQ(failed, r.failed);
    }
    EXPECT_FALSE(fs::exists(out / "none.tvr"));
}

// A game of the statistics: only its header counts.
HistoryEntry game(const std::string& setName, const std::string& computer, const std::string& started,
                  std::optional<Ending> result) {
    HistoryEntry e;
    e.header.setName = setName;
    e.header.computer = computer;
    e.header.started = started;
    e.header.result = result;
    return e;
}

TEST(HistoryStatistics, CountedPerSeaAndOpponentWithTheLongestRunInTheOrderTheGamesBegan) {
    using testing::Draw, testing::Left, testing::Loss, testing::Resignation, testing::Win;
    const std::string a = "標準海域（11×11）", b = "群島海域";
    const std::string standard = "standard", engine = "engine 1000 playouts, 1000 ms";
    // Sea a against the standard opponent, in the order the games began (one an hour from
    // 10:00 in Japan): W W L W W W left W D W. The loss is last in the list and its start is
    // written in New York's time, so neither the list's order nor the text's is the games'.
    auto at = [](int hour) { return "2026-12-13T" + std::to_string(hour) + ":00:00+09:00"; };
    std::vector<HistoryEntry> games{
        game(a, standard, at(10), Win),       game(a, standard, at(11), Win),
        game(a, standard, at(13), Win),       game(a, standard, at(14), Win),
        game(a, standard, at(15), Win),       game(a, standard, at(16), Left),
        game(a, standard, at(17), Win),       game(a, standard, at(18), Draw),
        game(a, standard, at(19), Win),       game(a, standard, "2026-12-12T22:00:00-05:00", Loss), // 12:00 in Japan
        game(b, standard, at(10), Loss),      game(a, engine, at(10), Win),
        game(a, engine, at(11), Resignation), game(b, standard, at(11), Resignation),
        game(a, engine, at(12), Win),         game(a, engine, at(13), Win),
    };
    const std::vector<SeaStatistics> stats = historyStatistics(games);
    ASSERT_EQ(stats.size(), 3u);
    const struct {
        std::string setName;
        Opponent opponent;
        int games, won, lost, drawn, resigned, abandoned, longestRun;
    } want[] = {
        {a, Opponent::Standard, 10, 7, 1, 1, 0, 1, 4},
        {a, Opponent::Strong, 4, 3, 1, 0, 1, 0, 2},
        {b, Opponent::Standard, 2, 0, 2, 0, 1, 0, 0},
    };
    for (std::size_t i = 0; i < stats.size(); ++i) {
        const SeaStatistics& s = stats[i];
        const auto& w = want[i];
        EXPECT_EQ(
            std::tie(s.setName, s.opponent, s.games, s.won, s.lost, s.drawn, s.resigned, s.abandoned, s.longestRun),
            std::tie(w.setName, w.opponent, w.games, w.won, w.lost, w.drawn, w.resigned, w.abandoned, w.longestRun))
            << i;
    }
    EXPECT_TRUE(historyStatistics({}).empty());
}

TEST(HistoryStatistics, AGameIsSeenFromThePlayersSide) {
    const struct {
        std::optional<Ending> result;
        PlayerOutcome outcome;
    } cases[] = {
        {testing::Win, PlayerOutcome::Won},
        {Ending{Ending::Winner::Player, Ending::Reason::NoLegalMove}, PlayerOutcome::Won},
        {testing::Loss, PlayerOutcome::Lost},
        {testing::Resignation, PlayerOutcome::Lost},
        {testing::Draw, PlayerOutcome::Drawn},
        {testing::Left, PlayerOutcome::Abandoned},
        {std::nullopt, PlayerOutcome::Abandoned},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playerOutcome(game("", "", "", c.result).header), c.outcome)
            << (c.result ? endingWords(*c.result) : "unfinished");
    for (const auto& [computer, opponent] : {std::pair{"standard", Opponent::Standard},
                                             {"engine", Opponent::Strong},
                                             {"engine 1000 playouts, 1000 ms", Opponent::Strong},
                                             {"random player", Opponent::Standard}})
        EXPECT_EQ(opponentOf(game("", computer, "", {}).header), opponent) << computer;
}

TEST(HistoryStatistics, StartTimesReadWithTheirOffset) {
    const struct {
        const char* text;
        std::optional<std::int64_t> seconds;
    } cases[] = {
        {"1970-01-01T00:00:00Z", 0},
        {"1970-01-01T09:00:00+09:00", 0},
        {"2026-12-13T20:30:05+09:00", 1797161405},
        {"2026-12-13T06:00:05-05:30", 1797161405},
        {"2026-12-13T20:30:05+0900", 1797161405},
        {"2000-02-29T12:00:00Z", 951825600},
        {"", std::nullopt},
        {"2026-12-13", std::nullopt},
        {"2026-12-13T20:30:05", std::nullopt},
        {"2026-13-13T20:30:05Z", std::nullopt},
        {"2026-12-13T20:30:05+9:00", std::nullopt},
        {"2026-12-13T20:30:05+09:00x", std::nullopt},
        {"2026-12-13T2x:30:05Z", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(isoSeconds(c.text), c.seconds) << c.text;
}

} // namespace
} // namespace tv
