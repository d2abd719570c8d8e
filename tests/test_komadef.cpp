// SPDX-License-Identifier: GPL-3.0-or-later
// Loading piece definition files: value parsing, terrain characters, defaults, and the
// refusal of malformed files without touching the game.

#include "data/cp932.h"
#include "data/komadef.h"
#include "game/texts.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <tuple>

namespace fs = std::filesystem;
using namespace tv;

namespace {

const std::string GoodFixture = std::string(TV_TEST_DATA) + "/komadef/good.ini";

class DefinitionFiles : public ::testing::Test {
  protected:
    // Each test needs the temporary folder to exist, because every file it writes goes into it.
    void SetUp() override { ASSERT_TRUE(fs::is_directory(dir)); }

    // Writes a definition file given in UTF-8 as CP932, the way such files are stored.
    std::string write(const std::string& name, const std::string& utf8) const {
        std::string p = (dir / name).string();
        std::optional<std::string> bytes = utf8ToCp932(utf8);
        EXPECT_TRUE(bytes.has_value());
        std::ofstream(p, std::ios::binary) << bytes.value_or("");
        return p;
    }

    // tmp must stay declared before dir, since members are initialised in declaration order and
    // dir reads tmp.path().
    tv::testing::TempFolder tmp{"tv_komadef"};
    const fs::path dir = tmp.path();
};

// Every ring cell of a grid reads 0.
void expectRingZero(const Grid& g, int maxX, int maxY) {
    // Coordinates run from 0 to max+1, so the checked cells form a one-cell border around the
    // playing area, whose cells are 1..maxX by 1..maxY.
    for (int y = 0; y <= maxY + 1; ++y)
        for (int x = 0; x <= maxX + 1; ++x)
            if (x == 0 || y == 0 || x == maxX + 1 || y == maxY + 1) {
                EXPECT_EQ(g(x, y), 0) << "(" << x << ", " << y << ")";
            }
}

// Collects the playing cells 1..maxX of row y, leaving out the two ring cells at x = 0 and x =
// maxX + 1.
std::vector<std::int32_t> row(const Grid& g, int y, int maxX) {
    std::vector<std::int32_t> r;
    for (int x = 1; x <= maxX; ++x) r.push_back(g(x, y));
    return r;
}

// Everything a load may change, copied so two moments of a game can be compared.
auto definitionState(const Game& g) {
    // std::make_tuple stores copies of these fields, so a state taken before a load can later be
    // compared with == against the state after it.
    return std::make_tuple(g.MaxX, g.MaxY, g.XSize, g.YSize, g.Class, g.KomaTable, g.BanKoma, g.AreaMap, g.MoveMap,
                           g.MoveKeep, g.BanBitmap, g.FieldBitmap, g.ThinkBitmap, g.Left, g.Top, g.Width, g.Height,
                           g.ChangeTime, g.ImageNumber, g.Sprite, g.StandingsDisp, g.StandingsMark);
}

} // namespace

// --- Values ------------------------------------------------------------------------------

TEST(TerrainValue, EveryPrintableRangeGivesItsValues) {
    struct Range {
        int first, last;
        std::int32_t value, step; // value of the first character, increase per character
    };
    // Each character maps to value + step * (c - first); for example 'G' (71) in {71, 79, 17, 1}
    // gives 17, and 'I' (73) gives 17 + 1 * 2 = 19.
    const Range ranges[] = {
        {32, 47, 0, 0},   {48, 57, 0, 1},    {58, 64, 0, 0},    {65, 70, 10, 1}, {71, 79, 17, 1},
        {80, 85, 1, 0},   {86, 90, 32, 1},   {91, 95, 37, 1},   {96, 101, 2, 0}, {102, 111, 48, 1},
        {112, 117, 3, 0}, {118, 122, 64, 1}, {123, 126, 69, 1},
    };
    int covered = 0;
    for (const Range& r : ranges) {
        for (int c = r.first; c <= r.last; ++c, ++covered)
            EXPECT_EQ(terrainValue(static_cast<unsigned char>(c)), r.value + r.step * (c - r.first))
                << "character " << c << " '" << static_cast<char>(c) << "'";
    }
    // 126 - 32 + 1 = 95 characters, so a gap or overlap between ranges changes the count and fails
    // here.
    EXPECT_EQ(covered, 126 - 32 + 1); // the ranges cover all of printable ASCII once
}

TEST(ParseInteger, AcceptsOnlySignedDecimalWithin32Bits) {
    // The least value is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int. The cases show that leading zeros and one sign are accepted, while spaces, fractions,
    // exponents, hex and non-ASCII digits are not.
    const std::pair<const char*, std::optional<std::int32_t>> cases[] = {
        {"0", 0},
        {"-0", 0},
        {"+12", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"１", std::nullopt}, // full-width digit
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseInteger(text), expected) << '"' << text << '"';
}

TEST(ParseBoolean, AcceptsNumbersAndTheTwoWords) {
    // Any accepted integer counts as true unless it is zero. The two words are matched in any
    // letter case but must be whole, so "True " with a trailing space is refused.
    const std::pair<const char*, std::optional<bool>> cases[] = {
        {"0", false},          {"1", true},
        {"-1", true},          {"+7", true},
        {"True", true},        {"TRUE", true},
        {"tRuE", true},        {"False", false},
        {"false", false},      {"", std::nullopt},
        {"yes", std::nullopt}, {"T", std::nullopt},
        {"1.0", std::nullopt}, {"True ", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseBoolean(text), expected) << '"' << text << '"';
}

TEST(ParseStandings, OneEntryPerCharacterPaddedWithZero) {
    // With Class 3 the result always has Class + 1 = 4 entries. A character that is not a digit,
    // such as 'x' in "3x1", reads as 0 in its own place rather than being skipped.
    const std::pair<const char*, std::vector<std::int32_t>> cases[] = {
        {"3301", {3, 3, 0, 1}}, {"33", {3, 3, 0, 0}},     {"3x1", {3, 0, 1, 0}},
        {"", {0, 0, 0, 0}},     {"330129", {3, 3, 0, 1}}, // characters past Class + 1 are not read
        {"３3", {0, 3, 0, 0}},                            // a full-width digit is one character, and not a digit
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(parseStandings(text, 3), expected) << '"' << text << '"';
}

// --- Whole files -------------------------------------------------------------------------

void expectDefaultSet(const KomaDefinition& def);

// Every key is optional: a file with no key at all, or no section at all, is the set every
// default gives, and so is the definition read from no file.
TEST_F(DefinitionFiles, AFileWithoutKeysGivesTheDefaultSet) {
    std::vector<KomaDefinition> defs;
    // The four texts are a lone header, an empty file, a file holding only a note, and a key in an
    // unrelated section, which has to be ignored.
    for (const char* text : {"[Taravelle]\r\n", "", "; nothing but a note\r\n", "[Other]\r\nMaxX=5\r\n"}) {
        KomaDefinition def;
        // Filling fields before the read checks that the read resets the whole definition instead
        // of merging into it.
        def.MaxX = 3; // whatever was there before must not leak into the result
        def.KomaTable.resize(4);
        EXPECT_EQ(readKomaDefinition(write("bare.inf", text), def), std::nullopt) << text;
        defs.push_back(def);
    }
    // The built-in default must equal what a keyless file gives.
    defs.push_back(defaultKomaDefinition());
    for (const KomaDefinition& def : defs) expectDefaultSet(def);
}

void expectDefaultSet(const KomaDefinition& def) {
    EXPECT_EQ(std::tie(def.BanBitmap, def.FieldBitmap, def.ThinkBitmap),
              std::make_tuple("dbgkoma.bmp", "field.jpg", "sikou.bmp"));
    EXPECT_EQ(std::tie(def.XSize, def.YSize, def.MaxX, def.MaxY, def.Class), std::make_tuple(40, 40, 11, 11, 0));
    EXPECT_EQ(std::tie(def.Left, def.Top, def.Width, def.Height, def.ChangeTime, def.ImageNumber, def.Sprite),
              std::make_tuple(0, 207, 440, 27, 10, 2, false));
    EXPECT_TRUE(def.AreaMap == Grid(11, 11)); // open sea everywhere
    EXPECT_EQ(def.StandingsDisp, "");
    EXPECT_EQ(def.StandingsMark, (std::array<std::string, 5>{}));
    // Landing, Flying, Undersea, Tank, Hikouki, Name, pNumber, eNumber, Move, Refer, Standings,
    // Alias
    const std::vector<KomaInfo> table = {{false, false, false, false, false, "", 0, 0, 0, 0, {0}, "艦船"}};
    EXPECT_EQ(def.KomaTable, table);
}

TEST_F(DefinitionFiles, OnlyAFileThatIsMissingOrUnreadableIsRefused) {
    // A directory with a definition-file name, so that it exists but is not a regular file.
    fs::create_directory(dir / "folder.inf");
    struct Case {
        std::string path;
        const char* reason; // nullptr: the file loads
    };
    // Only missing and non-regular paths are refused; an empty file, a file without the
    // [Taravelle] header and one with a lower-case header all load.
    const Case cases[] = {
        {(dir / "missing.inf").string(), text::FileNotFound},
        {(dir / "folder.inf").string(), text::NotRegularFile},
        {"/dev/zero", text::NotRegularFile},
        {write("empty.inf", ""), nullptr},
        {write("other.inf", "; a set\r\n[Ban]\r\nMaxX=5\r\n[Koma]\r\nClass=1\r\n"), nullptr},
        {write("lower.inf", "[taravelle]\r\n[Ban]\r\nMaxX=5\r\n"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Game game;
        // Loading the good fixture first gives a state unlike the defaults, so an unchanged state
        // after a refused load proves nothing was overwritten.
        ASSERT_EQ(LoadKomaDef(game, GoodFixture), std::nullopt);
        const auto before = definitionState(game);
        std::optional<LoadError> error = LoadKomaDef(game, c.path);
        if (!c.reason) {
            EXPECT_FALSE(error.has_value()) << error.value_or(LoadError{}).message;
            continue;
        }
        ASSERT_TRUE(error.has_value());
        // The message is the reason text, a CRLF, then the path as given.
        EXPECT_EQ(error->message, std::string(c.reason) + text::CRLF + c.path);
        EXPECT_TRUE(definitionState(game) == before);
    }
}

TEST(KomaDefinition, ReadsACompleteFile) {
    Game game;
    ASSERT_EQ(LoadKomaDef(game, GoodFixture), std::nullopt);

    EXPECT_EQ(std::tie(game.BanBitmap, game.FieldBitmap, game.ThinkBitmap),
              std::make_tuple("koma.bmp", "umi.jpg", "kangae.bmp"));
    EXPECT_EQ(std::tie(game.XSize, game.YSize, game.MaxX, game.MaxY), std::make_tuple(32, 30, 5, 4));
    // With MaxX=5 only five cells are read per row; 'P' (80) gives 1 and 'a' (97) gives 2 through
    // the ranges of the first test.
    EXPECT_EQ(row(game.AreaMap, 1, 5), (std::vector<std::int32_t>{1, 1, 2, 1, 1})); // PPaPP
    EXPECT_EQ(row(game.AreaMap, 2, 5), (std::vector<std::int32_t>{8, 8, 8, 8, 8}));
    EXPECT_EQ(row(game.AreaMap, 3, 5), (std::vector<std::int32_t>{0, 7, 0, 0, 2}));      // 0ｱ00a, ｱ = 0xB1
    EXPECT_EQ(row(game.AreaMap, 4, 5), (std::vector<std::int32_t>{17, 17, 17, 17, 17})); // longer than MaxX
    expectRingZero(game.AreaMap, 5, 4);
    // Loading sizes the piece, move and kept-move grids to the new board and leaves them as fresh
    // grids.
    for (const Grid* g : {&game.BanKoma, &game.MoveMap, &game.MoveKeep}) EXPECT_TRUE(*g == Grid(5, 4));

    EXPECT_EQ(std::tie(game.Left, game.Top, game.Width, game.Height, game.ChangeTime, game.ImageNumber, game.Sprite),
              std::make_tuple(5, 100, 200, 20, 7, 3, true));
    EXPECT_EQ(game.Class, 2);
    EXPECT_EQ(game.StandingsDisp, "勝敗表");
    EXPECT_EQ(game.StandingsMark, (std::array<std::string, 5>{"×", "○", "△", "－", "？"}));

    // Landing, Flying, Undersea, Tank, Hikouki, Name, pNumber, eNumber, Move, Refer, Standings,
    // Alias
    const std::vector<KomaInfo> table = {
        {false, false, false, false, false, "", 0, 0, 0, 0, {0, 0, 0}, "艦船"}, // Koma0 has no
                                                                                // section
        {false, false, false, true, false, "戦艦", 2, 3, 1, 5, {3, 3, 1}, "重艦"},
        {false, true, false, false, true, "攻撃機", 1, 1, 4, 2, {3, 0, 0}, "航空機"},
    };
    EXPECT_EQ(game.KomaTable, table);
}

TEST_F(DefinitionFiles, TerrainRowsCountTheFirstMaxXCharacters) {
    struct Case {
        int maxX;
        const char* text;
        std::vector<std::int32_t> cells;
    };
    // In "0F G" with MaxX 4, '0' gives 0, 'F' gives 10 + 5 = 15, the space gives 0 and 'G' gives
    // 17.
    const Case cases[] = {
        {4, "0F G", {0, 15, 0, 17}},
        {6, "0F G", {0, 15, 0, 17, 0, 0}}, // a short row leaves open sea
        {2, "Pa", {1, 2}},
        {3, "VfP", {32, 48, 1}},
        {3, "000あ", {0, 0, 0}},       // what lies past MaxX is never looked at
        {4, "ｦｧﾟ7", {112, 113, 0, 7}}, // half-width katakana as bytes 0xA6, 0xA7, 0xDF
    };
    for (const Case& c : cases) {
        // Row 2 is always MaxX copies of 'F', so every one of its cells must read 15, whatever row
        // 1 holds.
        std::string file =
            write("row.ini", "[Taravelle]\n[Ban]\nMaxX=" + std::to_string(c.maxX) + "\nMaxY=2\nY1=" + c.text +
                                 "\nY2=" + std::string(static_cast<std::size_t>(c.maxX), 'F') + "\n");
        KomaDefinition def;
        ASSERT_EQ(readKomaDefinition(file, def), std::nullopt) << c.text;
        EXPECT_EQ(row(def.AreaMap, 1, c.maxX), c.cells) << c.text;
        EXPECT_EQ(row(def.AreaMap, 2, c.maxX), std::vector<std::int32_t>(static_cast<std::size_t>(c.maxX), 15));
        // The terrain grid takes its width from MaxX, not from the length of any row.
        EXPECT_EQ(def.AreaMap.maxX(), c.maxX);
        expectRingZero(def.AreaMap, c.maxX, 2);
    }
}

TEST_F(DefinitionFiles, MalformedValuesAreRefusedAndTheGameIsLeftAlone) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        std::string why;
    };
    // Builds the range part of a message from the shared text pieces, so the expected text follows
    // them if they change.
    auto between = [](int lo, int hi) {
        return text::RangeFrom + std::to_string(lo) + text::RangeTo + std::to_string(hi) + text::RangeEnd;
    };
    const Case cases[] = {
        {"Ban", "XSize", "abc", text::NotWholeNumber},
        {"Ban", "XSize", "3", between(4, 256)},
        {"Ban", "YSize", "257", between(4, 256)},
        {"Ban", "MaxX", "0", between(1, 64)},
        {"Ban", "MaxY", "65", between(1, 64)},
        {"Ban", "MaxX", "", text::NotWholeNumber},
        {"Ban", "MaxY", "1.5", text::NotWholeNumber},
        {"Ban", "MaxX", "99999999999", text::NotWholeNumber},
        {"Ban", "Y2", "0あ0", "の 2 文字目「あ」は 1 バイトの文字ではありません。"},
        {"Think", "Left", "12px", text::NotWholeNumber},
        {"Think", "Sprite", "yes", text::NotBooleanValue},
        {"Think", "Sprite", "", text::NotBooleanValue},
        {"Koma", "Class", "-1", between(0, 127)},
        {"Koma", "Class", "128", between(0, 127)},
        {"Koma1", "pNumber", "-1", between(0, 4096)},
        {"Koma1", "eNumber", "4097", between(0, 4096)},
        {"Koma1", "Move", "-3", between(0, 4096)},
        {"Koma1", "Refer", "x", text::NotWholeNumber},
        {"Koma1", "Landing", "2x", text::NotBooleanValue},
        {"Koma1", "Hikouki", "", text::NotBooleanValue},
    };
    for (const Case& c : cases) {
        const std::string section = c.section;
        std::string text = "[Taravelle]\n[" + section + "]\n" + c.key + "=" + c.value + "\n";
        if (section != "Koma") text += "[Koma]\nClass=1\n";
        const std::string file = write("bad.ini", text);

        Game game;
        ASSERT_EQ(LoadKomaDef(game, GoodFixture), std::nullopt);
        // Pieces and moves are put on the board so that a refused load can be seen to keep them,
        // unlike a successful load, which empties the board.
        game.BanKoma(1, 1) = 2; // a game in progress
        game.MoveMap(2, 2) = 1;
        const auto before = definitionState(game);

        std::optional<LoadError> error = LoadKomaDef(game, file);
        ASSERT_TRUE(error.has_value()) << c.section << " " << c.key << "=" << c.value;
        // Expected form: path:line: [section] key = "value" followed by the reason.
        EXPECT_EQ(error->message, file + ":3: [" + section + "] " + c.key + " = \"" + c.value + "\" " + c.why);
        EXPECT_TRUE(definitionState(game) == before) << c.section << " " << c.key << "=" << c.value;
    }
}

TEST_F(DefinitionFiles, TheBoardIsAtMost4096PixelsEachWay) {
    struct Case {
        int xSize, maxX, ySize, maxY;
        const char* key; // the key refused; nullptr: the file loads
        const char* why; // followed by the size the board would have
        int pixels;
    };
    // Width is XSize * MaxX and height is YSize * MaxY. 64 * 64 = 4096 is still accepted, while
    // 256 * 17 = 4352 and 100 * 41 = 4100 are refused. In 256 * 64 both sides are too large, and
    // the case expects the MaxX error.
    const Case cases[] = {
        {256, 16, 256, 16, nullptr, nullptr, 0},
        {64, 64, 64, 64, nullptr, nullptr, 0},
        {256, 17, 40, 11, "MaxX", text::BoardTooWide, 4352},
        {256, 64, 256, 64, "MaxX", text::BoardTooWide, 16384},
        {40, 11, 100, 41, "MaxY", text::BoardTooTall, 4100},
    };
    for (const Case& c : cases) {
        const std::string values[] = {std::to_string(c.xSize), std::to_string(c.maxX), std::to_string(c.ySize),
                                      std::to_string(c.maxY)};
        SCOPED_TRACE(values[0] + " x " + values[1] + ", " + values[2] + " x " + values[3]);
        const std::string file = write("size.inf", "[Taravelle]\n[Ban]\nXSize=" + values[0] + "\nMaxX=" + values[1] +
                                                       "\nYSize=" + values[2] + "\nMaxY=" + values[3] + "\n");
        KomaDefinition def;
        std::optional<LoadError> error = readKomaDefinition(file, def);
        if (!c.key) {
            EXPECT_FALSE(error.has_value()) << error.value_or(LoadError{}).message;
            continue;
        }
        ASSERT_TRUE(error.has_value());
        const std::string value = std::string(c.key) == "MaxX" ? values[1] : values[3];
        EXPECT_EQ(error->message, file + (std::string(c.key) == "MaxX" ? ":4" : ":6") + ": [Ban] " + c.key + " = \"" +
                                      value + "\" " + c.why + std::to_string(c.pixels));
    }
}

TEST(KomaDefinition, ALoadEmptiesTheBoard) {
    Game game;
    ASSERT_EQ(LoadKomaDef(game, GoodFixture), std::nullopt);
    // Values are written into all three grids, including ring cell (0, 0) of BanKoma, to check
    // that a successful reload replaces them with fresh grids of the board's size.
    game.BanKoma(3, 3) = 129;
    game.MoveMap(1, 1) = 1;
    game.MoveKeep(2, 1) = 1;
    game.BanKoma(0, 0) = 5; // the scratch cell in the ring
    ASSERT_EQ(LoadKomaDef(game, GoodFixture), std::nullopt);
    for (const Grid* g : {&game.BanKoma, &game.MoveMap, &game.MoveKeep}) EXPECT_TRUE(*g == Grid(5, 4));
}
