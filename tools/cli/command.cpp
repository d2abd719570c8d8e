// SPDX-License-Identifier: GPL-3.0-or-later
#include "command.h"

#include "game/input.h"
#include "ui/pixelscale.h"

#include <array>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

namespace tv::cli {

// Takes only unsigned decimal digits, so a sign, a space or an empty text is refused. Ten digits
// at most keeps stoull from throwing. The range test then refuses values like 4294967296.
std::optional<std::uint32_t> parseSeed(const std::string& text) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    unsigned long long value = std::stoull(text);
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Nine digits at most keep stoi within int. Leading zeros pass ("007" gives 7), zero passes, and
// max itself is allowed.
std::optional<int> parseCount(const std::string& text, int max) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(text);
    if (value > max) return std::nullopt;
    return value;
}

// Only digits and dots pass, so no sign or exponent. The stream must end after the number, so
// "1.5.2" fails on its leftover ".2". The value becomes a rounded percent: "1.5" gives 150, while
// "0.004" rounds to 0 and is refused.
std::optional<int> parseScale(const std::string& word) {
    if (word.empty() || word.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    double value = 0;
    std::istringstream in(word);
    if (!(in >> value) || !in.eof()) return std::nullopt;
    const long percent = std::lround(value * 100);
    if (percent < 1 || percent > MaxScalePercent) return std::nullopt;
    return static_cast<int>(percent);
}

namespace {

using Kind = Command::Kind;

// Command words, matched exactly and with case.
constexpr std::array<std::pair<const char*, Kind>, 16> CommandWords{{
    {"dump", Kind::Dump},
    {"close", Kind::Close},
    {"move", Kind::Move},
    {"click", Kind::Click},
    {"hand", Kind::Hand},
    {"key", Kind::Key},
    {"menu", Kind::Menu},
    {"tick", Kind::Tick},
    {"think", Kind::Think},
    {"record", Kind::Record},
    {"check", Kind::Check},
    {"history", Kind::History},
    {"takeback", Kind::Takeback},
    {"standings", Kind::Standings},
    {"png", Kind::Png},
    {"answer", Kind::Answer},
}};

// The keyboard's cursor keys, as the window's own path takes them.
constexpr std::array<std::pair<const char*, CursorKey>, 7> KeyWords{{
    {"Left", CursorKey::Left},
    {"Right", CursorKey::Right},
    {"Up", CursorKey::Up},
    {"Down", CursorKey::Down},
    {"Space", CursorKey::Button1},
    {"Return", CursorKey::Button1},
    {"Escape", CursorKey::Button2},
}};

// Wraps a reason into the error alternative of ParsedLine.
CommandError refuse(const char* why) { return CommandError{why}; }

} // namespace

// Drops everything from '#' on, then returns monostate for a blank line, a CommandError with its
// reason, or the Command. Words after the expected arguments are ignored.
ParsedLine parseCommand(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::string word;
    if (!(in >> word)) return std::monostate{};
    Command c;
    bool known = false;
    for (const auto& [name, kind] : CommandWords)
        if (word == name) {
            c.kind = kind;
            known = true;
        }
    if (!known) return refuse("unknown command");

    switch (c.kind) {
    case Kind::Move:
    case Kind::Click:
    case Kind::Hand: {
        // A word that is not a whole number fails the read and is refused here.
        if (!(in >> c.x >> c.y)) return refuse("expects a column and a row");
        if (c.x < -MaxCoordinate || c.x > MaxCoordinate || c.y < -MaxCoordinate || c.y > MaxCoordinate)
            return refuse("expects a column and a row from -1000 to 1000");
        // The button word is optional and defaults to left. An unknown word maps to 0 and is
        // refused, and hand refuses middle as well.
        std::string which = "left";
        in >> which;
        c.button = which == "left" ? LeftButton : which == "right" ? RightButton : which == "middle" ? MiddleButton : 0;
        if (c.button == 0 || (c.kind == Kind::Hand && c.button == MiddleButton)) return refuse("unknown button");
        break;
    }
    case Kind::Key: {
        std::string name;
        bool found = false;
        // Space and Return both give Button1.
        if (in >> name)
            for (const auto& [keyName, key] : KeyWords)
                if (name == keyName) {
                    c.key = key;
                    found = true;
                }
        if (!found) return refuse("expects a key: Left, Right, Up, Down, Space, Return or Escape");
        break;
    }
    case Kind::Menu: {
        std::string name;
        // Only the array name is checked here; the index is taken as read.
        if (!(in >> name >> c.index)) return refuse("expects a menu array and an index");
        // A script can only do what a player can: entries of arrays there are not cannot
        // be clicked.
        const std::optional<MenuId> array = menuNamed(name);
        if (!array) return refuse("that menu entry cannot be clicked now");
        c.menu = *array;
        break;
    }
    case Kind::Tick:
        // Without a count, c.count keeps the Command's default; "tick 250" sets 250.
        if (std::string count; in >> count) {
            std::optional<int> n = parseCount(count, MaxTickCount);
            if (!n) return refuse("expects a count of ticks from 0 to 100000");
            c.count = *n;
        }
        break;
    case Kind::Record:
    case Kind::Check:
        // The path is one word, so it cannot hold spaces.
        if (!(in >> c.path)) return refuse("expects a file name");
        break;
    case Kind::Png:
        if (!(in >> c.path)) return refuse("expects a file name");
        // An optional magnification, as the window's display scale shows the board.
        if (std::string scale; in >> scale) {
            std::optional<int> p = parseScale(scale);
            if (!p) return refuse("expects a scale from 0.01 to 8, e.g. 2 or 1.5");
            c.percent = *p;
        }
        break;
    // Takes the rest of the line after the leading blanks, spaces included, and it may be empty.
    case Kind::Answer: std::getline(in >> std::ws, c.text); break;
    default: break;
    }
    return c;
}

} // namespace tv::cli
