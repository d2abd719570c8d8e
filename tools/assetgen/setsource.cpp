// SPDX-License-Identifier: GPL-3.0-or-later
#include "setsource.h"

#include "data/cp932.h"

#include <filesystem>
#include <fstream>

namespace assetgen {

namespace {

std::string trim(const std::string& s) {
    const char* blanks = " \t\r";
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// One key=value line of the [AssetGen] section.
bool readHint(SetSource& src, const std::string& line, std::string& error) {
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
            int column = std::stoi(key.substr(7), &used);
            if (used != key.size() - 7 || column < 1) throw std::invalid_argument(key);
            src.pictures[column] = value;
        } catch (const std::exception&) {
            error = "bad picture column: " + key;
            return false;
        }
    } else if (key == "Sea") {
        src.sea = QColor(QString::fromStdString(value));
        if (!src.sea.isValid()) {
            error = "bad sea colour: " + value;
            return false;
        }
    } else if (key == "Banner") {
        src.bannerText = QString::fromStdString(value);
    } else {
        error = "unknown key: " + key;
        return false;
    }
    return true;
}

} // namespace

std::optional<SetSource> readSetSource(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    SetSource src;
    src.fileName = std::filesystem::path(path).filename().string();
    bool inHints = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string t = trim(line);
        if (startsWith(t, ";")) continue;
        if (startsWith(t, "[")) inHints = t == "[AssetGen]";
        if (inHints) {
            if (!t.empty() && t != "[AssetGen]" && !readHint(src, t, error)) {
                error = path + ": [AssetGen] " + error;
                return std::nullopt;
            }
            continue;
        }
        // Dropped comments must not leave runs of blank lines behind.
        if (t.empty() && (src.definition.empty() || src.definition.back().empty())) continue;
        src.definition.push_back(line);
    }
    while (!src.definition.empty() && src.definition.back().empty()) src.definition.pop_back();
    return src;
}

bool writeDefinition(const SetSource& src, const std::string& path, std::string& error) {
    std::string text;
    for (const std::string& line : src.definition) text += line + "\r\n";
    std::optional<std::string> bytes = tv::utf8ToCp932(text);
    if (!bytes) {
        error = src.fileName + ": holds text that CP932 cannot store";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << *bytes;
    out.close();
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace assetgen
