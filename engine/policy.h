// SPDX-License-Identifier: GPL-3.0-or-later
// The playout policy: a greedy score for every move of the side to move, knowing the
// outcome table. It takes what the table says wins, shuns what loses, stops the other
// side's transports, brings its own home, closes in on pieces it beats (the last mobile
// ones harder), keeps away from pieces that beat it, and keeps one mobile piece at home
// against the draw. The playouts choose their moves by it, and the search ranks the root
// moves by it before it spends playouts on them.
//
// Scoring asks for what the side to move should know about the other side's pieces
// first: lookAt writes it into a Surroundings for one board and one side, and moveScore
// reads it for every move of that side on that board.
#pragma once

#include "engine/measures.h"
#include "engine/rules.h"

#include <cstddef>
#include <vector>

namespace tv::engine {

// What the side to move knows of a position before it scores its moves, with the notes
// moveScore keeps on the piece it scored last (its moves come one after the other).
struct Surroundings {
    Side side = Side::Player;    // the side to move
    const Cell* board = nullptr; // the board it was written for
    std::vector<PieceAt> others; // the other side's pieces
    int homeGuards = 0;          // the mobile pieces of the side to move in its own half
    int othersMobile = 0;        // the other side's mobile pieces
    int othersHome = 0;          // those of them in their own half
    bool transport = false;      // the side to move still has a transport

    // A piece seen from the one last scored: where it stands and, for a piece that beats
    // it, how far it may strike.
    struct Spot {
        int x, y, reach;
    };
    int notedFrom = -1;                         // the cell of the piece the notes are about; -1: none
    int huntFrom = 0;                           // steps from it to the nearest piece it beats
    double dangerFrom = 0;                      // 1 when a piece that beats it can strike it there
    std::vector<Spot> prey, hunters;            // the pieces it beats and those that beat it
    std::size_t preyCount = 0, hunterCount = 0; // how many of the room in them is used
};

class Policy {
  public:
    explicit Policy(const Measures& measures) : m_(measures) {}

    // What moveScore gives a move that wins the game by landing; every other move scores
    // far less.
    static constexpr double Landed = 1000.0;

    // Writes what the side to move needs to know of the board into `out`, for the scores
    // of its moves on this board that follow.
    void lookAt(const Cell* board, Side side, Surroundings& out) const;

    // The greedy score of one move of surroundings.side on the board lookAt was given.
    double moveScore(Surroundings& surroundings, const Cell* board, int from, int to) const;

    // Whether the move lands a transport on the homeland it wins on: moveScore's Landed,
    // without the rest of the score.
    bool lands(const Cell* board, Side side, int from, int to) const;

  private:
    // Fills the notes on the piece on `from` in `s`.
    void notePiece(Surroundings& s, int from, int cls) const;

    const Measures& m_;
};

} // namespace tv::engine
