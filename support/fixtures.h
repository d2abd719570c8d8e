// SPDX-License-Identifier: GPL-3.0-or-later
// Small boards for rule tests and benchmarks, written as pictures.
//
// This is the one board notation of the tests and the benchmarks. A picture is the rows
// of a board from the top (y = 1) down, one character per cell from the left (x = 1). It
// is written either as a list of rows, {"eee", "...", "ppp"}, or as one string with the
// rows separated by '/', "eee/.../ppp"; the two spellings mean the same board.
//
// A terrain picture gives each cell its terrain:
//
//   .  open sea                               #  land
//   E  the computer's homeland coast (land)   P  the player's homeland coast (land)
//   e  sea in the computer's zone             p  sea in the player's zone
//   Y  the computer's coast in its zone       W  the player's coast in its zone
//   Z  land in the player's zone              w  sea in the player's zone with his homeland mark
//   ^  the computer's homeland mark on sea    v  the player's homeland mark on sea
//
// (The zones are where each side places its fleet. Land stops ships; a coast also lets
// transports ashore, while a homeland mark on a sea cell changes nothing for moving.)
//
// A pieces picture of the same size puts pieces on the board: '.' is an empty cell, and
// each class has a letter. The upper-case letter is a player's piece of that class, the
// lower-case letter a computer piece. Where a few pieces stand on a large chart, they can
// be listed instead as letters at cells, {x, y, letter}, in the same letters.
//
// Classes are listed from 1 up (class 0 is the empty cell), one ClassSpec each, with
// designated initializers so that only the fields that matter are written:
//   ClassSpec{.name = "輸送船", .letter = 'T', .move = 1, .standings = "3", .landing = true}
#pragma once

#include "game/game.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tv::testing {

struct ClassSpec {
    std::string name{};
    char letter = 0; // its upper-case letter in pieces pictures; 0 for a class never drawn
    std::int32_t move = 1;
    std::string standings{}; // digits for defender classes 0..n; missing positions are 0
    bool flying = false, landing = false, undersea = false, tank = false, hikouki = false;
    std::int32_t pNumber = 0, eNumber = 0;
};

using ClassList = std::vector<ClassSpec>;

// The rows of a board, top to bottom. Refuses (throws std::invalid_argument) rows of
// different lengths.
class Picture {
  public:
    Picture(std::initializer_list<std::string> rows);
    Picture(std::vector<std::string> rows);
    Picture(const char* slashSeparated);
    Picture(std::string_view slashSeparated);

    int width() const { return rows_.empty() ? 0 : static_cast<int>(rows_[0].size()); }
    int height() const { return static_cast<int>(rows_.size()); }
    char at(int x, int y) const { return rows_[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)]; }

  private:
    void checkEven() const;
    std::vector<std::string> rows_;
};

// Open sea of the given size, as a terrain picture.
Picture openSea(int width, int height);

// The terrain bits of one terrain letter; throws std::invalid_argument for any other.
std::int32_t terrainOf(char letter);

// The cell code of one piece letter ('.' is 0); throws std::invalid_argument for a letter
// no class has.
KomaCode pieceCode(const ClassList& classes, char letter);

// One piece written as its letter at a cell.
struct PieceAt {
    int x, y;
    char letter;
};

// A board of this terrain and these classes, in placement with the player to move.
Game makeGame(const Picture& terrain, const ClassList& classes);
// The same with the pieces of a pieces picture of the same size on it.
Game makeGame(const Picture& terrain, const Picture& pieces, const ClassList& classes);

// Puts the pieces of a pieces picture on the board; its empty cells are left as they were.
void placePieces(Game& g, const Picture& pieces, const ClassList& classes);
// Puts each listed piece on its cell.
void placeAt(Game& g, const std::vector<PieceAt>& pieces, const ClassList& classes);

} // namespace tv::testing
