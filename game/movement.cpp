// SPDX-License-Identifier: GPL-3.0-or-later
// Where a selected piece may go.
//
// Every rule here is written for the player's pieces: a cell holding a player's piece
// belongs to the mover's side. The computer's pieces are examined by turning the board
// over (SwapSides) around the same work, so there is only one set of rules to get right.
#include "movement.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tv {

void ClearMoveMap(Game& game) { game.MoveMap.fillUpTo(game.MaxX, game.MaxY, 0); }

void MarkZone(Game& game, std::int32_t mask) {
    for (int x = 0; x <= game.MaxX; ++x) {
        for (int y = 0; y <= game.MaxY; ++y) {
            bool free = (game.AreaMap(x, y) & mask) == mask && game.BanKoma(x, y) == 0;
            game.MoveMap(x, y) = free ? 1 : 0;
        }
    }
}

namespace {

// Whose pieces a search leaves unmarked. The computer's are looked at as the player's
// rules would see them on a board with the sides swapped, where its codes 129..255 are the
// mover's own (128, a computer "piece" of class 0, stays as it is when sides swap, and so
// counts as the other side's). Only boards of codes 0..255 are searched this way.
enum class Mover { Player, Computer };

// The codes of the mover's own pieces, from low up to (not including) high.
struct OwnCodes {
    KomaCode low, high;
    bool hold(KomaCode c) const { return c >= low && c < high; }
};

OwnCodes ownCodes(Mover mover) {
    return mover == Mover::Player ? OwnCodes{1, EnemyFlag} : OwnCodes{EnemyFlag + 1, 2 * EnemyFlag};
}

bool ownPiece(const Game& game, int x, int y, Mover mover) {
    // The ring around the board is not swapped: its cells read the same for both movers.
    return ownCodes(game.InBoard(x, y) ? mover : Mover::Player).hold(game.BanKoma(x, y));
}

// Whether a piece may enter a cell of this terrain: land stops ships, and a homeland coast
// also lets transports ashore. A homeland bit on a sea cell changes nothing.
bool terrainLetsIn(std::int32_t terrain, bool flying, bool landing) {
    return (terrain & Land) == 0 || flying || (landing && (terrain & (EnemyHome | PlayerHome)) != 0);
}

} // namespace

bool CanEnter(Game& game, int x, int y, bool flying, bool landing) {
    const bool ok = game.InBoard(x, y) && terrainLetsIn(game.AreaMap(x, y), flying, landing);
    if (ok && !ownPiece(game, x, y, Mover::Player)) game.MoveMap(x, y) = 1;
    return ok;
}

namespace {

// Scratch space of one search: a state per playing cell and the queue of cells to expand.
// Boards of ordinary size keep it on the stack, since the opponent runs many searches
// per tick; larger ones fall back to the heap.
class SearchSpace {
  public:
    explicit SearchSpace(std::size_t cells) {
        if (cells <= kInline) {
            state_ = inlineState_.data();
            queue_ = inlineQueue_.data();
        } else {
            heapState_.resize(cells);
            heapQueue_.resize(cells);
            state_ = heapState_.data();
            queue_ = heapQueue_.data();
        }
        std::fill(state_, state_ + cells, Unseen);
    }
    SearchSpace(const SearchSpace&) = delete;
    SearchSpace& operator=(const SearchSpace&) = delete;

    enum State : std::uint8_t { Unseen, Looked, Queued };
    std::uint8_t* state_;
    std::int32_t* queue_;

  private:
    static constexpr std::size_t kInline = 32 * 32;
    std::array<std::uint8_t, kInline> inlineState_;
    std::array<std::int32_t, kInline> inlineQueue_;
    std::vector<std::uint8_t> heapState_;
    std::vector<std::int32_t> heapQueue_;
};

} // namespace

// Breadth-first, layer by layer: a cell first met at distance d + 1 is marked when it may
// be entered (CanEnter leaves the mover's own pieces unmarked) and is expanded later when
// it may also be passed through. A cell's answer never changes during one search, so each
// cell is looked at once; the marks are the same as those of following every path of up
// to range steps, because any cell a longer path reaches is also met on a shortest one.
namespace {

void spreadMove(Game& game, int x, int y, std::int32_t range, bool flying, bool landing, Mover mover) {
    // A range of 0 means the piece does not move by steps; a negative one (only outside
    // data can give one) is treated the same.
    if (range <= 0 || game.MaxX <= 0 || game.MaxY <= 0) return;

    const int width = game.MaxX;
    const std::size_t cells = static_cast<std::size_t>(game.MaxX) * static_cast<std::size_t>(game.MaxY);
    auto indexOf = [width](int cx, int cy) { return (cy - 1) * width + (cx - 1); };

    SearchSpace space(cells);
    std::size_t head = 0, tail = 0;
    // The start cell holds the mover: it is never marked, and coming back through it
    // can never beat starting from it.
    const bool startOnBoard = game.InBoard(x, y);
    if (startOnBoard) space.state_[indexOf(x, y)] = SearchSpace::Queued;

    constexpr std::array<std::array<int, 2>, 4> steps{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    // For each neighbour on the board: whether it may be entered (as CanEnter, read once
    // for a cell known to be on the board), whether it is marked (not the mover's own piece),
    // and whether a path may go on from there (aircraft fly over everything, and submerged
    // pieces of either side let everything pass). The opponent spends most of its time here.
    const OwnCodes own = ownCodes(mover);
    auto search = [&](auto cell) {
        auto lookAround = [&](int cx, int cy) {
            for (const auto& s : steps) {
                const int nx = cx + s[0], ny = cy + s[1];
                if (!game.InBoard(nx, ny)) continue; // the ring and beyond: never entered
                const int i = indexOf(nx, ny);
                if (space.state_[i] != SearchSpace::Unseen) continue;
                space.state_[i] = SearchSpace::Looked;
                if (!terrainLetsIn(cell.area(nx, ny), flying, landing)) continue;
                const KomaCode code = cell.piece(nx, ny);
                if (!own.hold(code)) cell.mark(nx, ny);
                const KomaInfo* info = code == 0 || flying ? nullptr : game.infoOf(code);
                if (flying || code == 0 || (info != nullptr && info->Undersea)) {
                    space.state_[i] = SearchSpace::Queued;
                    space.queue_[tail++] = i;
                }
            }
        };

        // Distance 0 is the start cell itself, which may lie off the board (then only its
        // neighbours on the board count).
        lookAround(x, y);
        for (std::int32_t distance = 1; distance < range && head < tail; ++distance) {
            const std::size_t layerEnd = tail;
            for (; head < layerEnd; ++head) {
                const int i = space.queue_[head];
                lookAround(i % width + 1, i / width + 1);
            }
        }
    };

    // The grids of a board are of its size (only a broken state has them otherwise), and
    // then the search reads them directly; otherwise through their checked access.
    if (game.AreaMap.isSized(game.MaxX, game.MaxY) && game.BanKoma.isSized(game.MaxX, game.MaxY) &&
        game.MoveMap.isSized(game.MaxX, game.MaxY)) {
        struct Direct {
            const std::int32_t* areaCells;
            const std::int32_t* pieceCells;
            std::int32_t* markCells;
            int stride;
            std::int32_t area(int cx, int cy) const { return areaCells[cy * stride + cx]; }
            KomaCode piece(int cx, int cy) const { return pieceCells[cy * stride + cx]; }
            void mark(int cx, int cy) const { markCells[cy * stride + cx] = 1; }
        };
        search(Direct{game.AreaMap.data(), game.BanKoma.data(), game.MoveMap.data(), game.MaxX + 2});
    } else {
        struct Checked {
            Game& g;
            std::int32_t area(int cx, int cy) const { return g.AreaMap(cx, cy); }
            KomaCode piece(int cx, int cy) const { return g.BanKoma(cx, cy); }
            void mark(int cx, int cy) const { g.MoveMap(cx, cy) = 1; }
        };
        search(Checked{game});
    }
}

} // namespace

void SpreadMove(Game& game, int x, int y, std::int32_t range, bool flying, bool landing) {
    spreadMove(game, x, y, range, flying, landing, Mover::Player);
}

namespace {

// Marks the targets of the mover's piece on (x, y): its steps, then the extra targets of
// the tank (two rows up) and of the column flyer. Both extras skip the mover's own pieces,
// which the steps never mark either, so they only ever add marks.
void markTargets(Game& game, int x, int y, Mover mover = Mover::Player) {
    ClearMoveMap(game);
    spreadMove(game, x, y, game.moveOf(game.BanKoma(x, y)), game.IsFlying(x, y), game.IsLanding(x, y), mover);

    // Always towards row 1, whichever side the piece is on. Terrain and the cell between
    // are not looked at. From row 2 the mark falls on ring row 0, where nothing reaches.
    if (y >= 2 && game.IsTank(x, y)) game.MoveMap(x, y - 2) = ownPiece(game, x, y - 2, mover) ? 0 : 1;

    if (game.IsHikouki(x, y))
        for (int cy = 1; cy <= game.MaxY; ++cy) game.MoveMap(x, cy) = ownPiece(game, x, cy, mover) ? 0 : 1;
}

void selectCell(Game& game, int x, int y) {
    game.SelX = x;
    game.SelY = y;
    game.Selecting = true;
}

// The two side swaps give the board back exactly as long as every code lies in 0..255.
// Codes outside that range come only from outside data (a placement file, the hidden put
// prompt); for such a board a copy is kept so the board still ends as it began.
bool swapRoundTrips(const Game& game) {
    return game.BanKoma.allUpTo(game.MaxX, game.MaxY, [](KomaCode c) { return c >= 0 && c <= 255; });
}

// The computer's piece on (x, y) is examined with the player's rules on a turned-over
// board. On a board of codes 0..255 the marks are made in place, reading each code as the
// swap would have turned it (the abilities of a code do not change with its side); only a
// board with other codes is turned over and back, and restored from a copy.
void markComputerTargets(Game& game, int x, int y) {
    if (swapRoundTrips(game)) {
        markTargets(game, x, y, Mover::Computer);
        return;
    }
    const Grid saved = game.BanKoma;
    game.SwapSides();
    markTargets(game, x, y);
    game.SwapSides();
    game.BanKoma = saved;
}

} // namespace

// Selection on the computer's behalf (asEnemy) always selects the cell and starts from a
// cleared MoveMap, but marks targets only for a computer piece of a real class
// (codes 129..255). On an empty cell there is no mover. A player's piece cannot be
// turned into a computer piece with a class entry, so it gets no marks either: it is
// selected with nothing to move to, which makes any following move attempt fail, rather
// than leaving an earlier selection and its marks in place for the caller to act on.
// The board is never changed by a selection.
void SelectKoma(Game& game, bool asEnemy) {
    const int x = game.CurX, y = game.CurY;
    // The ring is not part of the board: its scratch cells may hold codes, but never a
    // piece to select.
    const KomaCode code = game.InBoard(x, y) ? game.BanKoma(x, y) : 0;
    const bool playersPiece = code > 0 && code < EnemyFlag;

    if (game.PlacementMode) {
        // A placed piece may move to any free cell of the player's zone.
        if (!playersPiece) return;
        game.SelX = x;
        game.SelY = y;
        ClearMoveMap(game);
        MarkZone(game, PlayerZone);
        game.Selecting = true;
        return;
    }

    if (!asEnemy) {
        if (!playersPiece) return;
        selectCell(game, x, y);
        markTargets(game, x, y);
        return;
    }

    selectCell(game, x, y);
    if (code > EnemyFlag && code < 2 * EnemyFlag)
        markComputerTargets(game, x, y);
    else
        ClearMoveMap(game);
}

void SelectOki(Game& game) {
    const std::int64_t index = static_cast<std::int64_t>(game.HandX) * HandRows + game.HandY;
    game.SelX = 0;
    game.SelY = static_cast<std::int32_t>(index);
    // Past the end of the hand (or before its start) is an empty slot, as is a 0 entry:
    // nothing is picked up and any earlier marks stay.
    if (index < 0 || index >= static_cast<std::int64_t>(game.OkiList.size())) return;
    if (game.OkiList[static_cast<std::size_t>(index)] < 1) return;
    ClearMoveMap(game);
    MarkZone(game, PlayerZone);
    game.Selecting = true;
}

namespace {

// Puts back, when it goes, what selecting pieces to look at their moves overwrites: the
// pointer cell, the selection and its marks.
class SelectionKept {
  public:
    explicit SelectionKept(Game& game)
        : game_(game), curX_(game.CurX), curY_(game.CurY), selX_(game.SelX), selY_(game.SelY),
          selecting_(game.Selecting), marks_(game.MoveMap) {}
    ~SelectionKept() {
        game_.CurX = curX_;
        game_.CurY = curY_;
        game_.SelX = selX_;
        game_.SelY = selY_;
        game_.Selecting = selecting_;
        game_.MoveMap = std::move(marks_);
    }
    SelectionKept(const SelectionKept&) = delete;
    SelectionKept& operator=(const SelectionKept&) = delete;

  private:
    Game& game_;
    int curX_, curY_, selX_, selY_;
    bool selecting_;
    Grid marks_;
};

// Selects the piece on (x, y) as a player or the opponent would, marking its moves.
void selectToLook(Game& game, int x, int y, bool computer) {
    game.CurX = x;
    game.CurY = y;
    game.Selecting = false;
    SelectKoma(game, computer);
}

// Walks one side's pieces, selecting each as a player or the opponent would, and hands
// every marked playing cell to `visit` until it returns false. Restores what selecting
// overwrites.
template <typename Visit> void forEachLegalMove(Game& game, bool computer, Visit visit) {
    const SelectionKept kept(game);
    bool going = true;
    for (int y = 1; y <= game.MaxY && going; ++y) {
        for (int x = 1; x <= game.MaxX && going; ++x) {
            if (computer ? !game.IsEnemy(x, y) : !game.IsMine(x, y)) continue;
            selectToLook(game, x, y, computer);
            for (int ty = 1; ty <= game.MaxY && going; ++ty)
                for (int tx = 1; tx <= game.MaxX && going; ++tx)
                    if (game.MoveMap(tx, ty) > 0) going = visit(LegalMove{x, y, tx, ty});
        }
    }
}

} // namespace

std::vector<LegalMove> LegalMoves(Game& game, Side side) {
    std::vector<LegalMove> moves;
    forEachLegalMove(game, side == Side::Computer, [&moves](const LegalMove& m) {
        moves.push_back(m);
        return true;
    });
    return moves;
}

bool IsLegalMove(Game& game, Side side, const LegalMove& move) {
    const bool computer = side == Side::Computer;
    if (!game.InBoard(move.fromX, move.fromY) || !game.InBoard(move.toX, move.toY)) return false;
    if (computer ? !game.IsEnemy(move.fromX, move.fromY) : !game.IsMine(move.fromX, move.fromY)) return false;
    const SelectionKept kept(game);
    selectToLook(game, move.fromX, move.fromY, computer);
    return game.MoveMap(move.toX, move.toY) > 0;
}

bool HasLegalMove(Game& game, Side side) {
    bool found = false;
    forEachLegalMove(game, side == Side::Computer, [&found](const LegalMove&) {
        found = true;
        return false;
    });
    return found;
}

} // namespace tv
