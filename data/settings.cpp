// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings.h"

#include "files.h"
#include "game/texts.h"
#include "ini.h"
#include "komadef.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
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

// The display scale: "auto" or one of the offered percentages; anything else keeps the
// default and says so.
int readScaleSetting(const IniReader& ini, Game& game, Frontend& frontend) {
    std::string raw = ini.get(AppTitle, "Scale", scaleWord(AutoScale));
    if (std::optional<int> scale = parseScaleWord(raw)) return *scale;
    frontend.MsgBox(std::string(text::BadSettingValue) + text::CRLF + game.IniFile + ": [" + AppTitle + "] Scale = \"" +
                        raw + "\"",
                    MsgButtons::OK, AppTitle, MsgIcon::Exclamation);
    return AutoScale;
}

// Who plays the computer's side: "standard" (the phases) or "strong" (the search engine);
// anything else keeps the phases and says so.
const char* strengthWord(int strength) { return strength == StrengthEntry::Strong ? "strong" : "standard"; }

int readStrengthSetting(const IniReader& ini, Game& game, Frontend& frontend) {
    std::string raw = ini.get(AppTitle, "Strength", strengthWord(StrengthEntry::Standard));
    for (int s : {StrengthEntry::Standard, StrengthEntry::Strong})
        if (raw == strengthWord(s)) return s;
    frontend.MsgBox(std::string(text::BadSettingValue) + text::CRLF + game.IniFile + ": [" + AppTitle +
                        "] Strength = \"" + raw + "\"",
                    MsgButtons::OK, AppTitle, MsgIcon::Exclamation);
    return StrengthEntry::Standard;
}

} // namespace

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
    game.Scale = readScaleSetting(ini, game, frontend);
    game.Strength = readStrengthSetting(ini, game, frontend);
    if (game.EasySelect) setmode(game, true);
}

IniWriteResult WriteSettings(const Game& game) {
    return WriteIni(game.IniFile, AppTitle,
                    {{"KomaData", game.KomaData},
                     {"MsgDisp", boolWord(game.MsgDisp)},
                     {"ApplyNow", boolWord(game.ApplyNow)},
                     {"EasySelect", boolWord(game.EasySelect)},
                     {"Scale", scaleWord(game.Scale)},
                     {"Strength", strengthWord(game.Strength)}});
}

std::vector<std::string> listDefinitionFiles(const std::string& programDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(programDir, ec)) {
        std::string name = entry.path().filename().string();
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        // Any other name could be chosen from the menu, but would not come back from the
        // settings file at the next start.
        if (ext == ".inf" && entry.is_regular_file(ec) && valueReadsBack(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tv
