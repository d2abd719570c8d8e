// SPDX-License-Identifier: GPL-3.0-or-later
// The INI layer on any file, and one key written into it. The input is the file's bytes,
// then after each "@@@" the section, the key and the value to write.
//  - Reading: the key line get() reads is the first of its name in the section.
//  - A write that is refused, wholly or for its one key, leaves the file byte for byte.
//  - A written value that valueReadsBack() accepts reads back as itself; every other key
//    reads as before; writing the same again changes nothing.
#include "data/ini.h"
#include "fuzzsupport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool asciiOnly(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

std::string trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

constexpr const char* Missing = "\x01missing";

// Each look-up converts its names afresh; the checks of every key line look at the first
// ones only, so that a long file still runs many times a second.
constexpr std::size_t KeyLinesChecked = 32;

std::vector<tv::IniReader::KeyLine> firstKeyLines(const tv::IniReader& ini) {
    const auto& all = ini.keyLines();
    return {all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), KeyLinesChecked))};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tv;
    const auto parts = fuzz::splitInput(data, size, "@@@", 4);
    const std::string path = fuzz::scratchFile("fuzz.ini");
    fuzz::writeFile(path, parts[0]);
    const std::string section(parts[1]), key(parts[2]), value(parts[3]);

    const IniReader before(path);
    TV_REQUIRE(before.exists());
    for (const IniReader::KeyLine& k : firstKeyLines(before)) {
        if (!k.inFirstSection || !asciiOnly(k.section) || !asciiOnly(k.key)) continue;
        const int first = before.lineOf(k.section, k.key);
        TV_REQUIRE(first != 0 && first <= k.line);
        if (first == k.line) TV_REQUIRE(before.get(k.section, k.key, Missing) == k.value);
    }

    const std::string old = fuzz::readFileBytes(path);
    const IniWriteResult result = WriteIni(path, section, {{key, value}});
    const std::string written = fuzz::readFileBytes(path);
    if (!result.ok()) {
        TV_REQUIRE(written == old);
        return 0;
    }

    const IniReader after(path);
    const std::string s = trimmed(section), k = trimmed(key);
    TV_REQUIRE(after.hasSection(s));
    TV_REQUIRE(after.lineOf(s, k) != 0);
    if (valueReadsBack(value)) TV_REQUIRE(after.get(s, k, Missing) == value);
    for (const IniReader::KeyLine& line : firstKeyLines(before)) {
        // The written key itself, under any spelling the look-up takes for it.
        if (before.lineOf(line.section, line.key) != 0 && before.lineOf(line.section, line.key) == before.lineOf(s, k))
            continue;
        if (after.lineOf(line.section, line.key) != 0 && after.lineOf(line.section, line.key) == after.lineOf(s, k))
            continue;
        TV_REQUIRE(before.get(line.section, line.key, Missing) == after.get(line.section, line.key, Missing));
    }

    TV_REQUIRE(WriteIni(path, section, {{key, value}}).ok());
    TV_REQUIRE(fuzz::readFileBytes(path) == written);
    return 0;
}
