// SPDX-License-Identifier: GPL-3.0-or-later
// JSON for the tools that print their figures as JSON.
#pragma once

#include <cstdio>
#include <string>

namespace tv::tools {

// A text as the inside of a JSON string.
inline std::string jsonText(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace tv::tools
