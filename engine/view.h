// SPDX-License-Identifier: GPL-3.0-or-later
// What one side may know of a game: the board and its terrain, the class table (the
// rules are public), its own pieces with their classes, the other side's pieces only as
// aircraft or ships, and every move of the game with the other side's codes reduced the
// same way. The view is a plain value: copy it to another thread, compare it with ==.
#pragma once

#include "game/game.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tv::engine {

// A side of the game: the engine names one as the rest of the program does.
using Side = tv::Side;

inline constexpr std::array<Side, 2> BothSides = {Side::Player, Side::Computer};

constexpr Side other(Side side) { return side == Side::Player ? Side::Computer : Side::Player; }

// The side's place in an array kept for both sides: 0 the player, 1 the computer.
constexpr std::size_t slot(Side side) { return static_cast<std::size_t>(side); }

// The side a piece of the game's coding belongs to.
constexpr Side sideOfCode(KomaCode code) { return sideOf(code) != 0 ? Side::Computer : Side::Player; }

// Whether a move of the game's record was made by the side.
constexpr bool madeBy(const MoveRecord& move, Side side) { return move.byPlayer == (side == Side::Player); }

// A cell as a side sees it: 0 empty, the game's code for one of its own pieces, or one of
// these two for a piece of the other side.
inline constexpr KomaCode HiddenShip = -1;
inline constexpr KomaCode HiddenAircraft = -2;

constexpr bool isHidden(KomaCode code) { return code < 0; }

struct View {
    Side side = Side::Player;
    std::int32_t maxX = 0, maxY = 0;
    std::vector<std::int32_t> terrain; // AreaMap of the playing cells, rows from the top
    std::vector<KomaInfo> classes;     // the whole class table, 0..Class
    std::vector<KomaCode> start;       // the board as the game began, filtered
    std::vector<MoveRecord> history;   // every board move since, oldest first, codes filtered
    std::vector<KomaCode> board;       // the board now, filtered
    bool operator==(const View&) const = default;

    int cellOf(int x, int y) const { return (y - 1) * maxX + (x - 1); }
};

// The code of a cell as `side` sees it.
KomaCode filtered(const std::vector<KomaInfo>& classes, KomaCode code, Side side);

// The side's view of the game in play (PlacementMode false).
View viewOf(const Game& game, Side side);

// A seed for the search that depends only on the game's number, how many moves it has
// seen and the salt.
std::uint64_t seedFor(const Game& game, std::uint64_t salt = 0);

} // namespace tv::engine
