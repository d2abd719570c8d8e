// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rules.h"

#include <algorithm>
#include <cassert>

namespace tv::engine {

// Negative sizes become 0, and the class count is one less than the class list's length, clamped
// to 0..127; entry 0 of the list is never read, as class 0 stands for no piece.
Rules::Rules(std::int32_t maxX, std::int32_t maxY, const std::vector<std::int32_t>& terrain,
             const std::vector<KomaInfo>& classes)
    : width_(std::max(0, maxX)), height_(std::max(0, maxY)),
      classCount_(std::clamp(static_cast<int>(classes.size()) - 1, 0, 127)) {
    const auto n = static_cast<std::size_t>(cells());
    terrain_.assign(n, 0);
    // Terrain entries past the board are ignored, and cells the list does not reach stay 0.
    for (std::size_t i = 0; i < n && i < terrain.size(); ++i) terrain_[i] = terrain[i];

    const auto c = static_cast<std::size_t>(classCount_ + 1);
    abilities_.assign(c, Ability{});
    // Every attacker and defender pair a class's Standings leave out stays DefenderWins.
    outcomes_.assign(c * c, DefenderWins);
    for (Side side : BothSides) counts_[slot(side)].assign(c, 0);
    for (std::size_t k = 1; k < c; ++k) {
        const KomaInfo& info = classes[k];
        abilities_[k] = Ability{info.Move, info.Landing, info.Flying, info.Undersea, info.Tank, info.Hikouki};
        counts_[slot(Side::Player)][k] = info.pNumber;
        counts_[slot(Side::Computer)][k] = info.eNumber;
        for (std::size_t d = 0; d < c && d < info.Standings.size(); ++d)
            outcomes_[k * c + d] = static_cast<std::int8_t>(info.Standings[d]);
    }

    // Each cell's four neighbours, with -1 for a side that runs off the board.
    neighbours_.resize(n);
    for (int i = 0; i < cells(); ++i) {
        const int x = xOf(i), y = yOf(i);
        auto at = [&](int nx, int ny) { return nx < 1 || ny < 1 || nx > width_ || ny > height_ ? -1 : cellOf(nx, ny); };
        // The order of the game's own search, so the first-found order matches too.
        neighbours_[static_cast<std::size_t>(i)] = {at(x - 1, y), at(x + 1, y), at(x, y - 1), at(x, y + 1)};
    }
    // seen_ and marked_ hold the epoch of the last targets call that touched each cell, so no call
    // has to clear them; queue_ and buffer_ hold one entry per cell, enough for any search.
    seen_.assign(n, 0);
    marked_.assign(n, 0);
    queue_.assign(n, 0);
    buffer_.assign(n, 0);
    for (int i = 0; i < cells(); ++i) rows_.push_back(yOf(i));
    // Caches classOf for codes 1 to 255 that name a class in the table; every other code keeps 0,
    // which classAt reads as no piece.
    for (int code = 1; code < static_cast<int>(classAt_.size()); ++code)
        if (classOf(code) >= 1 && classOf(code) <= classCount_)
            classAt_[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(classOf(code));
}

// Any outcome other than the three named, such as BothLost, leaves the cell empty.
Cell Rules::survivor(Cell defender, Cell attacker) const {
    switch (outcome(classOf(attacker), classOf(defender))) {
    case DefenderWins: return defender;
    case AttackerWins:
    case Advance: return attacker;
    default: return 0;
    }
}

int Rules::targets(const Cell* board, int from, Cell code, int* out) const {
    assert(onBoard(from));
    // After 2^32 calls the counter comes back to 0, and stale stamps could then equal a new epoch,
    // so both arrays are cleared first.
    if (++epoch_ == 0) { // wrapped: start the stamps afresh
        std::fill(seen_.begin(), seen_.end(), 0);
        std::fill(marked_.begin(), marked_.end(), 0);
        epoch_ = 1;
    }
    const std::uint32_t epoch = epoch_;
    const Ability& a = abilityOfCode(code);
    const Side side = sideOfCell(code);
    auto own = [&](int i) { return board[i] != 0 && sideOfCell(board[i]) == side; };
    int count = 0;
    // marked_ keeps a cell reached by the flood, the tank jump and the column sweep from being
    // written more than once.
    auto mark = [&](int i) {
        if (marked_[static_cast<std::size_t>(i)] == epoch) return;
        marked_[static_cast<std::size_t>(i)] = epoch;
        out[count++] = i;
    };

    if (a.move > 0) {
        int head = 0, tail = 0;
        seen_[static_cast<std::size_t>(from)] = epoch;
        auto lookAround = [&](int c) {
            for (int n : neighbours_[static_cast<std::size_t>(c)]) {
                if (n < 0 || seen_[static_cast<std::size_t>(n)] == epoch) continue;
                seen_[static_cast<std::size_t>(n)] = epoch;
                const std::int32_t t = terrain_[static_cast<std::size_t>(n)];
                // Land is entered only by a flying piece, or by a transport on either side's
                // homeland.
                const bool enter = (t & Land) == 0 || a.flying || (a.landing && (t & (EnemyHome | PlayerHome)) != 0);
                if (!enter) continue;
                const Cell there = board[n];
                // The piece may end its move on any cell it enters that its side does not hold,
                // but it only passes on through empty cells and pieces that are under the sea,
                // unless it flies.
                if (!own(n)) mark(n);
                if (a.flying || there == 0 || abilityOfCode(there).undersea)
                    queue_[static_cast<std::size_t>(tail++)] = n;
            }
        };
        lookAround(from);
        // lookAround(from) reaches distance 1, and each pass adds one more layer. With move 3, two
        // passes reach distance 3; an empty queue ends the search early.
        for (int distance = 1; distance < a.move && head < tail; ++distance) {
            const int layerEnd = tail;
            for (; head < layerEnd; ++head) lookAround(queue_[static_cast<std::size_t>(head)]);
        }
    }
    const int x = xOf(from), y = yOf(from);
    // The jump ignores terrain and anything in between, and needs y > 2 so that it lands on row 1
    // or lower.
    if (a.tank && y > TankJump) {
        const int up = cellOf(x, y - TankJump);
        if (!own(up)) mark(up);
    }
    // Every cell of the piece's column that its side does not hold, at any distance.
    if (a.hikouki)
        for (int cy = 1; cy <= height_; ++cy)
            if (const int c = cellOf(x, cy); !own(c)) mark(c);
    return count;
}

// Moves come piece by piece in cell order, each piece's targets in the order targets found them;
// buffer_ is shared with hasMove and holds one entry per cell.
void Rules::moves(const Cell* board, Side side, std::vector<CellMove>& out) const {
    out.clear();
    std::vector<int>& buffer = buffer_;
    for (int i = 0; i < cells(); ++i) {
        if (board[i] == 0 || sideOfCell(board[i]) != side || !validClass(board[i])) continue;
        const int n = targets(board, i, board[i], buffer.data());
        for (int k = 0; k < n; ++k) {
            const int to = buffer[static_cast<std::size_t>(k)];
            assert(onBoard(to) && to != i && (board[to] == 0 || sideOfCell(board[to]) != side));
            out.push_back({i, to});
        }
    }
}

// Returns at the first piece with any target, without listing the rest.
bool Rules::hasMove(const Cell* board, Side side) const {
    std::vector<int>& buffer = buffer_;
    for (int i = 0; i < cells(); ++i)
        if (board[i] != 0 && sideOfCell(board[i]) == side && validClass(board[i]) &&
            targets(board, i, board[i], buffer.data()) > 0)
            return true;
    return false;
}

Verdict Rules::verdictAfter(const Cell* board, int to) const {
    assert(onBoard(to));
    std::int64_t mobility[2] = {0, 0};
    // Draw stays true unless some mobile piece stands in its own half, so a board with no mobile
    // piece at all is a Draw, not an immobile loss.
    bool draw = true;
    for (int i = 0; i < cells(); ++i) {
        const Cell c = board[i];
        if (c == 0) continue;
        const Side side = sideOfCell(c);
        const std::int32_t move = abilityOfCode(c).move;
        mobility[slot(side)] += move;
        if (move != 0 && inOwnHalf(side, i)) draw = false;
    }
    if (draw) return Verdict::Draw;
    if (mobility[slot(Side::Player)] == 0) return Verdict::PlayerImmobile;
    if (mobility[slot(Side::Computer)] == 0) return Verdict::ComputerImmobile;
    const Cell here = board[to];
    // A landing is checked only on the destination of this move.
    if (here != 0 && abilityOfCode(here).landing) {
        const std::int32_t t = terrain_[static_cast<std::size_t>(to)];
        if (sideOfCell(here) == Side::Player && (t & EnemyHome) != 0) return Verdict::PlayerLanded;
        if (sideOfCell(here) == Side::Computer && (t & PlayerHome) != 0) return Verdict::ComputerLanded;
    }
    return Verdict::None;
}

Verdict Rules::play(Cell* board, int from, int to) const {
    assert(onBoard(from) && onBoard(to) && from != to);
    assert(validClass(board[from])); // a piece moves, not an empty cell
    // The survivor is worked out before the origin is cleared, since it reads the attacker from
    // there.
    board[to] = survivor(board[to], board[from]);
    board[from] = 0;
    return verdictAfter(board, to);
}

} // namespace tv::engine
