// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixelscale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tv {

QImage scaledNearest(const QImage& source, int percent) {
    if (percent < 1 || percent > MaxScalePercent || source.isNull()) return {};
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    if (percent == 100) return src;
    auto scaled = [percent](int n) { return std::max(1, static_cast<int>((std::int64_t{n} * percent + 50) / 100)); };
    auto sourceOf = [percent](int n, int limit) {
        return std::min(limit - 1, static_cast<int>(std::int64_t{n} * 100 / percent));
    };
    QImage out(scaled(src.width()), scaled(src.height()), QImage::Format_RGB32);
    std::vector<int> column(static_cast<std::size_t>(out.width()));
    for (int x = 0; x < out.width(); ++x) column[static_cast<std::size_t>(x)] = sourceOf(x, src.width());
    // A row that samples the same source row as the one above it is a copy of that row: at
    // 300 % two rows of every three are copied instead of sampled.
    const std::size_t rowBytes = static_cast<std::size_t>(out.width()) * sizeof(QRgb);
    int sampled = -1;
    for (int y = 0; y < out.height(); ++y) {
        const int sy = sourceOf(y, src.height());
        QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (sy == sampled) {
            std::memcpy(d, out.constScanLine(y - 1), rowBytes);
            continue;
        }
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        for (int x = 0; x < out.width(); ++x) d[x] = s[column[static_cast<std::size_t>(x)]];
        sampled = sy;
    }
    return out;
}

QRect scaledRect(const QRect& design, double factor) {
    auto edge = [factor](int v) { return static_cast<int>(std::lround(v * factor)); };
    const int left = edge(design.x()), top = edge(design.y());
    return QRect(left, top, edge(design.x() + design.width()) - left, edge(design.y() + design.height()) - top);
}

} // namespace tv
