// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping games: the save of the game in progress after every move, going on with it at the
// next start exactly as if the program had never closed, taking moves back, the record of
// every game that ends, and what happens when the data folder or a save is not as expected.
#include "control/enginehost.h"
#include "control/gamekeeper.h"
#include "control/gamestart.h"
#include "control/menucommands.h"
#include "control/startup.h"
#include "data/files.h"
#include "data/komadef.h"
#include "data/record.h"
#include "data/recordfile.h"
#include "game/movement.h"
#include "game/play.h"
#include "game/texts.h"
#include "game/turnloop.h"
#include "support/scriptedfrontend.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing::slurp;
using testing::spit;

std::vector<fs::path> historyOf(const fs::path& data) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(data / "history", ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// One run of the program on the shipped sets, keeping its games in `data`: started, and
// for a fresh game placed at random and begun with the player to move.
struct Session {
    Game game;
    ScriptedFrontend frontend;
    GameKeeper keeper;
    EngineHost host{false};

    Session(const std::string& data, const std::string& settings, std::uint32_t seed, int strength,
            std::vector<std::string> answers = {}, const std::string& programDir = TV_PROGRAM_DIR)
        : keeper(data) {
        keeper.clock = [] { return std::int64_t{1'800'000'000}; };
        host.computerBudget = {60, 0};
        for (std::string& a : answers) frontend.queueAnswer(std::move(a));
        StartupOptions options{programDir, "taravelle", settings, seed};
        options.keeper = &keeper;
        Form_Load(game, frontend, options);
        game.MsgDisp = false;
        game.Strength = strength;
    }

    void begin() {
        RandomPlacement(game, frontend);
        StartGame(game, frontend, true);
    }

    // A fresh game begun and played up to `moves` moves (or its end) with dice of its own.
    void beginAndPlayTo(std::size_t moves, std::uint32_t diceSeed) {
        begin();
        Lcg24 dice(diceSeed);
        playTo(moves, dice);
    }

    // The player's move, drawn by the test's own dice among his legal moves.
    void playerMoves(Lcg24& dice) {
        const std::vector<LegalMove> moves = LegalMoves(game, Side::Player);
        ASSERT_FALSE(moves.empty());
        const auto i = static_cast<std::size_t>(dice() * static_cast<float>(moves.size()));
        ASSERT_EQ(playMove(game, frontend, Side::Player, moves[std::min(i, moves.size() - 1)]), std::nullopt);
    }

    // The computer's whole turn, tick by tick as the window's timers would run it.
    void computerMoves() {
        for (int ticks = 0; !game.PlayerTurn && !game.PlacementMode && ticks < 100000; ++ticks) {
            tmrMain_Timer(game, frontend);
            for (int t = 0; t < 100 && game.tmrThinkEnabled; ++t) host.thinkTick(game, frontend);
        }
    }

    // Plays on until the record holds `moves` moves or the game has ended; returns the moves
    // seen while the game was on.
    std::vector<MoveRecord> playTo(std::size_t moves, Lcg24& dice) {
        std::vector<MoveRecord> seen = game.History;
        while (!game.PlacementMode && game.History.size() < moves) {
            if (game.PlayerTurn)
                playerMoves(dice);
            else
                computerMoves();
            if (!game.PlacementMode) seen = game.History;
        }
        return seen;
    }
};

// The parts of a match that decide how the game goes on.
auto matchState(const Game& g) {
    const Lcg24* generator = g.Rnd.target<Lcg24>();
    return std::make_tuple(g.BanKoma, g.MoveMap, g.MoveKeep, g.StartBan, g.History, g.OkiList, g.OkiCount,
                           g.PlacementMode, g.PlayerTurn, g.Selecting, g.SelX, g.SelY, g.CurX, g.CurY, g.LastX, g.LastY,
                           g.MarkX, g.MarkY, g.MarkOn, g.ThinkPhase, g.Cand, g.CandCount, g.FruitlessCycles,
                           generator != nullptr ? generator->state() : 0u, g.GameCount, g.txtMsg);
}

// A game saved after some moves and gone on with at the next start makes exactly the moves
// the same game makes played through, with either opponent: the computer's moves come
// from the saved match (its phase, scratch and generator), not from the new run's seed.
TEST(GameKeeper, AResumedGameGoesOnExactlyAsIfTheProgramHadNeverClosed) {
    int resumed = 0;
    for (int strength : {StrengthEntry::Standard, StrengthEntry::Strong}) {
        for (std::uint32_t seed : {3u, 8u, 21u}) {
            SCOPED_TRACE("strength " + std::to_string(strength) + ", seed " + std::to_string(seed));
            constexpr std::size_t Total = 30, Stop = 11;
            testing::TempFolder whole("tv-keep-whole"), split("tv-keep-split");

            Lcg24 dice(seed);
            Session through(whole.file("data"), whole.file("t.INI"), seed, strength);
            through.begin();
            const std::vector<MoveRecord> expected = through.playTo(Total, dice);

            Lcg24 splitDice(seed);
            std::optional<Session> first;
            first.emplace(split.file("data"), split.file("t.INI"), seed, strength);
            first->begin();
            first->playTo(Stop, splitDice);
            if (first->game.PlacementMode) continue; // this game was over early: nothing to resume
            const auto atClose = matchState(first->game);
            first.reset(); // the program ends: only the save is left

            Session second(split.file("data"), split.file("t.INI"), seed + 1000, strength, {"Yes"});
            ASSERT_EQ(second.frontend.boxes.size(), 1u);
            EXPECT_EQ(second.frontend.boxes[0].text, text::ResumeQuestion);
            EXPECT_TRUE(matchState(second.game) == atClose);
            EXPECT_EQ(second.playTo(Total, splitDice), expected);
            ++resumed;
        }
    }
    EXPECT_GE(resumed, 5); // at most one of the six games may end before it was saved
}

// 一手戻す puts the match back as it was before the player's last move, the computer's
// reply included, and the same move then brings the same reply.
TEST(GameKeeper, TakingAMoveBackRestoresTheMatchAndTheSameMoveBringsTheSameReply) {
    testing::TempFolder folder("tv-keep-back");
    Session s(folder.file("data"), folder.file("t.INI"), 5, StrengthEntry::Standard);
    s.begin();
    Lcg24 dice(5);
    s.playTo(6, dice);
    ASSERT_TRUE(s.game.PlayerTurn);

    const auto before = matchState(s.game);
    const std::string logBefore = s.game.txtMsg;
    Lcg24 replayDice = dice;
    s.playerMoves(dice);
    s.computerMoves();
    ASSERT_TRUE(s.game.PlayerTurn);
    const std::vector<MoveRecord> played(s.game.History.end() - 2, s.game.History.end());
    EXPECT_TRUE(s.game.menus.clickable(MenuId::Conn, ConnEntry::TakeBack));

    menuClick(s.game, s.frontend, MenuId::Conn, ConnEntry::TakeBack);
    EXPECT_EQ(s.game.TakenBack, 1);
    auto now = matchState(s.game);
    std::get<25>(now) = logBefore; // the log keeps its lines and says the move was taken back
    EXPECT_TRUE(now == before);
    EXPECT_EQ(s.game.txtMsg.rfind(text::TookBack, 0), 0u);
    EXPECT_NE(s.game.txtMsg.find(logBefore), std::string::npos);

    s.playerMoves(replayDice);
    s.computerMoves();
    EXPECT_EQ(std::vector<MoveRecord>(s.game.History.end() - 2, s.game.History.end()), played);

    // Back to the first move, and no further: then the entry is off.
    while (takeBack(s.game)) {
    }
    EXPECT_TRUE(s.game.History.empty());
    EXPECT_FALSE(s.game.menus.clickable(MenuId::Conn, ConnEntry::TakeBack));
    s.keeper.flush();
    const GameRecord saved = [&] {
        GameRecord r;
        EXPECT_EQ(parseRecord(slurp(fs::path(folder.file("data")) / "current.tvr"), r), std::nullopt);
        return r;
    }();
    EXPECT_EQ(saved.header.takenBack, s.game.TakenBack);
}

// A game that ends, by the rules or by resigning, leaves its record in the history, which
// reads and replays; the save of the game in progress is gone with it.
TEST(GameKeeper, AFinishedGameIsRecordedInTheHistory) {
    testing::TempFolder folder("tv-keep-end");
    const fs::path data = folder.file("data");
    Session s(data, folder.file("t.INI"), 9, StrengthEntry::Standard, {"Yes"});
    s.begin();
    Lcg24 dice(9);
    s.playTo(8, dice);
    ASSERT_FALSE(s.game.PlacementMode);
    s.keeper.flush();
    ASSERT_TRUE(fs::exists(data / "current.tvr"));
    const std::vector<MoveRecord> moves = s.game.History;
    menuClick(s.game, s.frontend, MenuId::Conn, ConnEntry::Resign);
    EXPECT_TRUE(s.game.PlacementMode);
    s.keeper.flush();
    EXPECT_FALSE(fs::exists(data / "current.tvr"));

    const std::vector<fs::path> history = historyOf(data);
    ASSERT_EQ(history.size(), 1u);
    GameRecord r;
    ASSERT_EQ(parseRecord(slurp(history[0]), r), std::nullopt);
    EXPECT_EQ(r.moves, moves);
    EXPECT_EQ(r.header.result, (Ending{Ending::Winner::Computer, Ending::Reason::Resigned}));
    EXPECT_FALSE(r.header.ended.empty());
    EXPECT_FALSE(r.state.has_value());
    KomaDefinition def;
    ASSERT_EQ(readKomaDefinition(std::string(TV_PROGRAM_DIR) + "/easy2.ini", def), std::nullopt);
    EXPECT_EQ(checkRecord(r, def), std::nullopt);
    EXPECT_EQ(r.header.setSha256, sha256Hex(slurp(std::string(TV_PROGRAM_DIR) + "/easy2.ini")));
}

// A game the rules end (here by playing on until they do) leaves its record and no save:
// the next start offers nothing.
TEST(GameKeeper, AGameEndedByTheRulesLeavesNoSaveBehind) {
    testing::TempFolder folder("tv-keep-rules");
    const fs::path data = folder.file("data");
    {
        Session s(data, folder.file("t.INI"), 12, StrengthEntry::Standard);
        s.beginAndPlayTo(5000, 12);
        ASSERT_TRUE(s.game.PlacementMode);
        s.keeper.flush();
        EXPECT_FALSE(fs::exists(data / "current.tvr"));
    }
    const std::vector<fs::path> history = historyOf(data);
    ASSERT_EQ(history.size(), 1u);
    const RecordFile file = readRecordFile(TV_PROGRAM_DIR, history[0].string());
    ASSERT_EQ(file.fault, RecordFault::None) << file.message;
    ASSERT_TRUE(file.record.header.result.has_value());
    EXPECT_NE(file.record.header.result->reason, Ending::Reason::Resigned);
    EXPECT_NE(file.record.header.result->reason, Ending::Reason::Abandoned);
    Session next(data, folder.file("t.INI"), 12, StrengthEntry::Standard);
    EXPECT_TRUE(next.frontend.boxes.empty());
}

// こま定義ファイルの再読み込み reads the set in use again: an edit shows at once, in a new
// placement (the game in progress kept as abandoned); an edit that breaks the file is said
// with the file's name, and the set in use stays.
TEST(GameKeeper, ReloadingTheSetShowsAnEditAndABrokenEditKeepsTheSetInUse) {
    testing::TempFolder folder("tv-keep-reload");
    const fs::path program = folder.path() / "program", data = folder.path() / "data";
    fs::create_directory(program);
    fs::copy_file(fs::path(TV_PROGRAM_DIR) / "easy2.ini", program / "easy2.ini");
    Session s(data, folder.file("t.INI"), 3, StrengthEntry::Standard, {}, program);
    s.beginAndPlayTo(4, 3);
    ASSERT_FALSE(s.game.PlacementMode);
    ASSERT_EQ(s.game.KomaTable[1].pNumber, 3);

    std::string text = slurp(program / "easy2.ini");
    const std::size_t at = text.find("pNumber=3");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 9, "pNumber=2"); // one transport fewer
    spit(program / "easy2.ini", text);
    menuClick(s.game, s.frontend, MenuId::Conf, ConfEntry::ReloadSet);
    EXPECT_EQ(s.game.KomaTable[1].pNumber, 2);
    EXPECT_TRUE(s.game.PlacementMode);
    EXPECT_TRUE(s.game.OkiKomaVisible);
    EXPECT_TRUE(s.frontend.boxes.empty());
    s.keeper.flush();
    ASSERT_EQ(historyOf(data).size(), 1u);
    GameRecord kept;
    ASSERT_EQ(parseRecord(slurp(historyOf(data)[0]), kept), std::nullopt);
    EXPECT_EQ(kept.header.result, (Ending{Ending::Winner::Nobody, Ending::Reason::Abandoned}));

    spit(program / "easy2.ini", text.replace(text.find("pNumber=2"), 9, "pNumber=x"));
    menuClick(s.game, s.frontend, MenuId::Conf, ConfEntry::ReloadSet);
    ASSERT_EQ(s.frontend.boxes.size(), 1u);
    EXPECT_EQ(s.frontend.boxes[0].text.rfind(text::BadDefinitionFile, 0), 0u);
    // The box names the file and the line of the broken value, as a compiler would.
    const std::size_t line = std::count(text.begin(), text.begin() + text.find("pNumber=x"), '\n') + 1;
    EXPECT_NE(s.frontend.boxes[0].text.find("easy2.ini:" + std::to_string(line) + ": [Koma"), std::string::npos)
        << s.frontend.boxes[0].text;
    EXPECT_EQ(s.game.KomaTable[1].pNumber, 2);
    EXPECT_EQ(s.game.AppliedKomaData, "easy2.ini");
}

// The history lists the records of finished games; a foreign or broken file, a FIFO among
// them, is left out, and one box says so however many there are.
TEST(GameKeeper, TheHistoryListsItsRecordsAndSkipsWhatIsNoneWithOneBox) {
    testing::TempFolder folder("tv-keep-list");
    const fs::path data = folder.file("data");
    Session s(data, folder.file("t.INI"), 9, StrengthEntry::Standard);
    s.beginAndPlayTo(6, 9);
    const std::size_t moves = s.game.History.size();
    menuClick(s.game, s.frontend, MenuId::Conn, ConnEntry::Resign);
    s.keeper.flush();
    ASSERT_EQ(historyOf(data).size(), 1u);
    const fs::path good = historyOf(data)[0];

    const std::string text = slurp(good);
    spit(data / "history" / "0-garbage.tvr", "\x89PNG not a record");
    spit(data / "history" / "1-cut.tvr", text.substr(0, text.size() / 2));
    ASSERT_EQ(::mkfifo((data / "history" / "2-fifo.tvr").c_str(), 0600), 0);
    fs::create_directory(data / "history" / "a-folder");
    spit(data / "history" / "x.tvr.unreadable", "a save set aside earlier, said when it was");

    const HistoryListing listing = s.keeper.listHistory();
    ASSERT_EQ(listing.games.size(), 1u);
    EXPECT_EQ(listing.games[0].path, good.string());
    EXPECT_EQ(listing.games[0].moves, moves);
    EXPECT_EQ(listing.games[0].header.result, (Ending{Ending::Winner::Computer, Ending::Reason::Resigned}));
    ASSERT_EQ(listing.skipped.size(), 3u);
    EXPECT_NE(listing.skipped[0].find("0-garbage.tvr:1: "), std::string::npos) << listing.skipped[0];
    EXPECT_NE(listing.skipped[2].find("2-fifo.tvr"), std::string::npos) << listing.skipped[2];

    s.frontend.boxes.clear();
    EXPECT_EQ(s.keeper.history(s.frontend).size(), 1u);
    ASSERT_EQ(s.frontend.boxes.size(), 1u);
    EXPECT_NE(s.frontend.boxes[0].text.find(text::HistorySkipped), std::string::npos);
    EXPECT_NE(s.frontend.boxes[0].text.find(std::string(text::HistorySkippedMore) + "2"), std::string::npos);

    // A record read whole names its set and replays; the cut one names the file and its line.
    EXPECT_EQ(readRecordFile(TV_PROGRAM_DIR, good.string()).fault, RecordFault::None);
    const RecordFile cut = readRecordFile(TV_PROGRAM_DIR, (data / "history" / "1-cut.tvr").string());
    EXPECT_EQ(cut.fault, RecordFault::Malformed);
    EXPECT_EQ(cut.message.rfind((data / "history" / "1-cut.tvr").string() + ":", 0), 0u) << cut.message;
}

// いいえ, a set that has changed since, or a save that cannot be read: the program starts
// as it always did, and nothing is lost.
TEST(GameKeeper, ASaveNotGoneOnWithIsKeptAndTheProgramStartsAsUsual) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& program, const fs::path& data)> spoil;
        std::vector<std::string> answers;
        const char* box;  // the first box's text starts so
        const char* kept; // the ending of the file the history holds afterwards
    };
    const Case cases[] = {
        {"the player says no", [](const fs::path&, const fs::path&) {}, {"No"}, text::ResumeQuestion, ".tvr"},
        {"the set has changed",
         [](const fs::path& program, const fs::path&) {
             std::ofstream(program / "easy2.ini", std::ios::app) << "; changed\r\n";
         },
         {},
         text::SaveSetChanged,
         ".tvr"},
        {"the save is garbage",
         [](const fs::path&, const fs::path& data) { std::ofstream(data / "current.tvr") << "garbage\n"; },
         {},
         text::SaveUnreadable,
         ".unreadable"},
        {"the save is a FIFO",
         [](const fs::path&, const fs::path& data) {
             fs::remove(data / "current.tvr");
             ASSERT_EQ(::mkfifo((data / "current.tvr").c_str(), 0600), 0);
         },
         {},
         text::SaveUnreadable,
         ".unreadable"},
        {"the save leads to a device",
         [](const fs::path&, const fs::path& data) {
             fs::remove(data / "current.tvr");
             fs::create_symlink("/dev/zero", data / "current.tvr");
         },
         {},
         text::SaveUnreadable,
         ".unreadable"},
        {"the save is cut short",
         [](const fs::path&, const fs::path& data) {
             const std::string whole = slurp(data / "current.tvr");
             std::ofstream(data / "current.tvr", std::ios::binary | std::ios::trunc)
                 << whole.substr(0, whole.size() / 2);
         },
         {},
         text::SaveUnreadable,
         ".unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::TempFolder folder("tv-keep-no");
        const fs::path program = folder.path() / "program", data = folder.path() / "data";
        fs::create_directory(program);
        fs::copy_file(fs::path(TV_PROGRAM_DIR) / "easy2.ini", program / "easy2.ini");
        {
            Session s(data, folder.file("t.INI"), 4, StrengthEntry::Standard, {}, program);
            s.begin();
            Lcg24 dice(4);
            s.playTo(5, dice);
            ASSERT_FALSE(s.game.PlacementMode);
        }
        c.spoil(program, data);
        Session next(data, folder.file("t.INI"), 4, StrengthEntry::Standard, c.answers, program);
        ASSERT_FALSE(next.frontend.boxes.empty());
        EXPECT_EQ(next.frontend.boxes[0].text.rfind(c.box, 0), 0u) << next.frontend.boxes[0].text;
        EXPECT_TRUE(next.game.PlacementMode);
        EXPECT_TRUE(next.game.History.empty());
        next.keeper.flush();
        EXPECT_FALSE(fs::exists(data / "current.tvr"));
        const std::vector<fs::path> history = historyOf(data);
        ASSERT_EQ(history.size(), 1u);
        EXPECT_TRUE(history[0].string().ends_with(c.kept)) << history[0];
        if (std::string(c.kept) == ".tvr") {
            GameRecord r;
            ASSERT_EQ(parseRecord(slurp(history[0]), r), std::nullopt);
            EXPECT_EQ(r.header.result, (Ending{Ending::Winner::Nobody, Ending::Reason::Abandoned}));
        }
        // Started afresh, with nothing to offer.
        Session again(data, folder.file("t.INI"), 4, StrengthEntry::Standard, {}, program);
        EXPECT_TRUE(again.frontend.boxes.empty());
    }
}

// A data folder that cannot be made says so once; the game plays on. A save that cannot
// be written leaves the previous one whole.
TEST(GameKeeper, GamesThatCannotBeKeptAreSaidOnceAndThePreviousSaveStaysWhole) {
    testing::TempFolder folder("tv-keep-fail");
    std::ofstream(folder.path() / "a-file") << "not a folder\n";
    {
        Session s(folder.file("a-file") + "/data", folder.file("t.INI"), 6, StrengthEntry::Standard);
        s.begin();
        Lcg24 dice(6);
        s.playTo(6, dice);
        EXPECT_FALSE(s.game.PlacementMode);
        s.keeper.flush();
        ASSERT_EQ(s.frontend.boxes.size(), 1u);
        EXPECT_EQ(s.frontend.boxes[0].text.rfind(text::CannotKeepGames, 0), 0u);
    }

    const fs::path data = folder.path() / "data";
    Session s(data, folder.file("t.INI"), 6, StrengthEntry::Standard);
    s.begin();
    Lcg24 dice(6);
    s.playTo(4, dice);
    s.keeper.flush();
    const std::string before = slurp(data / "current.tvr");
    ASSERT_FALSE(before.empty());
    // The disk fills up: no file may grow past a few bytes.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    tiny.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    s.playTo(8, dice);
    s.keeper.flush();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(s.game.PlacementMode);
    EXPECT_EQ(slurp(data / "current.tvr"), before);
    ASSERT_EQ(s.frontend.boxes.size(), 1u);
    EXPECT_EQ(s.frontend.boxes[0].text.rfind(text::CannotKeepGames, 0), 0u);
    GameRecord r;
    EXPECT_EQ(parseRecord(before, r), std::nullopt);
}

// The writer runs its tasks in order; of two waiting under one key only the newer runs, and
// what is queued when it goes is still written.
TEST(BackgroundWriter, RunsInOrderDropsTheOlderOfOneKeyAndFinishesWhenItGoes) {
    std::vector<std::string> ran;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    {
        BackgroundWriter writer;
        writer.post({}, [&, released] {
            released.wait();
            ran.push_back("first");
            return std::vector<BackgroundWriter::Failure>{};
        });
        auto task = [&](std::string name, int error) {
            return [&ran, name, error] {
                ran.push_back(name);
                return error == 0 ? std::vector<BackgroundWriter::Failure>{}
                                  : std::vector<BackgroundWriter::Failure>{{name, error}};
            };
        };
        writer.post("save", task("old save", 0));
        writer.post("save", task("new save", ENOSPC));
        writer.post({}, task("history", 0));
        writer.post({}, task("another history", 0));
        release.set_value();
        writer.wait();
        EXPECT_EQ(ran, (std::vector<std::string>{"first", "new save", "history", "another history"}));
        const std::vector<BackgroundWriter::Failure> failed = writer.takeFailures();
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0].path, "new save");
        EXPECT_EQ(failed[0].error, ENOSPC);
        EXPECT_TRUE(writer.takeFailures().empty());
        writer.post("save", task("last save", 0));
    }
    EXPECT_EQ(ran.back(), "last save");
}

} // namespace
} // namespace tv
