// SPDX-License-Identifier: GPL-3.0-or-later
// A folder of its own under the system's temporary folder, removed with everything in it
// when the object goes. Its name is made unique by mkdtemp, so tests that CTest runs side
// by side never share a folder, and nothing is left behind in /tmp.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tv::testing {

class TempFolder {
  public:
    // Creates <temp>/<prefix>_XXXXXX; throws std::system_error when it cannot.
    explicit TempFolder(std::string_view prefix = "taravelle");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of an entry of the folder, as a string.
    std::string file(std::string_view name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// A file's bytes, whole ("" when it cannot be read), and a file made of some bytes.
std::string slurp(const std::filesystem::path& path);
void spit(const std::filesystem::path& path, const std::string& bytes);

} // namespace tv::testing
