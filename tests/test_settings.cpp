// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the settings file and applying a definition file.
#include "control/menucommands.h"
#include "control/startup.h"
#include "data/ini.h"
#include "data/settings.h"
#include "game/texts.h"
#include "support/scriptedfrontend.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing::slurp;
using testing::spit;

// A fresh program folder per test.
class Settings : public ::testing::Test {
  protected:
    // Builds start-up options for the fixture's program folder with the executable name
    // "taravelle"; the command line, when given, names the settings file.
    StartupOptions options(const std::string& commandLine = "") const {
        return {dir.string(), "taravelle", commandLine, 7};
    }

    // A small valid definition: 9 x 7 board of 32-pixel cells, two classes.
    void writeDefinition(const std::string& name, const std::string& extra = "") {
        // Lines end in CRLF. Any `extra` text is appended after the last section, so a second
        // section with an existing name can be added; the apply test relies on the first one
        // winning.
        spit(dir / name, "[Taravelle]\r\n[Ban]\r\nXSize=32\r\nYSize=32\r\nMaxX=9\r\nMaxY=7\r\n"
                         "[Koma]\r\nClass=2\r\n[Koma1]\r\npNumber=3\r\neNumber=2\r\nMove=1\r\n"
                         "[Koma2]\r\npNumber=1\r\nMove=2\r\n" +
                             extra);
    }

    // The temporary folder must be declared before `dir`, because members are initialised in
    // declaration order and `dir` is taken from it.
    testing::TempFolder tmp{"tv-settings"};
    const fs::path dir = tmp.path();
    Game game;
    ScriptedFrontend frontend;
};

TEST_F(Settings, PathFromCommandLineOrExecutableName) {
    EXPECT_EQ(settingsPath(options()), (dir / "taravelle.INI").string());
    // The executable's extension is dropped before ".INI" is added: "taravelle.bin" gives
    // "taravelle.INI".
    EXPECT_EQ(settingsPath({dir.string(), "taravelle.bin", "", 0}), (dir / "taravelle.INI").string());
    // A settings path given on the command line is used verbatim, blanks included.
    EXPECT_EQ(settingsPath(options("/tmp/my settings.ini")), "/tmp/my settings.ini");
    // A program folder that can be written to keeps them, whatever the user's folders.
    StartupOptions withUserFolders = options();
    withUserFolders.configHome = (dir / "config").string();
    withUserFolders.home = (dir / "home").string();
    EXPECT_EQ(settingsPath(withUserFolders), (dir / "taravelle.INI").string());
    // Nothing is created under the configuration folder when the program folder itself is used.
    EXPECT_FALSE(fs::exists(dir / "config"));
}

// As root every folder that exists can be written to, so a program folder that is not
// there stands in for an installed one.
TEST_F(Settings, InstalledCopyKeepsItsSettingsInTheUsersConfigurationFolder) {
    // `installed` is never created, so it stands in for a program folder that cannot be written
    // to.
    const fs::path installed = dir / "installed", home = dir / "home";
    fs::create_directory(home);
    StartupOptions o{installed.string(), "taravelle", "", 7};
    // With neither home nor configuration folder set, the path stays in the program folder even
    // though that folder does not exist.
    EXPECT_EQ(settingsPath(o), (installed / "taravelle.INI").string()); // no user folders known: as before

    o.home = home.string();
    EXPECT_EQ(settingsPath(o), (home / ".config/taravelle/taravelle.INI").string());
    // The per-user folder is created on demand with owner-only permissions (0700).
    EXPECT_EQ(fs::status(home / ".config/taravelle").permissions() & fs::perms::all, fs::perms::owner_all);
    o.configHome = "config"; // not an absolute path: ignored
    EXPECT_EQ(settingsPath(o), (home / ".config/taravelle/taravelle.INI").string());
    o.configHome = (dir / "xdg/config").string();
    // An absolute configuration folder takes precedence over the home folder.
    EXPECT_EQ(settingsPath(o), (dir / "xdg/config/taravelle/taravelle.INI").string());
    EXPECT_TRUE(fs::is_directory(dir / "xdg/config/taravelle"));
    o.commandLine = "/tmp/my settings.ini";
    // The command line outranks both user folders.
    EXPECT_EQ(settingsPath(o), "/tmp/my settings.ini");

    // A folder anyone may write to (root, say) that the install rule marked as installed.
    const fs::path marked = dir / "marked";
    fs::create_directory(marked);
    StartupOptions m{marked.string(), "taravelle", "", 7};
    m.home = home.string();
    // An existing folder that can be written to keeps the settings until the marker file appears
    // in it.
    EXPECT_EQ(settingsPath(m), (marked / "taravelle.INI").string());
    std::ofstream(marked / InstalledCopyMarker) << "installed\n";
    EXPECT_EQ(settingsPath(m), (home / ".config/taravelle/taravelle.INI").string());
}

TEST_F(Settings, StartUpClearsWhatKilledSavesLeftBesideTheSettingsFile) {
    writeDefinition("easy2.ini");
    fs::create_directory(dir / "config");
    const fs::path settings = dir / "config" / "t.INI";
    spit(settings, "[Taravelle]\r\nMsgDisp=True\r\n");
    const std::string stale = ".taravelle-0123456789abcdef.tmp", busy = ".taravelle-fedcba9876543210.tmp";
    spit(dir / "config" / stale, "[Taravelle]\r\nMsg");
    spit(dir / "config" / busy, "[Taravelle]\r\n");
    // Another copy is saving right now: it holds a lock on its temporary file.
    const int held = ::open((dir / "config" / busy).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The settings file lives in a subfolder, so the temporary files are looked for beside it, not
    // in the program folder.
    ASSERT_TRUE(Form_Load(game, frontend, options(settings.string())));
    ::close(held);
    EXPECT_TRUE(game.MsgDisp);
    // The unlocked leftover is removed, while the locked one survives because its owner may still
    // be writing.
    EXPECT_FALSE(fs::exists(dir / "config" / stale));
    EXPECT_TRUE(fs::exists(dir / "config" / busy));
}

TEST_F(Settings, FreshStartDefaultsAndFirstCloseWritesFiveKeys) {
    writeDefinition("easy2.ini");
    ASSERT_TRUE(Form_Load(game, frontend, options()));
    EXPECT_EQ(game.KomaData, "easy2.ini");
    EXPECT_FALSE(game.menus.MenuConf[ConfEntry::MessageBoxes].checked);
    EXPECT_TRUE(game.menus.MenuConf[ConfEntry::Log].checked);
    EXPECT_TRUE(game.menus.MenuConf[ConfEntry::ApplyNow].checked);
    EXPECT_TRUE(game.menus.MenuMain[MainEntry::Placement].visible); // no switch to the simple set
    EXPECT_TRUE(game.menus.MenuMain[MainEntry::EasyStart].visible);
    EXPECT_TRUE(game.PlacementMode);
    EXPECT_TRUE(game.PlayerTurn);
    EXPECT_EQ(game.JoyX, 1);
    EXPECT_EQ(game.JoyY, 1);
    EXPECT_EQ(game.MaxX, 9);
    // Four pieces in hand: [Koma1] pNumber=3 gives three of class 1 and [Koma2] pNumber=1 one of
    // class 2, and the list ends with a 0. The eNumber count does not enter the player's hand.
    EXPECT_EQ(game.OkiCount, 4);
    EXPECT_EQ(game.OkiList, (std::vector<std::int32_t>{1, 1, 1, 2, 0}));
    EXPECT_EQ(game.layout.width, 493);
    EXPECT_EQ(game.layout.height, 486); // as tall as the hand beside the short board
    EXPECT_FALSE(game.menus.MenuConn[ConnEntry::StartFirst].enabled);
    EXPECT_EQ(game.GameCount, 0);
    // A fresh start with no settings file raises no message box.
    EXPECT_TRUE(frontend.boxes.empty());

    Form_Unload(game, frontend);
    // Six keys are written in this order; LogDisp is absent even though the Log entry was checked.
    EXPECT_EQ(slurp(dir / "taravelle.INI"),
              "[Taravelle]\r\nKomaData=easy2.ini\r\nMsgDisp=False\r\nApplyNow=True\r\nEasySelect=False\r\n"
              "Scale=auto\r\nStrength=standard\r\n");
}

TEST_F(Settings, RoundTripKeepsLogDispAndUnknownLines) {
    writeDefinition("easy2.ini");
    writeDefinition("other.inf");
    spit(dir / "taravelle.INI", "; my notes\r\n[Taravelle]\r\nLogDisp=0\r\nKomaData=other.inf\r\nMsgDisp=1\r\n"
                                "Colour=blue\r\nEasySelect=True\r\n[Elsewhere]\r\nMsgDisp=7\r\n");
    ASSERT_TRUE(Form_Load(game, frontend, options()));
    EXPECT_EQ(game.KomaData, "other.inf");
    // MsgDisp=1 reads as true, and [Elsewhere]'s MsgDisp=7 is ignored because only [Taravelle] is
    // read.
    EXPECT_TRUE(game.MsgDisp);
    EXPECT_FALSE(game.LogDisp);
    EXPECT_FALSE(game.menus.MenuConf[ConfEntry::Log].checked);
    EXPECT_EQ(game.layout.width, 493); // the width always includes the log
    EXPECT_TRUE(game.EasySelect);
    // EasySelect=True hides the Placement entry (the simple menu set) but keeps EasyStart.
    EXPECT_FALSE(game.menus.MenuMain[MainEntry::Placement].visible); // simple set
    EXPECT_TRUE(game.menus.MenuMain[MainEntry::EasyStart].visible);

    game.MsgDisp = false;
    game.ApplyNow = false;
    game.LogDisp = true; // never written back
    Form_Unload(game, frontend);
    // Existing keys are rewritten in place, and missing ones are appended at the end of
    // [Taravelle], before [Elsewhere]. LogDisp keeps its stored 0, and the comment, Colour and the
    // other section come through unchanged.
    EXPECT_EQ(slurp(dir / "taravelle.INI"),
              "; my notes\r\n[Taravelle]\r\nLogDisp=0\r\nKomaData=other.inf\r\nMsgDisp=False\r\n"
              "Colour=blue\r\nEasySelect=True\r\nApplyNow=False\r\nScale=auto\r\nStrength=standard\r\n[Elsewhere]"
              "\r\nMsgDisp=7\r\n");
}

TEST_F(Settings, ASettingsFileWithCrLineEndsIsReadAndKeepsThem) {
    writeDefinition("easy2.ini");
    writeDefinition("other.inf");
    // The file uses bare CR line ends throughout.
    spit(dir / "taravelle.INI", "[Taravelle]\rKomaData=other.inf\rMsgDisp=True\rScale=150\r");
    ASSERT_TRUE(Form_Load(game, frontend, options()));
    EXPECT_TRUE(frontend.boxes.empty());
    EXPECT_EQ(game.KomaData, "other.inf");
    EXPECT_TRUE(game.MsgDisp);
    EXPECT_EQ(game.Scale, 150);
    Form_Unload(game, frontend);
    // The appended keys take the file's own CR line end rather than CRLF. KomaData and Scale stay
    // where they were.
    EXPECT_EQ(slurp(dir / "taravelle.INI"), "[Taravelle]\rKomaData=other.inf\rMsgDisp=True\rScale=150\r"
                                            "ApplyNow=True\rEasySelect=False\rStrength=standard\r");
}

TEST_F(Settings, TheDisplayScaleIsReadCheckedAndWrittenInPlace) {
    writeDefinition("easy2.ini");
    spit(dir / "taravelle.INI", "[Taravelle]\r\nScale=150\r\n; mine\r\nMsgDisp=1\r\n");
    ASSERT_TRUE(Form_Load(game, frontend, options()));
    EXPECT_EQ(game.Scale, 150);
    EXPECT_TRUE(frontend.boxes.empty());
    std::vector<int> checked;
    for (const auto& [entry, item] : game.menus.MenuScale)
        if (item.checked) checked.push_back(entry);
    // Only the menu entry for 150 is checked, and it sits at index 2 of the scale menu.
    EXPECT_EQ(checked, std::vector<int>{2});

    game.Scale = 300;
    Form_Unload(game, frontend);
    // Scale is replaced on its own line, the comment stays, and MsgDisp=1 is rewritten in the
    // True/False form.
    EXPECT_EQ(slurp(dir / "taravelle.INI"),
              "[Taravelle]\r\nScale=300\r\n; mine\r\nMsgDisp=True\r\nKomaData=easy2.ini\r\n"
              "ApplyNow=True\r\nEasySelect=False\r\nStrength=standard\r\n");
}

TEST_F(Settings, AnUnknownDisplayScaleIsReportedAndFollowsTheScreen) {
    writeDefinition("easy2.ini");
    spit(dir / "taravelle.INI", "[Taravelle]\r\nScale=120\r\n");
    ASSERT_TRUE(Form_Load(game, frontend, options()));
    // 120 is not one of the offered scales, so the setting falls back to AutoScale.
    EXPECT_EQ(game.Scale, AutoScale);
    EXPECT_TRUE(game.menus.MenuScale[ScaleEntry::Auto].checked);
    ASSERT_EQ(frontend.boxes.size(), 1u);
    // The report quotes both the key and the raw stored value.
    EXPECT_NE(frontend.boxes[0].text.find("Scale = \"120\""), std::string::npos);
}

TEST_F(Settings, TheStrengthIsReadCheckedAndWrittenAndAnUnknownOneIsReported) {
    struct Case {
        const char* stored;
        int strength;
        bool reported;
    };
    for (const Case& c :
         {Case{"strong", StrengthEntry::Strong, false}, Case{"standard", StrengthEntry::Standard, false},
          Case{"Strong!", StrengthEntry::Standard, true}}) {
        SCOPED_TRACE(c.stored);
        // Each case gets a fresh game and front end but shares the fixture folder; the settings
        // file is overwritten before every load.
        Game g;
        ScriptedFrontend fe;
        writeDefinition("easy2.ini");
        spit(dir / "taravelle.INI", std::string("[Taravelle]\r\nStrength=") + c.stored + "\r\n");
        ASSERT_TRUE(Form_Load(g, fe, options()));
        EXPECT_EQ(g.Strength, c.strength);
        EXPECT_TRUE(g.menus.MenuStrength[c.strength].checked);
        // Strength entries are 0 and 1, so `1 - c.strength` is always the other entry.
        EXPECT_FALSE(g.menus.MenuStrength[1 - c.strength].checked);
        ASSERT_EQ(fe.boxes.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_NE(fe.boxes[0].text.find("Strength = \"Strong!\""), std::string::npos);
        }
        // Chosen from the menu, the other strength is what the file keeps.
        MenuStrength_Click(g, fe, 1 - c.strength);
        Form_Unload(g, fe);
        EXPECT_NE(slurp(dir / "taravelle.INI")
                      .find(1 - c.strength == StrengthEntry::Strong ? "Strength=strong\r\n" : "Strength=standard\r\n"),
                  std::string::npos);
    }
}

TEST_F(Settings, MalformedBooleanIsReportedAndDefaulted) {
    writeDefinition("easy2.ini");
    // MsgDisp has a value that is no boolean, while ApplyNow=0 is a valid false.
    spit(dir / "taravelle.INI", "[Taravelle]\r\nMsgDisp=maybe\r\nApplyNow=0\r\n");
    ASSERT_TRUE(Form_Load(game, frontend, options()));
    EXPECT_FALSE(game.MsgDisp);
    EXPECT_FALSE(game.ApplyNow);
    // Only the malformed key is reported; ApplyNow=0 raises no box.
    ASSERT_EQ(frontend.boxes.size(), 1u);
    EXPECT_NE(frontend.boxes[0].text.find("MsgDisp"), std::string::npos);
    EXPECT_NE(frontend.boxes[0].text.find("maybe"), std::string::npos);
}

TEST_F(Settings, UnwritableSettingsPathReadsDefaultsAndSurvivesClose) {
    writeDefinition("easy2.ini");
    std::string path = (dir / "no-such-folder" / "x.ini").string();
    // A missing folder reads as an empty file, so the defaults apply (ApplyNow true), and IniFile
    // still records the given path.
    ASSERT_TRUE(Form_Load(game, frontend, options(path)));
    EXPECT_EQ(game.IniFile, path);
    EXPECT_TRUE(game.ApplyNow);
    EXPECT_FALSE(WriteSettings(game).ok());
    Form_Unload(game, frontend); // shows a box, does not throw or abort
    // Neither the file nor its folder is created by the failed save.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Settings, SettingsThatCannotBeWrittenAtCloseAreShownInABox) {
    writeDefinition("easy2.ini");
    fs::create_directories(dir / "read-only");
    spit(dir / "read-only" / "t.INI", "[Taravelle]\r\nKomaData=easy2.ini\r\n");
    // Mode 0444 makes the existing file read-only.
    ASSERT_EQ(::chmod((dir / "read-only" / "t.INI").c_str(), 0444), 0);
    ASSERT_EQ(::mkfifo((dir / "fifo.INI").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.INI");
    // 4 << 20 is 4,194,304 filler bytes after the header, already beyond what is read.
    spit(dir / "big.INI", "[Taravelle]\r\n" + std::string(std::size_t{4} << 20, ';'));
    // Just small enough to be read, but the saved values would take it past what is read.
    spit(dir / "nearly-full.INI", "[Taravelle]\r\n" + std::string((std::size_t{4} << 20) - 100, ';'));
    struct Case {
        std::string path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {(dir / "no-such-folder" / "x.ini").string(), text::FolderNotFound},
        {(dir / "read-only" / "t.INI").string(), text::FileAccessDenied},
        {(dir / "fifo.INI").string(), text::NotRegularFile},
        {(dir / "folder.INI").string(), text::NotRegularFile},
        {(dir / "big.INI").string(), text::FileTooLarge},
        {(dir / "nearly-full.INI").string(), text::FileTooLarge},
    };
    // The unwritable folder case runs only for non-root users.
    if (::geteuid() != 0) { // root may write into any folder
        fs::create_directories(dir / "locked");
        fs::permissions(dir / "locked", fs::perms(0555));
        cases.push_back({(dir / "locked" / "t.INI").string(), text::FileAccessDenied});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Game g;
        ScriptedFrontend fe;
        ASSERT_TRUE(Form_Load(g, fe, options(c.path)));
        // Taken before unloading, since only a file that already existed is checked for being left
        // byte-for-byte as it was.
        const bool wasFile = fs::is_regular_file(c.path);
        const std::string before = wasFile ? slurp(c.path) : "";
        // Some paths already raised a read box at load, so only the one new box from closing is
        // counted.
        const std::size_t shown = fe.boxes.size();
        Form_Unload(g, fe);
        ASSERT_EQ(fe.boxes.size(), shown + 1);
        // The box text is the heading, the reason and the path, joined by CRLF.
        EXPECT_EQ(fe.boxes.back().text,
                  std::string(text::CannotWriteSettings) + text::CRLF + c.reason + text::CRLF + c.path);
        EXPECT_EQ(fe.boxes.back().buttons, "OK");
        if (wasFile) {
            const std::string after = slurp(c.path);
            EXPECT_TRUE(after == before) << after.size() << " bytes";
        }
    }
    // The FIFO is never replaced by a regular file.
    EXPECT_EQ(fs::status(dir / "fifo.INI").type(), fs::file_type::fifo);
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));
}

TEST_F(Settings, AValueThatCannotBeWrittenIsNamedAndTheOthersAreSaved) {
    writeDefinition("easy2.ini");
    ASSERT_TRUE(Form_Load(game, frontend, options()));
    // A CR inside the value cannot be stored on one line, so only this key is refused.
    game.KomaData = "easy2.ini\rX";
    game.MsgDisp = true;
    Form_Unload(game, frontend);
    const std::string path = (dir / "taravelle.INI").string();
    ASSERT_EQ(frontend.boxes.size(), 1u);
    EXPECT_EQ(frontend.boxes[0].text,
              std::string(text::SettingsValuesNotWritten) + text::CRLF + path + ": [Taravelle] KomaData");
    EXPECT_EQ(
        slurp(path),
        "[Taravelle]\r\nMsgDisp=True\r\nApplyNow=True\r\nEasySelect=False\r\nScale=auto\r\nStrength=standard\r\n");
}

TEST_F(Settings, AnUnreadableSettingsFileIsShownInABoxAndTheDefaultsAreUsed) {
    writeDefinition("easy2.ini");
    ASSERT_EQ(::mkfifo((dir / "fifo.INI").c_str(), 0600), 0);
    fs::create_directories(dir / "folder.INI");
    // The oversized file starts with a valid MsgDisp=True, which must still be ignored.
    spit(dir / "big.INI", "[Taravelle]\r\nMsgDisp=True\r\n" + std::string(std::size_t{4} << 20, ';'));
    struct Case {
        std::string path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {(dir / "fifo.INI").string(), text::NotRegularFile},
        {(dir / "folder.INI").string(), text::NotRegularFile},
        {(dir / "big.INI").string(), text::FileTooLarge},
        {"/dev/zero", text::NotRegularFile},
        {"/dev/null", text::NotRegularFile},
    };
    if (::geteuid() != 0) { // root may read any file
        spit(dir / "secret.INI", "[Taravelle]\r\nMsgDisp=True\r\n");
        // Permissions are removed entirely so the file cannot be opened; this case runs only for
        // non-root users.
        fs::permissions(dir / "secret.INI", fs::perms::none);
        cases.push_back({(dir / "secret.INI").string(), text::FileAccessDenied});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Game g;
        ScriptedFrontend fe;
        ASSERT_TRUE(Form_Load(g, fe, options(c.path)));
        // Each unreadable file gives exactly one box at load, and the defaults stand in for its
        // contents.
        ASSERT_EQ(fe.boxes.size(), 1u);
        EXPECT_EQ(fe.boxes[0].text,
                  std::string(text::CannotReadSettings) + text::CRLF + c.reason + text::CRLF + c.path);
        EXPECT_FALSE(g.MsgDisp);
        EXPECT_EQ(g.KomaData, DefaultKomaData);
    }
}

// A chosen set that cannot be used gives way to the standard one for this run, and the
// settings file keeps naming the player's choice.
TEST_F(Settings, ARefusedChosenSetGivesWayToTheStandardOneAndStaysTheChoice) {
    writeDefinition("easy2.ini");
    spit(dir / "broken.inf", "[Taravelle]\r\n[Ban]\r\nMaxX=abc\r\n");
    struct Case {
        std::string name;
        std::string reason;
    };
    const Case cases[] = {
        {"missing.inf", std::string(text::FileNotFound) + text::CRLF + (dir / "missing.inf").string()},
        {"broken.inf", (dir / "broken.inf").string() + ":3: [Ban] MaxX = \"abc\" " + text::NotWholeNumber},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        ScriptedFrontend fe;
        spit(dir / "taravelle.INI", "[Taravelle]\r\nKomaData=" + c.name + "\r\n");
        EXPECT_TRUE(Form_Load(g, fe, options()));
        // MaxX 9 comes from easy2.ini, the standard set loaded in place of the refused one.
        EXPECT_EQ(g.MaxX, 9);
        EXPECT_EQ(g.AppliedKomaData, "easy2.ini");
        // AppliedKomaData records what was loaded, while KomaData keeps the player's choice.
        EXPECT_EQ(g.KomaData, c.name);
        ASSERT_EQ(fe.boxes.size(), 1u);
        EXPECT_EQ(fe.boxes[0].text, std::string(text::BadDefinitionFile) + text::CRLF + c.reason);
        Form_Unload(g, fe);
        // The chosen name survives the save at close.
        EXPECT_EQ(ReadIni("Taravelle", "KomaData", "", (dir / "taravelle.INI").string()), c.name);
    }
}

// Any file that can be read is a definition: the keys it lacks take their defaults.
TEST_F(Settings, AChosenSetWithoutItsSectionLoads) {
    writeDefinition("easy2.ini");
    spit(dir / "empty.inf", "");
    spit(dir / "plain.inf", "[Ban]\r\nMaxX=5\r\n");
    // An empty file falls back to the default 11 columns, while one with only [Ban] takes its
    // MaxX=5.
    for (const auto& [name, columns] : {std::pair{"empty.inf", 11}, std::pair{"plain.inf", 5}}) {
        SCOPED_TRACE(name);
        Game g;
        ScriptedFrontend fe;
        spit(dir / "taravelle.INI", std::string("[Taravelle]\r\nKomaData=") + name + "\r\n");
        EXPECT_TRUE(Form_Load(g, fe, options()));
        EXPECT_TRUE(fe.boxes.empty());
        EXPECT_EQ(g.AppliedKomaData, name);
        EXPECT_EQ(g.MaxX, columns);
        EXPECT_EQ(g.Class, 0);
        // Keys that are absent take their defaults: no classes and the default board bitmap.
        EXPECT_EQ(g.BanBitmap, "dbgkoma.bmp");
    }
}

// With no standard set to fall back on, the program still starts, on the open sea every
// default gives, in placement with an empty hand; the settings keep the player's choice.
TEST_F(Settings, WithoutAnySetToLoadTheProgramStartsOnTheDefaults) {
    struct Case {
        const char* what;
        std::string standardSet; // the contents of easy2.ini; empty: no such file
        std::string chosen;
        std::size_t boxes;
    };
    const Case cases[] = {
        {"no standard set", "", "easy2.ini", 1},
        {"a chosen set and no standard set", "", "mine.inf", 2},
        {"a standard set with a malformed value", "[Koma]\r\nClass=200\r\n", "easy2.ini", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate folder per case keeps the fixture's easy2.ini out of reach.
        testing::TempFolder folder{"tv-settings-bare"};
        const fs::path bare = folder.path();
        if (!c.standardSet.empty()) spit(bare / "easy2.ini", c.standardSet);
        spit(bare / "t.INI", "[Taravelle]\r\nKomaData=" + c.chosen + "\r\n");
        Game g;
        ScriptedFrontend fe;
        // Form_Load reports failure, yet it must still leave a consistent game on the built-in
        // defaults.
        EXPECT_FALSE(Form_Load(g, fe, {bare.string(), "taravelle", (bare / "t.INI").string(), 7}));
        EXPECT_EQ(fe.boxes.size(), c.boxes);
        for (const BoxRecord& box : fe.boxes) EXPECT_TRUE(box.text.starts_with(text::BadDefinitionFile));
        // The fallback is 11 by 11 cells of 40 pixels with no classes.
        EXPECT_EQ(std::tie(g.MaxX, g.MaxY, g.XSize, g.YSize, g.Class), std::make_tuple(11, 11, 40, 40, 0));
        EXPECT_TRUE(g.AreaMap == Grid(11, 11));
        // The table holds one entry even with no classes defined.
        EXPECT_EQ(g.KomaTable.size(), 1u);
        EXPECT_EQ(g.AppliedKomaData, "");
        EXPECT_EQ(g.KomaData, c.chosen);
        EXPECT_EQ(g.layout, Layout::compute(11, 11, 40, 40));
        EXPECT_EQ(g.OkiCount, 0);
        EXPECT_TRUE(g.PlacementMode);
        EXPECT_TRUE(g.PlayerTurn);
        EXPECT_EQ(g.inconsistency(), "");
    }
}

TEST_F(Settings, TheDefinitionMenuListsOnlyNamesTheSettingsFileCanHold) {
    // A name the settings file cannot give back as it was written could be chosen, but
    // would be lost as KomaData at the next start: one CP932 cannot write or gives back
    // as another character, one with a line break, one with a blank at its start, one
    // longer than a value read.
    const std::string longest = std::string(250, 'x') + ".inf"; // 254 bytes
    // 251 x's plus ".inf" is 255 bytes, one more than the longest name that is listed.
    const std::string tooLong = std::string(251, 'x') + ".inf";
    for (const std::string& name :
         {std::string("ok.inf"), std::string("艦隊.INF"), std::string("～.inf"), longest, std::string("café.inf"),
          std::string("\xFF\xFE.inf"), std::string("line\rbreak.inf"), std::string("two\nlines.inf"),
          std::string("한국.inf"), std::string("notes.txt"), std::string(" lead.inf"), std::string("\tlead.inf"),
          tooLong, std::string("〜.inf")})
        spit(dir / name, "[Taravelle]\r\n");
    const std::vector<std::string> listed = listDefinitionFiles(dir.string());
    // Only these four survive. The extension check accepts .INF as well as .inf, and the expected
    // order is ascending byte order, since the multi-byte names begin with bytes above the ASCII
    // range.
    EXPECT_EQ(listed, (std::vector<std::string>{"ok.inf", longest, "艦隊.INF", "～.inf"}));
    // Each of them comes back from the settings file as it went in.
    for (const std::string& name : listed) {
        game.KomaData = name;
        game.IniFile = (dir / "t.INI").string();
        ASSERT_TRUE(WriteSettings(game).ok()) << name;
        // The "<def>" default shows up if the key was not written or did not read back.
        EXPECT_EQ(ReadIni(AppTitle, "KomaData", "<def>", game.IniFile), name);
    }
}

TEST_F(Settings, ApplyEmptiesTheBoardAndRefillsTheHandKeepingTheModes) {
    writeDefinition("easy2.ini");
    // other.inf gets a second [Koma2] section with pNumber=5 appended.
    writeDefinition("other.inf", "[Koma2]\r\npNumber=5\r\n");
    ASSERT_TRUE(Form_Load(game, frontend, options()));
    game.PlacementMode = false;
    game.BanKoma(3, 3) = 1;
    game.txtMsg = "log";
    game.KomaData = "other.inf";
    ASSERT_TRUE(ApplyKomaData(game, frontend));
    EXPECT_EQ(game.BanKoma(3, 3), 0);
    // Four is 3 + 1, from [Koma1] and the first [Koma2], so the appended pNumber=5 has no effect.
    EXPECT_EQ(game.OkiCount, 4); // the first [Koma2] section wins
    EXPECT_FALSE(game.PlacementMode);
    // Applying a definition resets the board and the hand, but keeps the mode and the log text.
    EXPECT_EQ(game.txtMsg, "log");

    // A refused file leaves everything as it was.
    spit(dir / "bad.inf", "[Taravelle]\r\n[Ban]\r\nXSize=2\r\n");
    game.BanKoma(2, 2) = 2;
    // A full copy of the game is taken so the board, table, hand and layout can be compared after
    // the refusal.
    Game before = game;
    game.KomaData = "bad.inf";
    EXPECT_FALSE(ApplyKomaData(game, frontend));
    EXPECT_EQ(game.BanKoma, before.BanKoma);
    EXPECT_EQ(game.KomaTable, before.KomaTable);
    EXPECT_EQ(game.OkiList, before.OkiList);
    EXPECT_EQ(game.layout, before.layout);
}

} // namespace
} // namespace tv
