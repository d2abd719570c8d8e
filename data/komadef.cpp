// SPDX-License-Identifier: GPL-3.0-or-later
#include "komadef.h"

#include "cp932.h"
#include "files.h"
#include "game/texts.h"
#include "ini.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tv {

namespace {

using deflimit::MaxBoardCells;
using deflimit::MaxBoardPixels;
using deflimit::MaxCellPixels;
using deflimit::MaxClass;
using deflimit::MaxPieceCount;
using deflimit::MaxRange;
using deflimit::MinCellPixels;
constexpr std::int32_t AnyLow = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t AnyHigh = std::numeric_limits<std::int32_t>::max();

// Reads the keys of one definition file. The first malformed value ends the load: every
// read after it returns its default and the error names that first value.
class DefinitionReader {
  public:
    explicit DefinitionReader(const std::string& path) : path_(path), ini_(path) {}

    const std::optional<LoadError>& error() const { return error_; }

    // A file that cannot be read is refused. One that can is a definition whatever keys
    // it lacks: each missing key takes its default, down to the empty file.
    void checkFile() {
        if (int err = ini_.error()) error_ = LoadError{fileErrorFromErrno(err, path_).description};
    }

    std::string text(const std::string& section, const std::string& key, const std::string& def) {
        return failed() ? def : ini_.get(section, key, def);
    }

    std::int32_t integer(const std::string& section, const std::string& key, std::int32_t def, std::int32_t lo = AnyLow,
                         std::int32_t hi = AnyHigh) {
        if (failed()) return def;
        std::string raw = ini_.get(section, key, std::to_string(def));
        std::optional<std::int32_t> v = parseInteger(raw);
        if (!v) {
            refuse(section, key, raw, text::NotWholeNumber);
            return def;
        }
        if (*v < lo || *v > hi) {
            refuse(section, key, raw,
                   text::RangeFrom + std::to_string(lo) + text::RangeTo + std::to_string(hi) + text::RangeEnd);
            return def;
        }
        return *v;
    }

    bool boolean(const std::string& section, const std::string& key, bool def) {
        if (failed()) return def;
        std::string raw = ini_.get(section, key, def ? "-1" : "0");
        std::optional<bool> v = parseBoolean(raw);
        if (!v) {
            refuse(section, key, raw, text::NotBooleanValue);
            return def;
        }
        return *v;
    }

    void refuse(const std::string& section, const std::string& key, const std::string& value, const std::string& why) {
        if (failed()) return; // the first fault is the one reported
        // "file:line:" as compilers write it, so an editor can jump there; a key the file
        // does not hold (a default that no longer fits) has no line to name.
        std::string where = path_;
        if (const int line = ini_.lineOf(section, key); line > 0) {
            where += ':';
            where += std::to_string(line);
        }
        error_ = LoadError{where + ": [" + section + "] " + key + " = \"" + value + "\" " + why};
    }

    bool failed() const { return error_.has_value(); }

  private:
    std::string path_;
    IniReader ini_;
    std::optional<LoadError> error_;
};

// The terrain of one board row. Each of the first maxX characters gives one cell; a
// shorter row leaves the remaining cells open sea.
void readTerrainRow(DefinitionReader& r, KomaDefinition& def, std::int32_t y) {
    // Appended rather than "Y" + number: GCC 12 at -O3 warns (-Wrestrict) on the inlined
    // insert of a literal in front of a temporary string, wrongly.
    std::string key = "Y";
    key += std::to_string(y);
    const std::string row = r.text("Ban", key, std::string(static_cast<std::size_t>(def.MaxX), '0'));
    std::size_t i = 0;
    for (std::int32_t x = 1; x <= def.MaxX && i < row.size(); ++x) {
        std::size_t start = i;
        char32_t cp = nextCodePoint(row, i);
        unsigned char c;
        if (cp < 0x80) {
            c = static_cast<unsigned char>(cp);
        } else if (cp >= 0xFF61 && cp <= 0xFF9F) {
            // Half-width katakana are single bytes on disk (0xA1..0xDF) and are read as such.
            c = static_cast<unsigned char>(0xA1 + (cp - 0xFF61));
        } else {
            r.refuse("Ban", key, row,
                     text::ColumnFrom + std::to_string(x) + text::ColumnCharacter + row.substr(start, i - start) +
                         text::NotSingleByte);
            return;
        }
        def.AreaMap(x, y) = terrainValue(c);
    }
}

void readBoard(DefinitionReader& r, KomaDefinition& def) {
    def.XSize = r.integer("Ban", "XSize", def.XSize, MinCellPixels, MaxCellPixels);
    def.YSize = r.integer("Ban", "YSize", def.YSize, MinCellPixels, MaxCellPixels);
    def.MaxX = r.integer("Ban", "MaxX", def.MaxX, 1, MaxBoardCells);
    def.MaxY = r.integer("Ban", "MaxY", def.MaxY, 1, MaxBoardCells);
    if (def.MaxX * def.XSize > MaxBoardPixels)
        r.refuse("Ban", "MaxX", std::to_string(def.MaxX), text::BoardTooWide + std::to_string(def.MaxX * def.XSize));
    if (def.MaxY * def.YSize > MaxBoardPixels)
        r.refuse("Ban", "MaxY", std::to_string(def.MaxY), text::BoardTooTall + std::to_string(def.MaxY * def.YSize));
    def.AreaMap = Grid(def.MaxX, def.MaxY);
    for (std::int32_t y = 1; y <= def.MaxY && !r.failed(); ++y) readTerrainRow(r, def, y);
}

void readBanner(DefinitionReader& r, KomaDefinition& def) {
    def.Left = r.integer("Think", "Left", def.Left);
    def.Top = r.integer("Think", "Top", def.Top);
    def.Width = r.integer("Think", "Width", def.Width);
    def.Height = r.integer("Think", "Height", def.Height);
    def.ChangeTime = r.integer("Think", "ChangeTime", def.ChangeTime);
    def.ImageNumber = r.integer("Think", "ImageNumber", def.ImageNumber);
    def.Sprite = r.boolean("Think", "Sprite", def.Sprite);
}

KomaInfo readClass(DefinitionReader& r, std::int32_t classNumber, std::int32_t classCount) {
    const std::string section = "Koma" + std::to_string(classNumber);
    KomaInfo k;
    k.Name = r.text(section, "Name", "");
    k.pNumber = r.integer(section, "pNumber", 0, 0, MaxPieceCount);
    k.eNumber = r.integer(section, "eNumber", 0, 0, MaxPieceCount);
    k.Move = r.integer(section, "Move", 0, 0, MaxRange);
    k.Refer = r.integer(section, "Refer", classNumber);
    k.Landing = r.boolean(section, "Landing", false);
    k.Flying = r.boolean(section, "Flying", false);
    k.Undersea = r.boolean(section, "Undersea", false);
    k.Tank = r.boolean(section, "Tank", false);
    k.Hikouki = r.boolean(section, "Hikouki", false);
    k.Alias = r.text(section, "Alias", k.Flying ? text::KindAircraft : text::KindShip);
    k.Standings = parseStandings(r.text(section, "Standings", std::string(static_cast<std::size_t>(classCount), '0')),
                                 classCount);
    return k;
}

void readClasses(DefinitionReader& r, KomaDefinition& def) {
    def.Class = r.integer("Koma", "Class", def.Class, 0, MaxClass);
    def.StandingsDisp = r.text("Koma", "StandingsDisp", "");
    for (std::size_t i = 0; i < def.StandingsMark.size(); ++i)
        def.StandingsMark[i] = r.text("Koma", "Standings" + std::to_string(i), "");
    def.KomaTable.clear();
    for (std::int32_t i = 0; i <= def.Class && !r.failed(); ++i) def.KomaTable.push_back(readClass(r, i, def.Class));
}

// One hexadecimal digit as these files write it: upper-case letters only.
int hexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::int32_t terrainValue(unsigned char c) {
    // Up to 'F' a character is one hex digit. Past it, the distance d from 'F' stands for
    // the two-digit text (49 + d / 16, 48 + d % 16), read as hex from the left up to the
    // first character that is not a digit. So 'G'..'O' carry the player's homeland bit 16
    // plus 1..9, 'P'..'U' are the computer's homeland (1) and '`'..'e' plain land (2).
    if (c <= 'F') return std::max(hexDigit(c), 0);
    const int d = c - 'F';
    const unsigned char digits[2] = {static_cast<unsigned char>(49 + d / 16), static_cast<unsigned char>(48 + d % 16)};
    std::int32_t value = 0;
    for (unsigned char digit : digits) {
        int h = hexDigit(digit);
        if (h < 0) break;
        value = value * 16 + h;
    }
    return value;
}

std::optional<std::int32_t> parseInteger(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<bool> parseBoolean(const std::string& text) {
    if (std::optional<std::int32_t> n = parseInteger(text)) return *n != 0;
    auto equalsIgnoringCase = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            char c = text[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

std::vector<std::int32_t> parseStandings(const std::string& text, std::int32_t classCount) {
    std::vector<std::int32_t> row(static_cast<std::size_t>(std::max(classCount, 0)) + 1, 0);
    std::size_t i = 0;
    for (std::size_t j = 0; j < row.size() && i < text.size(); ++j) {
        char32_t cp = nextCodePoint(text, i);
        if (cp >= U'0' && cp <= U'9') row[j] = static_cast<std::int32_t>(cp - U'0');
    }
    return row;
}

namespace {

void readDefinition(DefinitionReader& r, KomaDefinition& def) {
    def = KomaDefinition{};
    def.BanBitmap = r.text(AppTitle, "BanBitmap", def.BanBitmap);
    def.FieldBitmap = r.text(AppTitle, "FieldBitmap", def.FieldBitmap);
    def.ThinkBitmap = r.text(AppTitle, "ThinkBitmap", def.ThinkBitmap);
    readBoard(r, def);
    readBanner(r, def);
    readClasses(r, def);
}

} // namespace

std::optional<LoadError> readKomaDefinition(const std::string& path, KomaDefinition& def) {
    DefinitionReader r(path);
    r.checkFile();
    readDefinition(r, def);
    return r.error();
}

KomaDefinition defaultKomaDefinition() {
    // Read from no file at all: every key takes its default.
    DefinitionReader r("");
    KomaDefinition def;
    readDefinition(r, def);
    return def;
}

std::optional<LoadError> LoadKomaDef(Game& game, const std::string& path) {
    KomaDefinition def;
    if (std::optional<LoadError> error = readKomaDefinition(path, def)) return error;
    game.adoptDefinition(std::move(def));
    return std::nullopt;
}

} // namespace tv
