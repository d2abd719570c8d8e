// SPDX-License-Identifier: GPL-3.0-or-later
#include "setsource.h"

#include "data/cp932.h"

#include <filesystem>
#include <fstream>

namespace assetgen {

namespace {

// Strips spaces, tabs and carriage returns from both ends; a line of blanks alone gives the empty
// string, so the second search below cannot miss.
std::string trim(const std::string& s) {
    const char* blanks = " \t\r";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// Compares at most prefix.size() characters from the start: a shorter s never matches, and an
// empty prefix always does.
bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// One key=value line of the [AssetGen] section.
bool readHint(SetSource& src, const std::string& line, int lineNumber, std::string& error) {
    // Splits at the first '=', so a value may itself hold '='.
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) {
        error = "not a key=value line: " + line;
        return false;
    }
    std::string key = trim(line.substr(0, eq));
    std::string value = trim(line.substr(eq + 1));
    if (startsWith(key, "Picture")) {
        try {
            std::size_t used = 0;
            // The seven characters of "Picture" are skipped: "Picture12" gives 12 with used 2,
            // while "Picture3x" (used 1 of 2), "Picture" alone (stoi throws) and "Picture0" all
            // end in the catch below; a repeated column keeps its last line.
            int column = std::stoi(key.substr(7), &used);
            if (used != key.size() - 7 || column < 1) throw std::invalid_argument(key);
            src.pictures[column] = value;
            src.pictureLines[column] = lineNumber;
        } catch (const std::exception&) {
            error = "bad picture column: " + key;
            return false;
        }
    } else if (key == "Sea") {
        // Accepts any text QColor parses, such as "#2f6fa6" or a colour name; anything else leaves
        // it invalid and is refused.
        src.sea = QColor(QString::fromStdString(value));
        if (!src.sea.isValid()) {
            error = "bad sea colour: " + value;
            return false;
        }
    } else if (key == "Banner") {
        src.bannerText = QString::fromStdString(value);
    } else {
        error = "unknown key " + key + " (Picture1, Picture2, ..., Sea and Banner are known)";
        return false;
    }
    return true;
}

} // namespace

std::optional<SetSource> readSetSource(const std::string& path, SourceError& error) {
    // Read as bytes, so a CR left by CRLF ends is removed by hand below and every counted line
    // matches the source's.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {0, "cannot be read"};
        return std::nullopt;
    }
    SetSource src;
    src.fileName = std::filesystem::path(path).filename().string();
    bool inHints = false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trim(line);
        // Comment lines are skipped everywhere, inside [AssetGen] as well.
        if (startsWith(t, ";")) continue;
        // Every header switches the mode; headers other than [AssetGen] fall through and are kept,
        // while the [AssetGen] header and the lines under it never reach the definition.
        if (startsWith(t, "[")) {
            inHints = t == "[AssetGen]";
            if (inHints) src.hintsLine = number;
        }
        if (inHints) {
            std::string why;
            if (!t.empty() && t != "[AssetGen]" && !readHint(src, t, number, why)) {
                error = {number, "[AssetGen] " + why};
                return std::nullopt;
            }
            continue;
        }
        // Dropped comments must not leave runs of blank lines behind.
        if (t.empty() && (src.definition.empty() || src.definition.back().empty())) continue;
        src.definition.push_back(line);
        src.definitionLines.push_back(number);
    }
    // Trailing blank lines leave both vectors together, keeping them the same length.
    while (!src.definition.empty() && src.definition.back().empty()) {
        src.definition.pop_back();
        src.definitionLines.pop_back();
    }
    return src;
}

bool writeDefinition(const SetSource& src, const std::string& path, SourceError& error) {
    std::string bytes;
    for (std::size_t i = 0; i < src.definition.size(); ++i) {
        // Each line is converted on its own so a failure can name the source line it came from.
        std::optional<std::string> line = tv::utf8ToCp932(src.definition[i]);
        if (!line) {
            error = {src.definitionLines[i], "holds text that CP932 cannot store (the files are read as Shift-JIS)"};
            return false;
        }
        bytes += *line;
        bytes += "\r\n";
    }
    // The whole text is built before the file is opened, so a line CP932 cannot store leaves any
    // earlier file at path untouched; otherwise trunc replaces it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Closing first makes a failure during the final flush show in the stream state checked below.
    out.close();
    if (!out) {
        error = {0, path + ": cannot be written"};
        return false;
    }
    return true;
}

} // namespace assetgen
