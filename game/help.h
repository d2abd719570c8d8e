// SPDX-License-Identifier: GPL-3.0-or-later
// The help's content, from the rules and the definition in use: how to play, one row per
// piece class, and the standings symbols in words. The window only lays it out.
#pragma once

#include "game.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct HelpSection {
    std::string title;
    std::string text;
};

struct HelpPiece {
    std::int32_t Refer = 0; // the column of its pictures in the piece sheet
    std::string name;
    std::int32_t own = 0, enemy = 0; // how many each side has
    std::int32_t move = 0;
    std::string abilities; // in words, or "なし"
};

struct HelpLegendEntry {
    std::string mark;    // the definition's symbol
    std::string meaning; // what it stands for
};

struct HelpPage {
    std::vector<HelpSection> howToPlay;
    std::vector<HelpPiece> pieces;       // classes 1..Class
    std::vector<HelpLegendEntry> legend; // outcomes 0..4 that have a symbol
};

HelpPage buildHelp(const Game& game);

// The symbols of outcomes 0..4 with their meanings, leaving out any the definition gives
// no symbol; and the same on one line, as the standings window shows it under its table.
std::vector<HelpLegendEntry> standingsLegend(const Game& game);
std::string standingsLegendLine(const Game& game);

} // namespace tv
