// SPDX-License-Identifier: GPL-3.0-or-later
// The test-support library itself: the board pictures mean what support/fixtures.h says,
// refuse what they cannot read, and a temporary folder is unique and goes whole.
#include "support/fixtures.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing::ClassList;
using testing::makeGame;

// Classes are numbered from 1 in list order, so 'S' and 's' carry code 1 and 'A' and 'a' code 2,
// as the later tests check.
const ClassList kTwo = {
    {.name = "ship", .letter = 'S', .move = 2, .standings = "31"},
    {.name = "aircraft", .letter = 'A', .move = 3, .standings = "3", .flying = true, .pNumber = 2},
};

// Each terrain letter should map to one combination of the terrain bits; '.' is plain sea with no
// bits set.
TEST(BoardPictures, EachTerrainLetterIsItsBits) {
    struct Case {
        char letter;
        std::int32_t bits;
    };
    const Case cases[] = {
        {'.', 0},
        {'#', Land},
        {'E', Land | EnemyHome},
        {'P', Land | PlayerHome},
        {'e', EnemyZone},
        {'p', PlayerZone},
        {'Y', EnemyZone | Land | EnemyHome},
        {'W', PlayerZone | Land | PlayerHome},
        {'Z', PlayerZone | Land},
        {'w', PlayerZone | PlayerHome},
        {'^', EnemyHome},
        {'v', PlayerHome},
    };
    // All the letters go into one row, so the letter at column x is cases[x - 1].
    std::string row;
    for (const Case& c : cases) row += c.letter;
    const Game g = makeGame({row}, kTwo);
    // Twelve letters in one row should give a board 12 wide and 1 high.
    ASSERT_EQ(g.MaxX, static_cast<int>(row.size()));
    ASSERT_EQ(g.MaxY, 1);
    // Board columns count from 1, so the case index is x - 1.
    for (int x = 1; x <= g.MaxX; ++x) {
        // Each failure is tagged with its letter, which names the terrain that went wrong.
        SCOPED_TRACE(row[static_cast<std::size_t>(x - 1)]);
        EXPECT_EQ(g.AreaMap(x, 1), cases[x - 1].bits);
    }
}

TEST(BoardPictures, RowsTopDownInEitherSpellingWithPiecesFromTheClassList) {
    // The board can be given as a list of rows or as one string split at '/'; both must give the
    // same grids, with the first row at the top.
    const Game listed = makeGame({"e#e", "...", "pPp"}, {"a..", "...", ".Ss"}, kTwo);
    const Game slashed = makeGame("e#e/.../pPp", "a../.../.Ss", kTwo);
    EXPECT_EQ(listed.AreaMap, slashed.AreaMap);
    EXPECT_EQ(listed.BanKoma, slashed.BanKoma);
    EXPECT_EQ(listed.MaxX, 3);
    EXPECT_EQ(listed.MaxY, 3);
    EXPECT_EQ(listed.AreaMap(2, 1), Land);
    EXPECT_EQ(listed.AreaMap(2, 3), Land | PlayerHome);
    EXPECT_EQ(listed.BanKoma(1, 1), 2 + EnemyFlag); // lower case: the computer's aircraft
    EXPECT_EQ(listed.BanKoma(2, 3), 1);             // upper case: the player's ship
    EXPECT_EQ(listed.BanKoma(3, 3), 1 + EnemyFlag);
    EXPECT_EQ(listed.BanKoma(2, 2), 0);
    EXPECT_EQ(listed.KomaTable[2].Move, 3);
    EXPECT_TRUE(listed.KomaTable[2].Flying);
    EXPECT_EQ(listed.KomaTable[2].pNumber, 2);
    // The ship's standings "31" are read as three entries, the last being 0.
    EXPECT_EQ(listed.KomaTable[1].Standings, (std::vector<std::int32_t>{3, 1, 0}));

    Game g = makeGame("...", kTwo);
    // placeAt writes (x, y, letter) pieces onto an existing game, using the same class list to
    // turn letters into codes.
    testing::placeAt(g, {{3, 1, 'A'}, {1, 1, 's'}}, kTwo);
    EXPECT_EQ(g.BanKoma(1, 1), 1 + EnemyFlag);
    EXPECT_EQ(g.BanKoma(3, 1), 2);
    EXPECT_EQ(testing::pieceCode(kTwo, '.'), 0);
}

TEST(BoardPictures, RefuseWhatTheyCannotRead) {
    // In "..../..." the two rows have different widths (4 and 3).
    EXPECT_THROW(testing::Picture("..../..."), std::invalid_argument);
    EXPECT_THROW((testing::Picture{"...", "."}), std::invalid_argument);
    EXPECT_THROW(makeGame(".x.", kTwo), std::invalid_argument);
    EXPECT_THROW(makeGame("...", "..k", kTwo), std::invalid_argument);
    // A piece picture with two rows does not fit a board with one row.
    EXPECT_THROW(makeGame("...", "../..", kTwo), std::invalid_argument);
    EXPECT_THROW(makeGame("...", {{.name = "ship", .letter = 's'}}), std::invalid_argument);
    // A piece picture may mix upper- and lower-case pieces.
    EXPECT_NO_THROW(makeGame("...", "S.a", kTwo));
}

TEST(TempFolder, IsAFolderOfItsOwnAndGoesWithEverythingInIt) {
    // The path is copied out so it can still be checked after both folders are gone at the closing
    // brace.
    fs::path kept;
    {
        // Both folders use the same prefix, so they can only differ by something added to it.
        const testing::TempFolder a("tv-fixtures"), b("tv-fixtures");
        EXPECT_NE(a.path(), b.path());
        // fs::equivalent compares the folders themselves rather than how their paths are spelled.
        EXPECT_TRUE(fs::equivalent(a.path().parent_path(), fs::temp_directory_path()));
        ASSERT_TRUE(fs::is_directory(a.path()));
        // A nested folder and file show that removal deletes the full contents, not just an empty
        // folder.
        fs::create_directories(a.path() / "inner");
        std::ofstream(a.file("inner/x.ini")) << "x";
        EXPECT_TRUE(fs::exists(a.path() / "inner" / "x.ini"));
        kept = a.path();
    }
    EXPECT_FALSE(fs::exists(kept));
}

} // namespace
} // namespace tv
