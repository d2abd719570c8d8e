// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: reading and writing its six values, and the definition files a
// player may choose from.
#pragma once

#include "game/frontend.h"
#include "game/game.h"
#include "ini.h"

#include <string>
#include <vector>

namespace tv {

inline constexpr const char* DefaultKomaData = "easy2.ini";

// Reads the six settings from IniFile; a file that is there but cannot be read, and a
// value that does not convert, is reported and the default used. Switches to the simple
// menu set when EasySelect asks for it.
void ReadSettings(Game& game, Frontend& frontend);

// Writes KomaData, MsgDisp, ApplyNow, EasySelect and Scale into IniFile, keeping every other
// line. Tells what could not be written.
IniWriteResult WriteSettings(const Game& game);

// The definition files the menu offers: the "*.inf" files of the program's folder (any
// letter case) whose names the settings file gives back unchanged (see valueReadsBack),
// sorted by name.
std::vector<std::string> listDefinitionFiles(const std::string& programDir);

} // namespace tv
