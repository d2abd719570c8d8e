#include "startup.h"

#include "data/files.h"
#include "data/komadef.h"
#include "data/migration.h"
#include "data/settings.h"
#include "game/joystick.h"
#include "game/placement.h"
#include "game/texts.h"

#include <cstdio>

namespace tv {

std::string settingsPath(const StartupOptions& options) {
    if (!options.commandLine.empty()) return options.commandLine;
    std::string base = options.exeName;
    std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    return AppFile(options.programDir, base + ".INI");
}

bool ApplyKomaData(Game& game, Frontend& frontend) {
    if (std::optional<LoadError> error = LoadKomaDef(game, AppFile(game.programDir, game.KomaData))) {
        frontend.MsgBox(std::string(text::BadDefinitionFile) + text::CRLF + error->message, MsgButtons::OK, AppTitle,
                        MsgIcon::Critical);
        return false;
    }
    game.AppliedKomaData = game.KomaData;
    frontend.LoadPictures(game);
    game.layout = Layout::compute(game.MaxX, game.MaxY, game.XSize, game.YSize);
    game.OkiCount = BuildKomaList(game, game.OkiList, true);
    return true;
}

bool Form_Load(Game& game, Frontend& frontend, const StartupOptions& options) {
    game.programDir = options.programDir;
    game.lstKoma = listDefinitionFiles(options.programDir);
    game.Rnd = Lcg24(options.seed);
    game.IniFile = settingsPath(options);
    ReadSettings(game, frontend);
    game.menus.MenuConf[ConfEntry::ApplyNow].checked = game.ApplyNow;
    game.menus.MenuConf[ConfEntry::MessageBoxes].checked = game.MsgDisp;
    game.menus.MenuConf[ConfEntry::Log].checked = game.LogDisp;
    checkScaleEntry(game.menus, game.Scale);
    game.ComDlgFile = text::PlacementFileName;
    if (options.userStore) MigrateOldSettings(game, frontend, *options.userStore);

    if (!ApplyKomaData(game, frontend)) {
        // A chosen set that cannot be read gives way to the default one.
        if (game.KomaData == DefaultKomaData) return false;
        game.KomaData = DefaultKomaData;
        if (!ApplyKomaData(game, frontend)) return false;
    }
    game.PlacementMode = true;
    game.PlayerTurn = true;
    game.JoyReady = JoyCapture(game, frontend, 0, false);
    game.JoyX = 1;
    game.JoyY = 1;
    return true;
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
