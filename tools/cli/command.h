// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of taravelle-cli's script, one a line: what a line says, read apart from
// carrying it out, so that every word of a script is checked the same way wherever it
// comes. Reading needs nothing of the game's state; whether a menu entry can be clicked
// now is for the one who carries the command out.
#pragma once

#include "game/joystick.h"
#include "game/menus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tv::cli {

// The most main-timer ticks one `tick` command runs: 100,000 ticks are close to three
// hours of the window's time.
inline constexpr int MaxTickCount = 100000;

// Board and hand positions a command may name. Anything the window can show lies well
// inside, and the pixel arithmetic stays far from overflow.
inline constexpr int MaxCoordinate = 1000;

// A seed: a whole number from 0 to 4294967295, in decimal digits only.
std::optional<std::uint32_t> parseSeed(const std::string& text);

// A whole number from 0 to max, in decimal digits only.
std::optional<int> parseCount(const std::string& text, int max);

// A magnification for `png`: a plain decimal number from 0.01 to 8, as whole percent.
std::optional<int> parseScale(const std::string& word);

struct Command {
    enum class Kind {
        Dump,
        Close,
        Move,  // the pointer over a board cell
        Click, // the pointer over a board cell, and a button pressed there
        Hand,  // a button pressed on a hand cell (counted from 0)
        Key,
        Menu,
        Tick,
        Think,
        Record,
        Check,
        History,
        Takeback,
        Standings,
        Png,
        Answer,
    };
    Kind kind = Kind::Dump;
    int x = 0, y = 0;  // Move, Click, Hand: from -MaxCoordinate to MaxCoordinate
    int button = 0;    // Move, Click, Hand: LeftButton, RightButton or MiddleButton (not for Hand)
    CursorKey key{};   // Key
    MenuId menu{};     // Menu: an array the game has
    int index = 0;     // Menu
    int count = 1;     // Tick: from 0 to MaxTickCount
    std::string path;  // Record, Check, Png: one word
    int percent = 100; // Png
    std::string text;  // Answer: the rest of the line, from its first word on
    bool operator==(const Command&) const = default;
};

// Why a line is no command, in the words the driver ends the script with.
struct CommandError {
    std::string message;
    bool operator==(const CommandError&) const = default;
};

// What one line of a script says: nothing (blank, or only a comment from '#'), a command,
// or why it is none.
using ParsedLine = std::variant<std::monostate, Command, CommandError>;
ParsedLine parseCommand(const std::string& line);

} // namespace tv::cli
