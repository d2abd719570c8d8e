// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster.h"

#include <QPainter>

namespace assetgen {

// Format_RGB32 keeps every pixel opaque and anti-aliasing is off, so each pixel ends exactly White
// or Black, the two values clipToMask and paintRim compare against; t maps the paths' own
// coordinates onto the mask's pixels.
QImage fillMask(QSize size, const std::vector<QPainterPath>& parts, const QTransform& t) {
    QImage mask(size, QImage::Format_RGB32);
    mask.fill(Black);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setTransform(t);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (const QPainterPath& part : parts) p.drawPath(part);
    return mask;
}

// Reads the mask at every picture pixel, so the mask must be at least as large as the picture; any
// value not exactly White counts as outside.
void clipToMask(QImage& picture, const QImage& mask) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (mask.pixel(x, y) != White) picture.setPixel(x, y, White);
}

void paintRim(QImage& picture, const QImage& mask, QColor colour, int depth) {
    // A point off the image counts as outside, so white pixels along the mask's edge become rim
    // too.
    auto outside = [&](int x, int y) {
        return x < 0 || y < 0 || x >= mask.width() || y >= mask.height() || mask.pixel(x, y) != White;
    };
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            if (outside(x, y)) continue;
            bool rim = false;
            // Scans the (2·depth+1)-wide square around (x, y) and stops at the first outside
            // pixel: with depth 1 a white pixel beside a black one is rim, while depth 0 checks
            // only the pixel itself and paints nothing.
            for (int dy = -depth; dy <= depth && !rim; ++dy)
                for (int dx = -depth; dx <= depth && !rim; ++dx) rim = outside(x + dx, y + dy);
            if (rim) picture.setPixel(x, y, colour.rgb());
        }
    }
}

void blit(QImage& sheet, const QImage& part, int x, int y) {
    QPainter p(&sheet);
    // Source mode replaces the sheet's pixels, alpha included, instead of blending, so exact
    // whites and blacks arrive unchanged.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(x, y, part);
}

} // namespace assetgen
