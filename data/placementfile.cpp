// SPDX-License-Identifier: GPL-3.0-or-later
#include "placementfile.h"

#include <vector>

namespace tv {

namespace {

constexpr std::size_t RecordSize = 4;

std::int32_t recordAt(std::string_view bytes, std::size_t index) {
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < RecordSize; ++b)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[index * RecordSize + b])) << (8 * b);
    return static_cast<std::int32_t>(v);
}

void appendRecord(std::string& bytes, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (std::size_t b = 0; b < RecordSize; ++b) bytes.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
}

// Only codes the program itself puts on a board are accepted: 0, a player's piece or a
// computer piece, of a class the current definition has. Anything else would sit on the
// board as a piece no rule knows how to handle (a negative code is neither side's, a
// code beyond 255 does not survive the side swap the opponent relies on).
std::optional<PlacementProblem> checkCode(const Game& game, std::int32_t code) {
    if (code < 0 || code > 255) return PlacementProblem::BadCode;
    if (classOf(code) > game.Class || static_cast<std::size_t>(classOf(code)) >= game.KomaTable.size())
        return PlacementProblem::UnknownClass;
    return std::nullopt;
}

std::optional<PlacementProblem> checkPlacement(const Game& game, std::string_view bytes) {
    if (bytes.size() != placementFileSize(game)) return PlacementProblem::WrongLength;
    for (std::size_t i = 0; i * RecordSize < bytes.size(); ++i)
        if (std::optional<PlacementProblem> p = checkCode(game, recordAt(bytes, i))) return p;
    return std::nullopt;
}

} // namespace

std::size_t placementFileSize(const Game& game) {
    if (game.MaxX <= 0 || game.MaxY <= 0) return 0;
    return RecordSize * static_cast<std::size_t>(game.MaxX) * static_cast<std::size_t>(game.MaxY);
}

std::string encodePlacement(const Game& game) {
    std::string bytes;
    bytes.reserve(placementFileSize(game));
    for (int x = 1; x <= game.MaxX; ++x)
        for (int y = 1; y <= game.MaxY; ++y) appendRecord(bytes, game.BanKoma(x, y));
    return bytes;
}

std::optional<PlacementProblem> decodePlacement(const Game& game, std::string_view bytes, Grid& board,
                                                bool& hasComputerPieces) {
    if (std::optional<PlacementProblem> p = checkPlacement(game, bytes)) return p;

    board = game.BanKoma;
    hasComputerPieces = false;
    std::vector<std::int32_t> mine(game.KomaTable.size(), 0), theirs(game.KomaTable.size(), 0);
    std::size_t i = 0;
    for (int x = 1; x <= game.MaxX; ++x) {
        for (int y = 1; y <= game.MaxY; ++y) {
            KomaCode& cell = board(x, y);
            cell = recordAt(bytes, i++);
            // Noted before a surplus piece is dropped: a file saved during a game resumes
            // the game even if none of its computer pieces is allowed to stay.
            const bool computers = sideOf(cell) != 0, players = cell > 0 && cell < EnemyFlag;
            if (computers) hasComputerPieces = true;
            auto k = static_cast<std::size_t>(classOf(cell));
            if (players && ++mine[k] > game.KomaTable[k].pNumber) cell = 0;
            if (computers && ++theirs[k] > game.KomaTable[k].eNumber) cell = 0;
        }
    }
    return std::nullopt;
}

} // namespace tv
