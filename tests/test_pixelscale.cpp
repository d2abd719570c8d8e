// SPDX-License-Identifier: GPL-3.0-or-later
// Magnifying pictures: every pixel of the result is the source pixel its position samples,
// whatever shortcut the scaler takes for rows that repeat.
#include "ui/pixelscale.h"

#include <gtest/gtest.h>

#include <random>

namespace tv {
namespace {

TEST(ScaledNearest, EveryPixelIsTheSourcePixelItSamples) {
    std::mt19937 rng(17);
    QImage source(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFFu));

    for (int percent : {1, 33, 50, 99, 100, 101, 125, 150, 175, 200, 250, 300, 333, 800}) {
        SCOPED_TRACE(percent);
        const QImage out = scaledNearest(source, percent);
        ASSERT_FALSE(out.isNull());
        EXPECT_EQ(out.width(), std::max(1, (source.width() * percent + 50) / 100));
        EXPECT_EQ(out.height(), std::max(1, (source.height() * percent + 50) / 100));
        int wrong = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const int sx = std::min(source.width() - 1, x * 100 / percent);
                const int sy = std::min(source.height() - 1, y * 100 / percent);
                wrong += out.pixel(x, y) != source.pixel(sx, sy);
            }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_TRUE(scaledNearest(source, 0).isNull());
    EXPECT_TRUE(scaledNearest(source, MaxScalePercent + 1).isNull());
}

} // namespace
} // namespace tv
