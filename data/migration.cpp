// SPDX-License-Identifier: GPL-3.0-or-later
#include "migration.h"

#include "game/texts.h"
#include "settings.h"

#include <array>
#include <string>

namespace tv {

namespace {

// The older version's settings and the values it read when they were missing.
struct OldSetting {
    const char* key;
    const char* def;
};
constexpr std::array<OldSetting, 4> OldSettings{{
    {"BanBitmap", "dbgkoma.bmp"},
    {"FieldBitmap", "field.jpg"},
    {"ThinkBitmap", "sikou.bmp"},
    {"KomaData", "easydata.dat"}, // its definitions do not fit this version: never taken over
}};

// A second section the maker's other programs keep under the same application name; a
// value there means the application entry is not ours alone to delete.
constexpr const char* SharedSection = "QORB";
constexpr const char* SharedKey = "FlagBit";
constexpr const char* SharedMissing = "?";

std::string readOld(const UserStore& store, const OldSetting& s) {
    return store.read(text::MigrationMaker, AppTitle, s.key, s.def);
}

// Only values that differ from the defaults (letter case counts) mean there is anything
// to take over; entries that merely repeat the defaults are left alone for good.
bool anythingToTakeOver(const UserStore& store) {
    for (const OldSetting& s : OldSettings)
        if (readOld(store, s) != s.def) return true;
    return false;
}

void takeOverPictureNames(Game& game, const UserStore& store) {
    game.BanBitmap = readOld(store, OldSettings[0]);
    game.FieldBitmap = readOld(store, OldSettings[1]);
    game.ThinkBitmap = readOld(store, OldSettings[2]);
}

void deleteOldEntries(UserStore& store) {
    if (store.read(text::MigrationMaker, SharedSection, SharedKey, SharedMissing) == SharedMissing)
        store.deleteApplication(text::MigrationMaker);
    else
        store.deleteSection(text::MigrationMaker, AppTitle);
}

} // namespace

void MigrateOldSettings(Game& game, Frontend& frontend, UserStore& store) {
    if (!anythingToTakeOver(store)) return;
    MsgResult answer = frontend.MsgBox(text::MigrationQuestion, MsgButtons::YesNoCancel, AppTitle);
    if (answer == MsgResult::Yes) {
        takeOverPictureNames(game, store);
        frontend.MsgBox(text::MigrationDone, MsgButtons::OK, "");
        // A settings file that cannot be written is reported when the program closes.
        (void)WriteSettings(game);
    } else if (answer == MsgResult::No) {
        frontend.MsgBox(text::MigrationDropped, MsgButtons::OK, "");
    } else {
        return; // asked again at the next start
    }
    deleteOldEntries(store);
}

} // namespace tv
