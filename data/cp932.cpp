// SPDX-License-Identifier: GPL-3.0-or-later
#include "cp932.h"

#include <cerrno>
#include <iconv.h>

namespace tv {

namespace {

// One iconv conversion descriptor, closed when it goes out of scope. Opening one costs far
// more than a short conversion, so each thread keeps one for each direction and sets its
// shift state back to the start before every conversion.
class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    void reset() {
        if (ok()) ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }

    // Converts as much of in as it can and appends the result to out. Returns 0 when all
    // of it was converted, otherwise the errno that stopped it; in then starts at the byte
    // that could not be converted.
    int run(std::string_view& in, std::string& out) {
        char buffer[1024];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            std::size_t r = ::iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            int err = r == static_cast<std::size_t>(-1) ? errno : 0;
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            in.remove_prefix(in.size() - srcLeft);
            if (err != 0 && err != E2BIG) return err;
        }
        return 0;
    }

  private:
    iconv_t cd_;
};

Converter& toUtf8() {
    thread_local Converter converter("UTF-8", "CP932");
    converter.reset();
    return converter;
}

Converter& toCp932() {
    thread_local Converter converter("CP932", "UTF-8");
    converter.reset();
    return converter;
}

// Both encodings write the 128 ASCII characters as the same single bytes, so a text of
// those alone converts to itself; most keys and values of our files are such texts.
bool isAscii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

constexpr const char* ReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

} // namespace

std::string cp932ToUtf8(std::string_view cp932) {
    if (isAscii(cp932)) return std::string(cp932);
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    Converter& conv = toUtf8();
    if (!conv.ok()) {
        // Without the converter only plain ASCII can be trusted.
        for (char c : cp932) {
            if (static_cast<unsigned char>(c) < 0x80)
                out += c;
            else
                out += ReplacementCharacter;
        }
        return out;
    }
    while (conv.run(cp932, out) != 0) {
        // An invalid or truncated sequence: mark it and go on with the next byte, so a
        // stray lead byte cannot swallow the ASCII character after it.
        out += ReplacementCharacter;
        cp932.remove_prefix(1);
    }
    return out;
}

std::optional<std::string> utf8ToCp932(std::string_view utf8) {
    if (isAscii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    Converter& conv = toCp932();
    if (!conv.ok() || conv.run(utf8, out) != 0) return std::nullopt;
    return out;
}

char32_t nextCodePoint(const std::string& s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return U'\uFFFD';
    }
    char32_t cp = len == 1 ? b : b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += len;
    return cp;
}

} // namespace tv
