// SPDX-License-Identifier: GPL-3.0-or-later
// The source of one definition set: the definition text in UTF-8 plus the generator's own
// [AssetGen] section, which says what to draw in each sheet column, the sea colour and
// the banner text.
#pragma once

#include <QColor>
#include <QString>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct SetSource {
    std::string fileName;                // the shipped file's name, e.g. "easy2.ini"
    std::vector<std::string> definition; // the shipped lines (UTF-8, no line ends)
    std::map<int, std::string> pictures; // sheet column -> shape name
    QColor sea{47, 111, 166};
    QString bannerText = QStringLiteral("思考中");
};

// Reads a source file. Comment lines (starting with ';') and the [AssetGen] section are
// kept out of the definition lines. nullopt with error set when a hint is malformed.
std::optional<SetSource> readSetSource(const std::string& path, std::string& error);

// Writes the definition lines as CP932 with CRLF line ends.
bool writeDefinition(const SetSource& src, const std::string& path, std::string& error);

} // namespace assetgen
