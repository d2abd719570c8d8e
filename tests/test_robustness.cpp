// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded random sessions: odd but loadable definition files and random sequences of
// clicks, hand clicks, menu commands, prompt answers and ticks, with the real renderer
// behind the redraws. Under the sanitizer build this is where memory and arithmetic
// faults surface; in every build the state must stay consistent after every event.
#include "control/menucommands.h"
#include "control/startup.h"
#include "data/settings.h"
#include "game/input.h"
#include "game/turnloop.h"
#include "opponent/think.h"
#include "support/headlessfrontend.h"
#include "support/tempfolder.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace tv {
namespace {

namespace fs = std::filesystem;

// A definition file that loads but pushes the edges: small and odd boards, terrain of
// every kind, counts that may not fit the zones, odd picture numbers and banner values.
std::string randomDefinition(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int maxX = pick(1, 13), maxY = pick(1, 13), classes = pick(0, 14);
    std::string t = "[Taravelle]\r\n[Ban]\r\nXSize=" + std::to_string(pick(4, 48)) +
                    "\r\nYSize=" + std::to_string(pick(4, 48)) + "\r\nMaxX=" + std::to_string(maxX) +
                    "\r\nMaxY=" + std::to_string(maxY) + "\r\n";
    const std::string terrain = "000000044488823HHHG9Z{a";
    for (int y = 1; y <= maxY; ++y) {
        t += "Y" + std::to_string(y) + "=";
        for (int x = 0; x < pick(0, maxX + 2); ++x) t += terrain[static_cast<std::size_t>(pick(0, 22))];
        t += "\r\n";
    }
    t += "[Think]\r\nLeft=" + std::to_string(pick(-50, 400)) + "\r\nTop=" + std::to_string(pick(-50, 400)) +
         "\r\nWidth=" + std::to_string(pick(-5, 300)) + "\r\nHeight=" + std::to_string(pick(-5, 60)) +
         "\r\nChangeTime=" + std::to_string(pick(-2, 4)) + "\r\nImageNumber=" + std::to_string(pick(-2, 5)) +
         "\r\nSprite=" + std::to_string(pick(0, 1)) + "\r\n[Koma]\r\nClass=" + std::to_string(classes) + "\r\n";
    for (int i = 0; i <= classes; ++i) {
        t += "[Koma" + std::to_string(i) + "]\r\npNumber=" + std::to_string(pick(0, 3)) +
             "\r\neNumber=" + std::to_string(pick(0, 3)) + "\r\nMove=" + std::to_string(pick(0, 4)) +
             "\r\nRefer=" + std::to_string(pick(-3, 40)) + "\r\n";
        for (const char* ability : {"Landing", "Flying", "Undersea", "Tank", "Hikouki"})
            if (pick(0, 3) == 0) t += std::string(ability) + "=True\r\n";
        t += "Standings=";
        for (int j = 0; j <= classes + 1; ++j) t += static_cast<char>('0' + pick(0, 9));
        t += "\r\n";
    }
    return t;
}

// The state every handler must leave behind, whatever happened.
void expectConsistent(const Game& g, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(g.inconsistency(), "");
}

TEST(Robustness, RandomDefinitionsAndRandomSessions) {
    const testing::TempFolder tmp("tv-robustness");
    const fs::path dir = tmp.path();
    const MenuId arrays[] = {MenuId::File, MenuId::Conn, MenuId::Conf, MenuId::Main, MenuId::Inf};
    const std::string answers[] = {"OK",
                                   "Cancel",
                                   "Yes",
                                   "No",
                                   "-",
                                   "vandrop",
                                   "brik",
                                   "plinth",
                                   "130",
                                   "2",
                                   "8",
                                   "x",
                                   (dir / "f.pvd").string(),
                                   (dir / "easy2.ini").string(),
                                   "999",
                                   "-5",
                                   "0"};
    // Any answer may end up as a file name in a dialog, so the session runs inside its
    // own folder.
    const fs::path before = fs::current_path();
    int events = 0;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        fs::remove_all(dir); // each session starts from an empty folder
        fs::create_directories(dir);
        std::ofstream(dir / "easy2.ini", std::ios::binary) << randomDefinition(rng);
        std::ofstream(dir / "other.inf", std::ios::binary) << randomDefinition(rng);
        fs::current_path(dir);

        Game g;
        HeadlessFrontend fe(g);
        ASSERT_TRUE(Form_Load(g, fe, {dir.string(), "taravelle", (dir / "t.INI").string(), seed}));
        fe.WriteBan();
        for (int step = 0; step < 120; ++step) {
            const int what = pick(0, 99);
            const double px = pick(-100, 700) + pick(0, 1) * 0.5, py = pick(-100, 700) + pick(0, 1) * 0.5;
            if (what < 30) {
                BanFR_MouseMove(g, 0, px, py);
                BanFR_MouseDown(g, fe, std::array{1, 1, 1, 2, 4}[static_cast<std::size_t>(pick(0, 4))], px, py);
            } else if (what < 45) {
                OkiKoma_MouseMove(g, 0, px / 2, py / 2);
                OkiKoma_MouseDown(g, fe, pick(1, 2), px / 2, py / 2);
            } else if (what < 65) {
                const MenuId array = arrays[pick(0, 4)];
                menuClick(g, fe, array, pick(-1, 20));
                if (fe.closeRequested) break;
            } else if (what < 80) {
                fe.queueAnswer(answers[pick(0, 16)]);
            } else {
                tmrMain_Timer(g, fe);
                for (int t = 0; t < 100 && g.tmrThinkEnabled; ++t) tmrThink_Timer(g, fe);
            }
            ++events;
            expectConsistent(g, "seed " + std::to_string(seed) + " step " + std::to_string(step));
            if (::testing::Test::HasFatalFailure()) {
                fs::current_path(before);
                return;
            }
        }
    }
    fs::current_path(before);
    EXPECT_GT(events, 40 * 60); // most sessions run their course rather than closing early
}

} // namespace
} // namespace tv

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // image plugins and text need an application object
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
