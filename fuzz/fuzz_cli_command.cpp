// SPDX-License-Identifier: GPL-3.0-or-later
// taravelle-cli's command reader on any script, line by line.
//  - A command's numbers are within their bounds, its file name one word, its button
//    one the command takes; a refusal is one of the driver's own messages.
//  - A comment after a line, and blanks before it, change nothing of what it says.
//  - A command written out in its plain form reads back as the same command.
//  - A seed or a count that reads, written in decimal, reads as itself.
#include "fuzzsupport.h"
#include "game/input.h"
#include "tools/cli/command.h"
#include "ui/pixelscale.h"

#include <cctype>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <variant>

namespace {

using namespace tv;
using cli::Command;
using Kind = Command::Kind;

const char* word(Kind kind) {
    switch (kind) {
    case Kind::Dump: return "dump";
    case Kind::Close: return "close";
    case Kind::Move: return "move";
    case Kind::Click: return "click";
    case Kind::Hand: return "hand";
    case Kind::Key: return "key";
    case Kind::Menu: return "menu";
    case Kind::Tick: return "tick";
    case Kind::Think: return "think";
    case Kind::Record: return "record";
    case Kind::Check: return "check";
    case Kind::History: return "history";
    case Kind::Takeback: return "takeback";
    case Kind::Standings: return "standings";
    case Kind::Png: return "png";
    case Kind::Answer: return "answer";
    }
    std::abort();
}

const char* keyWord(CursorKey key) {
    switch (key) {
    case CursorKey::Left: return "Left";
    case CursorKey::Right: return "Right";
    case CursorKey::Up: return "Up";
    case CursorKey::Down: return "Down";
    case CursorKey::Button1: return "Space";
    case CursorKey::Button2: return "Escape";
    }
    std::abort();
}

// The command in the plain form a script writes it.
std::string plain(const Command& c, const std::string& menuWord) {
    std::string out = word(c.kind);
    switch (c.kind) {
    case Kind::Move:
    case Kind::Click:
    case Kind::Hand:
        out += " " + std::to_string(c.x) + " " + std::to_string(c.y) + " " +
               (c.button == LeftButton    ? "left"
                : c.button == RightButton ? "right"
                                          : "middle");
        break;
    case Kind::Key: out += std::string(" ") + keyWord(c.key); break;
    case Kind::Menu: out += " " + menuWord + " " + std::to_string(c.index); break;
    case Kind::Tick: out += " " + std::to_string(c.count); break;
    case Kind::Record:
    case Kind::Check: out += " " + c.path; break;
    case Kind::Png: out += " " + c.path + " " + std::to_string(c.percent / 100.0); break;
    case Kind::Answer: out += " " + c.text; break;
    default: break;
    }
    return out;
}

bool oneWord(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char ch : s)
        if (std::isspace(ch) || ch == '#') return false;
    return true;
}

void checkLine(const std::string& line) {
    static const std::set<std::string> messages{
        "unknown command",
        "expects a column and a row",
        "expects a column and a row from -1000 to 1000",
        "unknown button",
        "expects a key: Left, Right, Up, Down, Space, Return or Escape",
        "expects a menu array and an index",
        "that menu entry cannot be clicked now",
        "expects a count of ticks from 0 to 100000",
        "expects a file name",
        "expects a scale from 0.01 to 8, e.g. 2 or 1.5",
    };
    const cli::ParsedLine parsed = cli::parseCommand(line);
    TV_REQUIRE(cli::parseCommand(line + "#" + line) == parsed);
    TV_REQUIRE(cli::parseCommand(" \t" + line) == parsed);
    if (const auto* error = std::get_if<cli::CommandError>(&parsed)) {
        TV_REQUIRE(messages.count(error->message) == 1);
        return;
    }
    const Command* c = std::get_if<Command>(&parsed);
    if (c == nullptr) return;
    TV_REQUIRE(c->x >= -cli::MaxCoordinate && c->x <= cli::MaxCoordinate);
    TV_REQUIRE(c->y >= -cli::MaxCoordinate && c->y <= cli::MaxCoordinate);
    TV_REQUIRE(c->count >= 0 && c->count <= cli::MaxTickCount);
    TV_REQUIRE(c->percent >= 1 && c->percent <= MaxScalePercent);
    switch (c->kind) {
    case Kind::Move:
    case Kind::Click:
        TV_REQUIRE(c->button == LeftButton || c->button == RightButton || c->button == MiddleButton);
        break;
    case Kind::Hand: TV_REQUIRE(c->button == LeftButton || c->button == RightButton); break;
    case Kind::Record:
    case Kind::Check:
    case Kind::Png: TV_REQUIRE(oneWord(c->path)); break;
    default: break;
    }
    // The menu's array as the line names it: its second word.
    std::string menuWord;
    if (c->kind == Kind::Menu) {
        std::istringstream in(line);
        in >> menuWord >> menuWord;
    }
    // A scale's plain form is a decimal number; it reads back to the same percent.
    const cli::ParsedLine again = cli::parseCommand(plain(*c, menuWord));
    TV_REQUIRE(again == parsed);
}

void checkNumber(const std::string& word) {
    if (std::optional<std::uint32_t> seed = cli::parseSeed(word))
        TV_REQUIRE(cli::parseSeed(std::to_string(*seed)) == seed);
    if (std::optional<int> count = cli::parseCount(word, cli::MaxTickCount)) {
        TV_REQUIRE(*count >= 0 && *count <= cli::MaxTickCount);
        TV_REQUIRE(cli::parseCount(std::to_string(*count), cli::MaxTickCount) == count);
    }
    if (std::optional<int> percent = cli::parseScale(word)) TV_REQUIRE(*percent >= 1 && *percent <= MaxScalePercent);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);) {
        checkLine(line);
        std::istringstream words(line);
        for (std::string w; words >> w;) checkNumber(w);
    }
    return 0;
}
