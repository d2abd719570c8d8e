// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of the tests of windows: an application object on the offscreen
// platform, so that windows open without a display, then every test.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
