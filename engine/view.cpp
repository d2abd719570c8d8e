// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/view.h"

#include "game/random.h"

namespace tv::engine {

// Builds what one side may see of a game. filtered keeps empty cells and the side's own codes, and
// turns each code of the other side into HiddenAircraft when its class is Flying in the table,
// otherwise HiddenShip, which includes a class beyond the table's end. filteredBoard applies it to
// a whole grid, and viewOf to the start board, the current board and each recorded mover and
// defender. seedFor mixes the game number, the history length and a salt.
KomaCode filtered(const std::vector<KomaInfo>& classes, KomaCode code, Side side) {
    if (code == 0) return 0;
    if (sideOfCode(code) == side) return code;
    const auto k = static_cast<std::size_t>(classOf(code));
    const bool flying = k < classes.size() && classes[k].Flying;
    return flying ? HiddenAircraft : HiddenShip;
}

namespace {

// Row by row from the top, matching View::cellOf: with MaxX 8, cell (3,2) lands at index
// (2-1)*8+(3-1) = 10.
std::vector<KomaCode> filteredBoard(const Game& game, const Grid& grid, Side side) {
    std::vector<KomaCode> cells;
    cells.reserve(static_cast<std::size_t>(game.MaxX) * static_cast<std::size_t>(game.MaxY));
    for (int y = 1; y <= game.MaxY; ++y)
        for (int x = 1; x <= game.MaxX; ++x) cells.push_back(filtered(game.KomaTable, grid(x, y), side));
    return cells;
}

} // namespace

View viewOf(const Game& game, Side side) {
    View v;
    v.side = side;
    v.maxX = game.MaxX;
    v.maxY = game.MaxY;
    // Same order as the board, so index i names the same cell in terrain and board.
    for (int y = 1; y <= game.MaxY; ++y)
        for (int x = 1; x <= game.MaxX; ++x) v.terrain.push_back(game.AreaMap(x, y));
    v.classes = game.KomaTable;
    v.start = filteredBoard(game, game.StartBan, side);
    v.board = filteredBoard(game, game.BanKoma, side);
    v.history.reserve(game.History.size());
    // Side, coordinates and outcome are copied as they are; only the two codes are hidden.
    for (const MoveRecord& m : game.History)
        v.history.push_back(MoveRecord{m.byPlayer, m.fromX, m.fromY, m.toX, m.toY,
                                       filtered(game.KomaTable, m.mover, side),
                                       filtered(game.KomaTable, m.defender, side), m.outcome});
    return v;
}

// GameCount passes through uint32_t first, so only its low 32 bits reach the mixer.
std::uint64_t seedFor(const Game& game, std::uint64_t salt) {
    // the mixer over the three numbers, one after the other
    std::uint64_t h = splitMix64(static_cast<std::uint64_t>(static_cast<std::uint32_t>(game.GameCount)));
    // Each number is XORed into the previous hash before mixing, so one more move in the history
    // yields a different seed.
    h = splitMix64(h ^ static_cast<std::uint64_t>(game.History.size()));
    return splitMix64(h ^ salt);
}

} // namespace tv::engine
