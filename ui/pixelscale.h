// SPDX-License-Identifier: GPL-3.0-or-later
// Showing pixel art larger: pictures are magnified by whole percentages with
// nearest-neighbour sampling, and rectangles of the window's layout with them. The game
// always draws at its own pixel size; only what is shown grows.
#pragma once

#include <QImage>
#include <QRect>

namespace tv {

// The largest magnification a picture is shown at, in percent.
inline constexpr int MaxScalePercent = 800;

// The picture magnified to percent / 100 of its size (rounded, at least one pixel): the
// pixel at (X, Y) is the source pixel at (X * 100 / percent, Y * 100 / percent), rounded
// down, so at a whole scale every source pixel becomes a square block of equal pixels.
// A percent outside 1..MaxScalePercent gives a null image.
QImage scaledNearest(const QImage& source, int percent);

// The size scaledNearest gives a picture of that size (for percent in 1..MaxScalePercent).
QSize scaledSize(const QSize& size, int percent);

// The pixels of `area` (of the source) magnified into `out`, a picture of the size
// scaledNearest gives and in its format (RGB32): out is left as scaledNearest would have
// made it over that area, and every other pixel as it was. Returns the rectangle of out
// that was written (empty when nothing was). The source must be RGB32.
QRect scaleNearestInto(const QImage& source, int percent, const QRect& area, QImage& out);

// A rectangle of the design layout at a magnification: each edge is multiplied and
// rounded on its own, so rectangles that touch in the design still touch.
QRect scaledRect(const QRect& design, double factor);

} // namespace tv
