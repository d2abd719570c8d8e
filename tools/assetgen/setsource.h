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
    std::vector<int> definitionLines;    // the source line of each of them, from 1
    std::map<int, std::string> pictures; // sheet column -> shape name
    std::map<int, int> pictureLines;     // sheet column -> the source line naming its picture
    QColor sea{47, 111, 166};
    QString bannerText = QStringLiteral("思考中");
    int hintsLine = 0; // the [AssetGen] header; 0 when the source has none

    // The source line that line n (from 1) of the written definition file came from; 0
    // when there is no such line.
    int sourceLineOf(int n) const {
        return n >= 1 && static_cast<std::size_t>(n) <= definitionLines.size()
                   ? definitionLines[static_cast<std::size_t>(n) - 1]
                   : 0;
    }
};

// A fault in a source, with its line (0 when none applies).
struct SourceError {
    int line = 0;
    std::string message;
};

// Reads a source file. Comment lines (starting with ';') and the [AssetGen] section are
// kept out of the definition lines. nullopt with error set when the file cannot be read
// or a hint is malformed.
std::optional<SetSource> readSetSource(const std::string& path, SourceError& error);

// Writes the definition lines as CP932 with CRLF line ends.
bool writeDefinition(const SetSource& src, const std::string& path, SourceError& error);

} // namespace assetgen
