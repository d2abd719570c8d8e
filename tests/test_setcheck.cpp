// SPDX-License-Identifier: GPL-3.0-or-later
// taravelle-check's findings: one small sound set, broken one way per case, must give the
// finding named with its severity and line; the shipped sets give no error.
#include "data/cp932.h"
#include "data/setcheck.h"
#include "support/tempfolder.h"
#include "tools/check/picturecheck.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using Severity = tv::SetFinding::Severity;

// A board 3 cells wide and 11 tall (the height the opponent's rows assume) of 4-pixel
// cells: one transport class, two pieces a side, each side's zone two cells, the
// computer's homeland in the top row and the player's in the bottom. The line numbers
// are those the cases below expect.
const char* const SoundSet = "[Taravelle]\n"       // 1
                             "BanBitmap=k.png\n"   // 2
                             "FieldBitmap=f.png\n" // 3
                             "ThinkBitmap=t.png\n" // 4
                             "[Ban]\n"             // 5
                             "XSize=4\n"           // 6
                             "YSize=4\n"           // 7
                             "MaxX=3\n"            // 8
                             "MaxY=11\n"           // 9
                             "Y1=838\n"            // 10
                             "Y2=000\n"            // 11
                             "Y3=000\n"            // 12
                             "Y4=000\n"            // 13
                             "Y5=000\n"            // 14
                             "Y6=000\n"            // 15
                             "Y7=000\n"            // 16
                             "Y8=000\n"            // 17
                             "Y9=000\n"            // 18
                             "Y10=000\n"           // 19
                             "Y11=4H4\n"           // 20
                             "[Think]\n"           // 21
                             "ImageNumber=1\n"     // 22
                             "Width=4\n"           // 23
                             "Height=4\n"          // 24
                             "[Koma]\n"            // 25
                             "Class=1\n"           // 26
                             "[Koma0]\n"           // 27
                             "Standings=00\n"      // 28
                             "[Koma1]\n"           // 29
                             "Name=T\n"            // 30
                             "pNumber=2\n"         // 31
                             "eNumber=2\n"         // 32
                             "Move=1\n"            // 33
                             "Landing=True\n"      // 34
                             "Standings=32\n";     // 35

// What becomes of t.png, the banner picture the set names in ThinkBitmap. Sound writes it at 4x4,
// the Width and Height the [Think] section asks for. Missing writes nothing. Garbage writes text
// that is not an image. Small writes it at 3x4, one pixel short of the width the set asks.
enum class Picture { Sound, Missing, Garbage, Small };

// One fault: edits to the sound set, the banner picture to write, and the finding that must turn
// up.
struct Case {
    const char* name;
    // Applied in order, each replacing only the first place its text occurs, so a later edit sees
    // the text an earlier one left. An edit may add lines, as "Move=1\nMove=2" does, which moves
    // every expected line number after it down by one.
    std::vector<std::pair<std::string, std::string>> edits; // text replaced in the sound set
    Picture banner;                                         // what becomes of t.png
    Severity severity;
    // Counted from 1 as in SoundSet's comments; NoHomeland expects 0, a finding that points at no
    // single line.
    int line;
    const char* part;             // a piece of the message
    // Looked for in the text of every finding, not just the one that matched. RefusedWidthToldOnce
    // uses it to show a refused MaxX is not told a second time as a row-width warning.
    const char* absent = nullptr; // a piece of a message that must not be there
};

const Case Cases[] = {
    {"NotANumber", {{"XSize=4", "XSize=x4"}}, Picture::Sound, Severity::Error, 6, "not a whole number"},
    {"SecondErrorToo",
     {{"XSize=4", "XSize=x4"}, {"Move=1", "Move=-1"}},
     Picture::Sound,
     Severity::Error,
     33,
     "out of range 0..4096"},
    {"CheckedPastARefusal",
     {{"XSize=4", "XSize=x4"}, {"pNumber=2", "pNumber=3"}},
     Picture::Sound,
     Severity::Error,
     26,
     "zone has 2 cells"},
    {"StuckWithoutMoveKey", {{"Move=1", "Mvoe=1"}}, Picture::Sound, Severity::Warning, 30, "Move is 0"},
    {"OutOfRange", {{"MaxX=3", "MaxX=99"}}, Picture::Sound, Severity::Error, 8, "out of range 1..64"},
    {"RefusedWidthToldOnce",
     {{"MaxX=3", "MaxX=3x"}},
     Picture::Sound,
     Severity::Error,
     8,
     "not a whole number",
     "cells, not MaxX"},
    {"BoardTooWide",
     {{"XSize=4", "XSize=256"}, {"MaxX=3", "MaxX=17"}},
     Picture::Sound,
     Severity::Error,
     8,
     "4352 pixels wide"},
    {"NotBoolean", {{"Landing=True", "Landing=Yes"}}, Picture::Sound, Severity::Error, 34, "neither"},
    {"DoubleByteTerrain",
     {{"Y2=000", "Y2=0\xE3\x81\x82"
                 "0"}},
     Picture::Sound,
     Severity::Error,
     11,
     "not a single-byte"},
    {"ShortRow", {{"Y2=000", "Y2=00"}}, Picture::Sound, Severity::Warning, 11, "2 cells, not MaxX = 3"},
    {"UnreadBits", {{"Y2=000", "Y2=0V0"}}, Picture::Sound, Severity::Warning, 11, "no rule reads"},
    {"MisspeltKey", {{"Move=1", "Mvoe=1"}}, Picture::Sound, Severity::Warning, 33, "did you mean Move?"},
    {"KeyTwice", {{"Move=1", "Move=1\nMove=2"}}, Picture::Sound, Severity::Warning, 34, "given twice"},
    {"ZoneTooSmall", {{"pNumber=2", "pNumber=3"}}, Picture::Sound, Severity::Error, 26, "zone has 2 cells"},
    {"NoHomeland", {{"Y11=4H4", "Y11=424"}}, Picture::Sound, Severity::Error, 0, "the player has no homeland"},
    {"NoTransport", {{"Landing=True", "Landing=False"}}, Picture::Sound, Severity::Warning, 26, "no transport"},
    {"WalledIn", {{"Y2=000", "Y2=222"}}, Picture::Sound, Severity::Warning, 34, "cannot reach"},
    {"WalledInButJumps",
     {{"Y2=000", "Y2=222"}, {"Move=1", "Move=1\nTank=True"}},
     Picture::Sound,
     Severity::Warning,
     35,
     "computer cannot reach",
     "player cannot reach"},
    {"StuckClass", {{"Move=1", "Move=0"}}, Picture::Sound, Severity::Warning, 33, "Move is 0"},
    {"ShortStandings", {{"Standings=32", "Standings=3"}}, Picture::Sound, Severity::Warning, 35, "1 entries, not 2"},
    {"BeatEachOther",
     {{"Class=1", "Class=2"}, {"Standings=32", "Standings=321\n[Koma2]\nStandings=310"}},
     Picture::Sound,
     Severity::Warning,
     35,
     "each beat the other"},
    {"NotElevenRows", {{"MaxY=11", "MaxY=10"}}, Picture::Sound, Severity::Warning, 9, "assume 11"},
    {"SheetTooNarrow", {{"Move=1", "Move=1\nRefer=2"}}, Picture::Sound, Severity::Error, 2, "8x16, too small"},
    {"FieldTooSmall", {{"MaxX=3", "MaxX=4"}}, Picture::Sound, Severity::Error, 3, "12x44, too small"},
    {"PictureMissing", {}, Picture::Missing, Severity::Error, 4, "t.png is missing"},
    {"PictureGarbage", {}, Picture::Garbage, Severity::Error, 4, "cannot be read as a picture"},
    {"PictureSmall", {}, Picture::Small, Severity::Error, 4, "3x4, too small"},
};

// Parameterised over Cases, with no setup of its own.
class SetCheck : public ::testing::TestWithParam<Case> {};

// Writes an opaque black PNG of the given size. A failed save is reported, but the ASSERT only
// leaves this helper, so the calling test goes on.
void savePicture(const std::string& path, int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFF000000);
    ASSERT_TRUE(img.save(QString::fromStdString(path), "PNG"));
}

// Builds the broken set in a fresh folder, checks it, and passes if any finding matches severity,
// line and message piece; other findings may appear too.
TEST_P(SetCheck, FindsTheFault) {
    const Case& c = GetParam();
    tv::testing::TempFolder tmp{"tv_setcheck"};
    std::string set = SoundSet;
    for (const auto& [from, to] : c.edits) {
        const std::size_t at = set.find(from);
        // An edit whose text is not found stops the case, rather than quietly checking an unbroken
        // set.
        ASSERT_NE(at, std::string::npos) << from;
        set.replace(at, from.size(), to);
    }
    // Written as CP932, so DoubleByteTerrain's UTF-8 character reaches the checker as a two-byte
    // CP932 character.
    tv::testing::spit(tmp.file("set.ini"), tv::utf8ToCp932(set).value());
    savePicture(tmp.file("k.png"), 8, 16);
    // The field is 3 cells by 11 rows of 4 pixels, exactly the sound board.
    savePicture(tmp.file("f.png"), 12, 44);
    // Only t.png varies between cases; Missing writes nothing for it.
    if (c.banner == Picture::Sound) savePicture(tmp.file("t.png"), 4, 4);
    if (c.banner == Picture::Small) savePicture(tmp.file("t.png"), 3, 4);
    if (c.banner == Picture::Garbage) tv::testing::spit(tmp.file("t.png"), "not a picture");

    const std::vector<tv::SetFinding> found = tv::checkSet(tmp.file("set.ini"));
    std::string all;
    // Every finding, formatted, for the failure message and the absent check.
    for (const tv::SetFinding& f : found) all += tv::formatFinding(f) + "\n";
    const bool seen = std::any_of(found.begin(), found.end(), [&](const tv::SetFinding& f) {
        return f.severity == c.severity && f.line == c.line && f.message.find(c.part) != std::string::npos;
    });
    EXPECT_TRUE(seen) << "wanted line " << c.line << ": " << c.part << "\nfound:\n" << all;
    if (c.absent != nullptr) {
        EXPECT_EQ(all.find(c.absent), std::string::npos) << all;
    }
}

// Names each instance after Case::name, so a failure reads as
// Faults/SetCheck.FindsTheFault/ZoneTooSmall.
INSTANTIATE_TEST_SUITE_P(Faults, SetCheck, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The unedited set, with every picture at the size it needs, must give no finding at all, not even
// a warning. It is pure ASCII, so it is written as it stands without conversion.
TEST(SetCheckSound, TheSoundSetGivesNothing) {
    tv::testing::TempFolder tmp{"tv_setcheck"};
    tv::testing::spit(tmp.file("set.ini"), SoundSet);
    savePicture(tmp.file("k.png"), 8, 16);
    savePicture(tmp.file("f.png"), 12, 44);
    savePicture(tmp.file("t.png"), 4, 4);
    std::string all;
    for (const tv::SetFinding& f : tv::checkSet(tmp.file("set.ini"))) all += tv::formatFinding(f) + "\n";
    EXPECT_EQ(all, "");
}

// The sets we ship check without an error; their warnings are meant and their sources say
// why. The wide ocean, made by following the authors' guide, checks without any warning.
TEST(SetCheckShipped, NoErrorInAShippedSet) {
    const std::filesystem::path dir = TV_PROGRAM_DIR;
    for (const char* name : {"easy2.ini", "naikai.inf", "guntou.inf", "taiyou.inf"}) {
        const std::string path = (dir / name).string();
        // A set that is not there stops the test at once, naming its path.
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        // Only errors fail here; warnings in these sets are let through.
        for (const tv::SetFinding& f : tv::checkSet(path))
            EXPECT_NE(f.severity, Severity::Error) << tv::formatFinding(f);
    }
}

TEST(SetCheckShipped, TheWideOceanGivesNothing) {
    const std::string path = (std::filesystem::path(TV_PROGRAM_DIR) / "taiyou.inf").string();
    std::string all;
    for (const tv::SetFinding& f : tv::checkSet(path)) all += tv::formatFinding(f) + "\n";
    // Empty text means neither an error nor a warning came back.
    EXPECT_EQ(all, "");
}

} // namespace
