// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shut-down of the program: the order in which the settings, the older
// version's settings, the definition set with its pictures, the hand and the joystick are
// brought up when the main window opens, and the save when it closes.
#pragma once

#include "control/gamekeeper.h"
#include "data/userstore.h"
#include "game/frontend.h"
#include "game/game.h"

#include <cstdint>
#include <string>

namespace tv {

struct StartupOptions {
    std::string programDir;         // the folder holding the program, its definitions and pictures
    std::string exeName;            // the executable's file name, e.g. "taravelle"
    std::string commandLine;        // the whole command-line text after the program name
    std::uint32_t seed = 0;         // seeds the random generator (the application takes the clock)
    UserStore* userStore = nullptr; // where an older version kept its settings; none: not looked for
    // The user's folders as the environment names them ($XDG_CONFIG_HOME, $HOME); empty
    // when not set. They are used only when the program's folder cannot be written.
    std::string configHome = {};
    std::string home = {};
    std::string dataHome = {}; // $XDG_DATA_HOME
    // Keeps the games (their save and records); none: no game is kept.
    GameKeeper* keeper = nullptr;
};

// Fills the user's folders of the options from the environment.
void readUserFolders(StartupOptions& options);

// The file the install rule puts into an installed program folder.
inline constexpr const char* InstalledCopyMarker = "installed-copy";

// The program folder (definition sets and pictures) of an executable in this folder: the
// folder itself when it holds the standard set (the build folder, or a copy kept in one
// place); else the data folder of the tree it was installed in, found from the
// executable's folder by the layout fixed at build time, so that a tree installed under
// any prefix finds its own; else the data folder the build was configured to install into.
std::string programFolder(const std::string& executableFolder);

// The settings file: the command line when there is one, else the executable's name with
// ".INI". A program folder this user may write to (an unpacked or built copy) holds it
// beside the executable; an installed copy (a folder the user may not write to, or one
// holding InstalledCopyMarker) keeps it in the user's configuration folder, e.g.
// ~/.config/taravelle/taravelle.INI, which is created when missing.
std::string settingsPath(const StartupOptions& options);

// Loads the definition file named by KomaData with its pictures, lays the window out
// around the board and rebuilds the hand. A refused file is reported and nothing of the
// current state changes; the result tells whether the file was applied.
bool ApplyKomaData(Game& game, Frontend& frontend);
// Reads the set in use (AppliedKomaData) again from its file, as an author who has just
// edited it wants to see it. On a failure the box names the file and what is wrong, and
// the set in use stays; false then, and when the set in use came from no file.
bool ReloadKomaData(Game& game, Frontend& frontend);

// The start-up sequence of the main window. The program always starts: a chosen
// definition file that is refused gives way to the standard set, and when that is refused
// too, to the defaults of every key (an open sea with no pieces). Returns whether a
// definition file is in use; the reasons for any refusal have been shown.
bool Form_Load(Game& game, Frontend& frontend, const StartupOptions& options);

// Closing the main window: saves the settings. A file that cannot be written, or a value
// that cannot be stored in it, is shown in one box (and reported on standard error); the
// old file is then left as it was. Not fatal either way.
void Form_Unload(const Game& game, Frontend& frontend);

} // namespace tv
