// SPDX-License-Identifier: GPL-3.0-or-later
// INI reading and writing, and the CP932 conversions under them.

#include "data/cp932.h"
#include "data/files.h"
#include "data/ini.h"
#include "support/foldertest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace tv;

namespace {

const std::string ReadFixture = std::string(TV_TEST_DATA) + "/ini/read.ini";

// A fresh folder per test, removed afterwards.
using IniFiles = tv::testing::FolderTest;

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

} // namespace

// --- CP932 conversions -------------------------------------------------------------------

TEST(Cp932, ConvertsBothWaysAndMarksBadBytes) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"\x8A\xCD\x91\x44", "艦船"},
        {"\xB1\xB2", "ｱｲ"}, // half-width katakana are single bytes
        {"a\x80"
         "b",
         "a\uFFFDb"},           // a byte CP932 does not define
        {"\x81 x", "\uFFFD x"}, // a lead byte without a valid trail byte
        {"ok\x81", "ok\uFFFD"}, // a lead byte cut off at the end
    };
    // Twice over, and on another thread at the same time: a conversion that stopped on a
    // bad byte leaves nothing behind for the next one.
    auto convertAll = [&cases] {
        int wrong = 0;
        for (int round = 0; round < 2; ++round)
            for (const Case& c : cases) {
                wrong += cp932ToUtf8(c.cp932) != c.utf8;
                if (c.utf8.find("\uFFFD") == std::string::npos) wrong += utf8ToCp932(c.utf8) != c.cp932;
            }
        return wrong;
    };
    int wrongElsewhere = -1;
    std::thread elsewhere([&] { wrongElsewhere = convertAll(); });
    EXPECT_EQ(convertAll(), 0);
    elsewhere.join();
    EXPECT_EQ(wrongElsewhere, 0);
    for (const Case& c : cases) EXPECT_EQ(cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
    // The 128 ASCII characters, the NUL among them, are the same bytes in both.
    std::string ascii;
    for (int b = 0; b < 128; ++b) ascii += static_cast<char>(b);
    EXPECT_EQ(cp932ToUtf8(ascii), ascii);
    EXPECT_EQ(utf8ToCp932(ascii), ascii);
    EXPECT_EQ(utf8ToCp932("한국"), std::nullopt); // no such characters in CP932
    EXPECT_EQ(utf8ToCp932("a\xFF"
                          "b"),
              std::nullopt); // not UTF-8
}

// --- Reading -----------------------------------------------------------------------------

TEST(ReadIni, FollowsPrivateProfileRules) {
    struct Case {
        const char* section;
        const char* key;
        const char* expected; // with the default "<def>"
    };
    const Case cases[] = {
        {"Taravelle", "KomaData", "easy2.ini"},      // blanks trimmed, first of two keys
        {"TARAVELLE", "komadata", "easy2.ini"},      // names ignore letter case
        {"Taravelle", "MsgDisp", "True"},            // tabs around name and value
        {"Taravelle", "Empty", ""},                  // present but empty is not the default
        {"Taravelle", "Quoted", "  spaced value  "}, // quotes go, what they wrap stays
        {"Taravelle", "Single", "single"},
        {"Taravelle", "Mismatch", "\"open'"}, // unmatched quotes stay
        {"Taravelle", "NoEquals line", "<def>"},
        {"Taravelle", "; Commented", "<def>"},
        {"Taravelle", "Name", "潜水艦"},    // CP932 on disk, UTF-8 out
        {"Taravelle", "Extra", "<def>"},    // only the first [Taravelle] counts
        {"Taravelle", "TopLevel", "<def>"}, // keys before any section belong nowhere
        {"Spaced Section", "Key", "spaced"},
        {"ゾーン", "ア", "1"},     // ']' as a trail byte inside the name
        {"ゾーン", "ヂ", "<def>"}, // trail bytes are not letters to fold
        {"Other", "Key", "other"},
        {"Missing", "Key", "<def>"},
        {"Taravelle", "Missing", "<def>"},
    };
    IniReader ini(ReadFixture);
    ASSERT_TRUE(ini.exists());
    for (const Case& c : cases) {
        EXPECT_EQ(ini.get(c.section, c.key, "<def>"), c.expected) << c.section << "/" << c.key;
        EXPECT_EQ(ReadIni(c.section, c.key, "<def>", ReadFixture), c.expected) << c.section << "/" << c.key;
    }
}

TEST_F(IniFiles, LinesMayEndInCrOrLfOrBoth) {
    const std::pair<const char*, std::string> cases[] = {
        {"CR", "[A]\rx=1\ry=two\r[B]\rx=3"},
        {"LF", "[A]\nx=1\ny=two\n[B]\nx=3\n"},
        {"CRLF", "[A]\r\nx=1\r\ny=two\r\n[B]\r\nx=3\r\n"},
        {"mixed", "[A]\r\nx=1\ry=two\n[B]\rx=3\r"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        put(path("ends.ini"), bytes);
        IniReader ini(path("ends.ini"));
        EXPECT_EQ(ini.get("A", "x", "<def>"), "1");
        EXPECT_EQ(ini.get("A", "y", "<def>"), "two");
        EXPECT_EQ(ini.get("B", "x", "<def>"), "3");
    }
}

TEST(ReadIni, MissingFileGivesTheDefaultUnchanged) {
    IniReader ini(std::string(TV_TEST_DATA) + "/ini/no-such-file.ini");
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.get("Taravelle", "KomaData", "既定値"), "既定値");
    EXPECT_EQ(ReadIni("Taravelle", "KomaData", "", "/nonexistent/dir/x.ini"), "");
}

TEST_F(IniFiles, OnlyRegularFilesWithinTheCapAreRead) {
    // A FIFO without a writer would block an ordinary open for ever, and a device such as
    // /dev/zero never ends; both are refused at once, as is a file past the cap.
    ASSERT_EQ(::mkfifo(path("fifo.ini").c_str(), 0600), 0);
    fs::create_directory(path("folder.ini"));
    const std::size_t cap = std::size_t{4} << 20; // 4 MiB, far past any real settings or definition file
    const std::string key = "[S]\r\nK=v\r\n";
    put(path("at-cap.ini"), key + std::string(cap - key.size(), ';'));
    put(path("past-cap.ini"), key + std::string(cap - key.size() + 1, ';'));
    const std::pair<std::string, int> cases[] = {
        {path("fifo.ini"), EINVAL},    {"/dev/zero", EINVAL},         {path("folder.ini"), EISDIR},
        {path("past-cap.ini"), EFBIG}, {path("missing.ini"), ENOENT}, {path("at-cap.ini"), 0},
    };
    for (const auto& [file, error] : cases) {
        IniReader ini(file);
        EXPECT_EQ(ini.error(), error) << file;
        EXPECT_EQ(ini.get("S", "K", "<def>"), error == 0 ? "v" : "<def>") << file;
    }
}

TEST_F(IniFiles, ValuesAreCutAt254BytesOnDiskWithoutSplittingACharacter) {
    const std::string kan = "\x8A\xCD"; // 艦
    struct Case {
        std::string cp932;
        std::string expected;
    };
    const Case cases[] = {
        {repeat(kan, 130), repeat("艦", 127)},             // 260 bytes -> 254
        {"a" + repeat(kan, 130), "a" + repeat("艦", 126)}, // byte 254 would be half of 艦
        {repeat("x", 254), repeat("x", 254)},
        {repeat("x", 255), repeat("x", 254)},
        {repeat("\xB1", 300), repeat("ｱ", 254)}, // 0xB1 is a whole character
        {"x" + repeat("\xB1", 252) + kan, "x" + repeat("ｱ", 252)},
    };
    std::string file;
    for (std::size_t i = 0; i < std::size(cases); ++i) file += "K" + std::to_string(i) + "=" + cases[i].cp932 + "\r\n";
    put(path("long.ini"), "[S]\r\n" + file);
    IniReader ini(path("long.ini"));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ini.get("S", "K" + std::to_string(i), "<def>"), cases[i].expected) << "case " << i;
}

// --- Writing -----------------------------------------------------------------------------

TEST_F(IniFiles, WriteIniChangesOnlyWhatItWrites) {
    using Values = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* name;
        std::optional<std::string> before; // nullopt: no file yet
        std::string section;
        Values values;
        std::string after;
    };
    const Case cases[] = {
        {"new file uses CRLF",
         std::nullopt,
         "Taravelle",
         {{"KomaData", "easy2.ini"}, {"MsgDisp", "False"}},
         "[Taravelle]\r\nKomaData=easy2.ini\r\nMsgDisp=False\r\n"},
        {"replaced in place, spelling of the key kept",
         "; settings\n[Taravelle]\nkomadata = old.ini\nLogDisp=0\nUnknown "
         "line\n\n[Other]\nKomaData=keep\n",
         "Taravelle",
         {{"KomaData", "new.ini"}},
         "; settings\n[Taravelle]\nkomadata=new.ini\nLogDisp=0\nUnknown "
         "line\n\n[Other]\nKomaData=keep\n"},
        {"new key after the last key, before blank lines",
         "[Taravelle]\nKomaData=a\n\n\n[Other]\nX=1\n",
         "Taravelle",
         {{"MsgDisp", "True"}},
         "[Taravelle]\nKomaData=a\nMsgDisp=True\n\n\n[Other]\nX=1\n"},
        {"new section at the end, CRLF kept",
         "[A]\r\nx=1\r\n; c\r\n",
         "B",
         {{"k", "v"}},
         "[A]\r\nx=1\r\n; c\r\n[B]\r\nk=v\r\n"},
        {"last line without a break", "[A]\r\nx=1", "B", {{"k", "v"}}, "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        {"key added to a last line without a break", "[A]\nx=1", "A", {{"y", "2"}}, "[A]\nx=1\ny=2\n"},
        {"each line keeps its own ending",
         "[A]\nx=1\r\ny=2\n",
         "A",
         {{"x", "3"}, {"z", "4"}},
         "[A]\nx=3\r\ny=2\nz=4\n"},
        {"CR only: kept, and the lines added end in CR too",
         "[A]\rx=1\r[B]\rq=2\r",
         "A",
         {{"x", "3"}, {"y", "4"}},
         "[A]\rx=3\ry=4\r[B]\rq=2\r"},
        {"CR only, new section after a last line without a break",
         "[A]\rx=1",
         "B",
         {{"k", "v"}},
         "[A]\rx=1\r[B]\rk=v\r"},
        {"mixed: every line keeps its own, added lines take the first",
         "[A]\rx=1\r\ny=2\n",
         "A",
         {{"y", "5"}, {"z", "6"}},
         "[A]\rx=1\r\ny=5\nz=6\r"},
        {"first of two sections of one name",
         "[A]\nx=1\n[a]\nx=2\n",
         "a",
         {{"X", "9"}, {"n", "1"}},
         "[A]\nx=9\nn=1\n[a]\nx=2\n"},
        {"empty section", "[A]\n[B]\nq=1\n", "A", {{"k", "v"}}, "[A]\nk=v\n[B]\nq=1\n"},
        {"Japanese stored as CP932",
         std::nullopt,
         "Taravelle",
         {{"Name", "艦船"}},
         "[Taravelle]\r\nName=\x8A\xCD\x91\x44\r\n"},
    };
    for (const Case& c : cases) {
        const std::string file = path("w.ini");
        fs::remove(file);
        if (c.before) put(file, *c.before);
        ASSERT_TRUE(WriteIni(file, c.section, c.values).ok()) << c.name;
        EXPECT_EQ(get(file), c.after) << c.name;
        for (const auto& [key, value] : c.values) EXPECT_EQ(ReadIni(c.section, key, "<def>", file), value) << c.name;
        EXPECT_EQ(listing(), std::vector<std::string>{"w.ini"}) << c.name; // no temporary left behind
    }
}

TEST_F(IniFiles, WriteIniWritesWhatItCanAndNamesWhatItCannot) {
    // A value with a line break or a character CP932 does not have is left out and named;
    // the others are written all the same.
    using Values = std::vector<std::pair<std::string, std::string>>;
    const std::string before = "[Taravelle]\r\nKomaData=easy2.ini\r\n";
    struct Case {
        Values values;
        std::vector<std::string> unwritten;
        std::string after;
    };
    const Case cases[] = {
        {{{"Name", "한국"}}, {"Name"}, before},
        {{{"KomaData", "ok.ini"}, {"Name", "한"}}, {"Name"}, "[Taravelle]\r\nKomaData=ok.ini\r\n"},
        {{{"KomaData", "easy2.ini\rX"}, {"MsgDisp", "True"}, {"Two", "lines\n"}},
         {"KomaData", "Two"},
         before + "MsgDisp=True\r\n"},
        {{{"a=b", "v"}, {"[c", "v"}}, {"a=b", "[c"}, before},
    };
    const std::string file = path("s.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.front().first);
        put(file, before);
        IniWriteResult result = WriteIni(file, "Taravelle", c.values);
        EXPECT_EQ(result.error, 0);
        EXPECT_EQ(result.unwritten, c.unwritten);
        EXPECT_EQ(get(file), c.after);
    }
    // A section name that cannot be written leaves nothing to write at all.
    EXPECT_EQ(WriteIni(file, "Bad]", {{"k", "v"}}).error, EINVAL);
    EXPECT_EQ(get(file), before);
    EXPECT_EQ(listing(), std::vector<std::string>{"s.ini"});
}

TEST_F(IniFiles, AWriteThatWouldMakeAFileTooLargeToReadBackIsRefused) {
    // The write below adds "k=v\r\n" under the header: 5 bytes. A file that ends up at
    // the cap is written and read back; one byte more, and the old file stays as it was.
    const std::string head = "[S]\r\n";
    const std::size_t cap = std::size_t{4} << 20;
    struct Case {
        std::size_t sizeBefore;
        int error;
    };
    for (const Case& c : {Case{cap - 5, 0}, Case{cap - 4, EFBIG}, Case{cap, EFBIG}}) {
        SCOPED_TRACE(c.sizeBefore);
        const std::string file = path("full.ini");
        const std::string before = head + std::string(c.sizeBefore - head.size(), ';');
        put(file, before);
        EXPECT_EQ(WriteIni(file, "S", {{"k", "v"}}).error, c.error);
        if (c.error == 0) {
            EXPECT_EQ(fs::file_size(file), cap);
            EXPECT_EQ(ReadIni("S", "k", "<def>", file), "v");
        } else {
            const std::string after = get(file);
            EXPECT_TRUE(after == before) << after.size() << " bytes";
        }
        EXPECT_EQ(listing(), std::vector<std::string>{"full.ini"});
    }
}

TEST_F(IniFiles, AValueReadsBackOnlyWhenWritingAndReadingItGiveItBackUnchanged) {
    struct Case {
        std::string value;
        bool readsBack;
    };
    const Case cases[] = {
        {"easy2.inf", true},
        {"", true},
        {"a = b; c", true},
        {"\"open.inf", true},   // one quote alone stays
        {"'mixed.inf\"", true}, // so do two different ones
        {" lead.inf", false},   // blanks at either end are trimmed
        {"\ttab.inf", false},
        {"trail.inf ", false},
        {"\"quoted.inf\"", false}, // matching quotes are taken away
        {"'quoted.inf'", false},
        {repeat("x", 254), true}, // the longest value read
        {repeat("x", 255), false},
        {repeat("艦", 127), true}, // 254 bytes in CP932
        {repeat("艦", 127) + "x", false},
        {"line\rbreak.inf", false},
        {"two\nlines.inf", false},
        {"한국.inf", false},   // no such characters in CP932
        {"\u301C.inf", false}, // the wave dash comes back as the full-width tilde
        {"\uFF5E.inf", true},  // which itself reads back
    };
    const std::string file = path("round.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(valueReadsBack(c.value), c.readsBack);
        // What it says of a value is what the writer and the reader do with it.
        fs::remove(file);
        const bool written = WriteIni(file, "S", {{"K", c.value}}).ok();
        EXPECT_EQ(written && ReadIni("S", "K", "<def>", file) == c.value, c.readsBack);
    }
}

TEST_F(IniFiles, AByteOrderMarkIsSkippedOnReadingAndKeptOnWriting) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::string file = path("bom.ini");
    put(file, bom + "[Taravelle]\r\nKomaData=other.inf\r\n");
    EXPECT_EQ(ReadIni("Taravelle", "KomaData", "<def>", file), "other.inf");
    ASSERT_TRUE(WriteIni(file, "Taravelle", {{"KomaData", "easy2.ini"}, {"MsgDisp", "True"}}).ok());
    EXPECT_EQ(get(file), bom + "[Taravelle]\r\nKomaData=easy2.ini\r\nMsgDisp=True\r\n");
}

TEST_F(IniFiles, WritesFailCleanlyWhereNoFileCanBeMade) {
    put(path("plain"), "x");
    fs::create_directory(path("folder"));
    const std::string targets[] = {
        path("missing-folder/s.ini"),
        path("plain/s.ini"), // a file where a folder should be
        path("folder"),      // a folder where the file should be
    };
    for (const std::string& t : targets) {
        EXPECT_NE(WriteIni(t, "Taravelle", {{"KomaData", "a.ini"}}).error, 0) << t;
        EXPECT_NE(replaceFileAtomically(t, "bytes"), 0) << t;
    }
    EXPECT_EQ(get(path("plain")), "x");
    EXPECT_TRUE(fs::is_empty(path("folder")));
    EXPECT_EQ(listing(), (std::vector<std::string>{"folder", "plain"})); // no temporary left behind
}

TEST(AppFile, JoinsWithOneSlash) {
    EXPECT_EQ(AppFile("/opt/tv", "easy2.ini"), "/opt/tv/easy2.ini");
    EXPECT_EQ(AppFile("/opt/tv/", "easy2.ini"), "/opt/tv/easy2.ini");
    EXPECT_EQ(AppFile("/", "a.inf"), "/a.inf");
}
