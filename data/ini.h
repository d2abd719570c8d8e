// SPDX-License-Identifier: GPL-3.0-or-later
// INI files with the semantics of the classic private-profile functions:
//  - a missing file, section or key gives the default; a key present with an empty
//    value gives "";
//  - section and key names match without regard to letter case; the first matching
//    section and the first matching key in it win;
//  - blanks around names and values are trimmed, and a value wrapped in matching single
//    or double quotes loses them;
//  - a value is at most 254 bytes as stored on disk (CP932);
//  - a UTF-8 byte-order mark at the start of the file is skipped;
//  - lines end in CR LF, LF or CR, mixed or not.
// Values are UTF-8 in memory. Writing replaces a key in place, appends a missing key to
// its section and a missing section to the file, keeps every other line (and a
// byte-order mark) byte for byte with its own line ending, ends the lines it adds as the
// file's first line ending does (CR LF in a new file), and replaces the file atomically.
#pragma once

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tv {

inline constexpr std::size_t IniValueMaxBytes = 254;

// A parsed INI file, for reading many keys without rereading the file.
class IniReader {
  public:
    explicit IniReader(const std::string& path); // a missing or unreadable file reads as empty
    std::string get(const std::string& section, const std::string& key, const std::string& def) const;
    bool exists() const { return error_ == 0; }
    bool hasSection(const std::string& section) const;
    // The line (from 1) of the key that get() reads, 0 when there is none.
    int lineOf(const std::string& section, const std::string& key) const;

    // Every key line of the file as written, in order, for tools that check a file: the
    // names as written (UTF-8), the value as get() would give it, and whether get() can
    // ever read it (not when its section header repeats an earlier one).
    struct KeyLine {
        std::string section;
        std::string key;
        std::string value;
        int line = 0;
        bool inFirstSection = true;
    };
    const std::vector<KeyLine>& keyLines() const { return keyLines_; }
    // 0 when the file was read, else why not as an errno value (ENOENT: there is none).
    int error() const { return error_; }

  private:
    struct Entry {
        std::string section; // lower-cased ASCII, as stored (CP932)
        std::string key;     // lower-cased ASCII, as stored (CP932)
        std::string value;   // raw CP932 bytes, trimmed and unquoted, not yet cut
        int line = 0;        // from 1
    };
    const Entry* find(const std::string& section, const std::string& key) const; // the one get() reads
    std::vector<KeyLine> keyLines_;
    std::vector<Entry> entries_;
    std::unordered_set<std::string> sections_; // lower-cased ASCII, as stored (CP932)
    int error_ = 0;
};

// Whether a value written by WriteIni reads back exactly as it was: one line of
// characters that CP932 has and gives back as the same ones, at most IniValueMaxBytes
// bytes in CP932, with no blank at either end and no matching quotes around it, which
// reading would take away.
bool valueReadsBack(const std::string& value);

// One value, read from the file on each call.
std::string ReadIni(const std::string& section, const std::string& key, const std::string& def,
                    const std::string& file);

// What became of a write.
struct IniWriteResult {
    int error = 0;                      // 0, or why the file was not written (an errno value)
    std::vector<std::string> unwritten; // keys whose values could not be stored
    bool ok() const { return error == 0 && unwritten.empty(); }
};

// Writes key=value pairs into one section. A pair that cannot be stored (a line break in
// it, or a character CP932 does not have) is left out and its key named in the result;
// the others are written. When the file cannot be written the old one stays as it was;
// so it does when the new one would be longer than IniFileMaxBytes, which reading
// refuses (EFBIG).
IniWriteResult WriteIni(const std::string& file, const std::string& section,
                        const std::vector<std::pair<std::string, std::string>>& values);

} // namespace tv
