// SPDX-License-Identifier: GPL-3.0-or-later
// Placement files of any bytes, decoded under a shipped set's definition. The first byte
// of the input picks the set; the rest is the file.
//  - A refused file leaves the board as it was, and it is refused for its length exactly
//    when the length is not the one every file has.
//  - A loaded board keeps the ring and every cell outside the playing cells, holds only
//    the file's codes or empty cells, never more pieces of a class and side than the set
//    gives, and encodes to bytes that decode to the same board: to the file itself when
//    no surplus piece was dropped.
#include "data/komadef.h"
#include "data/placementfile.h"
#include "fuzzsupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace tv;

std::vector<Game>& games() {
    static std::vector<Game> all = [] {
        std::vector<Game> out;
        for (const char* name : {"easy2.ini", "guntou.inf", "naikai.inf"}) {
            Game g;
            if (LoadKomaDef(g, std::string(TV_ASSETS) + "/" + name)) {
                std::fprintf(stderr, "cannot load %s\n", name);
                std::abort();
            }
            out.push_back(std::move(g));
        }
        Game plain; // an 11 x 11 open sea without classes
        plain.adoptDefinition(defaultKomaDefinition());
        out.push_back(std::move(plain));
        return out;
    }();
    return all;
}

std::int32_t codeAt(std::string_view bytes, std::size_t i) {
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < 4; ++b)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[4 * i + b])) << (8 * b);
    return static_cast<std::int32_t>(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    Game game = games()[data[0] % games().size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Pieces already on the board, and the ring, must come through a load untouched.
    for (int x = 0; x <= game.MaxX + 1; ++x)
        for (int y = 0; y <= game.MaxY + 1; ++y) game.BanKoma(x, y) = (x + y) % 3 == 0 ? 1 : 0;

    Grid board(3, 3);
    board.fill(77);
    const Grid untouched = board;
    bool computers = true;
    const std::optional<PlacementProblem> problem = decodePlacement(game, bytes, board, computers);
    if (problem) {
        TV_REQUIRE(board == untouched && computers);
        TV_REQUIRE((*problem == PlacementProblem::WrongLength) == (bytes.size() != placementFileSize(game)));
        return 0;
    }
    TV_REQUIRE(bytes.size() == placementFileSize(game));
    TV_REQUIRE(board.maxX() == game.MaxX && board.maxY() == game.MaxY);

    std::vector<std::int32_t> mine(game.KomaTable.size(), 0), theirs(game.KomaTable.size(), 0);
    bool dropped = false, anyComputer = false;
    std::size_t i = 0;
    for (int x = 0; x <= game.MaxX + 1; ++x) {
        for (int y = 0; y <= game.MaxY + 1; ++y) {
            const KomaCode cell = board(x, y);
            if (!game.InBoard(x, y)) {
                TV_REQUIRE(cell == game.BanKoma(x, y));
                continue;
            }
            const std::int32_t code = codeAt(bytes, i++);
            anyComputer = anyComputer || sideOf(code) != 0;
            TV_REQUIRE(cell == code || cell == 0);
            if (cell != code) dropped = true;
            if (cell == 0) continue;
            TV_REQUIRE(cell > 0 && cell < 2 * EnemyFlag);
            const auto k = static_cast<std::size_t>(classOf(cell));
            TV_REQUIRE(k < game.KomaTable.size());
            if (sideOf(cell) == 0)
                TV_REQUIRE(++mine[k] <= game.KomaTable[k].pNumber);
            else
                TV_REQUIRE(++theirs[k] <= game.KomaTable[k].eNumber);
        }
    }
    TV_REQUIRE(computers == anyComputer);

    Game loaded = game;
    loaded.BanKoma = board;
    const std::string again = encodePlacement(loaded);
    TV_REQUIRE(again.size() == placementFileSize(game));
    if (!dropped) TV_REQUIRE(again == bytes);
    Grid reloaded;
    bool reloadedComputers = false;
    TV_REQUIRE(!decodePlacement(loaded, again, reloaded, reloadedComputers));
    TV_REQUIRE(reloaded == board);
    return 0;
}
