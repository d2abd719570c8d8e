// SPDX-License-Identifier: GPL-3.0-or-later
// taravelle-cli's `png FILE [SCALE]`: the board as the window shows it at a display scale.
#include "support/tempfolder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace tv {
namespace {

// Runs the driver on these commands in a folder of its own; returns its exit status.
int runCli(const testing::TempFolder& tmp, const std::string& commands) {
    std::ofstream(tmp.file("commands")) << commands;
    const std::string line = std::string("'") + TV_CLI + "' --seed 1 '" + tmp.file("t.INI") + "' < '" +
                             tmp.file("commands") + "' > '" + tmp.file("output") + "' 2>&1";
    return std::system(line.c_str());
}

QImage load(const testing::TempFolder& tmp, const char* name) {
    return QImage(QString::fromStdString(tmp.file(name))).convertToFormat(QImage::Format_RGB32);
}

TEST(CliPng, AScaledPictureIsTheBoardInBlocksOfItsPixels) {
    const testing::TempFolder tmp("tv-clipng");
    ASSERT_EQ(runCli(tmp, "menu MenuFile 7\npng " + tmp.file("plain.png") + "\npng " + tmp.file("twice.png") +
                              " 2\npng " + tmp.file("half.png") + " 1.5\n"),
              0);
    const QImage plain = load(tmp, "plain.png"), twice = load(tmp, "twice.png"), half = load(tmp, "half.png");
    ASSERT_EQ(plain.size(), QSize(440, 440));
    ASSERT_EQ(twice.size(), QSize(880, 880));
    ASSERT_EQ(half.size(), QSize(660, 660));
    int wrong2 = 0, wrong15 = 0;
    for (int y = 0; y < twice.height(); ++y)
        for (int x = 0; x < twice.width(); ++x) wrong2 += twice.pixel(x, y) != plain.pixel(x / 2, y / 2);
    // At 150 % pixels alternate between two and one screen pixels: 0 0 1 2 2 3 ...
    for (int y = 0; y < half.height(); ++y)
        for (int x = 0; x < half.width(); ++x) wrong15 += half.pixel(x, y) != plain.pixel(x * 2 / 3, y * 2 / 3);
    EXPECT_EQ(wrong2, 0);
    EXPECT_EQ(wrong15, 0);
}

TEST(CliPng, AScaleThatIsNoNumberOrTooLargeIsRefused) {
    for (const char* scale : {"0", "9", "-2", "2x", "two", "1.5.1"}) {
        const testing::TempFolder tmp("tv-clipng");
        EXPECT_NE(runCli(tmp, "png " + tmp.file("p.png") + " " + scale + "\n"), 0) << scale;
        std::ifstream in(tmp.file("output"));
        std::string said;
        std::getline(in, said);
        EXPECT_NE(said.find("expects a scale"), std::string::npos) << said;
    }
}

} // namespace
} // namespace tv
