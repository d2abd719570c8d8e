// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped definition sets (easy2.ini and every *.inf in the program folder): each
// loads, its three pictures fit it, and its rules make a game both sides can play and win.
#include "data/ini.h"
#include "data/komadef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tv::KomaDefinition;
using tv::KomaInfo;

const fs::path ProgramDir = TV_PROGRAM_DIR;

std::vector<std::string> shippedSets() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(ProgramDir, ec)) {
        const std::string name = e.path().filename().string();
        if (name == "easy2.ini" || e.path().extension() == ".inf") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::uint32_t be16(const std::string& b, std::size_t at) {
    return static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
}

// An uncompressed 24-bit BMP, read straight from its bytes.
struct Bmp {
    int width = 0, height = 0, bits = 0;
    bool bottomUp = true;
    std::size_t offset = 0, stride = 0;
    std::string bytes;

    static std::optional<Bmp> read(const fs::path& path) {
        Bmp b;
        b.bytes = readBytes(path);
        if (b.bytes.size() < 54 || b.bytes.compare(0, 2, "BM") != 0 || le(b.bytes, 30, 4) != 0) return std::nullopt;
        b.width = static_cast<std::int32_t>(le(b.bytes, 18, 4));
        const auto h = static_cast<std::int32_t>(le(b.bytes, 22, 4));
        b.bottomUp = h > 0;
        b.height = std::abs(h);
        b.bits = static_cast<int>(le(b.bytes, 28, 2));
        b.offset = le(b.bytes, 10, 4);
        b.stride = (static_cast<std::size_t>(b.width) * 3 + 3) / 4 * 4;
        if (b.bits != 24 || b.bytes.size() < b.offset + b.stride * static_cast<std::size_t>(b.height))
            return std::nullopt;
        return b;
    }

    std::uint32_t pixel(int x, int y) const { // 0xRRGGBB
        const std::size_t row = static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
        return le(bytes, offset + row * stride + static_cast<std::size_t>(x) * 3, 3);
    }

    // The pixels of one w x h block, row by row.
    std::vector<std::uint32_t> block(int x0, int y0, int w, int h) const {
        std::vector<std::uint32_t> out;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) out.push_back(pixel(x, y));
        return out;
    }
};

constexpr std::uint32_t White = 0xFFFFFF, Black = 0x000000;

// Width and height from the first start-of-frame marker of a JPEG file.
std::optional<std::pair<int, int>> jpegSize(const fs::path& path) {
    const std::string b = readBytes(path);
    if (b.size() < 4 || be16(b, 0) != 0xFFD8) return std::nullopt;
    std::size_t i = 2;
    while (i + 9 < b.size() && static_cast<unsigned char>(b[i]) == 0xFF) {
        const unsigned marker = static_cast<unsigned char>(b[i + 1]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return std::make_pair(static_cast<int>(be16(b, i + 7)), static_cast<int>(be16(b, i + 5)));
        i += 2 + be16(b, i + 2);
    }
    return std::nullopt;
}

std::size_t codePoints(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool mobile(const KomaInfo& k) { return k.Move > 0 || k.Tank || k.Hikouki; }
bool fielded(const KomaInfo& k) { return k.pNumber + k.eNumber > 0; }

class ShippedSet : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        std::optional<tv::LoadError> error = tv::readKomaDefinition((ProgramDir / GetParam()).string(), def);
        ASSERT_FALSE(error) << error->message;
        ASSERT_EQ(def.KomaTable.size(), static_cast<std::size_t>(def.Class) + 1);
    }

    // Class numbers 1..Class of the classes that have pieces on either side.
    std::vector<int> classes() const {
        std::vector<int> out;
        for (int i = 1; i <= def.Class; ++i)
            if (fielded(def.KomaTable[static_cast<std::size_t>(i)])) out.push_back(i);
        return out;
    }
    const KomaInfo& k(int i) const { return def.KomaTable[static_cast<std::size_t>(i)]; }
    int outcome(int attacker, int defender) const { return k(attacker).Standings[static_cast<std::size_t>(defender)]; }

    bool cellIs(int x, int y, std::int32_t bits) const { return (def.AreaMap(x, y) & bits) == bits; }
    bool sea(int x, int y) const { return !cellIs(x, y, tv::Land); }

    int seaCellsWith(std::int32_t bits) const {
        int n = 0;
        for (int y = 1; y <= def.MaxY; ++y)
            for (int x = 1; x <= def.MaxX; ++x) n += cellIs(x, y, bits) && sea(x, y);
        return n;
    }

    int total(std::int32_t KomaInfo::*count) const {
        int n = 0;
        for (const KomaInfo& c : def.KomaTable) n += c.*count;
        return n;
    }

    // Whether a transport set out from any cell of the zone can sail to a cell of the
    // given homeland: over sea and homeland coasts, the only cells it may enter.
    bool transportReaches(std::int32_t zone, std::int32_t home) const {
        auto enterable = [&](int x, int y) {
            return x >= 1 && y >= 1 && x <= def.MaxX && y <= def.MaxY &&
                   (sea(x, y) || cellIs(x, y, tv::Land | tv::EnemyHome) || cellIs(x, y, tv::Land | tv::PlayerHome));
        };
        std::set<std::pair<int, int>> seen;
        std::queue<std::pair<int, int>> todo;
        auto visit = [&](int x, int y) {
            if (seen.insert({x, y}).second) todo.push({x, y});
        };
        for (int y = 1; y <= def.MaxY; ++y)
            for (int x = 1; x <= def.MaxX; ++x)
                if (cellIs(x, y, zone) && sea(x, y)) visit(x, y);
        const std::array<std::pair<int, int>, 4> steps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
        while (!todo.empty()) {
            auto [x, y] = todo.front();
            todo.pop();
            if (cellIs(x, y, tv::Land | home)) return true;
            for (auto [dx, dy] : steps)
                if (enterable(x + dx, y + dy)) visit(x + dx, y + dy);
        }
        return false;
    }

    KomaDefinition def;
};

TEST(ShippedSets, AreTheDefaultAndAtLeastTwoMore) {
    const std::vector<std::string> sets = shippedSets();
    EXPECT_EQ(std::count(sets.begin(), sets.end(), "easy2.ini"), 1) << "in " << ProgramDir;
    EXPECT_GE(std::count_if(sets.begin(), sets.end(), [](const std::string& s) { return s.ends_with(".inf"); }), 2);
}

TEST_P(ShippedSet, NamesPicturesOfItsOwnThatExist) {
    for (const std::string& name : {def.BanBitmap, def.FieldBitmap, def.ThinkBitmap}) {
        EXPECT_TRUE(fs::is_regular_file(ProgramDir / name)) << name;
        EXPECT_FALSE(name == "dbgkoma.bmp" || name == "field.jpg" || name == "sikou.bmp") << name;
    }
}

TEST_P(ShippedSet, SpriteSheetHasAColumnForEveryPicture) {
    std::optional<Bmp> sheet = Bmp::read(ProgramDir / def.BanBitmap);
    ASSERT_TRUE(sheet) << def.BanBitmap << " is not an uncompressed 24-bit BMP";
    int columns = 0;
    for (const KomaInfo& c : def.KomaTable) columns = std::max(columns, c.Refer + 1);
    EXPECT_GE(sheet->width, columns * def.XSize);
    EXPECT_EQ(sheet->height, 4 * def.YSize);
}

// Sprites are ORed with the mask and ANDed with the picture: a mask is pure black and
// white, a picture pure white wherever its mask is black, the empty cell draws nothing,
// and the computer's row tells a ship from an aircraft but never one class from another.
TEST_P(ShippedSet, SpritesAreExactAndHideTheComputersClasses) {
    std::optional<Bmp> sheet = Bmp::read(ProgramDir / def.BanBitmap);
    ASSERT_TRUE(sheet);
    const int w = def.XSize, h = def.YSize;
    const int blank = def.KomaTable[0].Refer * w;
    for (std::uint32_t p : sheet->block(blank, 0, w, 2 * h)) ASSERT_EQ(p, White) << "empty cell picture";
    for (std::uint32_t p : sheet->block(blank, 2 * h, w, 2 * h)) ASSERT_EQ(p, Black) << "empty cell mask";

    std::map<bool, std::vector<std::uint32_t>> hidden; // by Flying: the computer's picture and mask
    std::set<std::vector<std::uint32_t>> ownPictures;
    std::set<int> columns;
    for (int i : classes()) {
        const int x = k(i).Refer * w;
        SCOPED_TRACE(k(i).Name);
        ASSERT_GT(k(i).Refer, 0);
        for (int side = 0; side < 2; ++side) {
            const std::vector<std::uint32_t> picture = sheet->block(x, side * h, w, h);
            const std::vector<std::uint32_t> mask = sheet->block(x, (side + 2) * h, w, h);
            int shown = 0;
            for (std::size_t p = 0; p < mask.size(); ++p) {
                ASSERT_TRUE(mask[p] == White || mask[p] == Black) << "side " << side << " pixel " << p;
                ASSERT_TRUE(mask[p] == White || picture[p] == White) << "side " << side << " pixel " << p;
                shown += mask[p] == White;
            }
            EXPECT_GT(shown, w * h / 20) << "side " << side << " shows almost nothing";
        }
        std::vector<std::uint32_t> theirs = sheet->block(x, h, w, h), theirMask = sheet->block(x, 3 * h, w, h);
        theirs.insert(theirs.end(), theirMask.begin(), theirMask.end());
        const auto known = hidden.try_emplace(k(i).Flying, theirs).first;
        EXPECT_EQ(known->second, theirs) << "the computer's picture gives its class away";
        if (columns.insert(k(i).Refer).second) ownPictures.insert(sheet->block(x, 0, w, h));
    }
    EXPECT_EQ(ownPictures.size(), columns.size()) << "two picture columns show the same piece";
    ASSERT_EQ(hidden.size(), 2u) << "a fleet of ships and aircraft";
    EXPECT_NE(hidden[true], hidden[false]) << "ships and aircraft look alike";
}

TEST_P(ShippedSet, FieldImageIsTheBoardsSize) {
    std::optional<std::pair<int, int>> size = jpegSize(ProgramDir / def.FieldBitmap);
    ASSERT_TRUE(size) << def.FieldBitmap << " is not a JPEG file";
    EXPECT_EQ(size->first, def.MaxX * def.XSize);
    EXPECT_EQ(size->second, def.MaxY * def.YSize);
}

TEST_P(ShippedSet, BannerHoldsEveryFrameAndSitsOnTheBoard) {
    std::optional<Bmp> sheet = Bmp::read(ProgramDir / def.ThinkBitmap);
    ASSERT_TRUE(sheet) << def.ThinkBitmap << " is not an uncompressed 24-bit BMP";
    ASSERT_GE(def.ImageNumber, 2);
    EXPECT_GE(sheet->width, def.ImageNumber * def.Width);
    EXPECT_GE(sheet->height, (def.Sprite ? 2 : 1) * def.Height);
    EXPECT_GE(def.Left, 0);
    EXPECT_GE(def.Top, 0);
    EXPECT_LE(def.Left + def.Width, def.MaxX * def.XSize);
    EXPECT_LE(def.Top + def.Height, def.MaxY * def.YSize);
    EXPECT_GT(def.ChangeTime, 0);
    // The frames differ, or the banner would not move.
    EXPECT_NE(sheet->block(0, 0, def.Width, sheet->height), sheet->block(def.Width, 0, def.Width, sheet->height));
}

TEST_P(ShippedSet, ZonesHoldEverySideWithRoomToSpare) {
    EXPECT_GT(seaCellsWith(tv::PlayerZone), total(&KomaInfo::pNumber));
    EXPECT_GT(seaCellsWith(tv::EnemyZone), total(&KomaInfo::eNumber));
    EXPECT_EQ(seaCellsWith(tv::PlayerZone | tv::EnemyZone), 0) << "the zones overlap";
}

TEST_P(ShippedSet, CountsFitTheHandAndTheOpponent) {
    EXPECT_GT(total(&KomaInfo::pNumber), 0);
    EXPECT_LE(total(&KomaInfo::eNumber), 30) << "the opponent keeps at most 30 pieces in mind";
    const int handColumns = tv::Layout::OkiKomaWidth / def.XSize;
    EXPECT_LE(7 * def.YSize, tv::Layout::OkiKomaHeight);
    EXPECT_LE(total(&KomaInfo::pNumber), 7 * handColumns) << "the hand cannot show every piece";
}

TEST_P(ShippedSet, NamesAndSymbolsLineUpInTheStandingsWindow) {
    const std::vector<int> fieldedClasses = classes();
    ASSERT_FALSE(fieldedClasses.empty());
    const std::size_t width = codePoints(k(fieldedClasses.front()).Name);
    for (int i = 1; i <= def.Class; ++i) EXPECT_EQ(codePoints(k(i).Name), width) << k(i).Name;
    EXPECT_EQ(codePoints(def.StandingsDisp), width + static_cast<std::size_t>(def.Class)) << def.StandingsDisp;
    for (int code = 0; code <= 4; ++code) EXPECT_EQ(codePoints(def.StandingsMark[static_cast<std::size_t>(code)]), 1u);
}

// Every class with pieces beats some class and loses to another, counting both the
// fights it starts and the attacks it meets; only a class that can move starts a fight.
TEST_P(ShippedSet, EveryClassBeatsSomeAndLosesToOthers) {
    for (int a : classes()) {
        SCOPED_TRACE(k(a).Name);
        for (int d = 0; d <= def.Class; ++d) {
            EXPECT_GE(outcome(a, d), tv::DefenderWins);
            EXPECT_LE(outcome(a, d), tv::Advance);
        }
        EXPECT_EQ(outcome(a, 0) == tv::Advance, mobile(k(a))) << "moving onto an empty cell";
        bool beats = false, loses = false;
        for (int b : classes()) {
            beats = beats || (mobile(k(a)) && outcome(a, b) == tv::AttackerWins) ||
                    (mobile(k(b)) && outcome(b, a) == tv::DefenderWins);
            loses = loses || (mobile(k(a)) && outcome(a, b) == tv::DefenderWins) ||
                    (mobile(k(b)) && outcome(b, a) == tv::AttackerWins);
        }
        EXPECT_TRUE(beats) << "beats no class";
        EXPECT_TRUE(loses) << "loses to no class";
    }
}

// The computer opponent singles out kinds of piece by their picture number: mines (11)
// stay put, minesweepers (8, 9) hunt them, fighters (12) hunt bombers (13), and bombers
// go for the big ships (3, 4, 5). The classes behind those numbers must play their part.
TEST_P(ShippedSet, OpponentRolesFitTheirClasses) {
    for (int a : classes()) {
        SCOPED_TRACE(k(a).Name);
        const int role = k(a).Refer;
        EXPECT_FALSE(role == 11 && mobile(k(a))) << "a mine that moves";
        EXPECT_FALSE((role == 12 || role == 13) && !k(a).Flying) << "an aircraft that does not fly";
        for (int d : classes()) {
            const int prey = k(d).Refer;
            const int result = outcome(a, d);
            const bool hunts = ((role == 8 || role == 9) && prey == 11) || (role == 12 && prey == 13);
            const bool strikes = role == 13 && (prey == 3 || prey == 4 || prey == 5);
            EXPECT_FALSE(hunts && result != tv::AttackerWins) << "hunting " << k(d).Name;
            EXPECT_FALSE(strikes && result != tv::AttackerWins && result != tv::BothLost) << "striking " << k(d).Name;
        }
    }
}

TEST_P(ShippedSet, TransportsOfBothSidesCanReachTheOtherHomeland) {
    bool playerTransport = false, computerTransport = false;
    for (int i : classes()) {
        playerTransport = playerTransport || (k(i).Landing && k(i).pNumber > 0 && k(i).Move > 0);
        computerTransport = computerTransport || (k(i).Landing && k(i).eNumber > 0 && k(i).Move > 0);
    }
    EXPECT_TRUE(playerTransport);
    EXPECT_TRUE(computerTransport);
    EXPECT_TRUE(transportReaches(tv::PlayerZone, tv::EnemyHome));
    EXPECT_TRUE(transportReaches(tv::EnemyZone, tv::PlayerHome));
    // The opponent steers its transports for the last row, so the player's homeland
    // touches it; the computer's lies at the top.
    bool homeOnLastRow = false, enemyHomeOnFirstRow = false;
    for (int x = 1; x <= def.MaxX; ++x) {
        homeOnLastRow = homeOnLastRow || cellIs(x, def.MaxY, tv::Land | tv::PlayerHome);
        enemyHomeOnFirstRow = enemyHomeOnFirstRow || cellIs(x, 1, tv::Land | tv::EnemyHome);
    }
    EXPECT_TRUE(homeOnLastRow);
    EXPECT_TRUE(enemyHomeOnFirstRow);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedSet, ::testing::ValuesIn(shippedSets()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST(DefaultSet, UsesEveryAbilityAndEveryOpponentRole) {
    KomaDefinition def;
    std::optional<tv::LoadError> error = tv::readKomaDefinition((ProgramDir / "easy2.ini").string(), def);
    ASSERT_FALSE(error) << error->message;
    EXPECT_EQ(def.MaxX, 11);
    EXPECT_EQ(def.MaxY, 11);
    EXPECT_EQ(def.XSize, 40);
    EXPECT_EQ(def.YSize, 40);
    std::set<int> roles;
    std::array<bool, 5> abilities{};
    for (const KomaInfo& c : def.KomaTable) {
        if (c.pNumber == 0 || c.eNumber == 0) continue;
        roles.insert(c.Refer);
        abilities[0] = abilities[0] || c.Flying;
        abilities[1] = abilities[1] || c.Landing;
        abilities[2] = abilities[2] || c.Undersea;
        abilities[3] = abilities[3] || c.Tank;
        abilities[4] = abilities[4] || c.Hikouki;
    }
    const char* names[] = {"Flying", "Landing", "Undersea", "Tank", "Hikouki"};
    for (std::size_t i = 0; i < abilities.size(); ++i) EXPECT_TRUE(abilities[i]) << names[i];
    for (int role : {3, 4, 5, 8, 9, 11, 12, 13}) EXPECT_EQ(roles.count(role), 1u) << "Refer " << role;
}

// The inland sea: a chart as tall as the standard one, since the opponent's rows are
// written for eleven, but narrower and with fewer pieces; both fleets bring mines and
// submarines, and its menu caption gives its size.
TEST(InlandSea, TallAsTheStandardChartButNarrowerAndSmaller) {
    KomaDefinition def, standard;
    std::optional<tv::LoadError> error = tv::readKomaDefinition((ProgramDir / "naikai.inf").string(), def);
    ASSERT_FALSE(error) << error->message;
    error = tv::readKomaDefinition((ProgramDir / "easy2.ini").string(), standard);
    ASSERT_FALSE(error) << error->message;
    EXPECT_EQ(def.MaxX, 9);
    EXPECT_EQ(def.MaxY, 11);
    EXPECT_EQ(def.XSize, 40);
    EXPECT_EQ(def.YSize, 40);
    EXPECT_EQ(tv::ReadIni(tv::AppTitle, "Name", "", (ProgramDir / "naikai.inf").string()), "内海（9×11）");

    int player = 0, computer = 0, standardPieces = 0;
    bool mines = false, submarines = false;
    for (const KomaInfo& c : def.KomaTable) {
        player += c.pNumber;
        computer += c.eNumber;
        const bool bothSides = c.pNumber > 0 && c.eNumber > 0;
        mines = mines || (bothSides && c.Refer == 11);
        submarines = submarines || (bothSides && c.Undersea);
    }
    for (const KomaInfo& c : standard.KomaTable) standardPieces += c.pNumber;
    EXPECT_EQ(player, 18);
    EXPECT_EQ(computer, 18);
    EXPECT_LT(player, standardPieces);
    EXPECT_TRUE(mines);
    EXPECT_TRUE(submarines);
}

// The island set: as tall as the standard chart, since the opponent's rows are written for
// eleven, and wider. The player's coast fills the last row, so a computer transport that
// gets there anywhere lands and no ship waits on it; no class flies along its column, and
// every piece that moves goes at least two cells, so the last pieces of a game meet.
TEST(IslandSet, WholeLastRowIsThePlayersCoastAndEveryPieceSailsFar) {
    KomaDefinition def;
    const fs::path path = ProgramDir / "guntou.inf";
    std::optional<tv::LoadError> error = tv::readKomaDefinition(path.string(), def);
    ASSERT_FALSE(error) << error->message;
    EXPECT_EQ(def.MaxX, 13);
    EXPECT_EQ(def.MaxY, 11);
    EXPECT_EQ(def.XSize, 40);
    EXPECT_EQ(def.YSize, 40);
    EXPECT_EQ(tv::ReadIni(tv::AppTitle, "Name", "", path.string()), "南方群島（13×11）");

    for (int x = 1; x <= def.MaxX; ++x)
        EXPECT_EQ(def.AreaMap(x, def.MaxY) & (tv::Land | tv::PlayerHome), tv::Land | tv::PlayerHome) << "column " << x;
    // Islands between the two homelands: groups of plain land cells that touch side by side.
    auto island = [&def](int x, int y) {
        return x >= 1 && x <= def.MaxX && y >= 2 && y < def.MaxY && def.AreaMap(x, y) == tv::Land;
    };
    std::set<std::pair<int, int>> seen;
    int islands = 0;
    for (int y = 2; y < def.MaxY; ++y) {
        for (int x = 1; x <= def.MaxX; ++x) {
            if (!island(x, y) || !seen.insert({x, y}).second) continue;
            ++islands;
            std::vector<std::pair<int, int>> todo{{x, y}};
            while (!todo.empty()) {
                const auto [cx, cy] = todo.back();
                todo.pop_back();
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (island(cx + dx, cy + dy) && seen.insert({cx + dx, cy + dy}).second)
                        todo.emplace_back(cx + dx, cy + dy);
            }
        }
    }
    EXPECT_GE(islands, 6) << "an archipelago";

    int player = 0, computer = 0;
    for (std::size_t i = 1; i < def.KomaTable.size(); ++i) {
        const KomaInfo& c = def.KomaTable[i];
        if (!fielded(c)) continue;
        SCOPED_TRACE(c.Name);
        player += c.pNumber;
        computer += c.eNumber;
        EXPECT_FALSE(c.Hikouki);
        if (c.Refer != 11) {
            EXPECT_GE(c.Move, 2);
        }
    }
    EXPECT_EQ(player, 28);
    EXPECT_EQ(computer, 28);
}

} // namespace
