// SPDX-License-Identifier: GPL-3.0-or-later
// The game record as a reader meets it: records of real games read and replay and write
// back to the same text; records cut short, edited by hand or made of garbage are refused
// with the line at fault.
#include "control/gamekeeper.h"
#include "control/gamestart.h"
#include "control/startup.h"
#include "data/komadef.h"
#include "data/record.h"
#include "game/movement.h"
#include "support/randomgame.h"
#include "support/scriptedfrontend.h"
#include "support/tempfolder.h"
#include "tools/sim/selfplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

namespace tv {
namespace {

// The real records the cases are made of.
struct Records {
    std::string finished;            // a game on easy2.ini the opponent won by the rules
    int finishedMoves = 0;           // as self-play counted them
    std::string otherSize;           // a game on naikai.inf, a board of 9 x 11
    std::string save;                // the save of a game in progress on easy2.ini, with its State
    GameRecord saved;                // what the keeper wrote it from
    std::vector<MoveRecord> history; // the game's own moves
};

std::string selfPlayRecord(const std::string& set, int* moves) {
    testing::TempFolder folder("tv-record-sim");
    sim::SelfPlayOptions o;
    o.programDir = TV_PROGRAM_DIR;
    o.definition = set;
    o.seed = 7;
    o.games = 1;
    o.records = folder.path().string();
    const sim::SelfPlayRun run = sim::runSelfPlay(o);
    if (moves != nullptr && !run.games.empty()) *moves = run.games[0].moves;
    return testing::slurp(folder.path() / "seed7-game0001.tvr");
}

const Records& records() {
    static const Records r = [] {
        Records r;
        r.finished = selfPlayRecord("easy2.ini", &r.finishedMoves);
        r.otherSize = selfPlayRecord("naikai.inf", nullptr);
        testing::TempFolder folder("tv-record-save");
        Game game;
        ScriptedFrontend frontend;
        GameKeeper keeper(folder.file("data"));
        StartupOptions options{TV_PROGRAM_DIR, "test_record", folder.file("t.INI"), 11};
        options.keeper = &keeper;
        Form_Load(game, frontend, options);
        game.MsgDisp = false;
        RandomPlacement(game, frontend);
        StartGame(game, frontend, true);
        Lcg24 dice(11);
        testing::playRandomMoves(game, frontend, dice, 60);
        keeper.flush();
        r.save = testing::slurp(keeper.savePath());
        r.saved = keeper.recordNow(game, true).value_or(GameRecord{});
        r.history = game.History;
        return r;
    }();
    return r;
}

KomaDefinition definitionOf(const std::string& set) {
    KomaDefinition def;
    EXPECT_EQ(readKomaDefinition(std::string(TV_PROGRAM_DIR) + "/" + set, def), std::nullopt) << set;
    return def;
}

// The text's lines, without their line breaks.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

// The number (from 1) of the first line that starts so; 0 when none does.
int lineStarting(const std::string& text, std::string_view start) {
    const std::vector<std::string> lines = linesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with(start)) return static_cast<int>(i) + 1;
    return 0;
}

// The line of move n (from 1).
int moveLine(const std::string& text, int n) { return lineStarting(text, "Moves: ") + n; }

// The text's first n lines, and half of the line after when `half`.
std::string cut(const std::string& text, int n, bool half = false) {
    std::vector<std::string> lines = linesOf(text);
    std::string rest =
        half ? lines[static_cast<std::size_t>(n)].substr(0, lines[static_cast<std::size_t>(n)].size() / 2) : "";
    lines.resize(static_cast<std::size_t>(n));
    return joined(lines) + rest;
}

std::string withLine(const std::string& text, int n, const std::string& line) {
    std::vector<std::string> lines = linesOf(text);
    lines[static_cast<std::size_t>(n - 1)] = line;
    return joined(lines);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A move line's words: number, side, from, to, the two classes, the outcome (the names
// after '#' dropped).
std::vector<std::string> moveWords(const std::string& text, int n) {
    std::istringstream in(linesOf(text)[static_cast<std::size_t>(moveLine(text, n) - 1)]);
    std::vector<std::string> w;
    for (std::string word; in >> word && word != "#";) w.push_back(word);
    return w;
}

std::string withMove(const std::string& text, int n, const std::vector<std::string>& w) {
    std::string line;
    for (const std::string& word : w) line += (line.empty() ? "" : " ") + word;
    return withLine(text, moveLine(text, n), line);
}

// The first move (from 1) whose words satisfy `pick`.
int firstMove(const std::string& text, const std::function<bool(const std::vector<std::string>&)>& pick) {
    for (int n = 1; moveLine(text, n) <= static_cast<int>(linesOf(text).size()); ++n) {
        const std::vector<std::string> w = moveWords(text, n);
        if (w.size() == 7 && pick(w)) return n;
    }
    return 0;
}

// The first move with its destination replaced by an empty cell the piece cannot reach.
std::string firstMoveOutOfReach(const std::string& text) {
    GameRecord r;
    EXPECT_EQ(parseRecord(text, r), std::nullopt);
    Game g;
    g.adoptDefinition(definitionOf(r.header.set));
    g.BanKoma = r.start;
    g.PlacementMode = false;
    g.PlayerTurn = r.header.first == Side::Player;
    const MoveRecord& m = r.moves.at(0);
    std::vector<std::string> w = moveWords(text, 1);
    for (int y = 1; y <= g.MaxY; ++y)
        for (int x = 1; x <= g.MaxX; ++x)
            if (g.BanKoma(x, y) == 0 &&
                !IsLegalMove(g, m.byPlayer ? Side::Player : Side::Computer, {m.fromX, m.fromY, x, y})) {
                w[3] = std::to_string(x) + "," + std::to_string(y);
                return withMove(text, 1, w);
            }
    ADD_FAILURE() << "every empty cell is within the first move's reach";
    return text;
}

// Reads a record as the program does: the text, then the moves replayed on the set it
// names. Which step refused is told by `byCheck`.
std::optional<RecordError> readRecord(const std::string& text, bool* byCheck = nullptr) {
    GameRecord r;
    if (byCheck != nullptr) *byCheck = false;
    if (std::optional<RecordError> e = parseRecord(text, r)) return e;
    if (byCheck != nullptr) *byCheck = true;
    return checkRecord(r, definitionOf(r.header.set));
}

// A text to refuse: the line it must name, and whether the replay (not the reading of
// the text) refuses it.
struct Refusal {
    const char* what;
    std::string text;
    int line;
    bool byCheck;
};

void expectRefused(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        bool byCheck = false;
        const std::optional<RecordError> e = readRecord(c.text, &byCheck);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->line, c.line) << e->reason;
        EXPECT_EQ(byCheck, c.byCheck) << e->reason;
        EXPECT_FALSE(e->reason.empty());
    }
}

TEST(Record, RealGamesReadReplayAndWriteBackToTheSameText) {
    const Records& rec = records();
    ASSERT_GT(rec.finishedMoves, 0);
    ASSERT_GE(rec.history.size(), 60u);
    struct Case {
        const char* what;
        const std::string& text;
    };
    for (const Case& c : {Case{"a finished game", rec.finished}, Case{"another set's game", rec.otherSize},
                          Case{"a save of a game in progress", rec.save}}) {
        SCOPED_TRACE(c.what);
        GameRecord r;
        ASSERT_EQ(parseRecord(c.text, r), std::nullopt);
        const KomaDefinition def = definitionOf(r.header.set);
        EXPECT_EQ(checkRecord(r, def), std::nullopt);
        EXPECT_EQ(r.header.setSha256, sha256Hex(testing::slurp(std::string(TV_PROGRAM_DIR) + "/" + r.header.set)));
        EXPECT_EQ(writeRecord(r, &def), c.text);
    }

    GameRecord finished;
    ASSERT_EQ(parseRecord(rec.finished, finished), std::nullopt);
    EXPECT_EQ(finished.moves.size(), static_cast<std::size_t>(rec.finishedMoves));
    ASSERT_TRUE(finished.header.result.has_value());
    EXPECT_EQ(finished.header.result->winner, Ending::Winner::Computer);

    // The save holds what the keeper had: header, board, moves and match.
    GameRecord save;
    ASSERT_EQ(parseRecord(rec.save, save), std::nullopt);
    const RecordHeader &h = save.header, &k = rec.saved.header;
    EXPECT_EQ(std::tie(h.set, h.setName, h.setSha256, h.maxX, h.maxY, h.player, h.computer, h.first, h.started, h.ended,
                       h.takenBack, h.result),
              std::tie(k.set, k.setName, k.setSha256, k.maxX, k.maxY, k.player, k.computer, k.first, k.started, k.ended,
                       k.takenBack, k.result));
    EXPECT_EQ(save.start, rec.saved.start);
    EXPECT_EQ(save.moves, rec.history);
    ASSERT_TRUE(save.state && rec.saved.state);
    EXPECT_EQ(save.state->match.BanKoma, rec.saved.state->match.BanKoma);
    EXPECT_EQ(save.state->match.OkiList, rec.saved.state->match.OkiList);
    EXPECT_EQ(save.state->log, rec.saved.state->log);
    EXPECT_TRUE(save.state->generatorKept);
}

// Records that read, written out: the text reads back as the same record and writes to
// itself. The cases are inputs the fuzz target of the reader stopped on (tests/data/fuzz/
// record): values and log lines that end in carriage returns before their line feed.
TEST(Record, WhatReadsWritesBackToATextThatReadsTheSame) {
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TV_TEST_DATA) + "/fuzz/record")) {
        SCOPED_TRACE(entry.path().filename().string());
        ++cases;
        GameRecord first;
        ASSERT_EQ(parseRecord(testing::slurp(entry.path()), first), std::nullopt);
        const std::string text = writeRecord(first);
        GameRecord again;
        ASSERT_EQ(parseRecord(text, again), std::nullopt);
        EXPECT_EQ(writeRecord(again), text);
        const RecordHeader &a = first.header, &b = again.header;
        EXPECT_EQ(std::tie(a.set, a.setName, a.player, a.computer, a.started, a.ended),
                  std::tie(b.set, b.setName, b.player, b.computer, b.started, b.ended));
        ASSERT_EQ(first.state.has_value(), again.state.has_value());
        if (first.state) {
            const Match &m = first.state->match, &n = again.state->match;
            EXPECT_EQ(first.state->log, again.state->log);
            EXPECT_EQ(std::tie(m.AreaText, m.ActionText, m.OutcomeText, m.DetailText),
                      std::tie(n.AreaText, n.ActionText, n.OutcomeText, n.DetailText));
        }
    }
    EXPECT_EQ(cases, 2);
}

TEST(Record, BadRecordsAreRefusedAtTheLineAtFault) {
    const Records& rec = records();
    const std::string& f = rec.finished;
    const std::string& s = rec.save;
    const int moves = lineStarting(f, "Moves: "), last = static_cast<int>(linesOf(f).size());
    ASSERT_GT(moves, 0);
    ASSERT_GT(rec.finishedMoves, 60);
    const int attack = firstMove(f, [](const auto& w) { return w[5] != "0"; });
    const int quiet = firstMove(f, [](const auto& w) { return w[5] == "0"; });
    ASSERT_GT(attack, 0);
    ASSERT_GT(quiet, 0);
    auto flipped = [](std::vector<std::string> w, std::size_t i, const std::string& a, const std::string& b) {
        w[i] = w[i] == a ? b : a;
        return w;
    };
    std::vector<std::string> stranger = moveWords(f, quiet);
    stranger[2] = stranger[3]; // a piece moved from the cell it was going to, empty until then
    std::vector<std::string> ontoNothing = moveWords(f, attack);
    ontoNothing[5] = "0";
    ontoNothing[6] = "advance";

    expectRefused({
        {"empty", "", 1, false},
        {"cut in the header", cut(f, 7), 7, false},
        {"cut in the starting board", cut(f, 16), 16, false},
        {"cut after 50 moves", cut(f, moves + 50), moves + 50, false},
        {"cut inside move 51", cut(f, moves + 50, true), moves + 51, false},
        {"cut before the end line", cut(f, last - 1), last - 1, false},
        {"a save cut in its board", cut(s, lineStarting(s, "Board 5:")), lineStarting(s, "Board 5:"), false},
        {"a save cut before its end line", cut(s, static_cast<int>(linesOf(s).size()) - 1),
         static_cast<int>(linesOf(s).size()) - 1, false},
        {"a later version", withLine(f, 1, "Taravelle record 2"), 1, false},
        {"no record at all", withLine(f, 1, "Taravelle recording 1"), 1, false},
        {"a header line misnamed", withLine(f, 3, "Name: x"), 3, false},
        {"a header number that is none", withLine(f, 11, "Taken back: none"), 11, false},
        {"a count of moves that is none", withLine(f, moves, "Moves: many"), moves, false},
        {"a save's line misnamed", withLine(s, lineStarting(s, "Selecting:"), "Selection: no"),
         lineStarting(s, "Selecting:"), false},
        {"a save's number out of bounds", withLine(s, lineStarting(s, "Games:"), "Games: -1"),
         lineStarting(s, "Games:"), false},
        {"a board too large", withLine(f, 5, "Board: 65 x 11"), 5, false},
        {"a board of another size than the set's", replaced(rec.otherSize, "Set: naikai.inf", "Set: easy2.ini"), 5,
         true},
        {"a move by the side not to move", withMove(f, 2, flipped(moveWords(f, 2), 1, "player", "computer")),
         moveLine(f, 2), true},
        {"a move of a piece not there", withMove(f, quiet, stranger), moveLine(f, quiet), true},
        {"a move out of the piece's reach", firstMoveOutOfReach(f), moveLine(f, 1), true},
        {"an outcome not the table's",
         withMove(f, attack, flipped(moveWords(f, attack), 6, "attacker-wins", "defender-wins")), moveLine(f, attack),
         true},
        {"an attack written as a move onto an empty cell", withMove(f, attack, ontoNothing), moveLine(f, attack), true},
        {"a result the moves do not give", replaced(f, "Result: computer", "Result: player"), 12, true},
        {"a save whose turn is not the moves'", replaced(s, "Turn: player", "Turn: computer"), 0, true},
    });
}

// Megabytes of garbage, and of lines that look right, are refused (and the test's time
// limit stands for "quickly": nothing in them is read twice).
TEST(Record, MegabytesOfGarbageAndOfPlausibleLinesAreRefused) {
    const std::string& f = records().finished;
    std::mt19937 random(2026);
    std::string garbage(std::size_t{10} << 20, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    const int moves = lineStarting(f, "Moves: ");
    const std::vector<std::string> lines = linesOf(f);
    const int count = static_cast<int>(lines.size()) - moves - 1;

    // The real game's moves over and over, numbered on, to some 3 MB: first with the
    // count of a much longer game and no end, then complete.
    std::vector<std::string> repeated(lines.begin(), lines.begin() + moves);
    for (int n = 1; repeated.size() < 100'000; ++n) {
        std::istringstream in(lines[static_cast<std::size_t>(moves + (n - 1) % count)]);
        std::string number, rest;
        in >> number;
        std::getline(in, rest);
        repeated.push_back(std::to_string(n) + rest);
    }
    const int repeats = static_cast<int>(repeated.size()) - moves;
    repeated[static_cast<std::size_t>(moves - 1)] = "Moves: 1000000";
    const std::string endless = joined(repeated);
    repeated[static_cast<std::size_t>(moves - 1)] = "Moves: " + std::to_string(repeats);
    repeated.push_back("End");
    const std::string complete = joined(repeated);
    ASSERT_GT(complete.size(), std::size_t{3} << 20);

    expectRefused({
        {"10 MB of random bytes", garbage, 1, false},
        {"the first line, then 10 MB of random bytes", "Taravelle record 1\n" + garbage, 2, false},
        {"a real header, then moves that never end", endless, moves + repeats, false},
        {"moves going on after the game ended", complete, moveLine(f, count + 1), true},
    });
}

} // namespace
} // namespace tv
