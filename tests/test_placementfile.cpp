// SPDX-License-Identifier: GPL-3.0-or-later
// Placement files: the bytes, loading with its surplus rule and mode change, saving
// without leaving half a file, the dialogs' proposed name and the error box.
#include "control/placementfilecommands.h"
#include "data/placementfile.h"
#include "game/placement.h"
#include "game/texts.h"
#include "game/turnloop.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing::ClassSpec;
using testing::makeGame;
using testing::slurp;
using testing::spit;

// One board cell and the code to put there. The surplus cases reuse it with code 0 to list cells
// that must come out empty.
struct Cell {
    int x, y;
    KomaCode code;
};

// 11 x 11, the default size. Ships: the player has 2, the computer 2; submarines: the
// player has 1, the computer none.
Game board11(const std::vector<Cell>& cells = {}) {
    // Eleven rows of eleven columns. The first two rows are marked 'e' and the last two 'p', as
    // makeGame reads the map letters.
    std::vector<std::string> rows(11, "...........");
    rows[0] = rows[1] = "eeeeeeeeeee";
    rows[9] = rows[10] = "ppppppppppp";
    Game g = makeGame(rows, {ClassSpec{.name = "艦", .move = 1, .standings = "3", .pNumber = 2, .eNumber = 2},
                             ClassSpec{.name = "潜", .move = 1, .standings = "3", .undersea = true, .pNumber = 1}});
    // The hand is built from the class counts before any cell is set, so it never reflects the
    // cells placed below. The load test checks that a load leaves these entries alone.
    g.OkiCount = BuildKomaList(g, g.OkiList, true);
    // The first dialog of a test proposes this default name. Every later dialog proposes the last
    // path chosen with OK.
    g.ComDlgFile = text::PlacementFileName;
    // Cells are written straight into the board, past any placement rule. A source board may
    // therefore hold more pieces than the counts allow, which the surplus cases rely on.
    for (const Cell& c : cells) g.BanKoma(c.x, c.y) = c.code;
    return g;
}

// Encodes each value as four bytes, low byte first, going through uint32 so negatives keep their
// bits. For example, 129 gives 0x81 00 00 00 and -1 gives FF FF FF FF.
std::string records(const std::vector<std::int32_t>& values) {
    std::string bytes;
    for (std::int32_t v : values)
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * b)) & 0xFF));
    return bytes;
}

// x is the outer loop, so the cells come column by column in file order. Index i is (x-1)*MaxY +
// (y-1): on 11 x 11, (2,1) is index 11 and (11,10) is index 119.
std::vector<std::int32_t> boardCells(const Game& g) {
    std::vector<std::int32_t> v;
    for (int x = 1; x <= g.MaxX; ++x)
        for (int y = 1; y <= g.MaxY; ++y) v.push_back(g.BanKoma(x, y));
    return v;
}

// Also records the name each dialog proposes.
class DialogFrontend : public ScriptedFrontend {
  public:
    // Records the proposed name first, then lets the scripted answer decide between a path and a
    // cancel.
    std::string ShowOpenDlg(const std::string& p) override {
        proposed.push_back(p);
        return ScriptedFrontend::ShowOpenDlg(p);
    }
    std::string ShowSaveDlg(const std::string& p) override {
        proposed.push_back(p);
        return ScriptedFrontend::ShowSaveDlg(p);
    }
    // Only "msgbox" entries count as messages. The dialogs are recorded in boxes too, which the
    // cancel test counts.
    std::vector<BoxRecord> messages() const {
        std::vector<BoxRecord> m;
        for (const BoxRecord& b : boxes)
            if (b.kind == "msgbox") m.push_back(b);
        return m;
    }
    std::vector<std::string> proposed;
};

// Each test gets a fresh temporary folder and one shared frontend. The proposed names therefore
// accumulate across every save and load in a test.
class PlacementFile : public ::testing::Test {
  protected:
    // The folder must exist and start empty, so the entry counts and the emptiness check mean
    // something.
    void SetUp() override { ASSERT_TRUE(fs::is_directory(dir)); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    // The answer is queued before the command runs, because the command asks the dialog for its
    // path.
    void save(Game& g, const std::string& p) {
        fe.queueAnswer(p);
        SavePlacementFile(g, fe);
    }
    void load(Game& g, const std::string& p) {
        fe.queueAnswer(p);
        LoadPlacementFile(g, fe);
    }

    // Members are built in declaration order, so tmp exists before dir reads its path. Swapping
    // the two would read an unbuilt folder.
    tv::testing::TempFolder tmp{"tv_pfile"};
    const fs::path dir = tmp.path();
    DialogFrontend fe;
};

// 121 cells times 4 bytes makes 484. Codes from 128 up are computer pieces here: 129 is a computer
// ship and 130 a computer submarine.
TEST_F(PlacementFile, DefaultBoardIs484BytesStoredColumnByColumnLittleEndian) {
    Game g = board11({{1, 1, 1}, {1, 2, 2}, {2, 1, 129}, {11, 10, 130}, {11, 11, 1}});
    save(g, path("a.pvd"));
    std::string bytes = slurp(path("a.pvd"));
    ASSERT_EQ(bytes.size(), 484u);
    EXPECT_EQ(bytes.substr(0, 8), records({1, 2}));     // (1,1), (1,2)
    // Cell (2,1) is record 11, at byte offset 44.
    EXPECT_EQ(bytes.substr(4 * 11, 4), records({129})); // (2,1): 0x81 0 0 0
    // Records 119 and 120 are (11,10) and (11,11), the last two cells, starting at byte 476.
    EXPECT_EQ(bytes.substr(4 * 119, 8), records({130, 1}));
    EXPECT_EQ(bytes, records(boardCells(g)));
    EXPECT_TRUE(fe.messages().empty());
    // Nothing is left behind in the folder but the file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The wide board is 4 columns of 3 cells (MaxY 3); the tall board is 3 columns of 4 cells (MaxY
// 4). Both take 12 records, which is 48 bytes.
TEST_F(PlacementFile, RecordsFollowTheCurrentBoardShape) {
    // 4 x 3 and 3 x 4 boards take files of the same length; record i is always the i-th
    // cell column by column of the board it is loaded into.
    Game wide =
        makeGame({"....", "....", "...."}, {ClassSpec{.name = "艦", .move = 1, .standings = "3", .pNumber = 12}});
    Game tall =
        makeGame({"...", "...", "...", "..."}, {ClassSpec{.name = "艦", .move = 1, .standings = "3", .pNumber = 12}});
    // On the wide board, (1,3) is record 2, since its column holds y = 1..3.
    wide.BanKoma(1, 3) = 1; // record 2
    // On the wide board, (2,1) is record 3, the first cell of the second column.
    wide.BanKoma(2, 1) = 1; // record 3
    std::string bytes = encodePlacement(wide);
    ASSERT_EQ(bytes.size(), 48u);
    // applyPlacement returns nullopt when it accepts the bytes.
    ASSERT_EQ(applyPlacement(tall, bytes), std::nullopt);
    // Read into the tall board, record 2 lands on (1,3) and record 3 on (1,4), because that
    // board's first column holds four cells.
    EXPECT_EQ(tall.BanKoma(1, 3), 1);
    EXPECT_EQ(tall.BanKoma(1, 4), 1);
    EXPECT_EQ(boardCells(tall), boardCells(wide));
}

TEST_F(PlacementFile, SavedDuringPlacementLoadsBackWithHandClosedAndPlacementGoingOn) {
    const std::vector<Cell> pieces{{1, 10, 1}, {5, 11, 1}, {11, 10, 2}};
    Game g = board11(pieces);
    save(g, path("set.pvd"));

    Game h = board11();
    // A load replaces every cell, so this piece, which is absent from the file, ends up empty.
    h.BanKoma(3, 3) = 1; // a piece the file does not hold goes
    // The hand is copied before the load so its entries can be compared after it.
    std::vector<std::int32_t> hand = h.OkiList;
    load(h, path("set.pvd"));
    EXPECT_EQ(boardCells(h), boardCells(g));
    EXPECT_TRUE(h.PlacementMode);
    EXPECT_TRUE(h.PlayerTurn);
    EXPECT_FALSE(h.OkiKomaVisible);
    // The message area height becomes YSize times MaxY, which is 11 cells here.
    EXPECT_EQ(h.txtMsgHeight, h.YSize * h.MaxY);
    EXPECT_TRUE(h.menus.MenuConn[ConnEntry::StartFirst].enabled);
    EXPECT_TRUE(h.menus.MenuConn[ConnEntry::StartSecond].enabled);
    EXPECT_EQ(h.OkiList, hand); // the hand keeps its entries
    EXPECT_TRUE(fe.messages().empty());
}

// The file holds computer pieces, so loading it resumes play, whatever mode the loading game was
// in.
TEST_F(PlacementFile, SavedDuringAGameResumesPlay) {
    Game g = board11({{2, 9, 1}, {4, 2, 129}, {7, 1, 129}});
    g.PlacementMode = false;
    save(g, path("game.pvd"));

    // This game is still in placement with its hand open when the game file is loaded.
    Game h = board11(); // in placement, hand open
    load(h, path("game.pvd"));
    EXPECT_EQ(boardCells(h), boardCells(g));
    EXPECT_FALSE(h.PlacementMode);
    EXPECT_TRUE(h.PlayerTurn);
    EXPECT_FALSE(h.OkiKomaVisible);
    EXPECT_FALSE(h.menus.MenuConn[ConnEntry::StartFirst].enabled);
    EXPECT_FALSE(h.menus.MenuConn[ConnEntry::StartSecond].enabled);

    // A file without computer pieces loaded during a game returns to placement.
    Game p = board11({{1, 11, 1}});
    save(p, path("place.pvd"));
    // h is mid-game at this point. A file of player pieces alone brings it back to placement and
    // re-enables both start entries.
    load(h, path("place.pvd"));
    EXPECT_TRUE(h.PlacementMode);
    EXPECT_TRUE(h.menus.MenuConn[ConnEntry::StartFirst].enabled);
    EXPECT_TRUE(h.menus.MenuConn[ConnEntry::StartSecond].enabled);
}

// No file can be loaded while the computer thinks, and a load that returns to placement
// gives it to the player whoever was to move: the game never waits on a side that cannot
// act.
TEST_F(PlacementFile, NoLoadWhileTheComputerThinksAndPlacementIsThePlayersToFinish) {
    Game g = board11({{2, 9, 1}, {4, 2, 129}});
    g.PlacementMode = false;
    g.PlayerTurn = false;
    // With the computer to move mid-game, one timer tick starts its thinking. While it thinks,
    // loading is disabled but saving stays clickable.
    tmrMain_Timer(g, fe);
    EXPECT_TRUE(g.tmrThinkEnabled);
    EXPECT_FALSE(g.menus.clickable(MenuId::File, FileEntry::LoadPlacement));
    EXPECT_TRUE(g.menus.clickable(MenuId::File, FileEntry::SavePlacement));
    save(g, path("game.pvd"));

    // Loaded on the computer's turn before its timer starts: a file of the player's pieces
    // alone goes back to placement with the player to act, and the computer stays idle.
    Game p = board11({{1, 11, 1}});
    save(p, path("place.pvd"));
    Game h = board11({{3, 9, 1}, {5, 2, 129}});
    h.PlacementMode = false;
    h.PlayerTurn = false;
    // The timer has not yet run on the computer's turn. The file holds no computer piece, so
    // placement returns and the turn passes to the player.
    load(h, path("place.pvd"));
    EXPECT_TRUE(h.PlacementMode);
    EXPECT_TRUE(h.PlayerTurn);
    // The turn is now the player's, so a tick must not start the computer thinking.
    tmrMain_Timer(h, fe);
    EXPECT_FALSE(h.tmrThinkEnabled);
    EXPECT_TRUE(h.menus.clickable(MenuId::File, FileEntry::LoadPlacement));

    // A game's file resumes the game as it stands: the computer's turn stays its own.
    h.PlayerTurn = false;
    h.PlacementMode = false;
    load(h, path("game.pvd"));
    EXPECT_FALSE(h.PlacementMode);
    EXPECT_FALSE(h.PlayerTurn);
    EXPECT_TRUE(fe.messages().empty());
}

// Pieces beyond each side's count are dropped in record order, and the two sides are counted
// apart. Play resumes exactly when the file held a computer-coded value, even one that is then
// dropped.
TEST(PlacementBytes, SurplusPiecesAreDroppedInFileOrder) {
    struct Case {
        const char* name;
        std::vector<Cell> file;
        std::vector<Cell> dropped; // cells that must come out empty
        bool playResumes;
    };
    const Case cases[] = {
        // Column by column (1,3) and (1,5) come before (2,1); reading row by row would
        // keep (2,1) instead.
        {"three ships, two allowed", {{2, 1, 1}, {1, 3, 1}, {1, 5, 1}}, {{2, 1, 0}}, false},
        {"sides counted apart", {{1, 1, 1}, {1, 2, 1}, {1, 3, 129}, {1, 4, 129}}, {}, true},
        {"third computer ship", {{1, 1, 129}, {1, 2, 129}, {3, 3, 129}, {3, 4, 1}}, {{3, 3, 0}}, true},
        {"only computer piece is surplus", {{2, 2, 130}, {5, 5, 2}}, {{2, 2, 0}}, true},
        {"computer piece of class 0", {{6, 6, 128}}, {{6, 6, 0}}, true},
        {"second submarine", {{4, 1, 2}, {4, 2, 2}}, {{4, 2, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game source = board11(c.file);
        Game g = board11();
        // Round-trips the source board through the encoder, so the test exercises only the
        // load-side rule.
        ASSERT_EQ(applyPlacement(g, encodePlacement(source)), std::nullopt);
        Game expected = board11(c.file);
        for (const Cell& d : c.dropped) expected.BanKoma(d.x, d.y) = 0;
        EXPECT_EQ(boardCells(g), boardCells(expected));
        // The mode and the start entry both follow playResumes: the entry is enabled only in
        // placement.
        EXPECT_EQ(g.PlacementMode, !c.playResumes);
        EXPECT_EQ(g.menus.MenuConn[ConnEntry::StartFirst].enabled, !c.playResumes);
    }
}

// An existing file is overwritten only if it is empty or exactly 484 bytes. Anything else stays
// byte for byte and brings up the CannotWriteFile box.
TEST_F(PlacementFile, SaveWritesOnlyIntoAnEmptyFileOrOneOfTheRightLength) {
    struct Case {
        const char* name;
        std::size_t existing;
        bool written;
    };
    const Case cases[] = {{"empty", 0, true},
                          {"right length", 484, true},
                          {"shorter", 483, false},
                          {"longer", 488, false},
                          {"text", 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh frontend for each case keeps the count of messages per case at one.
        DialogFrontend local;
        Game g = board11({{3, 10, 1}});
        std::string p = path(std::string(c.name) + ".pvd");
        std::string before(c.existing, 'x');
        spit(p, before);
        local.queueAnswer(p);
        SavePlacementFile(g, local);
        if (c.written) {
            EXPECT_EQ(slurp(p), encodePlacement(g));
            EXPECT_TRUE(local.messages().empty());
        } else {
            EXPECT_EQ(slurp(p), before);
            ASSERT_EQ(local.messages().size(), 1u);
            EXPECT_EQ(local.messages()[0].text, text::CannotWriteFile);
            EXPECT_EQ(local.messages()[0].caption, AppTitle);
            EXPECT_EQ(local.messages()[0].buttons, "OK");
        }
    }
}

// The link must stay a link, and its target receives the bytes.
TEST_F(PlacementFile, SaveThroughALinkWritesItsTarget) {
    Game g = board11({{1, 1, 1}});
    spit(path("real.pvd"), "");
    fs::create_symlink(path("real.pvd"), path("link.pvd"));
    save(g, path("link.pvd"));
    EXPECT_TRUE(fs::is_symlink(path("link.pvd")));
    EXPECT_EQ(slurp(path("real.pvd")), encodePlacement(g));
}

TEST_F(PlacementFile, ANameOfTheLongestLegalLengthSavesAndLoads) {
    Game g = board11({{2, 11, 1}});
    // Four 'n' fewer than NAME_MAX plus ".pvd" gives a name of exactly NAME_MAX characters, the
    // longest one name may be. The save and load must both work with it and leave only this file.
    const std::string p = path(std::string(NAME_MAX - 4, 'n') + ".pvd");
    save(g, p);
    EXPECT_TRUE(fe.messages().empty());
    EXPECT_EQ(slurp(p), encodePlacement(g));
    Game h = board11();
    load(h, p);
    EXPECT_EQ(boardCells(h), boardCells(g));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(PlacementFile, LoadOfAFileOfAnotherLengthIsRefusedAndChangesNothing) {
    // The lengths cover empty, one record, one byte short, one byte long, one extra record and two
    // boards. Unlike save, load refuses an empty file.
    for (std::size_t length : {0u, 4u, 483u, 485u, 488u, 968u}) {
        SCOPED_TRACE(length);
        DialogFrontend local;
        Game g = board11({{2, 10, 1}});
        std::string p = path("len.pvd");
        spit(p, std::string(length, '\0'));
        local.queueAnswer(p);
        LoadPlacementFile(g, local);
        ASSERT_EQ(local.messages().size(), 1u);
        EXPECT_EQ(local.messages()[0].text, text::CannotReadFile);
        EXPECT_EQ(local.messages()[0].caption, AppTitle);
        EXPECT_EQ(boardCells(g), boardCells(board11({{2, 10, 1}})));
        EXPECT_TRUE(g.OkiKomaVisible);
        EXPECT_TRUE(g.PlacementMode);
        // A refused load leaves the window as it started: in placement, with the start entry
        // disabled.
        EXPECT_FALSE(g.menus.MenuConn[ConnEntry::StartFirst].enabled); // still as the window starts
    }
}

TEST_F(PlacementFile, AFileWithAValueThatIsNoPieceOfThisDefinitionIsRefusedWhole) {
    struct Case {
        KomaCode value;
        const char* reason;
    };
    // Values in 0..255 that name no class of this definition give UnknownClass. Values outside
    // that range give BadCode.
    const Case cases[] = {
        {3, text::PlacementUnknownClass},   {127, text::PlacementUnknownClass}, {131, text::PlacementUnknownClass},
        {255, text::PlacementUnknownClass}, {-1, text::PlacementBadCode},       {-127, text::PlacementBadCode},
        {-128, text::PlacementBadCode},     {256, text::PlacementBadCode},      {257, text::PlacementBadCode},
        {INT_MAX, text::PlacementBadCode},  {INT_MIN, text::PlacementBadCode},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        DialogFrontend local;
        // The bad value is the last record, after cells that would already have been set.
        std::vector<std::int32_t> values(121, 0);
        values[0] = 1;
        values[1] = 129;
        values[120] = c.value;
        std::string p = path("bad.pvd");
        spit(p, records(values));
        Game g = board11({{5, 10, 2}});
        local.queueAnswer(p);
        LoadPlacementFile(g, local);
        ASSERT_EQ(local.messages().size(), 1u);
        // The reason follows the generic read error, separated by CRLF.
        EXPECT_EQ(local.messages()[0].text, std::string(text::CannotReadFile) + text::CRLF + c.reason);
        EXPECT_EQ(local.messages()[0].caption, AppTitle);
        EXPECT_EQ(boardCells(g), boardCells(board11({{5, 10, 2}})));
        EXPECT_TRUE(g.PlacementMode);
        EXPECT_TRUE(g.OkiKomaVisible);
        EXPECT_FALSE(g.menus.MenuConn[ConnEntry::StartFirst].enabled);
    }
}

TEST_F(PlacementFile, CancellingEitherDialogShowsNothingAndChangesNothing) {
    Game g = board11({{1, 11, 1}});
    // The scripted frontend treats "-" as a cancelled dialog.
    fe.queueAnswer("-");
    LoadPlacementFile(g, fe);
    fe.queueAnswer("-");
    SavePlacementFile(g, fe);
    EXPECT_TRUE(fe.messages().empty());
    // The two dialogs are the only boxes, so neither command showed a message.
    EXPECT_EQ(fe.boxes.size(), 2u); // the two dialogs
    EXPECT_EQ(g.ComDlgFile, text::PlacementFileName);
    EXPECT_EQ(boardCells(g), boardCells(board11({{1, 11, 1}})));
    EXPECT_TRUE(g.OkiKomaVisible);
    EXPECT_TRUE(fs::is_empty(dir));
}

// The proposals run: default (save one), one (the cancelled load), one (load missing), missing
// (save two), two (load two). A cancel keeps the name, while an unreadable path chosen with OK
// still replaces it.
TEST_F(PlacementFile, BothDialogsProposeThePathLastChosenWithOK) {
    Game g = board11({{1, 11, 1}});
    save(g, path("one.pvd"));
    fe.queueAnswer("-");
    LoadPlacementFile(g, fe);     // cancelled: the name stays
    load(g, path("missing.pvd")); // chosen, even though it cannot be read
    save(g, path("two.pvd"));
    load(g, path("two.pvd"));
    EXPECT_EQ(fe.proposed, (std::vector<std::string>{text::PlacementFileName, path("one.pvd"), path("one.pvd"),
                                                     path("missing.pvd"), path("two.pvd")}));
    EXPECT_EQ(g.ComDlgFile, path("two.pvd"));
}

// The caption is the error number as text. The text is the description, then CRLF, then the path.
TEST_F(PlacementFile, FailuresOnAChosenPathShowTheNumberedErrorBox) {
    fs::create_directory(dir / "folder");
    // A FIFO with no writer is refused as not a regular file. A plain blocking open for reading
    // would wait on it forever.
    ASSERT_EQ(::mkfifo(path("fifo.pvd").c_str(), 0600), 0);
    struct Case {
        const char* name;
        bool saving;
        std::string path;
        int number;
        const char* description;
    };
    const Case cases[] = {
        {"load, no such file", false, path("missing.pvd"), fileerror::FileNotFound, text::FileNotFound},
        {"load, no such folder", false, path("gone/x.pvd"), fileerror::PathNotFound, text::FolderNotFound},
        {"load, a folder", false, path("folder"), fileerror::BadFileName, text::NotRegularFile},
        {"load, a FIFO without a writer", false, path("fifo.pvd"), fileerror::BadFileName, text::NotRegularFile},
        {"load, a device", false, "/dev/zero", fileerror::BadFileName, text::NotRegularFile},
        {"save, no such folder", true, path("gone/x.pvd"), fileerror::PathNotFound, text::FolderNotFound},
        {"save, a folder", true, path("folder"), fileerror::BadFileName, text::NotRegularFile},
        {"save, a FIFO", true, path("fifo.pvd"), fileerror::BadFileName, text::NotRegularFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFrontend local;
        Game g = board11({{4, 11, 1}});
        local.queueAnswer(c.path);
        if (c.saving)
            SavePlacementFile(g, local);
        else
            LoadPlacementFile(g, local);
        ASSERT_EQ(local.messages().size(), 1u);
        EXPECT_EQ(local.messages()[0].caption, std::to_string(c.number));
        EXPECT_EQ(local.messages()[0].text, std::string(c.description) + text::CRLF + c.path);
        EXPECT_EQ(local.messages()[0].buttons, "OK");
        EXPECT_EQ(boardCells(g), boardCells(board11({{4, 11, 1}})));
        EXPECT_TRUE(g.OkiKomaVisible);
    }
    // Saving into a missing folder must not create it.
    EXPECT_FALSE(fs::exists(dir / "gone"));
}

// PathFileAccess shows no box at all. Any other number is shown with that number as the caption,
// "61" for DiskFull here, and an OK button.
TEST(PlacementErrorBox, PathFileAccessIsSilentEveryOtherNumberIsShown) {
    ScriptedFrontend fe;
    ShowFileError(fe, {fileerror::PathFileAccess, "x"});
    EXPECT_TRUE(fe.boxes.empty());
    ShowFileError(fe, {fileerror::DiskFull, "full"});
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].caption, "61");
    EXPECT_EQ(fe.boxes[0].text, "full");
    EXPECT_EQ(fe.boxes[0].buttons, "OK");
}

} // namespace
} // namespace tv
