// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's own representation of the rules: flat arrays of cells, the class
// abilities and the outcome table read once, and move generation without touching a Game.
// It is held equal to the game's rules by a property test on random positions.
//
// A Rules object keeps scratch space for its searches: one thread uses it at a time.
//
// Cells are numbered in reading order, i = (y - 1) * width + (x - 1); a position is the
// array of their codes, in the game's coding (class k for the player, k + 128 for the
// computer).
#pragma once

#include "engine/view.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

namespace tv::engine {

using Cell = std::int16_t;

// A move on the board as the cells it leaves and enters.
using CellMove = std::array<int, 2>;

struct Ability {
    std::int32_t move = 0;
    bool landing = false, flying = false, undersea = false, tank = false, hikouki = false;
};

// How a game may end after a move, in the order the game tests them.
enum class Verdict : std::uint8_t {
    None,
    Draw,             // both fleets' mobile pieces across the middle row
    PlayerImmobile,   // the player has no mobile piece left: the computer wins
    ComputerImmobile, // the computer has no mobile piece left: the player wins
    PlayerLanded,     // a player's transport ended its move on the computer's homeland
    ComputerLanded,   // a computer transport ended its move on the player's homeland
};

// The rows a tank's jump covers, towards row 1.
inline constexpr int TankJump = 2;

class Rules {
  public:
    Rules(std::int32_t maxX, std::int32_t maxY, const std::vector<std::int32_t>& terrain,
          const std::vector<KomaInfo>& classes);
    explicit Rules(const View& view) : Rules(view.maxX, view.maxY, view.terrain, view.classes) {}

    int width() const { return width_; }
    int height() const { return height_; }
    int cells() const { return width_ * height_; }
    int classCount() const { return classCount_; } // the highest class number
    // Whether the number is that of a cell of the board.
    bool onBoard(int i) const { return i >= 0 && i < cells(); }
    // Whether the class has a row in the table (0: no piece).
    bool inTable(int cls) const { return cls >= 0 && cls <= classCount_; }
    int xOf(int i) const {
        assert(onBoard(i));
        return i % width_ + 1;
    }
    int yOf(int i) const {
        assert(onBoard(i));
        return i / width_ + 1;
    }
    int cellOf(int x, int y) const {
        assert(x >= 1 && x <= width_ && y >= 1 && y <= height_);
        return (y - 1) * width_ + (x - 1);
    }
    std::int32_t terrain(int i) const {
        assert(onBoard(i));
        return terrain_[static_cast<std::size_t>(i)];
    }

    const Ability& ability(int cls) const {
        assert(inTable(cls));
        return abilities_[static_cast<std::size_t>(cls)];
    }
    const Ability& abilityOfCode(KomaCode code) const { return ability(classAt(code)); }
    bool validClass(KomaCode code) const { return classAt(code) != 0; }
    // The class of the piece with the code, 0 when the code stands for none.
    int classAt(KomaCode code) const {
        if (code >= 0 && code < static_cast<KomaCode>(classAt_.size())) return classAt_[static_cast<std::size_t>(code)];
        return code > 0 && classOf(code) >= 1 && classOf(code) <= classCount_ ? classOf(code) : 0;
    }
    // The table's outcome when a piece of class attacker moves onto class defender (0:
    // an empty cell).
    int outcome(int attacker, int defender) const {
        assert(inTable(attacker) && inTable(defender));
        return outcomes_[static_cast<std::size_t>(attacker * (classCount_ + 1) + defender)];
    }
    // What stands on the destination after `attacker` moves onto `defender`.
    Cell survivor(Cell defender, Cell attacker) const;
    // How many pieces of a class each side began with.
    std::int32_t count(Side side, int cls) const {
        assert(inTable(cls));
        return counts_[slot(side)][static_cast<std::size_t>(cls)];
    }

    // Writes the cells the piece `code` standing on `from` may move to into out (room for
    // cells() entries) and returns how many. The piece itself need not stand there.
    int targets(const Cell* board, int from, Cell code, int* out) const;
    // Every legal move of one side as pairs from, to.
    void moves(const Cell* board, Side side, std::vector<CellMove>& out) const;
    bool hasMove(const Cell* board, Side side) const;

    // Whether the cell lies in the half the side starts from, beyond the middle row: a
    // side with a mobile piece there cannot be drawn.
    bool inOwnHalf(Side side, int cell) const {
        assert(onBoard(cell));
        const int y = rows_[static_cast<std::size_t>(cell)];
        return side == Side::Player ? y > DrawRow : y < DrawRow;
    }

    // Whether the cell is part of the homeland the side's transports win on (the other
    // side's).
    bool onHomeland(Side side, int cell) const {
        return (terrain(cell) & (side == Side::Player ? EnemyHome : PlayerHome)) != 0;
    }

    // The verdict the game reaches after a move ended on cell `to`.
    Verdict verdictAfter(const Cell* board, int to) const;

    // Makes the move on the board, settling the battle by the table, and tells the verdict.
    Verdict play(Cell* board, int from, int to) const;

  private:
    int width_ = 0, height_ = 0, classCount_ = 0;
    std::vector<std::int32_t> terrain_;
    std::vector<Ability> abilities_;
    std::vector<std::int8_t> outcomes_;
    std::array<std::vector<std::int32_t>, 2> counts_;
    std::vector<std::array<int, 4>> neighbours_; // -1 off the board
    mutable std::vector<std::uint32_t> seen_, marked_;
    mutable std::uint32_t epoch_ = 0;
    mutable std::vector<int> queue_, buffer_;
    std::vector<int> rows_;                   // the row of every cell
    std::array<std::uint8_t, 256> classAt_{}; // classAt for the codes pieces have
};

constexpr Side sideOfCell(Cell c) { return c >= EnemyFlag ? Side::Computer : Side::Player; }

} // namespace tv::engine
