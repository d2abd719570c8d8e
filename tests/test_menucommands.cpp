// SPDX-License-Identifier: GPL-3.0-or-later
// The menu commands: menu sets, one-click commands, markers, resignation, display
// switches, the version box and the definition-file menu.
#include "control/menucommands.h"
#include "control/startup.h"
#include "data/ini.h"
#include "data/settings.h"
#include "game/standings.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tv {
namespace {

using testing::ClassSpec;
using testing::makeGame;

Game board() {
    Game g =
        makeGame({"eeee", "....", "....", "pppp"},
                 {ClassSpec{.name = "艦", .move = 1, .standings = "311", .pNumber = 2, .eNumber = 2},
                  ClassSpec{.name = "機", .move = 2, .standings = "301", .flying = true, .pNumber = 1, .eNumber = 1}});
    g.OkiCount = 3;
    g.OkiList = {1, 1, 2, 0};
    return g;
}

std::vector<std::string> visibleTopLevel(const Game& g) {
    std::vector<std::string> v;
    for (const auto& [i, item] : g.menus.MenuMain)
        if (item.visible) v.push_back(item.caption);
    return v;
}

TEST(MenuCommands, SwitchingBetweenTheTwoMenuSets) {
    Game g = board();
    ScriptedFrontend fe;
    EXPECT_EQ(visibleTopLevel(g).size(), 7u);
    menuClick(g, fe, MenuId::Main, MainEntry::SwitchMode);
    EXPECT_TRUE(g.EasySelect);
    EXPECT_EQ(visibleTopLevel(g),
              (std::vector<std::string>{"ゲーム開始(&S)", "投了する(&T)", "勝敗表を表示する(&D)", "ゲームモード切替"}));
    menuClick(g, fe, MenuId::Main, MainEntry::SwitchMode);
    EXPECT_FALSE(g.EasySelect);
    EXPECT_EQ(visibleTopLevel(g),
              (std::vector<std::string>{"こま配置(&K)", "ｹﾞｰﾑ(&G)", "設定(&C)", "ゲームモード切替"}));
}

TEST(MenuCommands, OnlyEntriesAPlayerCouldClickAreClickable) {
    Menus m = Menus::initial();
    showMenuSet(m, false);
    m.MenuInf[1].caption = "b.inf";
    struct Case {
        MenuId array;
        int index;
        bool clickable;
    };
    const Case full[] = {
        {MenuId::File, FileEntry::RandomPlace, true},
        {MenuId::Conn, ConnEntry::StartFirst, false}, // disabled until the hand is closed
        {MenuId::Conn, ConnEntry::Resign, true},
        {MenuId::Conn, 2, false},                    // a separator
        {MenuId::Conn, 6, false},                    // no such entry
        {MenuId::Main, MainEntry::EasyStart, false}, // hidden in the full set
        {MenuId::Main, MainEntry::Settings, true},
        {MenuId::Conf, ConfEntry::DefinitionFiles, false}, // the definition submenu is opened, not clicked
        {MenuId::Inf, 1, true},
        {MenuId::Inf, 2, false},                 // no such entry
        {MenuId::Conf, 9, false},                // a separator
        {MenuId::Conf, ConfEntry::Scale, false}, // the scale submenu is opened
        {MenuId::Scale, ScaleEntry::Auto, true},
        {MenuId::Scale, 4, true},  // the last scale, 300 %
        {MenuId::Scale, 5, false}, // no such entry
        {MenuId::Conf, ConfEntry::Help, true},
    };
    for (const Case& c : full)
        EXPECT_EQ(m.clickable(c.array, c.index), c.clickable) << menuName(c.array) << "(" << c.index << ")";
    EXPECT_EQ(menuNamed("MenuNone"), std::nullopt); // no such array

    // In the simple set the full menus and everything under them are out of reach.
    showMenuSet(m, true);
    EXPECT_TRUE(m.clickable(MenuId::Main, MainEntry::EasyStart));
    EXPECT_FALSE(m.clickable(MenuId::File, FileEntry::RandomPlace));
    EXPECT_FALSE(m.clickable(MenuId::Inf, 0));
    EXPECT_FALSE(m.clickable(MenuId::Scale, ScaleEntry::Auto));
    showMenuSet(m, false);
    m.MenuMain[MainEntry::Settings].enabled = false;
    EXPECT_FALSE(m.clickable(MenuId::Conf, ConfEntry::MessageBoxes));
    EXPECT_FALSE(m.clickable(MenuId::Inf, 0));
    EXPECT_FALSE(m.clickable(MenuId::Scale, ScaleEntry::First));
}

// Each array goes by the name the scripts' `menu` command and the dump's keys use, reads
// back from it, and is the member of Menus of that name; no other word reads as an array.
TEST(MenuCommands, EveryArrayGoesByTheNameTheScriptsAndTheDumpUse) {
    Menus m = Menus::initial();
    struct Case {
        MenuId id;
        const char* name;
        const MenuArray* member;
    };
    const Case cases[] = {
        {MenuId::Main, "MenuMain", &m.MenuMain},
        {MenuId::File, "MenuFile", &m.MenuFile},
        {MenuId::Conn, "MenuConn", &m.MenuConn},
        {MenuId::Conf, "MenuConf", &m.MenuConf},
        {MenuId::Inf, "MenuInf", &m.MenuInf},
        {MenuId::Scale, "MenuScale", &m.MenuScale},
        {MenuId::Strength, "MenuStrength", &m.MenuStrength},
    };
    ASSERT_EQ(std::size(cases), MenuArrays.size());
    for (const Case& c : cases) {
        EXPECT_STREQ(menuName(c.id), c.name);
        EXPECT_EQ(menuNamed(c.name), c.id) << c.name;
        EXPECT_EQ(&m.array(c.id), c.member) << c.name;
    }
    for (const char* word : {"", "menufile", "MenuFile ", "File", "Menu", "MenuFile(0)"})
        EXPECT_EQ(menuNamed(word), std::nullopt) << word;
}

// The menu bar opens the three full menus, and the settings menu its three submenus; every
// other entry is clicked.
TEST(MenuCommands, TheEntriesThatOpenASubmenuLeadToIt) {
    EXPECT_EQ(Menus::submenuAt(MenuId::Main, MainEntry::Placement), MenuId::File);
    EXPECT_EQ(Menus::submenuAt(MenuId::Main, MainEntry::Game), MenuId::Conn);
    EXPECT_EQ(Menus::submenuAt(MenuId::Main, MainEntry::Settings), MenuId::Conf);
    EXPECT_EQ(Menus::submenuAt(MenuId::Conf, ConfEntry::DefinitionFiles), MenuId::Inf);
    EXPECT_EQ(Menus::submenuAt(MenuId::Conf, ConfEntry::Scale), MenuId::Scale);
    EXPECT_EQ(Menus::submenuAt(MenuId::Conf, ConfEntry::Strength), MenuId::Strength);
    EXPECT_EQ(Menus::submenuAt(MenuId::Main, MainEntry::EasyStart), std::nullopt);
    EXPECT_EQ(Menus::submenuAt(MenuId::Conf, ConfEntry::Help), std::nullopt);
    // The same numbers in other arrays open nothing.
    EXPECT_EQ(Menus::submenuAt(MenuId::File, MainEntry::Placement), std::nullopt);
    EXPECT_EQ(Menus::submenuAt(MenuId::Conn, ConfEntry::Scale), std::nullopt);
}

TEST(MenuCommands, TheScaleSubmenuChoosesOneScaleAndChecksItAlone) {
    Game g = board();
    ScriptedFrontend fe;
    const Menus before = g.menus;
    EXPECT_EQ(g.Scale, AutoScale);
    auto checkedEntries = [&g] {
        std::vector<int> v;
        for (const auto& [entry, item] : g.menus.MenuScale)
            if (item.checked) v.push_back(entry);
        return v;
    };
    EXPECT_EQ(checkedEntries(), std::vector<int>{ScaleEntry::Auto});
    const std::vector<std::string> captions = {"自動", "100%", "150%", "200%", "300%"};
    for (int entry = 0; entry < 5; ++entry)
        EXPECT_EQ(g.menus.MenuScale[entry].caption, captions[static_cast<std::size_t>(entry)]);

    const int scales[] = {100, 150, 200, 300};
    for (int entry = 1; entry <= 4; ++entry) {
        menuClick(g, fe, MenuId::Scale, entry);
        EXPECT_EQ(g.Scale, scales[entry - 1]);
        EXPECT_EQ(checkedEntries(), std::vector<int>{entry});
    }
    menuClick(g, fe, MenuId::Scale, 7); // no such entry: nothing changes
    EXPECT_EQ(g.Scale, 300);
    menuClick(g, fe, MenuId::Scale, ScaleEntry::Auto);
    EXPECT_EQ(g.Scale, AutoScale);
    EXPECT_EQ(g.menus, before);
    EXPECT_TRUE(fe.boxes.empty());
}

TEST(MenuCommands, OneClickStartAndResign) {
    Game g = board();
    ScriptedFrontend fe;
    menuClick(g, fe, MenuId::Main, MainEntry::EasyStart); // the rest of the hand at random, then play first
    EXPECT_FALSE(g.PlacementMode);
    EXPECT_TRUE(g.PlayerTurn);
    int mine = 0, theirs = 0;
    for (int y = 1; y <= g.MaxY; ++y)
        for (int x = 1; x <= g.MaxX; ++x) mine += g.IsMine(x, y), theirs += g.IsEnemy(x, y);
    EXPECT_EQ(mine, 3);
    EXPECT_EQ(theirs, 3);
    menuClick(g, fe, MenuId::Main, MainEntry::EasyResign); // resign at once, no question
    EXPECT_TRUE(fe.boxes.empty());
    EXPECT_TRUE(g.PlacementMode);
    EXPECT_EQ(g.GameCount, 1);
}

TEST(MenuCommands, ResignAsksFirst) {
    for (const char* answer : {"No", "Yes"}) {
        Game g = board();
        ScriptedFrontend fe;
        g.PlacementMode = false;
        fe.queueAnswer(answer);
        menuClick(g, fe, MenuId::Conn, ConnEntry::Resign);
        ASSERT_EQ(fe.boxes.size(), 1u);
        EXPECT_EQ(fe.boxes[0].text, "本当に投了しますか？");
        EXPECT_EQ(fe.boxes[0].buttons, "YesNo");
        EXPECT_EQ(fe.boxes[0].caption, "Taravelle");
        EXPECT_EQ(g.PlacementMode, std::string(answer) == "Yes");
    }
}

TEST(MenuCommands, MarkersTakeTheLastMoveCell) {
    Game g = board();
    ScriptedFrontend fe;
    menuClick(g, fe, MenuId::Conn, ConnEntry::Marker2); // before any move: cell (0, 0), off the board
    EXPECT_TRUE(g.MarkOn[2]);
    EXPECT_TRUE(g.menus.MenuConn[ConnEntry::Marker2].checked);
    EXPECT_EQ(g.MarkX[2], 0);
    g.LastX = 3, g.LastY = 2;
    menuClick(g, fe, MenuId::Conn, ConnEntry::Marker1);
    EXPECT_TRUE(g.MarkOn[1]);
    EXPECT_EQ(g.MarkX[1], 3);
    EXPECT_EQ(g.MarkY[1], 2);
    EXPECT_EQ(g.MarkX[2], 0); // the other marker stays where it was
    g.LastX = 1, g.LastY = 4;
    menuClick(g, fe, MenuId::Conn, ConnEntry::Marker2); // off: hidden, and its cell moves to the last move
    EXPECT_FALSE(g.MarkOn[2]);
    EXPECT_FALSE(g.menus.MenuConn[ConnEntry::Marker2].checked);
    EXPECT_EQ(g.MarkX[2], 1);
    EXPECT_EQ(g.MarkY[2], 4);
    EXPECT_TRUE(g.MarkOn[1]);
}

TEST(MenuCommands, DisplaySwitchesAndTheVersionBox) {
    Game g = board();
    ScriptedFrontend fe;
    g.layout = Layout::compute(11, 11, 40, 40);
    g.menus.MenuConf[ConfEntry::Log].checked = true;
    menuClick(g, fe, MenuId::Conf, ConfEntry::MessageBoxes);
    EXPECT_TRUE(g.MsgDisp);
    menuClick(g, fe, MenuId::Conf, ConfEntry::ApplyNow);
    EXPECT_TRUE(g.ApplyNow);
    menuClick(g, fe, MenuId::Conf, ConfEntry::Log);
    EXPECT_FALSE(g.LogDisp);
    EXPECT_EQ(g.layout.width, 448); // the board frame and the window's border only
    menuClick(g, fe, MenuId::Conf, ConfEntry::Log);
    EXPECT_EQ(g.layout.width, 645);
    menuClick(g, fe, MenuId::Conf, ConfEntry::Standings);
    EXPECT_TRUE(fe.standingsShown);
    menuClick(g, fe, MenuId::Conf, ConfEntry::Standings);
    EXPECT_FALSE(fe.standingsShown);
    menuClick(g, fe, MenuId::Conf, ConfEntry::Help);
    EXPECT_EQ(fe.helpShown, 1);

    g.GameCount = 12;
    g.ThinkPhase = 5;
    menuClick(g, fe, MenuId::Conf, ConfEntry::Version);
    ASSERT_EQ(fe.boxes.size(), 1u);
    EXPECT_EQ(fe.boxes[0].text, "Taravelle Ver. " + std::to_string(TV_VERSION_MAJOR) + "." +
                                    std::to_string(TV_VERSION_MINOR) + "." + std::to_string(TV_VERSION_PATCH) +
                                    "\r\nゲーム回数：12");
    EXPECT_EQ(fe.boxes[0].caption, "5");
}

TEST(Standings, LinesRowsAndRedraws) {
    Game g = board();
    g.StandingsDisp = "  AB";
    g.StandingsMark = {"x", "o", "t", "-", "?"};
    g.KomaTable[2].Standings = {3, 0, 7}; // an outcome without a symbol shows its digit
    std::vector<StandingsLine> lines;
    EXPECT_FALSE(standingsRedraw(g, 128, lines)); // window closed: nothing, not even the code
    EXPECT_EQ(g.ShownKoma, 0);
    g.menus.MenuConf[ConfEntry::Standings].checked = true;
    ASSERT_TRUE(standingsRedraw(g, 128, lines));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "  AB");
    EXPECT_EQ(lines[1].text, "艦oo");
    EXPECT_EQ(lines[2].text, "機x7");
    for (const auto& l : lines) EXPECT_FALSE(l.red);
    EXPECT_FALSE(standingsRedraw(g, 128, lines)); // the same code again: no redraw
    ASSERT_TRUE(standingsRedraw(g, 2, lines));
    EXPECT_TRUE(lines[2].red);
    EXPECT_FALSE(lines[0].red || lines[1].red);
    ASSERT_TRUE(standingsRedraw(g, 2 + EnemyFlag, lines)); // a computer piece: no row
    for (const auto& l : lines) EXPECT_FALSE(l.red);

    Game empty = makeGame({"."}, {});
    empty.menus.MenuConf[ConfEntry::Standings].checked = true;
    ASSERT_TRUE(standingsRedraw(empty, 128, lines));
    EXPECT_EQ(lines.size(), 1u);
}

namespace fs = std::filesystem;

class DefinitionMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        write("easy2.ini", "[Taravelle]\r\n[Ban]\r\nMaxX=5\r\nMaxY=5\r\n[Koma]\r\nClass=1\r\n[Koma1]\r\npNumber=2\r\n");
        write("a.INF", "[Taravelle]\r\n[Ban]\r\nMaxX=abc\r\n");
        write("c.txt", "");
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    testing::TempFolder tmp{"tv-definition-menu"};
    const fs::path dir = tmp.path();
};

// Entry i is the i-th "*.inf" file, captioned with its set's name; the standard set comes
// last, below a separator, so that it can always be chosen again.
TEST_F(DefinitionMenu, OneEntryPerFileThenTheStandardSetAndApplyingAChoice) {
    // b.inf's display name is stored in CP932.
    write("b.inf", std::string("[Taravelle]\r\nName=B\x82\xcc\x8a\x43\r\n[Ban]\r\nMaxX=7\r\nMaxY=6\r\n"));
    Game g;
    ScriptedFrontend fe;
    ASSERT_TRUE(Form_Load(g, fe, {dir.string(), "taravelle", (dir / "t.INI").string(), 1}));
    EXPECT_EQ(g.lstKoma, (std::vector<std::string>{"a.INF", "b.inf"}));
    auto captionsAndChecks = [&g] {
        std::vector<std::pair<std::string, bool>> out;
        for (const auto& [index, item] : g.menus.MenuInf) out.emplace_back(item.caption, item.checked);
        return out;
    };
    using Entries = std::vector<std::pair<std::string, bool>>;
    for (int i = 0; i < 2; ++i) menuClick(g, fe, MenuId::Main, MainEntry::Settings); // opened twice: no duplicates
    EXPECT_EQ(captionsAndChecks(), (Entries{{"a.INF", false}, {"Bの海", false}, {"-", false}, {"easy2.ini", true}}));
    EXPECT_FALSE(g.menus.clickable(MenuId::Inf, 2)); // the separator

    g.menus.MenuConf[ConfEntry::ApplyNow].checked = false; // apply-now off: only the name changes
    menuClick(g, fe, MenuId::Inf, 1);
    EXPECT_EQ(g.KomaData, "b.inf");
    EXPECT_EQ(g.MaxX, 5);
    EXPECT_FALSE(fs::exists(dir / "t.INI"));
    menuClick(g, fe, MenuId::Main, MainEntry::Settings);
    EXPECT_TRUE(g.menus.MenuInf[3].checked); // the set in use is still the standard one

    // Applied during a game: the game ends without a verdict and placement begins on the
    // new sea with the whole hand.
    g.menus.MenuConf[ConfEntry::ApplyNow].checked = true;
    g.PlacementMode = false;
    g.PlayerTurn = false;
    g.OkiKomaVisible = false;
    g.txtMsg = "a report";
    g.BanKoma(2, 2) = 1;
    const std::size_t boxes = fe.boxes.size();
    menuClick(g, fe, MenuId::Inf, 1);
    EXPECT_EQ(g.MaxX, 7);
    EXPECT_EQ(g.BanKoma(2, 2), 0);
    EXPECT_TRUE(g.PlacementMode);
    EXPECT_TRUE(g.PlayerTurn);
    EXPECT_TRUE(g.OkiKomaVisible);
    EXPECT_TRUE(g.txtMsg.empty());
    EXPECT_EQ(fe.boxes.size(), boxes);
    EXPECT_EQ(g.layout.width, 7 * 40 + 8 + 191 + 6);
    EXPECT_EQ(ReadIni("Taravelle", "KomaData", "", (dir / "t.INI").string()), "b.inf");
    EXPECT_EQ(captionsAndChecks(), (Entries{{"a.INF", false}, {"Bの海", true}, {"-", false}, {"easy2.ini", false}}));

    // A file that cannot be read leaves the game and the settings on the current set.
    menuClick(g, fe, MenuId::Inf, 0);
    EXPECT_EQ(g.KomaData, "b.inf");
    EXPECT_EQ(g.MaxX, 7);
    ASSERT_GT(fe.boxes.size(), boxes);
    EXPECT_NE(fe.boxes.back().text.find("a.INF"), std::string::npos);
    EXPECT_EQ(ReadIni("Taravelle", "KomaData", "", (dir / "t.INI").string()), "b.inf");

    // The separator does nothing; the standard set can always be chosen again.
    menuClick(g, fe, MenuId::Inf, 2);
    EXPECT_EQ(g.KomaData, "b.inf");
    menuClick(g, fe, MenuId::Inf, 3);
    EXPECT_EQ(g.KomaData, "easy2.ini");
    EXPECT_EQ(g.MaxX, 5);
    EXPECT_TRUE(g.menus.MenuInf[3].checked);

    // Fewer files: the extra entries go. Without any "*.inf" file the standard set is the
    // one entry left.
    g.lstKoma = {"b.inf"};
    menuClick(g, fe, MenuId::Main, MainEntry::Settings);
    EXPECT_EQ(captionsAndChecks(), (Entries{{"Bの海", false}, {"-", false}, {"easy2.ini", true}}));
    g.lstKoma.clear();
    menuClick(g, fe, MenuId::Main, MainEntry::Settings);
    EXPECT_EQ(captionsAndChecks(), (Entries{{"easy2.ini", true}}));
}

} // namespace
} // namespace tv
