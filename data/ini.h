// INI files with the semantics of the classic private-profile functions:
//  - a missing file, section or key gives the default; a key present with an empty
//    value gives "";
//  - section and key names match without regard to letter case; the first matching
//    section and the first matching key in it win;
//  - blanks around names and values are trimmed, and a value wrapped in matching single
//    or double quotes loses them;
//  - a value is at most 254 bytes as stored on disk (CP932).
// Values are UTF-8 in memory. Writing replaces a key in place, appends a missing key to
// its section and a missing section to the file, keeps every other line byte for byte,
// and replaces the file atomically.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tv {

inline constexpr std::size_t IniValueMaxBytes = 254;

// A parsed INI file, for reading many keys without rereading the file.
class IniReader {
  public:
    explicit IniReader(const std::string& path); // a missing or unreadable file reads as empty
    std::string get(const std::string& section, const std::string& key, const std::string& def) const;
    bool exists() const { return exists_; }

  private:
    struct Entry {
        std::string section; // lower-cased ASCII, as stored (CP932)
        std::string key;     // lower-cased ASCII, as stored (CP932)
        std::string value;   // raw CP932 bytes, trimmed and unquoted, not yet cut
    };
    std::vector<Entry> entries_;
    bool exists_ = false;
};

// One value, read from the file on each call.
std::string ReadIni(const std::string& section, const std::string& key, const std::string& def,
                    const std::string& file);

// Writes key=value pairs into one section; returns false (and leaves the old file as it
// was) when the file cannot be written or a value cannot be stored in CP932.
bool WriteIni(const std::string& file, const std::string& section,
              const std::vector<std::pair<std::string, std::string>>& values);

// The program's folder joined with a file name by "/".
std::string AppFile(const std::string& programDir, const std::string& name);

// Writes bytes to path through a temporary file in the same folder and a rename.
bool replaceFileAtomically(const std::string& path, const std::string& bytes);

} // namespace tv
