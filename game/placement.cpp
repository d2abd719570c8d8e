// SPDX-License-Identifier: GPL-3.0-or-later
#include "placement.h"

#include "movement.h"

#include <algorithm>

namespace tv {

std::int32_t BuildKomaList(const Game& game, std::vector<std::int32_t>& list, bool forPlayer) {
    // Counts are validated non-negative and bounded when a definition is loaded; a
    // negative count in a hand-built table simply adds nothing.
    std::int64_t n = 0;
    for (const KomaInfo& k : game.KomaTable) n += std::max<std::int32_t>(0, forPlayer ? k.pNumber : k.eNumber);
    list.assign(static_cast<std::size_t>(n) + 1, 0);
    std::size_t idx = 0;
    for (std::size_t k = 0; k < game.KomaTable.size(); ++k) {
        std::int32_t count = forPlayer ? game.KomaTable[k].pNumber : game.KomaTable[k].eNumber;
        for (std::int32_t i = 0; i < count; ++i) list[idx++] = static_cast<std::int32_t>(k);
    }
    return static_cast<std::int32_t>(n);
}

void ReGame(Game& game) {
    // A game still in play when a new one is set up was left unfinished. (One that ended
    // by the rules or by resigning has told of its ending already, which counts.)
    if (!game.PlacementMode) game.report(MatchEvent::Ended, Ending{Ending::Winner::Nobody, Ending::Reason::Abandoned});
    for (int x = 0; x <= game.MaxX; ++x)
        for (int y = 0; y <= game.MaxY; ++y) game.BanKoma(x, y) = 0;
    game.PlacementMode = true;
    game.PlayerTurn = true;
    game.Selecting = false;
    game.menus.MenuConn[ConnEntry::StartFirst].enabled = true;
    game.menus.MenuConn[ConnEntry::StartSecond].enabled = true;
    game.OkiCount = BuildKomaList(game, game.OkiList, true);
    game.OkiKomaVisible = true;
    game.txtMsgHeight = Layout::txtMsgDesignHeight;
    game.txtMsg.clear();
    game.StartBan.fill(0);
    game.History.clear();
    game.TakenBack = 0;
    game.takeBacks.clear();
    game.refreshTurnEntries();
    game.dropHint();
    ++game.GameCount;
}

void KomaSetEnd(Game& game) {
    game.OkiKomaVisible = false;
    game.menus.MenuConn[ConnEntry::StartFirst].enabled = true;
    game.menus.MenuConn[ConnEntry::StartSecond].enabled = true;
    game.txtMsgHeight = game.YSize * game.MaxY;
    game.report(MatchEvent::PlacementEnded);
}

int piecesToPlace(const std::vector<std::int32_t>& list, std::int32_t count) {
    int n = 0;
    for (std::int32_t i = 0; i <= count && static_cast<std::size_t>(i) < list.size(); ++i) {
        if (list[static_cast<std::size_t>(i)] == 0) break;
        ++n;
    }
    return n;
}

int freeZoneCells(const Game& game, std::int32_t zone) {
    int n = 0;
    for (int x = 1; x <= game.MaxX; ++x)
        for (int y = 1; y <= game.MaxY; ++y)
            if ((game.AreaMap(x, y) & zone) == zone && game.BanKoma(x, y) == 0) ++n;
    return n;
}

void RandomPlace(Game& game, std::vector<std::int32_t>& list, std::int32_t count, std::int32_t zone, bool enemy) {
    MarkZone(game, zone);
    // Draws this many misses in a row before giving up on chance for one piece: far
    // beyond anything a sound generator needs, but a bound all the same.
    constexpr int MaxDraws = 1 << 20;
    auto freeAndMarked = [&](int x, int y) { return game.MoveMap(x, y) != 0 && game.BanKoma(x, y) == 0; };
    for (std::int32_t idx = 0; idx <= count && static_cast<std::size_t>(idx) < list.size(); ++idx) {
        std::int32_t& entry = list[static_cast<std::size_t>(idx)];
        if (entry == 0) break;
        int rx = 0, ry = 0;
        bool found = false;
        for (int draw = 0; draw < MaxDraws && !found; ++draw) {
            rx = static_cast<int>(static_cast<double>(game.Rnd()) * game.MaxX) + 1;
            ry = static_cast<int>(static_cast<double>(game.Rnd()) * game.MaxY) + 1;
            found = freeAndMarked(rx, ry);
        }
        // A generator that keeps missing falls back to the first free cell in reading order.
        for (int y = 1; y <= game.MaxY && !found; ++y)
            for (int x = 1; x <= game.MaxX && !found; ++x)
                if (freeAndMarked(x, y)) rx = x, ry = y, found = true;
        if (!found) return; // the zone is full: nothing more can be placed
        game.BanKoma(rx, ry) = enemy ? entry + EnemyFlag : entry;
        entry = 0;
    }
}

} // namespace tv
