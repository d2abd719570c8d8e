// SPDX-License-Identifier: GPL-3.0-or-later
#include "battle.h"

#include "gameend.h"
#include "placement.h"
#include "texts.h"

#include <optional>
#include <string>

namespace tv {

namespace {

// The table entry for attacker meeting defender, or nothing when either class has no
// entry in the table.
std::optional<std::int16_t> lookUp(const Game& game, KomaCode defender, KomaCode attacker) {
    const KomaInfo* a = game.infoOf(attacker);
    int d = classOf(defender);
    if (a == nullptr || game.infoOf(defender) == nullptr || static_cast<std::size_t>(d) >= a->Standings.size())
        return std::nullopt;
    return static_cast<std::int16_t>(a->Standings[static_cast<std::size_t>(d)]);
}

KomaCode survivorFor(std::int16_t outcome, KomaCode defender, KomaCode attacker) {
    switch (outcome) {
    case DefenderWins: return defender;
    case AttackerWins:
    case Advance: return attacker;
    default: return 0;
    }
}

// A piece's flying test for the report; a class without a table entry reads as flying.
bool flies(const Game& game, KomaCode code) {
    const KomaInfo* info = game.infoOf(code);
    return info == nullptr || info->Flying;
}

std::optional<std::string> nameOf(const Game& game, KomaCode code) {
    const KomaInfo* info = game.infoOf(code);
    if (info == nullptr) return std::nullopt;
    return info->Name;
}

// Sets ActionText, OutcomeText and DetailText for one outcome. A detail that cannot be
// put together (a class without an entry) leaves DetailText as it was.
void describe(Game& game, std::int16_t outcome, bool playerMove, KomaCode own, KomaCode enemy, KomaCode mover) {
    namespace t = text;
    auto setDetail = [&](std::optional<std::string> name, const std::string& rest) {
        if (name) game.DetailText = *name + rest;
    };
    const std::string enemyKind = flies(game, enemy) ? t::KindAircraft : t::KindShip;
    const std::string ownLoss = flies(game, own) ? t::LossAircraft : t::LossShip;
    switch (outcome) {
    case DefenderWins:
    case AttackerWins: {
        game.ActionText = t::ActionBattle;
        bool ownWins = (outcome == AttackerWins) == playerMove;
        game.OutcomeText = ownWins ? t::OutcomeOwnWins : t::OutcomeEnemyWins;
        if (ownWins)
            setDetail(nameOf(game, own), std::string(t::DetailAgainstEnemy) +
                                             (flies(game, enemy) ? t::DetailShotDownAircraft : t::DetailSankShip) +
                                             t::CRLF);
        else
            setDetail(nameOf(game, own),
                      std::string(t::DetailAgainstEnemy) + enemyKind + t::DetailBy + ownLoss + t::CRLF);
        break;
    }
    case BothLost:
        game.ActionText = t::ActionBattle;
        game.OutcomeText = t::OutcomeBothLost;
        setDetail(nameOf(game, own), std::string(t::DetailAgainstEnemy) +
                                         (flies(game, enemy) ? t::DetailTradedAircraft : t::DetailTradedShip) +
                                         t::CRLF);
        break;
    case Advance:
        game.OutcomeText.clear();
        if (playerMove) {
            game.ActionText = t::ActionPlayerAdvance;
            setDetail(nameOf(game, mover), t::DetailMoved);
        } else {
            game.ActionText = t::ActionEnemyAdvance;
            game.DetailText =
                std::string(t::DetailEnemy) + (flies(game, mover) ? t::KindAircraft : t::KindShip) + t::DetailMoved;
        }
        break;
    default: break; // codes the table should not hold have no words; the old texts stand
    }
}

void followMarkers(Game& game) {
    for (std::size_t k = 1; k <= 3; ++k) {
        if (!game.MarkOn[k]) continue;
        KomaCode arrived = game.BanKoma(game.LastX, game.LastY);
        if (game.MarkX[k] == game.LastX && game.MarkY[k] == game.LastY) {
            // A marker on the destination stays only on a defender that held its cell.
            game.MarkOn[k] = arrived != game.MovingCode && arrived != 0;
        } else if (game.MarkX[k] == game.SelX && game.MarkY[k] == game.SelY) {
            // A marker on the source follows its piece if the piece arrived.
            if (arrived == game.MovingCode) {
                game.MarkX[k] = game.LastX;
                game.MarkY[k] = game.LastY;
            } else {
                game.MarkOn[k] = false;
            }
        }
        game.menus.MenuConn[markerEntry(static_cast<int>(k))].checked = game.MarkOn[k];
    }
}

void placeFromHand(Game& game) {
    // Only a slot that still holds a piece can be placed; a stale selection of an empty
    // or vanished slot places nothing and must not take a piece out of the hand.
    const int slot = game.SelY;
    if (slot < 0 || slot >= game.OkiCount || static_cast<std::size_t>(game.OkiCount) >= game.OkiList.size() ||
        game.OkiList[static_cast<std::size_t>(slot)] < 1)
        return;
    game.BanKoma(game.CurX, game.CurY) = game.OkiList[static_cast<std::size_t>(slot)];
    for (int i = slot; i < game.OkiCount; ++i)
        game.OkiList[static_cast<std::size_t>(i)] = game.OkiList[static_cast<std::size_t>(i) + 1];
    game.OkiList[static_cast<std::size_t>(game.OkiCount)] = 0;
    --game.OkiCount;
    if (game.OkiCount == 0) KomaSetEnd(game);
}

// The core of every meeting, silent or real: the table's outcome becomes LastResult and
// the survivor comes back.
KomaCode settle(Game& game, KomaCode defender, KomaCode attacker) {
    game.LastResult = outcomeOf(game, defender, attacker);
    return survivorFor(game.LastResult, defender, attacker);
}

} // namespace

std::int16_t outcomeOf(const Game& game, KomaCode defender, KomaCode attacker) {
    return lookUp(game, defender, attacker).value_or(game.LastResult);
}

KomaCode survivorOf(const Game& game, KomaCode defender, KomaCode attacker) {
    return survivorFor(outcomeOf(game, defender, attacker), defender, attacker);
}

KomaCode JudgeBattle(Game& game, int dx, int dy, int ax, int ay) {
    const KomaCode result = settle(game, game.BanKoma(dx, dy), game.BanKoma(ax, ay));
    game.BanKoma(ax, ay) = 0;
    return result;
}

KomaCode JudgeSilently(Game& game, KomaCode defender, KomaCode attacker) {
    game.BanKoma(0, 0) = defender;
    game.BanKoma(0, 1) = attacker;
    return JudgeBattle(game, 0, 0, 0, 1);
}

bool Ringed(const Game& game, int x, int y) {
    if (!game.Selecting || !game.EasySelect || !game.IsEnemy(x, y)) return false;
    const KomaCode selected = game.BanKoma(game.SelX, game.SelY);
    return survivorOf(game, game.BanKoma(x, y), selected) == selected;
}

void LookUpRings(Game& game) {
    if (!game.Selecting || !game.EasySelect) return;
    for (int x = 1; x <= game.MaxX; ++x)
        for (int y = 1; y <= game.MaxY; ++y)
            if (game.IsEnemy(x, y)) JudgeSilently(game, game.BanKoma(x, y), game.BanKoma(game.SelX, game.SelY));
}

KomaCode Battle(Game& game, Frontend& frontend, int dx, int dy, int ax, int ay) {
    namespace t = text;
    const KomaCode d = game.BanKoma(dx, dy), a = game.BanKoma(ax, ay);
    const KomaCode result = settle(game, d, a);
    const bool playerMove = game.PlayerTurn;
    const KomaCode own = playerMove ? a : d, enemy = playerMove ? d : a;
    describe(game, game.LastResult, playerMove, own, enemy, a);

    game.AreaText = std::string(t::AreaOpen) + std::to_string(dx) + "," + std::to_string(dy) + ")";
    if (game.MsgDisp)
        frontend.MsgBox(game.AreaText + game.ActionText + t::CRLF + game.OutcomeText, MsgButtons::OK, AppTitle);
    game.txtMsg = game.AreaText + game.ActionText + t::CRLF + game.DetailText + t::LogSeparator + t::CRLF + game.txtMsg;
    game.BanKoma(ax, ay) = 0;
    return result;
}

void MoveKoma(Game& game, Frontend& frontend, bool showMsg) {
    if (!(game.MoveMap(game.CurX, game.CurY) > 0)) {
        if (showMsg && game.PlayerTurn)
            frontend.MsgBox(game.PlacementMode ? text::CannotPlace : text::CannotMove, MsgButtons::OK, AppTitle);
        return;
    }
    if (game.SelX == 0) {
        placeFromHand(game);
    } else {
        game.LastX = game.CurX;
        game.LastY = game.CurY;
        game.MovingCode = static_cast<std::int16_t>(game.BanKoma(game.SelX, game.SelY));
        MoveRecord record{game.PlayerTurn,
                          game.SelX,
                          game.SelY,
                          game.LastX,
                          game.LastY,
                          game.BanKoma(game.SelX, game.SelY),
                          game.BanKoma(game.LastX, game.LastY),
                          0};
        game.BanKoma(game.LastX, game.LastY) = Battle(game, frontend, game.LastX, game.LastY, game.SelX, game.SelY);
        record.outcome = game.LastResult;
        // Recorded before the end test, which empties the history when the game ends.
        if (!game.PlacementMode) game.History.push_back(record);
        followMarkers(game);
        frontend.WriteBan();
        if (!game.PlacementMode) CheckGameEnd(game, frontend);
        game.PlayerTurn = game.PlacementMode || !game.PlayerTurn;
        // The player's turn begins: a fleet that cannot go anywhere has lost.
        if (!game.PlacementMode && game.PlayerTurn) EndIfStuck(game, frontend, Side::Player);
    }
    game.Selecting = false;
}

} // namespace tv
