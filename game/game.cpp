// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include <algorithm>
#include <string>

namespace tv {

// Derives the main window's pixel layout from the board size, and gives the match its definition
// swaps, class look-ups, piece-ability tests, side swap and consistency check, plus the session's
// switch between menu sets. Ability tests read the cell's code in BanKoma and look its class up in
// KomaTable through infoOf. Game::inconsistency adds the handler-depth check before the match
// checks.
Layout Layout::compute(int maxX, int maxY, int xSize, int ySize) {
    Layout l;
    l.BanBkWidth = xSize * maxX;
    l.BanBkHeight = ySize * maxY;
    l.BanFRWidth = l.BanBkWidth + 2;
    l.BanFRHeight = l.BanBkHeight + 2;
    l.txtMsgLeft = l.BanBkWidth + 8;
    l.OkiKomaLeft = l.BanBkWidth + 8;
    l.width = l.txtMsgLeft + txtMsgWidth + frameWidth;
    // A short board would cut off the lower rows of the hand, so the window grows by
    // whatever the side column needs below the board.
    l.clientHeight = std::max(l.BanFRHeight, sideColumnHeight);
    // For 11 rows of 40 pixels: BanBkHeight 440, BanFRHeight 442, clientHeight 442, height 486;
    // for 8 rows: 320, 322, 442, so height is 320 + 120 + 46 = 486.
    l.height = l.BanBkHeight + (l.clientHeight - l.BanFRHeight) + frameHeight;
    return l;
}

void Match::adoptDefinition(KomaDefinition def) {
    // A terrain grid of the wrong size is replaced by an all-zero one, so terrain reads always
    // match the board's dimensions.
    if (def.AreaMap.maxX() != def.MaxX || def.AreaMap.maxY() != def.MaxY) def.AreaMap = Grid(def.MaxX, def.MaxY);
    // Assigning the base part replaces every definition field and leaves the match's own fields to
    // the resets below.
    static_cast<KomaDefinition&>(*this) = std::move(def);
    BanKoma = Grid(MaxX, MaxY);
    MoveMap = Grid(MaxX, MaxY);
    MoveKeep = Grid(MaxX, MaxY);
    StartBan = Grid(MaxX, MaxY);
    History.clear();
}

const KomaInfo* Match::infoOf(KomaCode code) const {
    int k = classOf(code);
    // A negative code gives a negative class, since the remainder keeps the dividend's sign; it
    // has no entry.
    if (k < 0 || static_cast<std::size_t>(k) >= KomaTable.size()) return nullptr;
    return &KomaTable[static_cast<std::size_t>(k)];
}

namespace {
// One look-up shared by the five tests through a pointer to the flag; an empty cell reads class
// 0's entry.
template <bool KomaInfo::*Field> bool ability(const Match& g, int x, int y) {
    const KomaInfo* info = g.infoOf(g.BanKoma(x, y));
    return info != nullptr && info->*Field;
}
} // namespace

bool Match::IsLanding(int x, int y) const { return ability<&KomaInfo::Landing>(*this, x, y); }
bool Match::IsFlying(int x, int y) const { return ability<&KomaInfo::Flying>(*this, x, y); }
bool Match::IsUndersea(int x, int y) const { return ability<&KomaInfo::Undersea>(*this, x, y); }
bool Match::IsTank(int x, int y) const { return ability<&KomaInfo::Tank>(*this, x, y); }
bool Match::IsHikouki(int x, int y) const { return ability<&KomaInfo::Hikouki>(*this, x, y); }

void Match::SwapSides() {
    BanKoma.forEachUpTo(MaxX, MaxY, [](KomaCode& c) {
        // A computer "piece" of class 0 (code 128, only from outside data) has no player
        // counterpart: turning it into 0 would lose it for good, so it stays.
        if (c > 0 && c < 128)
            c += 128;
        else if (c / 128 != 0 && c != EnemyFlag)
            c -= 128;
    });
}

std::string Match::inconsistency() const {
    for (const Grid* g : {&BanKoma, &MoveMap, &MoveKeep})
        if (g->maxX() != MaxX || g->maxY() != MaxY) return "a grid is not of the board's size";
    if (OkiCount < 0 || static_cast<std::size_t>(OkiCount) >= OkiList.size())
        return "the hand count " + std::to_string(OkiCount) + " is outside its list of " +
               std::to_string(OkiList.size());
    if (OkiList[static_cast<std::size_t>(OkiCount)] != 0) return "the hand list does not end where its count says";
    for (int y = 1; y <= MaxY; ++y) {
        for (int x = 1; x <= MaxX; ++x) {
            const KomaCode c = BanKoma(x, y);
            if (c < 0 || c > 255 || classOf(c) > Class || infoOf(c) == nullptr)
                return "cell " + std::to_string(x) + "," + std::to_string(y) + " holds " + std::to_string(c);
        }
    }
    return {};
}

std::string Game::inconsistency() const {
    if (handlerDepth != 0) return "a handler is still running (depth " + std::to_string(handlerDepth) + ")";
    return Match::inconsistency();
}

void setmode(Game& game, bool easy) {
    game.EasySelect = easy;
    showMenuSet(game.menus, easy);
}

} // namespace tv
