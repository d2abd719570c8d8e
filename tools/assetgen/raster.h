// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel work shared by the piece sheet and the banner. Sprites are put on the board by
// ORing the mask and then ANDing the picture, so a mask must be pure black and white and
// the picture pure white wherever the mask is black. These helpers keep both exact.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <vector>

namespace assetgen {

inline constexpr QRgb White = 0xFFFFFFFF;
inline constexpr QRgb Black = 0xFF000000;

// A mask of the given size: the paths filled white without anti-aliasing, black elsewhere.
QImage fillMask(QSize size, const std::vector<QPainterPath>& parts, const QTransform& t);

// Sets every picture pixel outside the mask to pure white.
void clipToMask(QImage& picture, const QImage& mask);

// Paints the mask's rim in colour: every white mask pixel within depth pixels (chessboard
// distance) of a black pixel or of the image border.
void paintRim(QImage& picture, const QImage& mask, QColor colour, int depth);

// Copies a w x h image into sheet at (x, y).
void blit(QImage& sheet, const QImage& part, int x, int y);

} // namespace assetgen
