// SPDX-License-Identifier: GPL-3.0-or-later
// Taking over an older version's settings from the per-user store, and the store on top
// of QSettings.
#include "control/startup.h"
#include "data/migration.h"
#include "data/settings.h"
#include "game/texts.h"
#include "support/scriptedfrontend.h"
#include "support/tempfolder.h"
#include "ui/qsettingsstore.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing::slurp;
using testing::spit;

// The store is keyed by this maker string, which every test passes through unchanged; its value is
// not examined here.
const std::string Maker = text::MigrationMaker;

// One stored value of the older version, addressed the way the store addresses it: section, then
// key.
struct Entry {
    std::string section, key, value;
};

// Gives each test its own temporary folder; SetUp fails at once if the folder was not created, so
// no later file check runs against a missing directory.
class TempDir : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(fs::is_directory(dir)); }
    tv::testing::TempFolder tmp{"tv_migr"};
    const fs::path dir = tmp.path();
};

class Migration : public TempDir {
  protected:
    void SetUp() override {
        TempDir::SetUp();
        // The settings file lives in the temporary folder, so fs::exists and slurp show whether
        // the migration wrote it.
        game.IniFile = (dir / "taravelle.INI").string();
        // Every current value differs from the older version's defaults, so a test can tell a
        // taken-over value from an untouched one.
        game.KomaData = "naikai.inf";
        game.BanBitmap = "naikai_koma.bmp";
        game.FieldBitmap = "naikai_field.jpg";
        game.ThinkBitmap = "naikai_think.bmp";
    }
    // Fills the fixture's shared store; tests that need a fresh store for each case build a local
    // MemoryUserStore instead.
    void seed(const std::vector<Entry>& entries) {
        for (const Entry& e : entries) store.write(Maker, e.section, e.key, e.value);
    }
    // Flattens each recorded box to "buttons|caption|text" so that a whole sequence of boxes
    // compares in one expectation against Question, Done or Dropped.
    std::vector<std::string> shown() const {
        std::vector<std::string> s;
        for (const BoxRecord& b : frontend.boxes) s.push_back(b.buttons + "|" + b.caption + "|" + b.text);
        return s;
    }

    Game game;
    ScriptedFrontend frontend;
    MemoryUserStore store;
};

// The question carries the application title and three buttons, while both outcome boxes have an
// empty caption and only OK.
const std::string Question = std::string("YesNoCancel|Taravelle|") + text::MigrationQuestion;
const std::string Done = std::string("OK||") + text::MigrationDone;
const std::string Dropped = std::string("OK||") + text::MigrationDropped;

// The older version's four values at their defaults; a store holding exactly these has nothing
// worth taking over.
const std::vector<Entry> AllDefaults{{"Taravelle", "BanBitmap", "dbgkoma.bmp"},
                                     {"Taravelle", "FieldBitmap", "field.jpg"},
                                     {"Taravelle", "ThinkBitmap", "sikou.bmp"},
                                     {"Taravelle", "KomaData", "easydata.dat"}};

TEST_F(Migration, NothingToTakeOverAsksNothingAndDeletesNothing) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;
    };
    std::vector<Entry> defaultsAndShared = AllDefaults;
    // A value in a section other than Taravelle does not by itself count as something to take
    // over.
    defaultsAndShared.push_back({"QORB", "FlagBit", "1"});
    const Case cases[] = {{"empty store", {}},
                          {"all four at their defaults", AllDefaults},
                          {"defaults and another section", defaultsAndShared}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryUserStore local;
        for (const Entry& e : c.entries) local.write(Maker, e.section, e.key, e.value);
        ScriptedFrontend fe;
        MigrateOldSettings(game, fe, local);
        EXPECT_TRUE(fe.boxes.empty());
        EXPECT_TRUE(local.deletions.empty());
        for (const Entry& e : c.entries) EXPECT_EQ(local.value(Maker, e.section, e.key), e.value);
        EXPECT_EQ(game.BanBitmap, "naikai_koma.bmp");
        // Nothing was asked, so the settings file is not written either.
        EXPECT_FALSE(fs::exists(game.IniFile));
    }
}

TEST_F(Migration, AnyValueApartFromItsDefaultAsks) {
    // The comparison with the default is exact: a case difference, a trailing space or an empty
    // value each counts as a change worth asking about.
    const Entry cases[] = {
        {"Taravelle", "KomaData", "mydata.dat"},   {"Taravelle", "KomaData", "EasyData.dat"},
        {"Taravelle", "BanBitmap", "DBGKOMA.BMP"}, {"Taravelle", "FieldBitmap", "field.jpg "},
        {"Taravelle", "ThinkBitmap", ""},
    };
    for (const Entry& e : cases) {
        SCOPED_TRACE(e.key + "=" + e.value);
        MemoryUserStore local;
        local.write(Maker, e.section, e.key, e.value);
        ScriptedFrontend fe;
        // Cancel is answered so the case stops after the question, leaving exactly one box to
        // inspect.
        fe.queueAnswer("Cancel");
        MigrateOldSettings(game, fe, local);
        ASSERT_EQ(fe.boxes.size(), 1u);
        EXPECT_EQ(fe.boxes[0].buttons, "YesNoCancel");
        EXPECT_EQ(fe.boxes[0].caption, AppTitle);
        EXPECT_EQ(fe.boxes[0].text, text::MigrationQuestion);
    }
}

TEST_F(Migration, YesTakesOverThePictureNamesWritesTheSettingsAndDeletes) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::vector<std::string> pictures; // BanBitmap, FieldBitmap, ThinkBitmap afterwards
        std::vector<std::string> deletions;
        bool sharedSurvives;
    };
    // Pictures absent from the store come back as their defaults, not as "before": the first case
    // has no FieldBitmap, so it becomes field.jpg. The QORB section keeps the rest of the
    // application only when it holds a real value; "?" counts as missing, so the whole application
    // is deleted.
    const Case cases[] = {
        {"pictures, no other section",
         {{"Taravelle", "BanBitmap", "koma2.bmp"}, {"Taravelle", "ThinkBitmap", "think2.bmp"}},
         {"koma2.bmp", "field.jpg", "think2.bmp"},
         {"application " + Maker},
         false},
        {"only KomaData differs",
         {{"Taravelle", "KomaData", "mydata.dat"}},
         {"dbgkoma.bmp", "field.jpg", "sikou.bmp"},
         {"application " + Maker},
         false},
        {"another section holds a value",
         {{"Taravelle", "FieldBitmap", "sea.jpg"}, {"QORB", "FlagBit", "0"}},
         {"dbgkoma.bmp", "sea.jpg", "sikou.bmp"},
         {"section " + Maker + "/Taravelle"},
         true},
        {"another section holding only the missing mark",
         {{"Taravelle", "FieldBitmap", "sea.jpg"}, {"QORB", "FlagBit", "?"}},
         {"dbgkoma.bmp", "sea.jpg", "sikou.bmp"},
         {"application " + Maker},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryUserStore local;
        for (const Entry& e : c.entries) local.write(Maker, e.section, e.key, e.value);
        ScriptedFrontend fe;
        fe.queueAnswer("Yes");
        // The file is removed before each case so the slurp below sees only this run's write.
        fs::remove(game.IniFile);
        game.BanBitmap = game.FieldBitmap = game.ThinkBitmap = "before";
        MigrateOldSettings(game, fe, local);
        EXPECT_EQ((std::vector<std::string>{game.BanBitmap, game.FieldBitmap, game.ThinkBitmap}), c.pictures);
        // KomaData can trigger the question but is never copied; the current definition name stays
        // and is the one written to the file.
        EXPECT_EQ(game.KomaData, "naikai.inf"); // never taken over
        // Two boxes: the question, then the done message.
        EXPECT_EQ(fe.boxes.size(), 2u);
        EXPECT_EQ(fe.boxes.back().text, text::MigrationDone);
        EXPECT_EQ(fe.boxes.back().caption, "");
        EXPECT_EQ(local.deletions, c.deletions);
        EXPECT_FALSE(local.value(Maker, "Taravelle", "KomaData").has_value());
        EXPECT_FALSE(local.value(Maker, "Taravelle", "FieldBitmap").has_value());
        EXPECT_EQ(local.value(Maker, "QORB", "FlagBit").has_value(), c.sharedSurvives);
        EXPECT_EQ(slurp(game.IniFile), "[Taravelle]\r\nKomaData=naikai.inf\r\nMsgDisp="
                                       "False\r\nApplyNow=False\r\nEasySelect=False\r\nScale=auto\r\n"
                                       "Strength=standard\r\n");
    }
}

TEST_F(Migration, NoDeletesWithoutTakingOverOrWriting) {
    // With or without a shared value, No drops the Taravelle section; whether the other sections
    // survive depends on that shared value alone.
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared);
        MemoryUserStore local;
        local.write(Maker, "Taravelle", "BanBitmap", "koma2.bmp");
        local.write(Maker, "Other", "Key", "v");
        if (shared) local.write(Maker, "QORB", "FlagBit", "1");
        ScriptedFrontend fe;
        fe.queueAnswer("No");
        MigrateOldSettings(game, fe, local);
        EXPECT_EQ(game.BanBitmap, "naikai_koma.bmp");
        EXPECT_FALSE(fs::exists(game.IniFile));
        ASSERT_EQ(fe.boxes.size(), 2u);
        EXPECT_EQ(fe.boxes[1].text, text::MigrationDropped);
        EXPECT_EQ(fe.boxes[1].caption, "");
        EXPECT_EQ(fe.boxes[1].buttons, "OK");
        EXPECT_FALSE(local.value(Maker, "Taravelle", "BanBitmap").has_value());
        // Only a value in the shared section keeps the rest of the application.
        EXPECT_EQ(local.value(Maker, "Other", "Key").has_value(), shared);
        EXPECT_EQ(local.value(Maker, "QORB", "FlagBit").has_value(), shared);
    }
}

TEST_F(Migration, CancelKeepsEverythingAndAsksAgainNextTime) {
    // Cancel must leave the store untouched so the same question comes back at the next start; the
    // loop plays two starts.
    seed({{"Taravelle", "BanBitmap", "koma2.bmp"}, {"Taravelle", "KomaData", "x.dat"}});
    for (int start = 0; start < 2; ++start) {
        frontend.queueAnswer("Cancel");
        MigrateOldSettings(game, frontend, store);
    }
    EXPECT_EQ(shown(), (std::vector<std::string>{Question, Question}));
    EXPECT_TRUE(store.deletions.empty());
    EXPECT_EQ(store.value(Maker, "Taravelle", "BanBitmap"), "koma2.bmp");
    EXPECT_EQ(game.BanBitmap, "naikai_koma.bmp");
    EXPECT_FALSE(fs::exists(game.IniFile));
}

TEST_F(Migration, MessagesComeBeforeTheDeletionAndAfterYesBeforeTheWrite) {
    seed({{"Taravelle", "ThinkBitmap", "t.bmp"}});
    std::vector<std::string> atEachBox;
    // Snapshots the store and the settings file at the moment each box appears, to pin down the
    // order of the side effects.
    frontend.onBox = [&](const BoxRecord& b) {
        atEachBox.push_back(b.text.substr(0, 6) + (store.empty() ? " store-empty" : " store-full") +
                            (fs::exists(game.IniFile) ? " written" : " unwritten"));
    };
    frontend.queueAnswer("No");
    MigrateOldSettings(game, frontend, store);
    EXPECT_TRUE(store.empty());

    seed({{"Taravelle", "ThinkBitmap", "t.bmp"}});
    frontend.queueAnswer("Yes");
    MigrateOldSettings(game, frontend, store);
    EXPECT_TRUE(store.empty());
    EXPECT_TRUE(fs::exists(game.IniFile));

    // Only the first six bytes of each text are compared, enough to tell the three messages apart
    // in the snapshots.
    const std::string q = std::string(text::MigrationQuestion).substr(0, 6);
    const std::string no = std::string(text::MigrationDropped).substr(0, 6);
    const std::string yes = std::string(text::MigrationDone).substr(0, 6);
    // At every box the store is still full and the file unwritten: each message comes before the
    // deletion, and after Yes the done message comes before the write.
    EXPECT_EQ(atEachBox, (std::vector<std::string>{q + " store-full unwritten", no + " store-full unwritten",
                                                   q + " store-full unwritten", yes + " store-full unwritten"}));
    // After Yes or No a second start finds nothing.
    MigrateOldSettings(game, frontend, store);
    // Both runs emptied the store, so the third call asks nothing and the count stays at the four
    // boxes from before.
    EXPECT_EQ(frontend.boxes.size(), 4u);
}

// Start-up asks after the settings are read and before the definition is applied, whose
// picture names then replace the ones taken over.
TEST_F(TempDir, StartUpRunsTheMigrationBeforeApplyingTheDefinition) {
    // The definition file names its own board picture, so the taken-over old_koma.bmp should be
    // replaced once the definition is applied.
    std::ofstream(dir / "easy2.ini", std::ios::binary)
        << "[Taravelle]\r\nBanBitmap=set_koma.bmp\r\n[Ban]\r\nMaxX=9\r\nMaxY=7\r\n"
           "[Koma]\r\nClass=1\r\n[Koma1]\r\npNumber=2\r\nMove=1\r\n";
    MemoryUserStore store;
    store.write(Maker, "Taravelle", "BanBitmap", "old_koma.bmp");
    ScriptedFrontend frontend;
    frontend.queueAnswer("Yes");
    Game game;
    StartupOptions options{dir.string(), "taravelle", "", 3};
    // The memory store stands in the place of the per-user store for this start-up.
    options.userStore = &store;
    ASSERT_TRUE(Form_Load(game, frontend, options));
    ASSERT_EQ(frontend.boxes.size(), 2u);
    EXPECT_EQ(frontend.boxes[0].text, text::MigrationQuestion);
    // The definition's picture wins because it is applied after the migration.
    EXPECT_EQ(game.BanBitmap, "set_koma.bmp");
    EXPECT_EQ(game.MaxX, 9);
    EXPECT_TRUE(store.empty());
    // The file records the definition actually found and used in the folder, easy2.ini.
    EXPECT_EQ(slurp(dir / "taravelle.INI"), "[Taravelle]\r\nKomaData=easy2.ini\r\nMsgDisp="
                                            "False\r\nApplyNow=True\r\nEasySelect=False\r\nScale=auto\r\n"
                                            "Strength=standard\r\n");
}

// The real store: QSettings files under a temporary configuration folder.
class QtStore : public TempDir {
  protected:
    void SetUp() override {
        TempDir::SetUp();
        // Both formats' user-scope paths point into the temporary folder, so neither the test nor
        // the store touches the real per-user configuration.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(dir.string()));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(dir.string()));
    }
    // Writes entries the way the store keeps them: one file per application folder.
    void seed(const std::vector<Entry>& entries) {
        // Native-format settings for this organization and application; under the redirected paths
        // they land in the file that file() names.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvelo"),
                    QStringLiteral("Taravelle"));
        for (const Entry& e : entries)
            s.setValue(QString::fromStdString(e.section + "/" + e.key), QString::fromStdString(e.value));
    }
    // Where QSettings places the application file under the redirected user-scope path; the first
    // test asserts it exists once seeded.
    fs::path file() const { return dir / "Orvelo" / "Taravelle.conf"; }
    QSettingsStore store;
};

TEST_F(QtStore, ReadsWhatIsThereAndTheDefaultOtherwise) {
    seed(
        {{"Taravelle", "BanBitmap", "koma2.bmp"}, {"Taravelle", "FieldBitmap", "海,図.jpg"}, {"QORB", "FlagBit", "1"}});
    ASSERT_TRUE(fs::exists(file()));
    // folderOf turns the maker string into the organization folder name the store opens.
    EXPECT_EQ(QSettingsStore::folderOf(Maker), QStringLiteral("Orvelo"));
    EXPECT_EQ(store.read(Maker, "Taravelle", "BanBitmap", "d"), "koma2.bmp");
    // A value with a comma and non-ASCII characters reads back whole.
    EXPECT_EQ(store.read(Maker, "Taravelle", "FieldBitmap", "d"), "海,図.jpg");
    EXPECT_EQ(store.read(Maker, "Taravelle", "ThinkBitmap", "sikou.bmp"), "sikou.bmp");
    EXPECT_EQ(store.read(Maker, "Elsewhere", "BanBitmap", "d"), "d");
    // An unknown maker opens no existing file, so the default comes back.
    EXPECT_EQ(store.read("\"Nobody\"", "Taravelle", "BanBitmap", "d"), "d");
}

TEST_F(QtStore, AnOrganizationWideFileIsNotReadInPlaceOfTheApplicationFile) {
    // A stray organization-level file holds the same key; the store reads only the per-application
    // file, so the default is returned.
    std::ofstream(dir / "Orvelo.conf") << "[Taravelle]\nBanBitmap=stray.bmp\n";
    EXPECT_EQ(store.read(Maker, "Taravelle", "BanBitmap", "d"), "d");
}

TEST_F(QtStore, DeletesASectionOrTheWholeApplication) {
    seed({{"Taravelle", "BanBitmap", "koma2.bmp"}, {"QORB", "FlagBit", "1"}, {"Other", "K", "v"}});
    // Deleting one section leaves the other sections readable.
    store.deleteSection(Maker, "Taravelle");
    EXPECT_EQ(store.read(Maker, "Taravelle", "BanBitmap", "d"), "d");
    EXPECT_EQ(store.read(Maker, "QORB", "FlagBit", "?"), "1");
    // Both kinds of deletion may run again on what is already gone without error.
    store.deleteSection(Maker, "Taravelle"); // already gone: harmless
    store.deleteApplication(Maker);
    EXPECT_EQ(store.read(Maker, "QORB", "FlagBit", "?"), "?");
    EXPECT_EQ(store.read(Maker, "Other", "K", "d"), "d");
    store.deleteApplication(Maker); // nothing left: harmless
    // Checked in the file's text, not only through read, so the deletion reached the disk.
    EXPECT_EQ(slurp(file()).find("FlagBit"), std::string::npos);
}

TEST_F(QtStore, MigrationWithTheRealStore) {
    seed({{"Taravelle", "BanBitmap", "koma2.bmp"}, {"QORB", "FlagBit", "1"}});
    Game game;
    game.IniFile = (dir / "taravelle.INI").string();
    ScriptedFrontend fe;
    fe.queueAnswer("No");
    // No with a shared value deletes only the Taravelle section: the old picture leaves the file
    // while FlagBit stays.
    MigrateOldSettings(game, fe, store);
    ASSERT_EQ(fe.boxes.size(), 2u);
    std::string kept = slurp(file());
    EXPECT_EQ(kept.find("koma2.bmp"), std::string::npos);
    EXPECT_NE(kept.find("FlagBit"), std::string::npos);
    fe.boxes.clear();
    // The remaining shared value is not something to take over, so a second start asks nothing.
    MigrateOldSettings(game, fe, store);
    EXPECT_TRUE(fe.boxes.empty());
}

} // namespace
} // namespace tv
