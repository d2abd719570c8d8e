// SPDX-License-Identifier: GPL-3.0-or-later
// The capture phases: list what every computer piece could take (phase 1), then pick one
// capture by three rules of falling strictness: one no player's piece answers (phase 2),
// one no player's piece wins back (phase 3), and any capture of a transport (phase 4).
#include "think.h"

#include "thinkshared.h"

namespace tv {

namespace think {

int threatsOn(Game& game, int tx, int ty, KomaCode code, Threat kind) {
    const KomaCode kept = game.BanKoma(tx, ty);
    game.BanKoma(tx, ty) = code;
    int threats = 0;
    for (int y = 1; y <= game.MaxY; ++y) {
        for (int x = 1; x <= game.MaxX; ++x) {
            if (!game.IsMine(x, y)) continue;
            selectAt(game, x, y, false);
            if (game.MoveMap(tx, ty) > 0) {
                const KomaCode attacker = game.BanKoma(x, y);
                const KomaCode stays = JudgeSilently(game, game.BanKoma(tx, ty), attacker);
                if (kind == Threat::NotRepelled ? stays != code : stays == attacker) ++threats;
            }
            game.Selecting = false;
        }
    }
    game.BanKoma(tx, ty) = kept;
    return threats;
}

} // namespace think

namespace {

using think::TableSize;

// Lists the player's pieces that the computer piece on (x, y) can reach and beat, in
// reading order. Targets past the table's 30 slots are dropped.
void listTargets(Game& game, CandInfo& entry, int x, int y) {
    entry.KomaX = x;
    entry.KomaY = y;
    think::selectAt(game, x, y, true);
    game.TargetCount = 0;
    const KomaCode mine = game.BanKoma(x, y);
    for (int ty = 1; ty <= game.MaxY; ++ty) {
        for (int tx = 1; tx <= game.MaxX; ++tx) {
            if (!game.IsMine(tx, ty) || !(game.MoveMap(tx, ty) > 0)) continue;
            const KomaCode victim = game.BanKoma(tx, ty);
            if (JudgeSilently(game, victim, mine) != mine || victim == 0) continue;
            if (game.TargetCount >= TableSize) continue;
            ++game.TargetCount;
            entry.TX[static_cast<std::size_t>(game.TargetCount)] = tx;
            entry.TY[static_cast<std::size_t>(game.TargetCount)] = ty;
        }
    }
}

// Calls visit(entry, tx, ty) for every listed capture, entries first to last and targets
// in slot order, until visit returns true. Entries whose cell no longer holds a computer
// piece are passed over: they are left from a game the player ended while the computer
// was thinking.
template <class Visit> bool forEachCapture(Game& game, Visit visit) {
    for (int i = 1; i <= TableSize; ++i) {
        const CandInfo& entry = game.Cand[static_cast<std::size_t>(i)];
        if (entry.KomaX == 0 || !think::holdsComputerPiece(game, entry.KomaX, entry.KomaY)) continue;
        for (int j = 1; j <= TableSize; ++j) {
            const auto slot = static_cast<std::size_t>(j);
            if (entry.TX[slot] == 0) continue;
            if (visit(i, entry.TX[slot], entry.TY[slot])) return true;
        }
    }
    return false;
}

// Phases 2 and 3: simulate each listed capture and take the first that draws no threat of
// the given kind. The count runs over the whole phase and is never reset, so once one
// capture has drawn a threat every later one is refused as well: in effect only the first
// capture of the table can be taken.
void captureUnthreatened(Game& game, Frontend& frontend, think::Threat kind, std::int32_t next) {
    int threats = 0;
    const bool moved = forEachCapture(game, [&](int i, int tx, int ty) {
        const CandInfo& entry = game.Cand[static_cast<std::size_t>(i)];
        threats += think::threatsOn(game, tx, ty, game.BanKoma(entry.KomaX, entry.KomaY), kind);
        return threats == 0 && commitCapture(game, frontend, i, tx, ty);
    });
    if (!moved) game.ThinkPhase = next;
}

} // namespace

// Every computer piece gets an entry, also one with nothing to take, so the table mirrors
// the computer's fleet in reading order. A fleet of more than 30 pieces overflows it: the
// pieces past the 30th are not listed and cannot capture this turn.
void thinkCollect(Game& game) {
    game.CandCount = 0;
    for (int y = 1; y <= game.MaxY; ++y) {
        for (int x = 1; x <= game.MaxX; ++x) {
            game.ScanX = x;
            game.ScanY = y;
            if (game.IsEnemy(x, y) && game.CandCount < TableSize) {
                ++game.CandCount;
                listTargets(game, game.Cand[static_cast<std::size_t>(game.CandCount)], x, y);
            }
            game.Selecting = false;
        }
    }
    game.ThinkPhase = PhaseSafeCapture;
}

void thinkSafeCapture(Game& game, Frontend& frontend) {
    captureUnthreatened(game, frontend, think::Threat::NotRepelled, PhaseUnansweredCapture);
}

void thinkUnansweredCapture(Game& game, Frontend& frontend) {
    captureUnthreatened(game, frontend, think::Threat::TakenBack, PhaseLandingVictim);
}

// A transport that reaches the computer's homeland ends the game, so one in reach is
// taken whatever it costs.
void thinkLandingVictim(Game& game, Frontend& frontend) {
    const bool moved = forEachCapture(game, [&](int i, int tx, int ty) {
        return game.IsLanding(tx, ty) && game.IsMine(tx, ty) && commitCapture(game, frontend, i, tx, ty);
    });
    if (!moved) game.ThinkPhase = PhaseHunters;
}

} // namespace tv
