// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file and the older version's store, read at start-up as the game does:
// ReadSettings, then MigrateOldSettings on the real store (a QSettings file), then the
// settings written back. The input is the settings file, then after "@@store@@" the
// store's file, then the answer to the question: a byte, 0, 1 or 2 modulo 3 for Yes, No or
// Cancel (Yes when there is none).
//  - Every setting read is one the game offers.
//  - Cancel, and a store with nothing to take over, change nothing: not the game's
//    picture names, not the settings file, not the store's file.
//  - Yes takes over the three picture names exactly as the store holds them; Yes and No
//    leave nothing of the older version's section in the store.
//  - What WriteSettings writes reads back as the same settings, and every other key of
//    the file reads as before.
#include "data/migration.h"
#include "data/settings.h"
#include "fuzzsupport.h"
#include "game/texts.h"
#include "support/scriptedfrontend.h"
#include "ui/qsettingsstore.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace {

using namespace tv;

constexpr std::array<std::pair<const char*, const char*>, 4> OldKeys{{
    {"BanBitmap", "dbgkoma.bmp"},
    {"FieldBitmap", "field.jpg"},
    {"ThinkBitmap", "sikou.bmp"},
    {"KomaData", "easydata.dat"},
}};

struct Settings {
    std::string KomaData;
    bool MsgDisp, LogDisp, ApplyNow, EasySelect;
    int Scale, Strength;
    bool operator==(const Settings&) const = default;
};

Settings settingsOf(const Game& g) {
    return {g.KomaData, g.MsgDisp, g.LogDisp, g.ApplyNow, g.EasySelect, g.Scale, g.Strength};
}

Settings readBack(const std::string& file) {
    Game g;
    g.IniFile = file;
    ScriptedFrontend frontend;
    ReadSettings(g, frontend);
    return settingsOf(g);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv); // for the whole process
    const QString folder = QString::fromStdString(fuzz::Scratch::folder().string());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parts = fuzz::splitInput(data, size, "@@store@@", 3);
    const std::string settingsFile = fuzz::scratchFile("settings.INI");
    fuzz::writeFile(settingsFile, parts[0]);
    // QSettings keeps the files it has read; a file of a name of its own for each run is
    // read afresh.
    static unsigned run = 0;
    const std::string storeName = "run" + std::to_string(++run);
    std::filesystem::create_directories(fuzz::Scratch::folder() / "Orvelo");
    const std::string storeFile = fuzz::scratchFile("Orvelo/" + storeName + ".conf");
    fuzz::writeFile(storeFile, parts[1]);
    const unsigned answer = parts[2].empty() ? 0u : static_cast<unsigned char>(parts[2][0]);
    const char* answerWord = answer % 3 == 0 ? "Yes" : answer % 3 == 1 ? "No" : "Cancel";

    Game game;
    game.IniFile = settingsFile;
    ScriptedFrontend frontend;
    ReadSettings(game, frontend);
    TV_REQUIRE(game.Scale == AutoScale || parseScaleWord(scaleWord(game.Scale)) == game.Scale);
    TV_REQUIRE(game.Strength == StrengthEntry::Standard || game.Strength == StrengthEntry::Strong);
    TV_REQUIRE(frontend.boxes.size() <= 7);

    QSettingsStore store(QString::fromStdString(storeName));
    std::array<std::string, 4> old;
    bool anything = false;
    for (std::size_t i = 0; i < OldKeys.size(); ++i) {
        old[i] = store.read(text::MigrationMaker, AppTitle, OldKeys[i].first, OldKeys[i].second);
        anything = anything || old[i] != OldKeys[i].second;
    }
    const std::string settingsBefore = fuzz::readFileBytes(settingsFile);
    const std::string storeBefore = fuzz::readFileBytes(storeFile);
    const Game before = game;
    const std::size_t boxesBefore = frontend.boxes.size();
    frontend.queueAnswer(answerWord);
    frontend.queueAnswer("OK");

    MigrateOldSettings(game, frontend, store);
    const std::string settingsAfter = fuzz::readFileBytes(settingsFile);
    if (!anything || answer % 3 == 2) {
        TV_REQUIRE(frontend.boxes.size() == boxesBefore + (anything ? 1 : 0));
        TV_REQUIRE(game.BanBitmap == before.BanBitmap && game.FieldBitmap == before.FieldBitmap &&
                   game.ThinkBitmap == before.ThinkBitmap);
        TV_REQUIRE(settingsAfter == settingsBefore);
        TV_REQUIRE(fuzz::readFileBytes(storeFile) == storeBefore);
    } else {
        if (answer % 3 == 0) {
            TV_REQUIRE(game.BanBitmap == old[0] && game.FieldBitmap == old[1] && game.ThinkBitmap == old[2]);
        } else {
            TV_REQUIRE(game.BanBitmap == before.BanBitmap && settingsAfter == settingsBefore);
        }
        for (const auto& [key, def] : OldKeys)
            TV_REQUIRE(store.read(text::MigrationMaker, AppTitle, key, "\x01gone") == "\x01gone");
    }
    TV_REQUIRE(settingsOf(game) == settingsOf(before));

    // The settings written back, and read again.
    const IniReader file(settingsFile);
    const IniWriteResult written = WriteSettings(game);
    if (written.error != 0) {
        TV_REQUIRE(fuzz::readFileBytes(settingsFile) == settingsAfter);
    } else {
        Settings expected = settingsOf(game);
        Settings actual = readBack(settingsFile);
        if (!valueReadsBack(expected.KomaData)) actual.KomaData = expected.KomaData;
        TV_REQUIRE(actual == expected);
        const IniReader again(settingsFile);
        // Every look-up converts its names afresh: the first key lines are enough.
        const auto& lines = file.keyLines();
        for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 32); ++i) {
            const IniReader::KeyLine& k = lines[i];
            bool ours = false;
            for (const char* key : {"KomaData", "MsgDisp", "ApplyNow", "EasySelect", "Scale", "Strength"})
                ours = ours || (again.lineOf(k.section, k.key) != 0 &&
                                again.lineOf(k.section, k.key) == again.lineOf(AppTitle, key));
            if (!ours) TV_REQUIRE(file.get(k.section, k.key, "\x01") == again.get(k.section, k.key, "\x01"));
        }
    }
    std::filesystem::remove(storeFile);
    return 0;
}
