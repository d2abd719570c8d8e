// SPDX-License-Identifier: GPL-3.0-or-later
#include "setcheck.h"

#include "cp932.h"
#include "files.h"
#include "ini.h"
#include "komadef.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unistd.h>

namespace tv {

namespace {

using Severity = SetFinding::Severity;

// The height of the chart the computer opponent's fixed rows are written for.
constexpr std::int32_t ChartRows = 11;

// The terrain bits the rules read; a row character whose value sets any other bit is collected as
// stray in checkTerrainRow and warned of once per row.
constexpr std::int32_t RuleBits = EnemyHome | Land | PlayerZone | EnemyZone | PlayerHome;

// Lowers ASCII letters only; every other byte, including those of multibyte characters, is left as
// it is, so sections and keys compare without letter case.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Counts characters rather than bytes, as the Standings check needs; each nextCodePoint call must
// move i forward or the loop would not end.
std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) nextCodePoint(s, i);
    return n;
}

// The keys a definition file may hold, as the loader and the set list read them.
const std::vector<std::string>& knownKeys(const std::string& section) {
    // Takes a section name already lowered. "koma" matches the fixed table before the prefix test,
    // so it gets Class and Standings; "koma3", like any other name beginning "koma", gets the
    // class keys. checkKnown decides whether such a numbered section is actually read. An unlisted
    // section gets the empty list.
    static const std::map<std::string, std::vector<std::string>> fixed{
        {"taravelle", {"BanBitmap", "FieldBitmap", "ThinkBitmap", "Name"}},
        {"ban", {"XSize", "YSize", "MaxX", "MaxY"}},
        {"think", {"Left", "Top", "Width", "Height", "ChangeTime", "ImageNumber", "Sprite"}},
        {"koma", {"Class", "StandingsDisp", "Standings0", "Standings1", "Standings2", "Standings3", "Standings4"}},
    };
    static const std::vector<std::string> classKeys{"Name",   "pNumber",  "eNumber", "Move",    "Refer", "Landing",
                                                    "Flying", "Undersea", "Tank",    "Hikouki", "Alias", "Standings"};
    static const std::vector<std::string> none;
    if (auto it = fixed.find(section); it != fixed.end()) return it->second;
    if (section.starts_with("koma")) return classKeys;
    return none;
}

// Gathers findings in found_ as its steps run. The order in run matters: checkValues sets maxX_,
// maxY_ and classes_, which checkTerrainRow and checkKnown measure keys against. checkLoader reads
// the error lines found so far. checkRules needs def_ as loaded.
class Checker {
  public:
    explicit Checker(const std::string& path) : path_(path), ini_(path) {}

    SetCheck run() {
        if (int err = ini_.error()) {
            add(0, Severity::Error, std::string("cannot read the file: ") + std::strerror(err));
            return {std::move(found_), std::nullopt};
        }
        checkValues();
        checkKeys();
        checkLoader();
        // The rule checks read def_, so they run only when some form of the set loaded.
        if (loaded_) checkRules();
        // The sort is stable, so findings on one line keep the order they were found in.
        sortByLine(found_);
        return {std::move(found_), loaded_ ? std::optional<KomaDefinition>(def_) : std::nullopt};
    }

  private:
    void add(int line, Severity s, std::string message) { found_.push_back({path_, line, s, std::move(message)}); }
    int lineOf(const std::string& section, const std::string& key) const { return ini_.lineOf(section, key); }

    // The line of the first key read in a section, 0 when there is none.
    int firstLineOf(const std::string& section) const {
        // Only keys under a section's first header count, as elsewhere in the checker.
        for (const IniReader::KeyLine& k : ini_.keyLines())
            if (k.inFirstSection && lower(k.section) == lower(section)) return k.line;
        return 0;
    }

    // An integer key: refused when malformed or out of range, as the loader does.
    std::optional<std::int32_t> integer(const std::string& section, const std::string& key, std::int32_t def,
                                        std::int32_t lo = std::numeric_limits<std::int32_t>::min(),
                                        std::int32_t hi = std::numeric_limits<std::int32_t>::max()) {
        const int line = lineOf(section, key);
        if (line == 0) return def;
        const std::string raw = ini_.get(section, key, "");
        std::optional<std::int32_t> v = parseInteger(raw);
        if (!v) {
            add(line, Severity::Error, "[" + section + "] " + key + " = \"" + raw + "\" is not a whole number");
            return std::nullopt;
        }
        // For example, MaxX = 0 against the range 1..MaxBoardCells is refused, and the caller
        // receives nullopt rather than a clamped value.
        if (*v < lo || *v > hi) {
            add(line, Severity::Error,
                "[" + section + "] " + key + " = " + raw + " is out of range " + std::to_string(lo) + ".." +
                    std::to_string(hi));
            return std::nullopt;
        }
        return v;
    }

    // Reports only; nothing reads the value back, since later steps take Booleans from the loaded
    // definition.
    void boolean(const std::string& section, const std::string& key) {
        const int line = lineOf(section, key);
        if (line == 0) return;
        const std::string raw = ini_.get(section, key, "");
        if (!parseBoolean(raw))
            add(line, Severity::Error,
                "[" + section + "] " + key + " = \"" + raw + "\" is neither a whole number nor True or False");
    }

    void checkValues() {
        using namespace deflimit;
        // A refused value comes back as nullopt, so the size checks below skip it rather than
        // report a second fault built on it.
        auto xs = integer("Ban", "XSize", 40, MinCellPixels, MaxCellPixels);
        auto ys = integer("Ban", "YSize", 40, MinCellPixels, MaxCellPixels);
        auto mx = integer("Ban", "MaxX", 11, 1, MaxBoardCells);
        auto my = integer("Ban", "MaxY", 11, 1, MaxBoardCells);
        // For example, XSize 40 with MaxX 11 gives a board 440 pixels wide, which is weighed
        // against MaxBoardPixels.
        if (xs && mx && *xs * *mx > MaxBoardPixels)
            add(lineOf("Ban", "MaxX"), Severity::Error,
                "[Ban] MaxX = " + std::to_string(*mx) + " makes the board " + std::to_string(*xs * *mx) +
                    " pixels wide, over " + std::to_string(MaxBoardPixels));
        if (ys && my && *ys * *my > MaxBoardPixels)
            add(lineOf("Ban", "MaxY"), Severity::Error,
                "[Ban] MaxY = " + std::to_string(*my) + " makes the board " + std::to_string(*ys * *my) +
                    " pixels tall, over " + std::to_string(MaxBoardPixels));
        if (my && *my != ChartRows)
            add(lineOf("Ban", "MaxY"), Severity::Warning,
                "[Ban] MaxY = " + std::to_string(*my) + ": the computer opponent's fixed rows assume " +
                    std::to_string(ChartRows));
        // A refused MaxX becomes 0, which turns off the column checks in checkTerrainRow. A
        // refused MaxY becomes 0, so no row is checked and checkKnown finds every numbered Y key
        // past MaxY.
        maxX_ = mx.value_or(0);
        maxY_ = my.value_or(0);
        for (std::int32_t y = 1; y <= maxY_; ++y) checkTerrainRow(y);
        for (const char* key : {"Left", "Top", "Width", "Height", "ChangeTime", "ImageNumber"})
            integer("Think", key, 0);
        boolean("Think", "Sprite");
        // An absent Class reads as 0, meaning one class, Koma0. A refused one becomes -1, so no
        // class section is checked here and checkKnown treats every numbered Koma section as not
        // read.
        classes_ = integer("Koma", "Class", 0, 0, MaxClass).value_or(-1);
        for (std::int32_t c = 0; c <= classes_; ++c) {
            const std::string s = "Koma" + std::to_string(c);
            integer(s, "pNumber", 0, 0, MaxPieceCount);
            integer(s, "eNumber", 0, 0, MaxPieceCount);
            integer(s, "Move", 0, 0, MaxRange);
            // Refer defaults to the class's own number and has no range check.
            integer(s, "Refer", c);
            for (const char* key : {"Landing", "Flying", "Undersea", "Tank", "Hikouki"}) boolean(s, key);
            const int line = lineOf(s, "Standings");
            // Each character of Standings is one entry. For example, Class = 3 expects 4
            // characters, one per class 0..3.
            const std::size_t length = codePoints(ini_.get(s, "Standings", ""));
            if (line != 0 && length != static_cast<std::size_t>(classes_) + 1)
                add(line, Severity::Warning,
                    "[" + s + "] Standings has " + std::to_string(length) + " entries, not " +
                        std::to_string(classes_ + 1) + " (Class + 1); the missing ones read as 0");
        }
    }

    void checkTerrainRow(std::int32_t y) {
        // Built by appending: GCC 12 at -O3 takes "Y" + to_string(y) for an overlapping copy.
        std::string key(1, 'Y');
        key += std::to_string(y);
        const int line = lineOf("Ban", key);
        if (line == 0) return;
        const std::string row = ini_.get("Ban", key, "");
        std::size_t i = 0;
        std::int32_t x = 0;
        std::set<std::string> stray;
        // Each character is one cell. x counts every cell, including refused ones, so the cell
        // count below stays true.
        while (i < row.size()) {
            ++x;
            const std::size_t start = i;
            const char32_t cp = nextCodePoint(row, i);
            std::optional<unsigned char> c;
            // ASCII maps to its own byte. Half-width katakana U+FF61..U+FF9F maps to the single
            // bytes 0xA1..0xDF that CP932 gives them; for example, U+FF61 becomes 0xA1.
            if (cp < 0x80) c = static_cast<unsigned char>(cp);
            if (cp >= 0xFF61 && cp <= 0xFF9F) c = static_cast<unsigned char>(0xA1 + (cp - 0xFF61));
            if (!c) {
                // Cells past MaxX are ignored by the game, so an odd character there is not called
                // an error; the too-long warning below covers it.
                if (x <= maxX_)
                    add(line, Severity::Error,
                        "[Ban] " + key + " column " + std::to_string(x) + ": \"" + row.substr(start, i - start) +
                            "\" is not a single-byte character");
                continue;
            }
            // The set reports each distinct stray character once per row, in byte order, however
            // often it appears.
            if ((terrainValue(*c) & ~RuleBits) != 0) stray.insert(row.substr(start, i - start));
        }
        // For example, MaxX = 11 and a row of 9 characters gives a warning that columns 10 and 11
        // are open sea.
        if (maxX_ > 0 && x != maxX_) // a refused MaxX is told once, not again on every row
            add(line, Severity::Warning,
                "[Ban] " + key + " has " + std::to_string(x) + " cells, not MaxX = " + std::to_string(maxX_) +
                    (x < maxX_ ? "; the rest are open sea" : "; the rest are ignored"));
        for (const std::string& s : stray)
            add(line, Severity::Warning, "[Ban] " + key + ": \"" + s + "\" sets terrain bits that no rule reads");
    }

    void checkKeys() {
        // Sections and keys are compared lowered; the first line of each pair is kept, and later
        // ones are warned of and not checked further.
        std::map<std::pair<std::string, std::string>, int> seen;
        for (const IniReader::KeyLine& k : ini_.keyLines()) {
            if (!k.inFirstSection) {
                add(k.line, Severity::Warning,
                    "[" + k.section + "] " + k.key + " is under a repeated section header and is never read");
                continue;
            }
            auto [it, fresh] = seen.emplace(std::pair{lower(k.section), lower(k.key)}, k.line);
            if (!fresh) {
                add(k.line, Severity::Warning,
                    "[" + k.section + "] " + k.key + " is given twice; the one at line " + std::to_string(it->second) +
                        " is read");
                continue;
            }
            checkKnown(k);
        }
    }

    // Checks only the first occurrence of each key. Both the section's known list and numbered
    // names are bounded by the values checkValues accepted.
    void checkKnown(const IniReader::KeyLine& k) {
        const std::string section = lower(k.section), key = lower(k.key);
        const std::vector<std::string>& keys = knownKeys(section);
        bool sectionKnown = !keys.empty();
        // Koma sections must be numbered 0..Class and written as plain decimals; the to_string
        // comparison turns away forms such as "koma03".
        if (section.starts_with("koma") && section != "koma") {
            std::optional<std::int32_t> n = parseInteger(section.substr(4));
            sectionKnown = n && *n >= 0 && *n <= classes_ && std::to_string(*n) == section.substr(4);
        }
        // A Y row in 1..MaxY is accepted here, since checkTerrainRow has checked its content. A
        // numbered row outside that range is warned of, and a name like "yfoo" goes on to the
        // unknown-key check.
        if (section == "ban" && key.starts_with("y")) {
            std::optional<std::int32_t> n = parseInteger(key.substr(1));
            if (n && *n >= 1 && *n <= maxY_ && std::to_string(*n) == key.substr(1)) return;
            if (n) {
                add(k.line, Severity::Warning, "[Ban] " + k.key + " is past MaxY = " + std::to_string(maxY_));
                return;
            }
        }
        if (!sectionKnown) {
            add(k.line, Severity::Warning, "[" + k.section + "] " + k.key + ": section is not read");
            return;
        }
        // Suggests the nearest known key within two edits. For example, "XSzie" lowered is two
        // substitutions from "xsize", so XSize is offered.
        std::string nearest;
        std::size_t best = std::numeric_limits<std::size_t>::max();
        for (const std::string& known : keys) {
            if (lower(known) == key) return;
            std::size_t d = editDistance(lower(known), key);
            if (d < best) best = d, nearest = known;
        }
        add(k.line, Severity::Warning,
            "[" + k.section + "] unknown key " + k.key + (best <= 2 ? " (did you mean " + nearest + "?)" : ""));
    }

    // The loader itself, so that nothing it refuses goes unreported. When it refuses a
    // value reported above, the rest is checked as the set reads without those lines.
    void checkLoader() {
        // Runs the real loader on the file, so that any refusal the checks above did not foresee
        // is still caught.
        std::optional<LoadError> error = readKomaDefinition(path_, def_);
        loaded_ = !error;
        // Only checkValues adds errors before this point, so these are the lines of refused
        // values.
        std::set<int> refused;
        for (const SetFinding& f : found_)
            if (f.severity == Severity::Error) refused.insert(f.line);
        if (error && refused.empty()) add(0, Severity::Error, "the loader refuses the set: " + error->message);
        // The set is then retried as rebuilt without the refused lines, and loaded_ follows that
        // second attempt.
        if (error && !refused.contains(0)) loaded_ = loadWithout(refused);
    }

    // Rebuilds the file from the first-section key lines minus the given ones. It writes a header
    // whenever the lowered section changes, converts back to CP932, loads the text through a
    // temporary file into def_, and then removes that file. Failing conversion or temporary file
    // creation gives false.
    bool loadWithout(const std::set<int>& lines) {
        std::string text;
        std::string section;
        for (const IniReader::KeyLine& k : ini_.keyLines()) {
            if (!k.inFirstSection || lines.contains(k.line)) continue;
            if (lower(k.section) != section) text += "[" + k.section + "]\n";
            section = lower(k.section);
            text += k.key + "=" + k.value + "\n";
        }
        std::optional<std::string> bytes = utf8ToCp932(text);
        char name[] = "/tmp/taravelle-check-XXXXXX";
        const int fd = bytes ? ::mkstemp(name) : -1;
        if (fd < 0) return false;
        ::close(fd);
        std::ofstream(name, std::ios::binary) << *bytes;
        const bool loaded = !readKomaDefinition(name, def_);
        std::remove(name);
        return loaded;
    }

    // A cell counts only when its terrain holds every bit of zone, not just one of them.
    std::int32_t zoneCells(std::int32_t zone) const {
        std::int32_t n = 0;
        for (std::int32_t x = 1; x <= def_.MaxX; ++x)
            for (std::int32_t y = 1; y <= def_.MaxY; ++y) n += (def_.AreaMap(x, y) & zone) == zone ? 1 : 0;
        return n;
    }

    // Whether a transport of the class, from any cell of zone, can reach a cell of home
    // over the terrain it may enter, move by move: its steps, the tank's jump of two rows
    // towards row 1 and the column flight, the last two whatever the terrain.
    bool reaches(const KomaInfo& k, std::int32_t zone, std::int32_t home) const {
        // A breadth-first flood: queue only grows, i walks it, and seen admits each cell once, so
        // the search ends after at most MaxX × MaxY cells.
        Grid seen(def_.MaxX, def_.MaxY);
        std::vector<std::pair<std::int32_t, std::int32_t>> queue;
        auto visit = [&](std::int32_t x, std::int32_t y) {
            if (x < 1 || y < 1 || x > def_.MaxX || y > def_.MaxY || seen(x, y) != 0) return;
            seen(x, y) = 1;
            queue.emplace_back(x, y);
        };
        auto enterable = [&](std::int32_t x, std::int32_t y) {
            const std::int32_t t = def_.AreaMap(x, y);
            // Sea, meaning no Land bit, is always enterable. Land is enterable for Flying classes,
            // or for Landing classes where it is a homeland.
            return (t & Land) == 0 || k.Flying || (k.Landing && (t & (EnemyHome | PlayerHome)) != 0);
        };
        for (std::int32_t x = 1; x <= def_.MaxX; ++x)
            for (std::int32_t y = 1; y <= def_.MaxY; ++y)
                if ((def_.AreaMap(x, y) & zone) == zone) visit(x, y);
        constexpr std::array<std::array<int, 2>, 4> steps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
        for (std::size_t i = 0; i < queue.size(); ++i) {
            auto [x, y] = queue[i];
            // A cell reaches home if it holds any home bit, while start cells had to hold all the
            // zone bits.
            if ((def_.AreaMap(x, y) & home) != 0) return true;
            for (const auto& s : steps)
                if (k.Move > 0 && enterable(x + s[0], y + s[1])) visit(x + s[0], y + s[1]);
            if (k.Tank) visit(x, y - 2);
            if (k.Hikouki)
                for (std::int32_t cy = 1; cy <= def_.MaxY; ++cy) visit(x, cy);
        }
        return false;
    }

    // Class 0 is left out of every sum and loop here, as KomaTable is read from index 1.
    void checkSide(bool player) {
        const std::string side = player ? "the player" : "the computer";
        const std::int32_t zone = player ? PlayerZone : EnemyZone;
        const std::int32_t ownHome = player ? PlayerHome : EnemyHome;
        const std::int32_t otherHome = player ? EnemyHome : PlayerHome;
        std::int32_t pieces = 0;
        for (std::size_t c = 1; c < def_.KomaTable.size(); ++c)
            pieces += player ? def_.KomaTable[c].pNumber : def_.KomaTable[c].eNumber;
        const std::int32_t cells = zoneCells(zone);
        const char* key = player ? "pNumber" : "eNumber";
        // For example, pNumber 5 and 7 across two classes with 10 player-zone cells gives 12 > 10
        // and an error.
        if (pieces > cells)
            add(lineOf("Koma", "Class"), Severity::Error,
                side + " has " + std::to_string(pieces) + " pieces (the sum of " + key +
                    ") but its placement zone has " + std::to_string(cells) + " cells");
        if (zoneCells(ownHome) == 0) add(0, Severity::Error, side + " has no homeland in the terrain");
        bool anyTransport = false;
        for (std::size_t c = 1; c < def_.KomaTable.size(); ++c) {
            const KomaInfo& k = def_.KomaTable[c];
            // A transport is a class with Landing that has at least one piece on this side.
            if (!k.Landing || (player ? k.pNumber : k.eNumber) == 0) continue;
            anyTransport = true;
            const std::string s = "Koma" + std::to_string(c);
            // With no other homeland, the reach test is skipped; that absence is reported by the
            // other side's call.
            if (zoneCells(otherHome) != 0 && !reaches(k, zone, otherHome))
                add(lineOf(s, "Landing"), Severity::Warning,
                    "[" + s + "] the transports of " + side + " cannot reach the other homeland from their zone");
        }
        if (!anyTransport)
            add(lineOf("Koma", "Class"), Severity::Warning, side + " has no transport (a class with Landing)");
    }

    void checkRules() {
        checkSide(true);
        checkSide(false);
        const std::size_t n = def_.KomaTable.size();
        for (std::size_t c = 1; c < n; ++c) {
            const KomaInfo& k = def_.KomaTable[c];
            const std::string s = "Koma" + std::to_string(c);
            // Move may be unset, in which case the warning goes to the section's first key line
            // instead.
            if (k.Move == 0 && !k.Hikouki && !k.Tank && k.pNumber + k.eNumber > 0)
                add(lineOf(s, "Move") != 0 ? lineOf(s, "Move") : firstLineOf(s), Severity::Warning,
                    "[" + s + "] Move is 0 and no ability lets its pieces move");
            // Each pair is looked at once, with d above c; a value of 1 in Standings is read as
            // beating that class when attacking.
            for (std::size_t d = c + 1; d < n; ++d)
                if (k.Standings[d] == 1 && def_.KomaTable[d].Standings[c] == 1)
                    add(lineOf(s, "Standings"), Severity::Warning,
                        "[" + s + "] and [Koma" + std::to_string(d) + "] each beat the other when attacking");
        }
    }

    std::string path_;
    IniReader ini_;
    std::vector<SetFinding> found_;
    // classes_ stays -1 until Class is read, meaning no class sections.
    std::int32_t maxX_ = 0, maxY_ = 0, classes_ = -1;
    KomaDefinition def_;
    bool loaded_ = false;
};

} // namespace

void sortByLine(std::vector<SetFinding>& found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const SetFinding& a, const SetFinding& b) { return a.line < b.line; });
}

// A fresh Checker per call, as its findings and definition are moved out by run.
SetCheck checkSetText(const std::string& path) { return Checker(path).run(); }

std::string formatFinding(const SetFinding& f) {
    std::string out = f.file + ":";
    if (f.line > 0) out += std::to_string(f.line) + ":";
    out += f.severity == SetFinding::Severity::Error ? " error: " : " warning: ";
    return out + f.message;
}

// Levenshtein distance kept in a single row. diagonal holds the previous row's value at j-1 before
// it is overwritten; for example, "think" against "thinc" gives 1.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

} // namespace tv
