// SPDX-License-Identifier: GPL-3.0-or-later
#include "qsettingsstore.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace tv {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Only the application's own file counts: no organization-wide or system-wide file is
// read in its place.
class AppSettings : public QSettings {
  public:
    AppSettings(const QString& folder, const QString& file)
        : QSettings(QSettings::NativeFormat, QSettings::UserScope, folder, file) {
        setFallbacksEnabled(false);
    }
};

} // namespace

QSettingsStore::QSettingsStore(QString fileName) : fileName_(std::move(fileName)) {}

QString QSettingsStore::folderOf(const std::string& app) {
    QString folder = q(app);
    folder.remove(QLatin1Char('"'));
    return folder;
}

std::string QSettingsStore::read(const std::string& app, const std::string& section, const std::string& key,
                                 const std::string& def) const {
    AppSettings settings(folderOf(app), fileName_);
    settings.beginGroup(q(section));
    QVariant value = settings.value(q(key));
    if (!value.isValid()) return def;
    // A stored value with a comma in it comes back as a list; it is one text to us.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(',')).toStdString();
    return value.toString().toStdString();
}

void QSettingsStore::deleteSection(const std::string& app, const std::string& section) {
    AppSettings settings(folderOf(app), fileName_);
    settings.remove(q(section));
    settings.sync();
}

void QSettingsStore::deleteApplication(const std::string& app) {
    AppSettings settings(folderOf(app), fileName_);
    settings.clear();
    settings.sync();
}

} // namespace tv
