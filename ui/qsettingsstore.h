// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store on top of QSettings (QtCore only).
//
// Each application of the store is a folder in the user's configuration location, named
// after the application with its double quotes dropped (a folder name with quote
// characters in it is a nuisance to type in a shell, and the quotes carry no meaning);
// its entries live in one file "Taravelle.conf" in that folder, a section being a group
// and a key a key. For the maker label that is ~/.config/Orvelo/Taravelle.conf, read
// with QSettings("Orvelo", "Taravelle"). Deleting a section removes the group; deleting
// the application clears that file.
#pragma once

#include "data/userstore.h"

#include <QString>

namespace tv {

class QSettingsStore : public UserStore {
  public:
    explicit QSettingsStore(QString fileName = QStringLiteral("Taravelle"));

    std::string read(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& def) const override;
    void deleteSection(const std::string& app, const std::string& section) override;
    void deleteApplication(const std::string& app) override;

    // The folder name an application is kept under.
    static QString folderOf(const std::string& app);

  private:
    QString fileName_;
};

} // namespace tv
