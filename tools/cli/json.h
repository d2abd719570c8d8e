// SPDX-License-Identifier: GPL-3.0-or-later
// A minimal JSON writer for the headless driver's output: one compact line per value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tv::json {

inline std::string quote(std::string_view s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static const char* hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Builds an object or array member by member, taking care of the commas.
class Builder {
  public:
    // out_ starts with just the opening bracket, so a size of 1 means no member yet. Any character
    // other than '{' is closed with ']'.
    explicit Builder(char open) : out_(1, open), close_(open == '{' ? '}' : ']') {}
    Builder& key(std::string_view k) {
        comma();
        out_ += quote(k) + ":";
        pendingValue_ = true;
        return *this;
    }
    Builder& raw(const std::string& v) {
        // After key, the comma is already in place. pendingValue_ makes the value that follows
        // skip it.
        if (!pendingValue_) comma();
        pendingValue_ = false;
        out_ += v;
        return *this;
    }
    Builder& str(std::string_view v) { return raw(quote(v)); }
    Builder& num(std::int64_t v) { return raw(std::to_string(v)); }
    Builder& boolean(bool v) { return raw(v ? "true" : "false"); }
    // The closer is added to a copy, so done can be called again and the builder still used.
    std::string done() const { return out_ + close_; }

  private:
    void comma() {
        if (out_.size() > 1) out_ += ",";
    }
    std::string out_;
    char close_;
    bool pendingValue_ = false;
};

} // namespace tv::json
