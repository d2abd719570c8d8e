// SPDX-License-Identifier: GPL-3.0-or-later
// A definition set with its pictures, put in use as the game does (ApplyKomaData) and
// drawn by the window's renderer. The input is the set file, then after each
// "@@picture@@" the bytes of koma.pic, field.pic and think.pic in its folder (a set
// names its pictures itself, so a seed names these three).
//  - A refused set leaves the game's definition, hand and layout as they were, and says
//    why in a box.
//  - A set in use keeps every limit of deflimit, its grids have the board's size, and
//    its class table and every outcome row one entry per class from 0.
//  - Every picture is in use, the set's own or a stand-in, and a stand-in was reported.
#include "control/startup.h"
#include "data/komadef.h"
#include "fuzzsupport.h"
#include "game/placement.h"
#include "support/headlessfrontend.h"

#include <QGuiApplication>

#include <cstdint>
#include <string>

namespace {

using namespace tv;

bool sameDefinition(const KomaDefinition& a, const KomaDefinition& b) {
    return a.BanBitmap == b.BanBitmap && a.FieldBitmap == b.FieldBitmap && a.ThinkBitmap == b.ThinkBitmap &&
           a.XSize == b.XSize && a.YSize == b.YSize && a.MaxX == b.MaxX && a.MaxY == b.MaxY && a.AreaMap == b.AreaMap &&
           a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height &&
           a.ChangeTime == b.ChangeTime && a.ImageNumber == b.ImageNumber && a.Sprite == b.Sprite &&
           a.Class == b.Class && a.StandingsDisp == b.StandingsDisp && a.StandingsMark == b.StandingsMark &&
           a.KomaTable == b.KomaTable;
}

void requireLimits(const Game& g) {
    namespace L = deflimit;
    TV_REQUIRE(g.XSize >= L::MinCellPixels && g.XSize <= L::MaxCellPixels);
    TV_REQUIRE(g.YSize >= L::MinCellPixels && g.YSize <= L::MaxCellPixels);
    TV_REQUIRE(g.MaxX >= 1 && g.MaxX <= L::MaxBoardCells && g.MaxY >= 1 && g.MaxY <= L::MaxBoardCells);
    TV_REQUIRE(g.MaxX * g.XSize <= L::MaxBoardPixels && g.MaxY * g.YSize <= L::MaxBoardPixels);
    TV_REQUIRE(g.AreaMap.maxX() == g.MaxX && g.AreaMap.maxY() == g.MaxY);
    TV_REQUIRE(g.inconsistency().empty());
    TV_REQUIRE(g.Class >= 0 && g.Class <= L::MaxClass);
    TV_REQUIRE(g.KomaTable.size() == static_cast<std::size_t>(g.Class) + 1);
    for (const KomaInfo& k : g.KomaTable) {
        TV_REQUIRE(k.pNumber >= 0 && k.pNumber <= L::MaxPieceCount);
        TV_REQUIRE(k.eNumber >= 0 && k.eNumber <= L::MaxPieceCount);
        TV_REQUIRE(k.Move >= 0 && k.Move <= L::MaxRange);
        TV_REQUIRE(k.Standings.size() == g.KomaTable.size());
        for (std::int32_t s : k.Standings) TV_REQUIRE(s >= 0 && s <= 9);
    }
    // The ring around the board is never terrain.
    for (int x = 0; x <= g.MaxX + 1; ++x) TV_REQUIRE(g.AreaMap(x, 0) == 0 && g.AreaMap(x, g.MaxY + 1) == 0);
    for (int y = 0; y <= g.MaxY + 1; ++y) TV_REQUIRE(g.AreaMap(0, y) == 0 && g.AreaMap(g.MaxX + 1, y) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The picture plugins (JPEG, GIF) load through an application object, which lives as
    // long as the process.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::splitInput(data, size, "@@picture@@", 4);
    fuzz::writeFile(fuzz::scratchFile("set.inf"), parts[0]);
    fuzz::writeFile(fuzz::scratchFile("koma.pic"), parts[1]);
    fuzz::writeFile(fuzz::scratchFile("field.pic"), parts[2]);
    fuzz::writeFile(fuzz::scratchFile("think.pic"), parts[3]);

    // The game as it starts when no set loads: the defaults of every key.
    Game game;
    HeadlessFrontend frontend(game);
    game.programDir = fuzz::Scratch::folder().string();
    game.adoptDefinition(defaultKomaDefinition());
    game.OkiCount = BuildKomaList(game, game.OkiList, true);
    game.layout = Layout::compute(game.MaxX, game.MaxY, game.XSize, game.YSize);
    const Game before = game;

    game.KomaData = "set.inf";
    if (!ApplyKomaData(game, frontend)) {
        TV_REQUIRE(sameDefinition(game, before));
        TV_REQUIRE(game.OkiList == before.OkiList && game.OkiCount == before.OkiCount);
        TV_REQUIRE(game.layout == before.layout && game.AppliedKomaData == before.AppliedKomaData);
        TV_REQUIRE(frontend.boxes.size() == 1);
        return 0;
    }
    requireLimits(game);
    TV_REQUIRE(game.AppliedKomaData == "set.inf");
    TV_REQUIRE(game.layout == Layout::compute(game.MaxX, game.MaxY, game.XSize, game.YSize));
    const BoardRenderer& r = frontend.renderer;
    TV_REQUIRE(!r.KomaBmp.isNull() && !r.BanBmp.isNull() && !r.tnkBMP.isNull());
    TV_REQUIRE(frontend.boxes.size() <= 3);

    // Drawn as the placement shows it: the board and the full hand, then the banner.
    game.PlacementMode = true;
    game.PlayerTurn = true;
    frontend.WriteBan();
    TV_REQUIRE(r.BanFR().width() == game.MaxX * game.XSize && r.BanFR().height() == game.MaxY * game.YSize);
    // A piece of every class on the board, the player's and the computer's in turn, drawn
    // hidden as in play and revealed as a look back at a finished game shows them.
    for (std::size_t k = 1, cell = 0; k < game.KomaTable.size(); ++k, ++cell) {
        const int x = static_cast<int>(cell % static_cast<std::size_t>(game.MaxX)) + 1;
        const int y =
            static_cast<int>(cell / static_cast<std::size_t>(game.MaxX) % static_cast<std::size_t>(game.MaxY)) + 1;
        game.BanKoma(x, y) = static_cast<KomaCode>(k) + (k % 2 == 0 ? EnemyFlag : 0);
    }
    game.PlacementMode = false;
    frontend.WriteBan();
    frontend.renderer.revealComputer = true;
    frontend.WriteBan();
    TV_REQUIRE(game.inconsistency().empty());
    for (int n = 0; n < std::min(game.ImageNumber, 8); ++n) frontend.ThinkDisp(n);
    return 0;
}
