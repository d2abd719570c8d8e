// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the board and the hand from the game state on QImage surfaces.
//
// Every redraw composes the whole picture off screen on BanBk and copies the result to
// the visible surfaces BanFR (board) and OkiKoma (hand); nothing is patched in place, so
// the picture always matches the state. Needs QtGui only, so the headless tools use it
// as well as the window.
#pragma once

#include "game/frontend.h"
#include "game/game.h"

#include <QImage>

namespace tv {

class BoardRenderer {
  public:
    // The hand's drawing area, inside its one-pixel frame.
    static constexpr int OkiKomaDrawWidth = Layout::OkiKomaWidth - 2;
    static constexpr int OkiKomaDrawHeight = Layout::OkiKomaHeight - 2;

    // Loads the piece sheet, the field and the banner sheet the definition names. A
    // picture that cannot be read (no regular file, no picture, or too large on disk or
    // once decoded) is reported through the frontend and replaced by a plain stand-in of
    // the size the board needs, so the game still runs.
    void loadPictures(const Game& game, Frontend& frontend);

    // Composes board and (in placement) hand from the state, then shows them. Drawing only
    // reads the game; the look-ups the simple mode's rings stand for are a step of their
    // own (LookUpRings), which the frontends run first.
    void WriteBan(const Game& game);

    // Draws frame n of the thinking banner straight onto the visible board.
    void ThinkDisp(const Game& game, int n);

    const QImage& BanFR() const { return banFR_; }
    const QImage& OkiKoma() const { return okiKoma_; }

    // The loaded sheets, for tests and tools.
    QImage KomaBmp, BanBmp, tnkBMP;

    // Shows the computer's pieces with their classes, in the player's pictures recoloured
    // red and blue swapped, as a look back at a finished game does; off in play.
    bool revealComputer = false;

  private:
    void ensureSurfaces(const Game& game);
    void drawHand(const Game& game);
    void drawBoard(const Game& game);
    void drawRing(const Game& game, int x, int y);
    void drawHint(const Game& game);
    void putSprite(QImage& dst, int dx, int dy, int sx, int row, int maskRow, int w, int h) const;
    // The player's row of the piece sheet in the computer's colours (made when first needed).
    const QImage& revealedSheet();

    QImage banBk_;
    QImage banFR_;
    QImage okiKoma_;
    QImage revealed_;
    qint64 revealedFrom_ = 0; // the cache key of the sheet revealed_ was made from
};

// Block transfers between surfaces with the classic raster operations. A source area
// that reaches beyond the source image transfers only the part that exists; the rest of
// the destination is left as it was.
enum class Rop { Copy, Or, And };
void blit(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h, Rop rop);

// The colours of the classic sixteen-colour palette used for boxes and outlines.
QRgb paletteColour(int index);

} // namespace tv
