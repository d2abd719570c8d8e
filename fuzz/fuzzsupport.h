// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzz targets share: a scratch folder of the process for the files a reader
// takes by path, the splitting of one input into the several files a target needs, and
// the check that stops the run when something that must hold after any input does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace tv::fuzz {

// Stops the run with the input that broke a property: libFuzzer keeps it as a crash.
[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
    std::abort();
}

#define TV_REQUIRE(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition)) ::tv::fuzz::fail(#condition, __FILE__, __LINE__);                                            \
    } while (false)

// A folder of this process's own, on a memory file system where there is one, so that
// the many small files a run writes never wait for a disk; removed when the process ends.
class Scratch {
  public:
    static const std::filesystem::path& folder() {
        static Scratch scratch;
        return scratch.path_;
    }

  private:
    Scratch() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        path_ = base / ("taravelle-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path path_;
};

inline std::string scratchFile(std::string_view name) { return (Scratch::folder() / name).string(); }

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The input cut at each occurrence of the separator, into at most `parts` pieces (the
// last one keeps any further separators); missing pieces are empty.
inline std::vector<std::string_view> splitInput(const std::uint8_t* data, std::size_t size, std::string_view separator,
                                                std::size_t parts) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> out;
    while (out.size() + 1 < parts) {
        std::size_t at = rest.find(separator);
        if (at == std::string_view::npos) break;
        out.push_back(rest.substr(0, at));
        rest.remove_prefix(at + separator.size());
    }
    out.push_back(rest);
    out.resize(parts);
    return out;
}

} // namespace tv::fuzz
