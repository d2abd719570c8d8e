// Start-up and shut-down of the program: the settings file, applying a definition file
// with its pictures and window layout, and the start-up sequence of the main window.
#pragma once

#include "game/frontend.h"
#include "game/game.h"
#include "ini.h"
#include "userstore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

inline constexpr const char* DefaultKomaData = "easy2.ini";

struct StartupOptions {
    std::string programDir;         // the folder holding the program, its definitions and pictures
    std::string exeName;            // the executable's file name, e.g. "taravelle"
    std::string commandLine;        // the whole command-line text after the program name
    std::uint32_t seed = 0;         // seeds the random generator (the application takes the clock)
    UserStore* userStore = nullptr; // where an older version kept its settings; none: not looked for
};

// The settings file: the command line when there is one, else the executable's name
// with ".INI" in the program's folder.
std::string settingsPath(const StartupOptions& options);

// Reads the five settings from IniFile; a file that is there but cannot be read, and a
// value that does not convert, is reported and the default used. Switches to the simple menu set when EasySelect asks
// for it.
void ReadSettings(Game& game, Frontend& frontend);

// Writes KomaData, MsgDisp, ApplyNow and EasySelect into IniFile, keeping every other
// line. Tells what could not be written.
IniWriteResult WriteSettings(const Game& game);

// Loads the definition file named by KomaData with its pictures, lays the window out
// around the board and rebuilds the hand. A refused file is reported and nothing of the
// current state changes; the result tells whether the file was applied.
bool ApplyKomaData(Game& game, Frontend& frontend);

// The definition files the menu offers: the "*.inf" files of the program's folder (any
// letter case) whose names the settings file can hold (CP932, no line break), sorted by
// name.
std::vector<std::string> listDefinitionFiles(const std::string& programDir);

// The start-up sequence of the main window. Returns false when the program cannot start
// (the default definition file itself is refused); the reason has been shown.
bool Form_Load(Game& game, Frontend& frontend, const StartupOptions& options);

// Closing the main window: saves the settings. A file that cannot be written, or a value
// that cannot be stored in it, is shown in one box (and reported on standard error); the
// old file is then left as it was. Not fatal either way.
void Form_Unload(const Game& game, Frontend& frontend);

} // namespace tv
