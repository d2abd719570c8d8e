#include "settings.h"

#include "cp932.h"
#include "files.h"
#include "game/joystick.h"
#include "game/placement.h"
#include "game/texts.h"
#include "ini.h"
#include "komadef.h"
#include "migration.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace tv {

namespace {

const char* boolWord(bool b) { return b ? "True" : "False"; }

// One Boolean setting; a value that does not convert keeps the default and says so.
bool readBoolSetting(const IniReader& ini, Game& game, Frontend& frontend, const char* key, bool def) {
    std::string raw = ini.get(AppTitle, key, def ? "1" : "0");
    if (std::optional<bool> b = parseBoolean(raw)) return *b;
    frontend.MsgBox(std::string(text::BadSettingValue) + text::CRLF + game.IniFile + ": [" + AppTitle + "] " + key +
                        " = \"" + raw + "\"",
                    MsgButtons::OK, AppTitle, MsgIcon::Exclamation);
    return def;
}

// A file name the settings file can hold as KomaData: one CP932 can write, on one line.
// Any other could be chosen from the menu but never saved.
bool canBeSaved(const std::string& name) {
    return name.find_first_of("\r\n") == std::string::npos && utf8ToCp932(name).has_value();
}

} // namespace

std::string settingsPath(const StartupOptions& options) {
    if (!options.commandLine.empty()) return options.commandLine;
    std::string base = options.exeName;
    std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    return AppFile(options.programDir, base + ".INI");
}

void ReadSettings(Game& game, Frontend& frontend) {
    IniReader ini(game.IniFile);
    // A missing file is the first start and goes without a word; one that is there but
    // cannot be read is reported, and the program starts on the defaults.
    if (ini.error() != 0 && ini.error() != ENOENT)
        frontend.MsgBox(std::string(text::CannotReadSettings) + text::CRLF +
                            fileErrorFromErrno(ini.error(), game.IniFile).description,
                        MsgButtons::OK, AppTitle, MsgIcon::Exclamation);
    game.KomaData = ini.get(AppTitle, "KomaData", DefaultKomaData);
    game.MsgDisp = readBoolSetting(ini, game, frontend, "MsgDisp", false);
    game.LogDisp = readBoolSetting(ini, game, frontend, "LogDisp", true);
    game.ApplyNow = readBoolSetting(ini, game, frontend, "ApplyNow", true);
    game.EasySelect = readBoolSetting(ini, game, frontend, "EasySelect", false);
    if (game.EasySelect) setmode(game, true);
}

IniWriteResult WriteSettings(const Game& game) {
    return WriteIni(game.IniFile, AppTitle,
                    {{"KomaData", game.KomaData},
                     {"MsgDisp", boolWord(game.MsgDisp)},
                     {"ApplyNow", boolWord(game.ApplyNow)},
                     {"EasySelect", boolWord(game.EasySelect)}});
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

std::vector<std::string> listDefinitionFiles(const std::string& programDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(programDir, ec)) {
        std::string name = entry.path().filename().string();
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".inf" && entry.is_regular_file(ec) && canBeSaved(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Form_Load(Game& game, Frontend& frontend, const StartupOptions& options) {
    game.programDir = options.programDir;
    game.lstKoma = listDefinitionFiles(options.programDir);
    game.Rnd = Lcg24(options.seed);
    game.IniFile = settingsPath(options);
    ReadSettings(game, frontend);
    game.menus.MenuConf[1].checked = game.ApplyNow;
    game.menus.MenuConf[4].checked = game.MsgDisp;
    game.menus.MenuConf[5].checked = game.LogDisp;
    game.ComDlgFile = "SetKoma.pvd";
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
