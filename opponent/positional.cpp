// SPDX-License-Identifier: GPL-3.0-or-later
// The phases that move a piece for its position rather than for a listed capture:
// aircraft forward or onto chosen prey (phase 0), hunters after mines and transports
// towards the player's back row (phase 5), and a random advance (phase 8).
//
// Kinds of piece are told apart by the picture column (Refer) of their class, as the
// standard set draws them: 3 capital ships, 4 light carriers, 5 cruisers, 8 minesweepers,
// 9 patrol boats, 11 minefields, 12 fighters and 13 torpedo bombers. Row and column
// numbers below are those of the standard 11 x 11 chart and stay the same on other
// boards.
#include "think.h"

#include "thinkshared.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tv {

namespace {

using think::canMoveTo;
using think::referOf;
using think::selectAt;

constexpr int ReferCapitalShip = 3;
constexpr int ReferCarrier = 4;
constexpr int ReferCruiser = 5;
constexpr int ReferSweeper = 8;
constexpr int ReferPatrolBoat = 9;
constexpr int ReferMinefield = 11;
constexpr int ReferFighter = 12;
constexpr int ReferTorpedoBomber = 13;

// The largest whole number not greater than v. The products of a draw with the small
// factors used here are exact in double precision.
int intOf(double v) { return static_cast<int>(std::floor(v)); }

// ---- phase 0: aircraft ----

// An aircraft in rows 2..5 aims three rows down (in columns 4 and 8 a coin decides
// whether one column to the right) and keeps that aim only if every player's piece able
// to reach the cell would lose attacking it there. The aim lives in HandX/HandY, which
// later aircraft without an aim of their own inherit. An aim beyond the grids (short
// boards) is no aim: the pair keeps what it held.
void aimForward(Game& game, int x, int y) {
    const int aimY = y + 3;
    int aimX = x;
    if (x == 4 || x == 8) {
        if (game.Rnd() < 0.5f) aimX = x + 1;
    }
    if (!game.BanKoma.contains(aimX, aimY)) return;
    game.HandX = aimX;
    game.HandY = aimY;
    if (think::threatsOn(game, aimX, aimY, game.BanKoma(x, y), think::Threat::NotRepelled) > 0) {
        game.HandX = 0; // never marked: no forward move
        game.HandY = 0;
    }
}

// Looks through the selected aircraft's reach for prey and aims at it. Torpedo bombers
// go for cruisers, carriers and capital ships, fighters for torpedo bombers; a capital
// ship or a torpedo bomber settles the aim for its row. From row 8 on, any player's piece
// that could not take the aircraft's cell is prey too. Later matches overwrite earlier
// ones.
void searchPrey(Game& game, int x, int y) {
    const KomaCode aircraft = game.BanKoma(x, y);
    const int hunter = referOf(game, aircraft);
    auto aimAt = [&game](int i, int j) {
        game.HandX = i;
        game.HandY = j;
    };
    for (int j = 1; j <= game.MaxY; ++j) {
        for (int i = 1; i <= game.MaxX; ++i) {
            if (!(game.MoveMap(i, j) > 0) || !game.IsMine(i, j)) continue;
            const KomaCode prey = game.BanKoma(i, j);
            const int kind = referOf(game, prey);
            if (kind == ReferCruiser && hunter == ReferTorpedoBomber) aimAt(i, j);
            if (kind == ReferCarrier && hunter == ReferTorpedoBomber) aimAt(i, j);
            if (kind == ReferCapitalShip && hunter == ReferTorpedoBomber) {
                aimAt(i, j);
                break;
            }
            if (kind == ReferTorpedoBomber && hunter == ReferFighter) {
                aimAt(i, j);
                break;
            }
            if (y >= 8 && JudgeSilently(game, aircraft, prey) != prey) aimAt(i, j);
        }
    }
}

// ---- phase 5: hunters and transports ----

// A minesweeper or patrol boat goes for the first minefield it can reach, column by
// column from the left and from the bottom up; minefields on the two edge rows are left
// alone.
bool huntMine(Game& game, Frontend& frontend, int x, int y) {
    selectAt(game, x, y, true);
    for (int tx = 1; tx <= game.MaxX; ++tx) {
        for (int ty = game.MaxY - 1; ty >= 2; --ty) {
            if (game.MoveMap(tx, ty) > 0 && game.IsMine(tx, ty) &&
                referOf(game, game.BanKoma(tx, ty)) == ReferMinefield) {
                commitTo(game, frontend, tx, ty);
                return true;
            }
        }
    }
    game.Selecting = false;
    return false;
}

// Whether a player's piece in rows 4..MaxY - 1 could reach (x, y) if that cell were
// empty.
bool playerReaches(Game& game, int x, int y) {
    const KomaCode kept = game.BanKoma(x, y);
    game.BanKoma(x, y) = 0;
    bool reached = false;
    for (int py = 4; py <= game.MaxY - 1; ++py) {
        for (int px = 1; px <= game.MaxX; ++px) {
            if (!game.IsMine(px, py)) continue;
            selectAt(game, px, py, false);
            if (game.MoveMap(x, y) > 0) reached = true;
            game.Selecting = false;
        }
    }
    game.BanKoma(x, y) = kept;
    return reached;
}

// A transport that has come down to row 5 or further lands on the player's back row
// when it can (the leftmost cell it reaches). Otherwise it looks at the cells it reaches
// in rows 8..10, from the right and from the bottom, and goes to the first one if no
// player's piece could follow it there. The reach flag is not cleared between cells:
// after one reachable cell every later one is refused too, and the transport stays.
bool moveTransport(Game& game, Frontend& frontend, int x, int y) {
    selectAt(game, x, y, true);
    for (int tx = 1; tx <= game.MaxX; ++tx) {
        if (game.MoveMap(tx, game.MaxY) > 0) {
            commitTo(game, frontend, tx, game.MaxY);
            return true;
        }
        for (int row = 8; row <= 10; ++row)
            if (game.MoveKeep.contains(tx, row)) game.MoveKeep(tx, row) = game.MoveMap(tx, row);
    }
    game.Selecting = false;
    bool reached = false;
    for (int tx = game.MaxX; tx >= 1; --tx) {
        for (int ty = game.MaxY - 1; ty >= 8; --ty) {
            if (!(game.MoveKeep(tx, ty) > 0)) continue;
            if (playerReaches(game, tx, ty)) reached = true;
            if (!reached) {
                selectAt(game, x, y, true);
                commitTo(game, frontend, tx, ty);
                return true;
            }
        }
    }
    return false;
}

// ---- phase 8: random advance ----

// The dice of one advance attempt, in the order they are drawn.
struct AdvanceDice {
    int dx = 0;            // columns aside: -1, 0 or 1
    int dy = 1;            // rows forward: 1..Move
    bool backward = false; // one time in ten the piece steps back instead
    bool mirrored = false; // one time in twenty it turns to the other side
};

AdvanceDice throwAdvanceDice(Game& game, std::int32_t move) {
    AdvanceDice d;
    d.dx = intOf(3.0 * static_cast<double>(game.Rnd())) - 1;
    d.dy = intOf(static_cast<double>(move) * static_cast<double>(game.Rnd())) + 1;
    // Draws are compared in single precision, as the generator gives them.
    d.backward = game.Rnd() < 0.1f;
    d.mirrored = game.Rnd() < 0.05f;
    return d;
}

struct Cell {
    int x = 0, y = 0;
};

// The two cells an advance of the piece on (x, y) tries with these dice, in order: dy
// rows forward (sometimes back), else half as far and dx columns aside.
std::array<Cell, 2> advanceCells(const Game& game, int x, int y, bool landing, AdvanceDice d) {
    int dx = d.dx, dy = d.dy;
    // Keep to the middle of the chart: no further out from the outer columns.
    if (dx > 0 && x > 8) dx = -dx;
    if (dx < 0 && x < 4) dx = -dx;
    // Only a transport has business past row 10.
    if (y + dy > 11 && !landing) dy = 10 - y;
    if (d.backward && 1 <= y - dy && y - dy <= game.MaxY) dy = -dy;
    if (d.mirrored && 1 <= x - dx && x - dx <= game.MaxX) dx = -dx;
    return {{{x, y + dy}, {x + dx, y + dy / 2}}};
}

// Tries one step for the piece on (x, y), already chosen by the dice. Leaves the piece
// selected, with CurX/CurY at (0, 0), when neither cell is open.
bool tryAdvance(Game& game, Frontend& frontend, int x, int y) {
    const KomaCode code = game.BanKoma(x, y);
    const bool landing = game.IsLanding(x, y);
    selectAt(game, x, y, true);
    const AdvanceDice dice = throwAdvanceDice(game, game.moveOf(code));
    for (const Cell& c : advanceCells(game, x, y, landing, dice)) {
        if (canMoveTo(game, c.x, c.y)) {
            commitTo(game, frontend, c.x, c.y);
            return true;
        }
    }
    game.CurX = 0;
    game.CurY = 0;
    return false;
}

// How crowded the fleet is: 12 plus the computer's pieces off row 1, or 0 while that is
// no more than 20.
int crowdOf(const Game& game) {
    int crowd = 12;
    for (int y = 2; y <= game.MaxY; ++y)
        for (int x = 1; x <= game.MaxX; ++x)
            if (game.IsEnemy(x, y)) ++crowd;
    return crowd <= 20 ? 0 : crowd;
}

// What the piece's cell adds to its score.
int cellBonus(const Game& game, int x, int y) {
    int bonus = 0;
    if (y == 10 && !game.IsLanding(x, y)) bonus -= 30; // ships hold back short of the player's zone
    if (x == 4 || x == 8) bonus += 10;                 // the two lanes through the islands
    return bonus;
}

// Whether some throw of the dice lets the random advance move the piece on (x, y) to one
// of the cells in `open`.
bool advanceCanReach(const Game& game, int x, int y, const std::vector<Cell>& open, int crowd) {
    const KomaCode code = game.BanKoma(x, y);
    if (referOf(game, code) == ReferMinefield) return false;
    // The lowest threshold against the highest score the dice can give.
    if ((code - EnemyFlag) - y > 49 - crowd + cellBonus(game, x, y)) return false;
    const std::int32_t move = game.moveOf(code);
    const bool landing = game.IsLanding(x, y);
    auto isOpen = [&open](Cell c) {
        for (const Cell& o : open)
            if (o.x == c.x && o.y == c.y) return true;
        return false;
    };
    const int lowDy = std::min(1, move + 1), highDy = std::max(1, move);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = lowDy; dy <= highDy; ++dy)
            for (bool backward : {false, true})
                for (bool mirrored : {false, true})
                    for (const Cell& c : advanceCells(game, x, y, landing, {dx, dy, backward, mirrored}))
                        if (isOpen(c)) return true;
    return false;
}

} // namespace

bool think::positionalPhasesMayMove(const Game& game, const std::vector<LegalMove>& moves) {
    const int crowd = crowdOf(game);
    for (std::size_t i = 0; i < moves.size();) {
        const int x = moves[i].fromX, y = moves[i].fromY;
        std::vector<Cell> open;
        for (; i < moves.size() && moves[i].fromX == x && moves[i].fromY == y; ++i)
            open.push_back({moves[i].toX, moves[i].toY});
        // Where an aircraft aims depends on a coin and on aims left over from earlier
        // aircraft, so any aircraft phase 0 looks at that can move might yet be sent.
        if (y >= 2 && game.IsFlying(x, y)) return true;
        if (advanceCanReach(game, x, y, open, crowd)) return true;
    }
    return false;
}

void thinkAircraft(Game& game, Frontend& frontend) {
    // Column by column; aircraft on row 1 stay home as the last line of defence.
    for (int x = 1; x <= game.MaxX; ++x) {
        for (int y = 2; y <= game.MaxY; ++y) {
            game.ScanX = x;
            game.ScanY = y;
            if (!game.IsEnemy(x, y) || !game.IsFlying(x, y)) continue;
            if (y < 6) aimForward(game, x, y);
            selectAt(game, x, y, true);
            searchPrey(game, x, y);
            if (canMoveTo(game, game.HandX, game.HandY)) {
                commitTo(game, frontend, game.HandX, game.HandY);
                return;
            }
            game.Selecting = false;
        }
    }
    game.ThinkPhase = PhaseCollect;
}

void thinkHuntersAndTransports(Game& game, Frontend& frontend) {
    for (int y = 1; y <= game.MaxY; ++y) {
        for (int x = 1; x <= game.MaxX; ++x) {
            game.ScanX = x;
            game.ScanY = y;
            if (!game.IsEnemy(x, y)) continue;
            const int kind = referOf(game, game.BanKoma(x, y));
            if (kind == ReferMinefield) continue; // minefields never move
            if (kind == ReferPatrolBoat || kind == ReferSweeper) {
                if (huntMine(game, frontend, x, y)) return;
            } else if (game.IsLanding(x, y) && y >= 5) {
                if (moveTransport(game, frontend, x, y)) return;
            }
        }
    }
    game.ThinkPhase = PhaseAdvance;
}

// Each piece throws two dice: it tries to move when its class number, less its row, plus
// up to 4 is no more than a score of up to 49. Low classes and pieces further down try
// more often. Once more than 8 computer pieces have left row 1 the score drops by the
// crowd count, so a crowded fleet moves less.
bool thinkRandomAdvance(Game& game, Frontend& frontend) {
    const int crowd = crowdOf(game);
    for (int y = game.MaxY; y >= 1; --y) {
        for (int x = 1; x <= game.MaxX; ++x) {
            game.ScanX = x;
            game.ScanY = y;
            if (!game.IsEnemy(x, y)) continue;
            const KomaCode code = game.BanKoma(x, y);
            if (referOf(game, code) == ReferMinefield) continue;
            const int threshold = (code - EnemyFlag) - y + intOf(5.0 * static_cast<double>(game.Rnd()));
            const int score = intOf(50.0 * static_cast<double>(game.Rnd()) - crowd) + cellBonus(game, x, y);
            if (threshold <= score && tryAdvance(game, frontend, x, y)) return true;
        }
    }
    game.ThinkPhase = PhaseClear;
    return false;
}

} // namespace tv
