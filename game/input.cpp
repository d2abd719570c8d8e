// SPDX-License-Identifier: GPL-3.0-or-later
#include "input.h"

#include "battle.h"
#include "handlerguard.h"
#include "movement.h"
#include "play.h"
#include "texts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace tv {

namespace {

// A whole number typed at a prompt: blanks around it allowed, nothing else.
std::optional<std::int32_t> typedNumber(const std::optional<std::string>& answer) {
    // A cancelled prompt gives no number.
    if (!answer) return std::nullopt;
    std::string_view s = *answer;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // from_chars does not accept a leading '+', so it is stripped here while '-' is left for
    // from_chars. " +12 " gives 12, and "+" alone is left empty and rejected.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Trailing text ("12a"), a value outside int32 (a range error) or an empty answer all give no
    // number.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// The hidden piece-dropping prompts. Only a piece code of either side whose class the
// table knows, put on a playing cell, is accepted; anything else is ignored.
void dropPiece(Game& game, Frontend& frontend) {
    namespace t = text;
    std::optional<std::int32_t> code = typedNumber(frontend.InputBox(t::DropPieceCode, AppTitle, ""));
    std::optional<std::int32_t> x = typedNumber(frontend.InputBox(t::DropPieceX, AppTitle, t::DropPieceDefaultX));
    std::optional<std::int32_t> y = typedNumber(frontend.InputBox(t::DropPieceY, AppTitle, t::DropPieceDefaultY));
    // All three prompts are always asked. If any answer is missing or not a number, the board is
    // not changed.
    if (!code || !x || !y) return;
    // The code must fit in a byte and its class must not exceed Class. The cell is checked with
    // InBoard.
    if (*code < 0 || *code > 255 || classOf(*code) > game.Class || !game.InBoard(*x, *y)) return;
    game.BanKoma(*x, *y) = *code;
}

// The middle button's code prompt; false when the answer is none of the codes.
bool codePrompt(Game& game, Frontend& frontend) {
    namespace t = text;
    std::optional<std::string> answer = frontend.InputBox(t::CodePrompt, AppTitle, "");
    if (!answer) return false;
    // The answer must equal a code exactly, with no trimming.
    if (*answer == t::CodeFullMenus)
        setmode(game, false);
    else if (*answer == t::CodeSimpleMenus)
        setmode(game, true);
    else if (*answer == t::CodeDropPiece)
        dropPiece(game, frontend);
    else
        return false;
    // True lets the caller go on to redraw the board. False makes it return before WriteBan.
    return true;
}

// The hand is laid out in columns of HandRows slots, so column 2, row 1 is slot 2*HandRows+1.
int handIndex(const Game& game) { return game.HandX * HandRows + game.HandY; }

} // namespace

int pixelToCell(double position, int cellSize) {
    if (cellSize <= 0 || !std::isfinite(position)) return 0;
    // With 32-pixel cells, 31.6 rounds to 32 and gives cell 1, and 24.5 rounds to 24. A value of
    // -10 divides to 0, so a few pixels left of the picture still map to cell 0.
    double rounded = std::nearbyint(position); // the default rounding mode takes halves to even
    // Clamping keeps huge values inside long long before the cast. Non-finite values were already
    // turned away above.
    rounded = std::clamp(rounded, -1e9, 1e9);
    return static_cast<int>(static_cast<long long>(rounded) / cellSize);
}

void BanFR_MouseMove(Game& game, int, double x, double y) {
    HandlerGuard guard(game);
    if (!guard.entered() || !game.PlayerTurn) return;
    // Board cells count from 1, so the zero-based cell index is shifted by one.
    game.CurX = pixelToCell(x, game.XSize) + 1;
    game.CurY = pixelToCell(y, game.YSize) + 1;
}

void BanFR_MouseDown(Game& game, Frontend& frontend, int button, double x, double y) {
    HandlerGuard guard(game);
    if (!guard.entered()) return;
    // Any click drops the hint, even one made on the computer's turn.
    game.dropHint();
    if (game.PlayerTurn) {
        game.CurX = pixelToCell(x, game.XSize) + 1;
        game.CurY = pixelToCell(y, game.YSize) + 1;
        if (button == MiddleButton) {
            if (!codePrompt(game, frontend)) return;
        } else if (button == LeftButton) {
            if (game.Selecting) {
                // Clicking the selected cell again cancels the selection and returns without
                // redrawing.
                if (game.SelX == game.CurX && game.SelY == game.CurY) {
                    game.Selecting = false;
                    return;
                }
                moveSelection(game, frontend, true);
                frontend.WriteWL(0);
            } else {
                SelectKoma(game, false);
                frontend.WriteWL(game.BanKoma(game.CurX, game.CurY));
            }
        } else if (button == RightButton) {
            game.Selecting = false;
            frontend.WriteWL(0);
        }
    }
    frontend.WriteBan();
}

void OkiKoma_MouseMove(Game& game, int, double x, double y) {
    HandlerGuard guard(game);
    if (!guard.entered() || game.Selecting) return;
    // Hand slots count from 0, unlike board cells.
    game.HandX = pixelToCell(x, game.XSize);
    game.HandY = pixelToCell(y, game.YSize);
    // The index is kept in 16 bits, as the hand never holds more.
    auto idx = static_cast<std::int16_t>(handIndex(game));
    // A position outside the filled slots, or one on an empty slot, sets both coordinates to -1,
    // meaning no slot is under the pointer.
    if (idx > game.OkiCount || idx < 0 || game.handEntry(idx) == 0) {
        game.HandX = -1;
        game.HandY = -1;
    }
}

void OkiKoma_MouseDown(Game& game, Frontend& frontend, int button, double x, double y) {
    HandlerGuard guard(game);
    if (!guard.entered()) return;
    game.dropHint();
    // Outside placement a click on the hand only drops the hint.
    if (!game.PlacementMode) return;
    game.HandX = pixelToCell(x, game.XSize);
    game.HandY = pixelToCell(y, game.YSize);
    if (button == LeftButton) {
        SelectOki(game);
        frontend.WriteWL(game.handEntry(handIndex(game)));
    } else if (button == RightButton) {
        game.Selecting = false;
        frontend.WriteWL(0);
    }
}

} // namespace tv
