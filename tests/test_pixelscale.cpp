// SPDX-License-Identifier: GPL-3.0-or-later
// Magnifying pictures: every pixel of the result is the source pixel its position samples,
// whatever shortcut the scaler takes for rows that repeat.
#include "ui/pixelscale.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace tv {
namespace {

// Each output pixel is checked against the source pixel it should sample, for a range of percents,
// so any shortcut the scaler takes for repeated rows or columns still has to give the same pixels.
TEST(ScaledNearest, EveryPixelIsTheSourcePixelItSamples) {
    std::mt19937 rng(17);
    // Every pixel gets a random colour with the alpha byte forced to FF, so a wrong sample almost
    // surely shows as a mismatch.
    QImage source(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFFu));

    // The percents run below, at and above 100, and include ones like 33 and 333 whose sampling
    // steps are not whole.
    for (int percent : {1, 33, 50, 99, 100, 101, 125, 150, 175, 200, 250, 300, 333, 800}) {
        SCOPED_TRACE(percent);
        const QImage out = scaledNearest(source, percent);
        ASSERT_FALSE(out.isNull());
        // The expected size is rounded to the nearest pixel and is never below 1; for example, 37
        // wide at 33% gives (1221 + 50) / 100 = 12.
        EXPECT_EQ(out.width(), std::max(1, (source.width() * percent + 50) / 100));
        EXPECT_EQ(out.height(), std::max(1, (source.height() * percent + 50) / 100));
        int wrong = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                // The sampled column is x * 100 / percent, clamped to the last column; at 150%, x
                // = 4 samples 400 / 150 = 2.
                const int sx = std::min(source.width() - 1, x * 100 / percent);
                const int sy = std::min(source.height() - 1, y * 100 / percent);
                wrong += out.pixel(x, y) != source.pixel(sx, sy);
            }
        EXPECT_EQ(wrong, 0);
    }
    // A percent of 0, or one above MaxScalePercent, yields a null image rather than a picture.
    EXPECT_TRUE(scaledNearest(source, 0).isNull());
    EXPECT_TRUE(scaledNearest(source, MaxScalePercent + 1).isNull());
}

// Magnifying one area into a picture already magnified leaves it as magnifying the whole
// would, and every pixel outside what it says it wrote untouched.
TEST(ScaledNearest, AnAreaIsWrittenAsTheWholeWouldBeAndNothingElse) {
    std::mt19937 rng(5);
    QImage source(41, 29, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) source.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFFu));
    // The areas cover a corner pixel, an inner block, a strip along an edge, areas hanging off the
    // top-left and bottom-right, and the whole source.
    const std::vector<QRect> areas{QRect(0, 0, 1, 1),   QRect(5, 7, 9, 3),     QRect(32, 0, 9, 29),
                                   QRect(40, 28, 1, 1), QRect(-4, -4, 10, 10), QRect(30, 20, 40, 40),
                                   QRect(0, 0, 41, 29)};
    for (int percent : {33, 100, 150, 200, 300, 333}) {
        const QImage whole = scaledNearest(source, percent);
        ASSERT_EQ(whole.size(), scaledSize(source.size(), percent));
        for (const QRect& area : areas) {
            SCOPED_TRACE(::testing::Message() << percent << "% of " << area.x() << "," << area.y() << " "
                                              << area.width() << "x" << area.height());
            QImage out(whole.size(), QImage::Format_RGB32);
            // A fill colour that no written pixel should keep, so untouched pixels can be told
            // apart.
            out.fill(0xFF123456u);
            const QRect written = scaleNearestInto(source, percent, area, out);
            int wrong = 0, shownOutside = 0;
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x) {
                    const int sx = std::min(source.width() - 1, x * 100 / percent);
                    const int sy = std::min(source.height() - 1, y * 100 / percent);
                    // The area is first clipped to the source, so its off-picture parts sample
                    // nothing.
                    const bool inArea = (area & source.rect()).contains(sx, sy);
                    if (inArea && !written.contains(x, y)) ++shownOutside;
                    if (written.contains(x, y))
                        wrong += out.pixel(x, y) != whole.pixel(x, y) || !inArea;
                    else
                        wrong += out.pixel(x, y) != 0xFF123456u;
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(shownOutside, 0); // every position showing the area was written
        }
    }
    QImage out(10, 10, QImage::Format_RGB32);
    // An area that does not overlap the 41x29 source at all reports an empty written rectangle.
    EXPECT_TRUE(scaleNearestInto(source, 100, QRect(50, 50, 5, 5), out).isEmpty()); // wholly outside
}

} // namespace
} // namespace tv
