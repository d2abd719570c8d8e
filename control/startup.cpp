// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup.h"

#include "data/files.h"
#include "data/komadef.h"
#include "data/migration.h"
#include "data/settings.h"
#include "game/joystick.h"
#include "game/placement.h"
#include "game/texts.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace {

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config; empty when neither can be told.
std::string userConfigFolder(const StartupOptions& options) {
    if (!options.configHome.empty() && options.configHome.front() == '/') return options.configHome;
    if (!options.home.empty()) return options.home + "/.config";
    return {};
}

// Creates the folder and the folders above it that are missing, private to the user.
// A folder that cannot be made shows later, when the settings cannot be written.
void makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos) break;
    }
}

} // namespace

void readUserFolders(StartupOptions& options) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    options.configHome = configHome ? configHome : "";
    options.home = home ? home : "";
    options.dataHome = dataHome ? dataHome : "";
}

std::string settingsPath(const StartupOptions& options) {
    if (!options.commandLine.empty()) return options.commandLine;
    std::string base = options.exeName;
    std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    const std::string name = base + ".INI";
    const std::string programDir = options.programDir.empty() ? "." : options.programDir;
    const bool installed = ::access(AppFile(programDir, InstalledCopyMarker).c_str(), F_OK) == 0;
    if (!installed && ::access(programDir.c_str(), W_OK) == 0) return AppFile(options.programDir, name);
    const std::string config = userConfigFolder(options);
    if (config.empty()) return AppFile(options.programDir, name);
    const std::string folder = config + "/" + base;
    makeFolders(folder);
    return folder + "/" + name;
}

namespace {

// Puts a definition in use with what hangs on it: its pictures, the window laid out
// around its board, and a full hand.
void useDefinition(Game& game, Frontend& frontend, const std::string& file) {
    game.AppliedKomaData = file;
    frontend.LoadPictures(game);
    game.layout = Layout::compute(game.MaxX, game.MaxY, game.XSize, game.YSize);
    game.OkiCount = BuildKomaList(game, game.OkiList, true);
}

// Loads a definition file of the program's folder; one that is refused is reported and
// nothing changes.
bool applyDefinitionFile(Game& game, Frontend& frontend, const std::string& name) {
    if (std::optional<LoadError> error = LoadKomaDef(game, AppFile(game.programDir, name))) {
        frontend.MsgBox(std::string(text::BadDefinitionFile) + text::CRLF + error->message, MsgButtons::OK, AppTitle,
                        MsgIcon::Critical);
        return false;
    }
    useDefinition(game, frontend, name);
    return true;
}

} // namespace

std::string programFolder(const std::string& executableFolder) {
    auto holdsStandardSet = [](const std::string& folder) {
        return ::access(AppFile(folder, DefaultKomaData).c_str(), R_OK) == 0;
    };
    if (holdsStandardSet(executableFolder)) return executableFolder;
    std::error_code ec;
    const std::string installedTree =
        std::filesystem::weakly_canonical(std::filesystem::path(executableFolder) / TV_DATA_FROM_GAMES, ec).string();
    if (!ec && holdsStandardSet(installedTree)) return installedTree;
    return TV_DATA_DIR;
}

bool ApplyKomaData(Game& game, Frontend& frontend) { return applyDefinitionFile(game, frontend, game.KomaData); }

bool ReloadKomaData(Game& game, Frontend& frontend) {
    if (game.AppliedKomaData.empty()) return false;
    const std::string name = game.AppliedKomaData;
    return applyDefinitionFile(game, frontend, name);
}

bool Form_Load(Game& game, Frontend& frontend, const StartupOptions& options) {
    game.programDir = options.programDir;
    game.lstKoma = listDefinitionFiles(options.programDir);
    game.Rnd = Lcg24(options.seed);
    game.IniFile = settingsPath(options);
    // What saves of a copy that crashed or was killed left beside the settings file; a
    // copy that is saving there right now keeps its temporary file.
    removeStaleTemporaryFilesBeside(game.IniFile);
    ReadSettings(game, frontend);
    game.menus.MenuConf[ConfEntry::ApplyNow].checked = game.ApplyNow;
    game.menus.MenuConf[ConfEntry::MessageBoxes].checked = game.MsgDisp;
    game.menus.MenuConf[ConfEntry::Log].checked = game.LogDisp;
    checkScaleEntry(game.menus, game.Scale);
    checkStrengthEntry(game.menus, game.Strength);
    game.ComDlgFile = text::PlacementFileName;
    if (options.userStore) MigrateOldSettings(game, frontend, *options.userStore);

    // A chosen set that cannot be read gives way to the standard one; when that cannot be
    // read either, the game starts on the defaults of every key (an open sea without
    // pieces), from which the player can still pick another set in the menu. KomaData
    // keeps the player's choice all the same: a set on a drive that is not there today is
    // still the choice tomorrow.
    bool fromFile = ApplyKomaData(game, frontend) ||
                    (game.KomaData != DefaultKomaData && applyDefinitionFile(game, frontend, DefaultKomaData));
    if (!fromFile) {
        game.adoptDefinition(defaultKomaDefinition());
        useDefinition(game, frontend, "");
    }
    game.PlacementMode = true;
    game.PlayerTurn = true;
    if (options.keeper != nullptr) {
        options.keeper->attach(game, frontend);
        // A game left unfinished may have been played on another set, which is loaded
        // first: it is then the set in use, and the player's choice.
        options.keeper->offerResume(game, frontend, [&game, &frontend](const std::string& set) {
            if (!applyDefinitionFile(game, frontend, set)) return false;
            game.KomaData = set;
            return true;
        });
    }
    game.JoyReady = JoyCapture(game, frontend, 0, false);
    game.JoyX = 1;
    game.JoyY = 1;
    return fromFile;
}

void Form_Unload(const Game& game, Frontend& frontend) {
    IniWriteResult result = WriteSettings(game);
    if (result.ok()) return;
    std::fprintf(stderr, "taravelle: could not write the settings file %s\n", game.IniFile.c_str());
    // One box says everything: why the file could not be written, and which values
    // could not be stored in it.
    std::string message;
    if (result.error != 0)
        message = std::string(text::CannotWriteSettings) + text::CRLF +
                  fileErrorFromErrno(result.error, game.IniFile).description;
    if (!result.unwritten.empty()) {
        if (!message.empty()) message += text::CRLF;
        message += text::SettingsValuesNotWritten;
        for (const std::string& key : result.unwritten)
            message += std::string(text::CRLF) + game.IniFile + ": [" + AppTitle + "] " + key;
    }
    frontend.MsgBox(message, MsgButtons::OK, AppTitle, MsgIcon::Exclamation);
}

} // namespace tv
