// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixelscale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tv {

namespace {

int scaledLength(int n, int percent) { return std::max(1, static_cast<int>((std::int64_t{n} * percent + 50) / 100)); }

// The source pixel shown at position n of the magnified picture, along an axis of limit
// source pixels.
int sourceOf(int n, int percent, int limit) {
    return std::min(limit - 1, static_cast<int>(std::int64_t{n} * 100 / percent));
}

// The first position of the magnified picture that shows source pixel s or one after it.
int firstShowing(int s, int percent) { return static_cast<int>((std::int64_t{s} * percent + 99) / 100); }

} // namespace

QImage scaledNearest(const QImage& source, int percent) {
    if (percent < 1 || percent > MaxScalePercent || source.isNull()) return {};
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    if (percent == 100) return src;
    QImage out(scaledSize(src.size(), percent), QImage::Format_RGB32);
    scaleNearestInto(src, percent, src.rect(), out);
    return out;
}

QSize scaledSize(const QSize& size, int percent) {
    return {scaledLength(size.width(), percent), scaledLength(size.height(), percent)};
}

QRect scaleNearestInto(const QImage& src, int percent, const QRect& area, QImage& out) {
    if (percent < 1 || percent > MaxScalePercent || src.isNull() || out.isNull()) return {};
    const QRect part = area & src.rect();
    if (part.isEmpty()) return {};
    // The span of the magnified picture showing the part: up to the first position that
    // shows the next source pixel, or to the end when the part reaches the source's edge.
    auto span = [percent](int from, int to, int limit, int outLimit) {
        const int first = std::min(outLimit, firstShowing(from, percent));
        const int end = to >= limit ? outLimit : std::min(outLimit, firstShowing(to, percent));
        return std::pair{first, end};
    };
    const auto [x0, x1] = span(part.left(), part.right() + 1, src.width(), out.width());
    const auto [y0, y1] = span(part.top(), part.bottom() + 1, src.height(), out.height());
    if (x0 >= x1 || y0 >= y1) return {};
    std::vector<int> column(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) column[static_cast<std::size_t>(x - x0)] = sourceOf(x, percent, src.width());
    // A row that samples the same source row as the one above it is a copy of that row: at
    // 300 % two rows of every three are copied instead of sampled.
    const std::size_t rowBytes = column.size() * sizeof(QRgb);
    int sampled = -1;
    for (int y = y0; y < y1; ++y) {
        const int sy = sourceOf(y, percent, src.height());
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y)) + x0;
        if (sy == sampled) {
            std::memcpy(d, reinterpret_cast<const QRgb*>(out.constScanLine(y - 1)) + x0, rowBytes);
            continue;
        }
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        for (std::size_t i = 0; i < column.size(); ++i) d[i] = s[column[i]];
        sampled = sy;
    }
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

QRect scaledRect(const QRect& design, double factor) {
    auto edge = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    const int left = edge(design.x()), top = edge(design.y());
    return QRect(left, top, edge(design.x() + design.width()) - left, edge(design.y() + design.height()) - top);
}

} // namespace tv
