// SPDX-License-Identifier: GPL-3.0-or-later
// The display scale: the scale that follows the screen, and the setting's words.
#include "game/menus.h"
#include "game/viewscale.h"

#include <gtest/gtest.h>

#include <limits>

namespace tv {
namespace {

TEST(ViewScale, AutoTakesTheOfferedScaleNearestTheScreensRatio) {
    struct Case {
        double ratio;
        int scale;
    };
    // Each ratio sits on or near a midpoint between neighbouring offered scales: 1.25 lies halfway
    // between 1.0 and 1.5 and already gives 150, so a tie goes to the larger scale. Ratios past
    // either end clamp to 100 or 300, and NaN gives 100.
    const Case cases[] = {{1.0, 100},
                          {0.5, 100},
                          {1.2, 100},
                          {1.25, 150},
                          {1.5, 150},
                          {1.74, 150},
                          {1.75, 200},
                          {2.0, 200},
                          {2.49, 200},
                          {2.5, 300},
                          {3.0, 300},
                          {4.0, 300},
                          {std::numeric_limits<double>::quiet_NaN(), 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(nearestOfferedScale(c.ratio), c.scale) << c.ratio;
        // Auto has to agree with nearestOfferedScale in every case.
        EXPECT_EQ(scaleInUse(AutoScale, c.ratio), c.scale) << c.ratio;
    }
    EXPECT_EQ(scaleInUse(150, 2.0), 150); // a chosen scale ignores the screen
}

TEST(ViewScale, SettingWordsAndMenuEntries) {
    // Every setting must come back unchanged from its own word.
    for (int setting : {AutoScale, 100, 150, 200, 300}) EXPECT_EQ(parseScaleWord(scaleWord(setting)), setting);
    EXPECT_EQ(scaleWord(AutoScale), "auto");
    EXPECT_EQ(scaleWord(150), "150");
    // Parsing is exact, so a different case, a space, a percent sign, an unoffered number or a
    // bare ratio gives no setting.
    for (const char* bad : {"", "Auto", "120", "200%", " 200", "2"})
        EXPECT_EQ(parseScaleWord(bad), std::nullopt) << bad;
    // The entries run from Auto through the offered scales and end at 4 for 300, so 5 and -1 give
    // no scale.
    EXPECT_EQ(scaleOfEntry(ScaleEntry::Auto), AutoScale);
    EXPECT_EQ(scaleOfEntry(ScaleEntry::First), 100);
    EXPECT_EQ(scaleOfEntry(4), 300);
    EXPECT_EQ(scaleOfEntry(5), std::nullopt);
    EXPECT_EQ(scaleOfEntry(-1), std::nullopt);
}

} // namespace
} // namespace tv
