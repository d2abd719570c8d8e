// SPDX-License-Identifier: GPL-3.0-or-later
// A test fixture for code that reads and writes files: each test gets a fresh folder of
// its own, removed with everything in it afterwards, and helpers to write, read and list
// what is in it.
#pragma once

#include "tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tv::testing {

class FolderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(std::filesystem::is_directory(dir)); }

    // The path of an entry of the folder.
    std::string path(std::string_view name) const { return tmp.file(name); }

    // Makes the file hold exactly these bytes.
    static void put(const std::string& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

    // The file's bytes; empty when it cannot be read.
    static std::string get(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The names of the entries of a folder, sorted; of the test's own folder by default.
    static std::vector<std::string> listing(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> listing() const { return listing(dir); }

    TempFolder tmp{"tv_test"};
    const std::filesystem::path dir = tmp.path();
};

} // namespace tv::testing
