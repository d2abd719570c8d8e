// SPDX-License-Identifier: GPL-3.0-or-later
#include "ini.h"

#include "cp932.h"
#include "files.h"

#include <cerrno>
#include <optional>
#include <string_view>

namespace tv {

namespace {

// ---------------------------------------------------------------------------------------
// Bytes on disk. Everything below works on the CP932 bytes of the file; only values
// handed out are converted to UTF-8.

// An editor may start a file with the UTF-8 byte-order mark. It is no part of the first
// line: reading skips it and a rewrite puts it back in front.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool hasByteOrderMark(const std::string& bytes) { return bytes.starts_with(ByteOrderMark); }

// One line of the file and the line break that ended it ("\r\n", "\n", "\r", or "" for a
// last line without one), kept apart so a rewrite can give every line back its own ending.
struct Line {
    std::string text;
    std::string eol;
};

// Lines end in CR LF, LF or CR alone, as the editor that last saved the file had it, and
// may be mixed. Neither byte is ever part of a double-byte character.
std::vector<Line> splitLines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back({bytes.substr(start), ""});
            break;
        }
        std::size_t eolLength = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({bytes.substr(start, end - start), bytes.substr(end, eolLength)});
        start = end + eolLength;
    }
    return lines;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Lower-cases the ASCII letters of a CP932 text. The second byte of a double-byte
// character can fall in the range of the ASCII letters and is left alone, so two
// different Japanese names never fold to the same text.
std::string foldCase(std::string_view cp932) {
    std::string out(cp932);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto b = static_cast<unsigned char>(out[i]);
        if (isCp932LeadByte(b)) {
            ++i;
        } else if (b >= 'A' && b <= 'Z') {
            out[i] = static_cast<char>(b - 'A' + 'a');
        }
    }
    return out;
}

// What a line of an INI file is: a section header, a key line, or anything else (blank
// lines, comments, lines without '=', text before the first section), which is skipped.
struct ParsedLine {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name;  // section or key name, trimmed, as written
    std::string_view value; // key lines only: trimmed, quotes still on
};

ParsedLine parseLine(std::string_view text) {
    std::string_view t = trim(text);
    if (t.empty() || t.front() == ';') return {};
    if (t.front() == '[') {
        // 0x5D (']') can be the second byte of a double-byte character, so step over
        // whole characters when looking for the closing bracket.
        for (std::size_t i = 1; i < t.size(); ++i) {
            auto b = static_cast<unsigned char>(t[i]);
            if (b == ']') return {ParsedLine::Section, trim(t.substr(1, i - 1)), {}};
            if (isCp932LeadByte(b)) ++i;
        }
        return {};
    }
    std::size_t eq = t.find('='); // '=' (0x3D) is never part of a double-byte character
    if (eq == std::string_view::npos) return {};
    std::string_view key = trim(t.substr(0, eq));
    if (key.empty()) return {};
    return {ParsedLine::Key, key, trim(t.substr(eq + 1))};
}

std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A value handed out is at most IniValueMaxBytes long on disk. A double-byte character
// that would straddle the limit is dropped whole rather than cut in half.
std::string_view cutValue(std::string_view v) {
    if (v.size() <= IniValueMaxBytes) return v;
    std::size_t i = 0;
    while (i < v.size()) {
        std::size_t len = isCp932LeadByte(static_cast<unsigned char>(v[i])) ? 2 : 1;
        if (i + len > IniValueMaxBytes) break;
        i += len;
    }
    return v.substr(0, i);
}

// ---------------------------------------------------------------------------------------
// Writing.

// The line break for lines the writer adds: the one the file already uses, CRLF for a
// new file (the convention of the platform these files come from).
std::string newLineStyle(const std::vector<Line>& lines) {
    for (const Line& l : lines)
        if (!l.eol.empty()) return l.eol;
    return "\r\n";
}

std::optional<std::size_t> findSection(const std::vector<Line>& lines, const std::string& folded) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ParsedLine p = parseLine(lines[i].text);
        if (p.kind == ParsedLine::Section && foldCase(p.name) == folded) return i;
    }
    return std::nullopt;
}

void setKey(std::vector<Line>& lines, const std::string& section, const std::string& key, const std::string& value,
            const std::string& eol) {
    std::optional<std::size_t> header = findSection(lines, foldCase(section));
    if (!header) {
        if (!lines.empty() && lines.back().eol.empty()) lines.back().eol = eol;
        lines.push_back({"[" + section + "]", eol});
        lines.push_back({key + "=" + value, eol});
        return;
    }
    const std::string foldedKey = foldCase(key);
    std::size_t insertAfter = *header;
    for (std::size_t i = *header + 1; i < lines.size(); ++i) {
        ParsedLine p = parseLine(lines[i].text);
        if (p.kind == ParsedLine::Section) break;
        if (p.kind != ParsedLine::Key) continue;
        if (foldCase(p.name) == foldedKey) {
            lines[i].text = std::string(p.name) + "=" + value; // key kept as the file spells it
            return;
        }
        insertAfter = i;
    }
    if (lines[insertAfter].eol.empty()) lines[insertAfter].eol = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter + 1), Line{key + "=" + value, eol});
}

bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

} // namespace

// ---------------------------------------------------------------------------------------

IniReader::IniReader(const std::string& path) {
    std::string bytes;
    error_ = readFile(path, IniFileMaxBytes, bytes);
    if (error_ != 0) return;

    // Only the first section of a given name counts; keys under a repeated header are
    // skipped, so they cannot shadow or complete the first one.
    std::string current, currentAsWritten;
    bool inFirstSection = false;
    if (hasByteOrderMark(bytes)) bytes.erase(0, ByteOrderMark.size());
    int number = 0;
    for (const Line& line : splitLines(bytes)) {
        ++number;
        ParsedLine p = parseLine(line.text);
        if (p.kind == ParsedLine::Section) {
            current = foldCase(p.name);
            currentAsWritten = p.name;
            inFirstSection = sections_.insert(current).second;
        } else if (p.kind == ParsedLine::Key) {
            std::string value(unquote(p.value));
            keyLines_.push_back({cp932ToUtf8(currentAsWritten), cp932ToUtf8(p.name), cp932ToUtf8(cutValue(value)),
                                 number, inFirstSection});
            if (inFirstSection) entries_.push_back({current, foldCase(p.name), std::move(value), number});
        }
    }
}

const IniReader::Entry* IniReader::find(const std::string& section, const std::string& key) const {
    std::optional<std::string> s = utf8ToCp932(section);
    std::optional<std::string> k = utf8ToCp932(key);
    if (!s || !k) return nullptr;
    const std::string fs = foldCase(*s);
    const std::string fk = foldCase(*k);
    for (const Entry& e : entries_)
        if (e.section == fs && e.key == fk) return &e;
    return nullptr;
}

std::string IniReader::get(const std::string& section, const std::string& key, const std::string& def) const {
    const Entry* e = find(section, key);
    return e != nullptr ? cp932ToUtf8(cutValue(e->value)) : def;
}

int IniReader::lineOf(const std::string& section, const std::string& key) const {
    const Entry* e = find(section, key);
    return e != nullptr ? e->line : 0;
}

bool IniReader::hasSection(const std::string& section) const {
    std::optional<std::string> s = utf8ToCp932(section);
    return s && sections_.count(foldCase(*s)) != 0;
}

std::string ReadIni(const std::string& section, const std::string& key, const std::string& def,
                    const std::string& file) {
    return IniReader(file).get(section, key, def);
}

bool valueReadsBack(const std::string& value) {
    if (hasLineBreak(value)) return false;
    std::optional<std::string> bytes = utf8ToCp932(value);
    // Each step the reader takes with a value must leave it as it is.
    return bytes && bytes->size() <= IniValueMaxBytes && trim(*bytes) == *bytes && unquote(*bytes) == *bytes &&
           cp932ToUtf8(*bytes) == value;
}

IniWriteResult WriteIni(const std::string& file, const std::string& section,
                        const std::vector<std::pair<std::string, std::string>>& values) {
    // Names and values that would break the line structure on reading back are left out,
    // as is anything CP932 cannot hold; the rest is written all the same.
    std::string_view sectionName = trim(section);
    if (sectionName.empty() || hasLineBreak(section) || section.find(']') != std::string::npos) return {EINVAL, {}};
    std::optional<std::string> sectionBytes = utf8ToCp932(sectionName);
    if (!sectionBytes) return {EINVAL, {}};
    IniWriteResult result;
    std::vector<std::pair<std::string, std::string>> encoded;
    for (const auto& [key, value] : values) {
        std::string_view name = trim(key);
        std::optional<std::string> k = utf8ToCp932(name);
        std::optional<std::string> v = utf8ToCp932(value);
        if (name.empty() || name.front() == ';' || name.front() == '[' || hasLineBreak(key) ||
            key.find('=') != std::string::npos || hasLineBreak(value) || !k || !v) {
            result.unwritten.push_back(key);
            continue;
        }
        encoded.emplace_back(std::move(*k), std::move(*v));
    }
    if (encoded.empty()) return result;

    std::string bytes;
    result.error = readFile(file, IniFileMaxBytes, bytes);
    if (result.error == ENOENT) result.error = 0;
    if (result.error != 0) return result;
    const bool bom = hasByteOrderMark(bytes);
    std::vector<Line> lines = splitLines(bom ? bytes.substr(ByteOrderMark.size()) : bytes);
    const std::string eol = newLineStyle(lines);
    for (const auto& [key, value] : encoded) setKey(lines, *sectionBytes, key, value, eol);

    std::string out = bom ? std::string(ByteOrderMark) : std::string();
    out.reserve(bytes.size() + 64);
    for (const Line& l : lines) out += l.text + l.eol;
    // A file the next start would refuse to read is not written: the old one still reads.
    result.error = out.size() > IniFileMaxBytes ? EFBIG : replaceFileAtomically(file, out);
    return result;
}

} // namespace tv
