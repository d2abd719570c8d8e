// SPDX-License-Identifier: GPL-3.0-or-later
// Text on disk is CP932 (Shift-JIS); text in memory is UTF-8. These convert between the
// two with glibc's iconv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tv {

// Bytes that are not valid CP932 come out as U+FFFD, so reading never fails.
std::string cp932ToUtf8(std::string_view cp932);

// nullopt when the text holds a character CP932 cannot represent (or is not UTF-8).
std::optional<std::string> utf8ToCp932(std::string_view utf8);

// Reads the code point of a UTF-8 text that starts at byte i and steps i over it.
// Malformed bytes (which text converted from CP932 never holds) come out one at a time as
// U+FFFD.
char32_t nextCodePoint(const std::string& s, std::size_t& i);

// True for a CP932 lead byte: the first byte of a double-byte character.
constexpr bool isCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

} // namespace tv
