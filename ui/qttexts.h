// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own words (the standard buttons, the file and input dialogs) in Japanese, so that
// nothing on screen speaks another language than the game.
#pragma once

class QCoreApplication;

namespace tv {

// Loads Qt's Japanese translations from the folder Qt keeps them in and installs them on
// the application. False when they cannot be found (Debian: qt6-translations-l10n); Qt's
// words then stay in English.
bool installJapaneseQtTexts(QCoreApplication& app);

} // namespace tv
