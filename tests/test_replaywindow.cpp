// SPDX-License-Identifier: GPL-3.0-or-later
// The replay window on a real game of the arena: its keys, buttons, slider and move list
// step through the positions, and the board it shows as the player saw it is the game's
// own picture at that move.
#include "control/gamestart.h"
#include "control/startup.h"
#include "data/estimatecache.h"
#include "data/recordfile.h"
#include "engine/review.h"
#include "game/placement.h"
#include "game/play.h"
#include "game/texts.h"
#include "support/scriptedfrontend.h"
#include "support/tempfolder.h"
#include "support/whenshown.h"
#include "tools/sim/selfplay.h"
#include "ui/frmmain.h"
#include "ui/frmreplay.h"
#include "ui/render.h"

#include <QApplication>
#include <QFileDialog>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace tv {
namespace {

// A game of the arena with its record, and the match as it stood after every move.
struct ArenaGame {
    RecordFile file;
    std::vector<Match> after; // after move k + 1
};

const ArenaGame& arenaGame() {
    static const ArenaGame game = [] {
        ArenaGame g;
        testing::TempFolder folder("tv-replay-window");
        sim::SelfPlayOptions o;
        o.programDir = TV_PROGRAM_DIR;
        o.definition = "guntou.inf";
        o.seed = 3;
        o.games = 1;
        o.moveCap = 60;
        o.records = folder.path().string();
        o.afterMove = [&g](const Game& played) { g.after.push_back(played); };
        sim::runSelfPlay(o);
        g.file = readRecordFile(TV_PROGRAM_DIR, (folder.path() / "seed3-game0001.tvr").string());
        return g;
    }();
    return game;
}

TEST(ReplayWindow, KeysButtonsSliderAndListStepThroughTheGame) {
    const ArenaGame& arena = arenaGame();
    ASSERT_EQ(arena.file.fault, RecordFault::None) << arena.file.message;
    ScriptedFrontend boxes;
    frmReplay window(arena.file.record, arena.file.definition, TV_PROGRAM_DIR, boxes, 100);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const std::size_t last = window.lastPosition();
    ASSERT_EQ(last, arena.file.record.moves.size());
    EXPECT_EQ(window.position(), last); // it opens on the end of the game

    struct Step {
        const char* what;
        std::function<void()> act;
        std::size_t expected;
    };
    const std::vector<Step> steps = {
        {"Home", [&] { QTest::keyClick(&window, Qt::Key_Home); }, 0},
        {"Left at the start", [&] { QTest::keyClick(&window, Qt::Key_Left); }, 0},
        {"Right", [&] { QTest::keyClick(&window, Qt::Key_Right); }, 1},
        {"Right again", [&] { QTest::keyClick(&window, Qt::Key_Right); }, 2},
        {"Left", [&] { QTest::keyClick(&window, Qt::Key_Left); }, 1},
        {"End", [&] { QTest::keyClick(&window, Qt::Key_End); }, last},
        {"Right at the end", [&] { QTest::keyClick(&window, Qt::Key_Right); }, last},
        {"the slider", [&] { window.slider()->setValue(7); }, 7},
        {"the move list", [&] { window.moveList()->setCurrentRow(12); }, 12},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(window.position(), s.expected);
        EXPECT_EQ(window.slider()->value(), static_cast<int>(s.expected));
        EXPECT_EQ(window.moveList()->currentRow(), static_cast<int>(s.expected));
    }
    // Every move is listed in the log's words, numbered, after the start.
    ASSERT_EQ(window.moveList()->count(), static_cast<int>(last + 1));
    EXPECT_EQ(window.moveList()->item(0)->text(), QString::fromUtf8(text::ReplayStart));
    EXPECT_TRUE(window.moveList()->item(1)->text().startsWith(QStringLiteral("1. ")));
    EXPECT_TRUE(boxes.boxes.empty());
}

// As the player saw it, the board is the game's own picture after that move (the player's
// cursor aside); with all pieces shown it differs exactly on the computer's pieces.
TEST(ReplayWindow, AsSeenIsTheGamesOwnPictureAndAllShownRevealsTheComputersPieces) {
    const ArenaGame& arena = arenaGame();
    ASSERT_EQ(arena.file.fault, RecordFault::None) << arena.file.message;
    ScriptedFrontend boxes;
    frmReplay window(arena.file.record, arena.file.definition, TV_PROGRAM_DIR, boxes, 100);
    Game played;
    played.programDir = TV_PROGRAM_DIR;
    BoardRenderer renderer;
    for (std::size_t k : {std::size_t{1}, std::size_t{2}, arena.after.size() / 2, arena.after.size()}) {
        SCOPED_TRACE("after move " + std::to_string(k));
        static_cast<Match&>(played) = arena.after[k - 1];
        played.CurX = played.CurY = played.JoyX = played.JoyY = -1; // the player's cursor and stick
        played.JoyInHand = false;
        if (k == 1) renderer.loadPictures(played, boxes);
        renderer.WriteBan(played);

        window.goTo(k);
        window.showAll(false);
        EXPECT_EQ(window.boardPicture(), renderer.BanFR());
        window.showAll(true);
        const QImage& all = window.boardPicture();
        ASSERT_EQ(all.size(), renderer.BanFR().size());
        int computerCells = 0, differing = 0;
        for (int y = 1; y <= played.MaxY; ++y)
            for (int x = 1; x <= played.MaxX; ++x) {
                const QRect cell((x - 1) * played.XSize, (y - 1) * played.YSize, played.XSize, played.YSize);
                const bool differs = all.copy(cell) != renderer.BanFR().copy(cell);
                const bool computer = played.BanKoma(x, y) != 0 && sideOf(played.BanKoma(x, y)) != 0;
                computerCells += computer;
                differing += differs;
                EXPECT_TRUE(!differs || computer) << "cell " << x << "," << y;
            }
        EXPECT_GT(computerCells, 0);
        EXPECT_GT(differing, computerCells / 2); // most classes look unlike the hidden picture
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

// The engine's review fills the graph with the player's chance at every position, the
// same figures the review gives on its own; they are kept beside the record, and a second
// window reads them from there. A click on the graph goes to the move under it.
TEST(ReplayWindow, TheReviewFillsTheGraphAndIsKeptBesideTheRecord) {
    testing::TempFolder folder("tv-replay-review");
    sim::SelfPlayOptions o;
    o.programDir = TV_PROGRAM_DIR;
    o.seed = 8;
    o.games = 1;
    o.moveCap = 12;
    o.records = folder.path().string();
    sim::runSelfPlay(o);
    const std::string path = (folder.path() / "seed8-game0001.tvr").string();
    ScriptedFrontend boxes;
    std::unique_ptr<frmReplay> window(frmReplay::open(path, TV_PROGRAM_DIR, boxes, 100));
    ASSERT_NE(window, nullptr) << (boxes.boxes.empty() ? "" : boxes.boxes[0].text);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->startReview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->reviewing(); }, 120000));
    const std::vector<double> shown = window->graph()->values();
    ASSERT_EQ(shown.size(), window->positions().size());
    const GameRecord& r = window->record();
    const RecordFile file = readRecordFile(TV_PROGRAM_DIR, path);
    const engine::Review review = engine::reviewGame(file.definition, r.start, r.moves, window->positions(),
                                                     frmReplay::ReviewPlayouts, frmReplay::ReviewSeed);
    EXPECT_EQ(shown, review.estimates);
    EXPECT_TRUE(std::filesystem::exists(estimateCachePath(path)));

    std::unique_ptr<frmReplay> again(frmReplay::open(path, TV_PROGRAM_DIR, boxes, 100));
    ASSERT_NE(again, nullptr);
    again->setAttribute(Qt::WA_DeleteOnClose, false);
    again->startReview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again->reviewing(); }, 10000));
    EXPECT_EQ(again->graph()->values(), shown);

    again->resize(900, 700);
    again->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(again.get()));
    EstimateGraph* graph = again->graph();
    const int x = graph->width() / 2;
    QTest::mouseClick(graph, Qt::LeftButton, {}, QPoint(x, graph->height() / 2));
    EXPECT_EQ(again->position(), graph->moveAt(x));
    EXPECT_GT(again->position(), 0u);
    EXPECT_LT(again->position(), again->lastPosition());
    EXPECT_TRUE(boxes.boxes.empty());
}

// 開く... asks for a record, records first among the filters, and opens it beside.
TEST(ReplayWindow, AnotherRecordIsOpenedFromTheFileDialog) {
    const ArenaGame& arena = arenaGame();
    testing::TempFolder folder("tv-replay-open");
    const std::string path = folder.file("other.tvr");
    testing::spit(path, writeRecord(arena.file.record));
    ScriptedFrontend boxes;
    frmReplay window(arena.file.record, arena.file.definition, TV_PROGRAM_DIR, boxes, 100);
    QStringList filters;
    testing::whenShown<QFileDialog>([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        testing::chooseFile(dialog, QString::fromStdString(path));
    });
    std::unique_ptr<frmReplay> other(window.openAnother());
    ASSERT_NE(other, nullptr);
    other->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(filters,
              QStringList({QString::fromUtf8(text::RecordFilesFilter), QString::fromUtf8(text::AllFilesFilter)}));
    EXPECT_EQ(other->record().moves, arena.file.record.moves);
    EXPECT_TRUE(boxes.boxes.empty());
}

// 対局を振り返る in the main window opens a replay of the game in progress, which stays
// as it was whatever the replay shows.
TEST(ReplayWindow, TheGameInProgressIsLookedBackOnWithoutBeingTouched) {
    testing::TempFolder folder("tv-replay-main");
    Game game;
    frmMain window(game);
    GameKeeper keeper(folder.file("data"));
    window.setKeeper(&keeper);
    StartupOptions options{TV_PROGRAM_DIR, "taravelle", folder.file("t.INI"), 5};
    options.keeper = &keeper;
    ASSERT_TRUE(Form_Load(game, window, options));
    window.applyLayout();
    EXPECT_FALSE(game.menus.clickable(MenuId::Conn, ConnEntry::LookBack)); // nothing to look back on yet
    RandomPlacement(game, window);
    StartGame(game, window, true);
    EXPECT_TRUE(game.menus.clickable(MenuId::Conn, ConnEntry::LookBack));
    const std::vector<LegalMove> moves = LegalMoves(game, Side::Player);
    ASSERT_FALSE(moves.empty());
    ASSERT_EQ(playMove(game, window, Side::Player, moves.front()), std::nullopt);
    const Grid board = game.BanKoma;
    const std::vector<MoveRecord> record = game.History;

    frmReplay* replay = window.lookBack();
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->lastPosition(), record.size());
    replay->goTo(0);
    replay->showAll(true);
    EXPECT_TRUE(game.BanKoma == board);
    EXPECT_EQ(game.History, record);
    EXPECT_FALSE(game.PlacementMode);
    replay->close();
}

} // namespace
} // namespace tv
