// SPDX-License-Identifier: GPL-3.0-or-later
// The board and piece model: cell codes, piece classes, terrain, outcome codes and the
// small grid type every rule is written with. No behaviour lives here beyond the cell
// tests; the rules, the loaders and the window all read and write these types directly.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

// The value of one board cell: 0 empty, k (1..127) a player's piece of class k,
// k + EnemyFlag a computer piece of class k.
using KomaCode = std::int32_t;
constexpr KomaCode EnemyFlag = 128;

// Class and side of a code, with the integer arithmetic the rest of the program relies on
// (truncating division, remainder with the sign of the dividend).
constexpr int classOf(KomaCode code) { return code % 128; }
constexpr int sideOf(KomaCode code) { return code / 128; }

// The two sides of a game: the player, whose pieces start at the bottom, and the
// computer, whose pieces start at the top and carry EnemyFlag.
enum class Side : std::uint8_t { Player, Computer };

// The row that divides the board into two halves for the draw rule, whatever the board's
// height: the player's half lies below it, the computer's above, and the row itself is in
// neither. The game is drawn when no mobile piece of either side is left in its own half.
inline constexpr int DrawRow = 6;

// Terrain bits of AreaMap, combined by OR.
enum Terrain : std::int32_t {
    EnemyHome = 1,
    Land = 2,
    PlayerZone = 4,
    EnemyZone = 8,
    PlayerHome = 16,
};

// What happens when a piece moves onto a cell: the entries of a class's Standings row.
enum Outcome : std::int32_t {
    DefenderWins = 0,
    AttackerWins = 1,
    BothLost = 2,
    Advance = 3,
};

// One piece class. Standings(d) is the outcome when a piece of this class moves onto a
// piece of class d; Standings(0) is the outcome of moving onto an empty cell.
struct KomaInfo {
    bool Landing = false;                // a transport: may go ashore on a homeland coast, and wins by landing
    bool Flying = false;                 // an aircraft: flies over land and every piece
    bool Undersea = false;               // submerged: pieces of either side may pass through its cell
    bool Tank = false;                   // may also jump two rows towards row 1
    bool Hikouki = false;                // may also fly to any cell of its own column
    std::string Name;                    // the class's name in reports, the standings and the hand
    std::int32_t pNumber = 0;            // how many pieces of the class the player has
    std::int32_t eNumber = 0;            // how many the computer has
    std::int32_t Move = 0;               // how many steps a move may take; 0 for a piece that stays put
    std::int32_t Refer = 0;              // the column of its pictures in the piece sheet
    std::vector<std::int32_t> Standings; // the outcome of moving onto each class, indexed by class
    std::string Alias;                   // what the class is called as an enemy: aircraft or ship

    bool operator==(const KomaInfo&) const = default;
};

// A board-sized grid of 32-bit values indexed (x, y) with x in 0..MaxX + 1 and
// y in 0..MaxY + 1: the playing cells and the ring around them.
//
// An index outside that range reads as 0 and a write to it is dropped, so a stray index
// from outside data can never touch memory beyond the grid.
class Grid {
  public:
    Grid() = default;
    Grid(int maxX, int maxY)
        : maxX_(maxX), maxY_(maxY), cells_(static_cast<std::size_t>(maxX + 2) * static_cast<std::size_t>(maxY + 2), 0) {
    }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x <= maxX_ + 1 && y <= maxY_ + 1; }

    std::int32_t operator()(int x, int y) const { return contains(x, y) ? cells_[index(x, y)] : 0; }
    std::int32_t& operator()(int x, int y) {
        if (contains(x, y)) return cells_[index(x, y)];
        sink_ = 0;
        return sink_;
    }

    void fill(std::int32_t value) { cells_.assign(cells_.size(), value); }

    // Sets every cell with 0 <= x <= toX and 0 <= y <= toY to value, as a loop of
    // (*this)(x, y) = value would (cells beyond the grid are not there to set).
    void fillUpTo(int toX, int toY, std::int32_t value) {
        toX = std::min(toX, maxX_ + 1);
        toY = std::min(toY, maxY_ + 1);
        if (toX < 0) return;
        for (int y = 0; y <= toY; ++y) {
            std::int32_t* row = cells_.data() + index(0, y);
            std::fill(row, row + toX + 1, value);
        }
    }

    // Whether pred(cell) holds for every cell with 1 <= x <= toX and 1 <= y <= toY that
    // the grid holds (cells beyond it read as 0, as (*this)(x, y) gives them).
    template <typename P> bool allUpTo(int toX, int toY, P&& pred) const {
        for (int y = 1; y <= toY; ++y) {
            const bool rowHeld = y <= maxY_ + 1;
            for (int x = 1; x <= toX; ++x) {
                const std::int32_t cell = rowHeld && x <= maxX_ + 1 ? cells_[index(x, y)] : 0;
                if (!pred(cell)) return false;
            }
        }
        return true;
    }

    // Calls f(cell) for every cell with 1 <= x <= toX and 1 <= y <= toY that the grid
    // holds, row by row.
    template <typename F> void forEachUpTo(int toX, int toY, F&& f) {
        toX = std::min(toX, maxX_ + 1);
        toY = std::min(toY, maxY_ + 1);
        for (int y = 1; y <= toY; ++y) {
            std::int32_t* row = cells_.data() + index(0, y);
            for (int x = 1; x <= toX; ++x) f(row[x]);
        }
    }
    int maxX() const { return maxX_; }
    // Whether the grid holds exactly the cells of a maxX x maxY board and its ring; then
    // cell (x, y) is data()[y * (maxX + 2) + x].
    bool isSized(int maxX, int maxY) const { return maxX_ == maxX && maxY_ == maxY && maxX >= 0 && maxY >= 0; }
    const std::int32_t* data() const { return cells_.data(); }
    std::int32_t* data() { return cells_.data(); }
    int maxY() const { return maxY_; }
    bool operator==(const Grid& other) const {
        return maxX_ == other.maxX_ && maxY_ == other.maxY_ && cells_ == other.cells_;
    }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(maxX_ + 2) + static_cast<std::size_t>(x);
    }
    int maxX_ = -2; // an unsized grid contains no cell at all
    int maxY_ = -2;
    std::vector<std::int32_t> cells_;
    std::int32_t sink_ = 0;
};

} // namespace tv
