// Small boards for rule tests, written as pictures.
//
// Terrain rows use one character per cell: '.' sea, '#' land, 'E' the computer's
// homeland coast (land), 'P' the player's homeland coast (land), 'p' the player's
// zone, 'e' the computer's zone. Classes are listed from 1 up; class 0 is the empty cell.
#pragma once

#include "game/game.h"

#include <string>
#include <vector>

namespace tv::testing {

struct ClassSpec {
    std::string name;
    std::int32_t move = 1;
    std::string standings; // digits for defender classes 0..n; missing positions are 0
    bool flying = false, landing = false, undersea = false, tank = false, hikouki = false;
    std::int32_t pNumber = 0, eNumber = 0;
};

inline std::int32_t terrainOf(char c) {
    switch (c) {
    case '#': return Land;
    case 'E': return Land | EnemyHome;
    case 'P': return Land | PlayerHome;
    case 'p': return PlayerZone;
    case 'e': return EnemyZone;
    default: return 0;
    }
}

inline Game makeGame(const std::vector<std::string>& rows, const std::vector<ClassSpec>& classes) {
    KomaDefinition def;
    def.MaxY = static_cast<std::int32_t>(rows.size());
    def.MaxX = rows.empty() ? 0 : static_cast<std::int32_t>(rows[0].size());
    def.Class = static_cast<std::int32_t>(classes.size());
    def.AreaMap = Grid(def.MaxX, def.MaxY);
    for (int y = 1; y <= def.MaxY; ++y)
        for (int x = 1; x <= def.MaxX; ++x)
            def.AreaMap(x, y) = terrainOf(rows[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)]);
    def.KomaTable.resize(classes.size() + 1);
    def.KomaTable[0].Standings.assign(classes.size() + 1, 0);
    def.KomaTable[0].Alias = "艦船";
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const ClassSpec& c = classes[i];
        KomaInfo& k = def.KomaTable[i + 1];
        k.Name = c.name;
        k.Move = c.move;
        k.Flying = c.flying;
        k.Landing = c.landing;
        k.Undersea = c.undersea;
        k.Tank = c.tank;
        k.Hikouki = c.hikouki;
        k.pNumber = c.pNumber;
        k.eNumber = c.eNumber;
        k.Refer = static_cast<std::int32_t>(i + 1);
        k.Standings.assign(classes.size() + 1, 0);
        for (std::size_t j = 0; j < c.standings.size() && j <= classes.size(); ++j)
            if (c.standings[j] >= '0' && c.standings[j] <= '9') k.Standings[j] = c.standings[j] - '0';
    }
    Game g;
    g.adoptDefinition(std::move(def));
    g.layout = Layout::compute(g.MaxX, g.MaxY, g.XSize, g.YSize);
    g.PlacementMode = true;
    g.PlayerTurn = true;
    return g;
}

} // namespace tv::testing
