// SPDX-License-Identifier: GPL-3.0-or-later
// Composing the board and the hand: blit order, raster operations, boxes and outlines,
// checked on the pixels of a small synthetic sprite sheet.
#include "game/battle.h"
#include "game/texts.h"
#include "support/fixtures.h"
#include "support/scriptedfrontend.h"
#include "support/tempfolder.h"
#include "ui/render.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace tv {
namespace {

using testing::ClassSpec;
using testing::makeGame;

constexpr int S = 16;              // cell size
constexpr QRgb Field = 0xFF336699; // the field image: one plain colour
constexpr QRgb White = 0xFFFFFFFF, Black = 0xFF000000;

// Picture colours: player's class c, computer's class c.
QRgb playerColour(int c) { return qRgb(200, 20 * c, 10); }
QRgb enemyColour(int c) { return qRgb(10, 20 * c, 200); }

// A sheet of `columns` columns: each piece a square from 4 to 11 inside its cell, white
// around it in the picture rows, black around it in the mask rows. Column 0 is empty.
QImage sheet(int columns) {
    QImage img(columns * S, 4 * S, QImage::Format_RGB32);
    for (int c = 0; c < columns; ++c)
        for (int row = 0; row < 4; ++row)
            for (int y = 0; y < S; ++y)
                for (int x = 0; x < S; ++x) {
                    bool inside = c > 0 && x >= 4 && x <= 11 && y >= 4 && y <= 11;
                    QRgb v = row >= 2 ? (inside ? White : Black)
                                      : (!inside    ? White
                                         : row == 0 ? playerColour(c)
                                                    : enemyColour(c));
                    img.setPixel(c * S + x, row * S + y, v);
                }
    return img;
}

struct Fixture {
    Game g;
    BoardRenderer r;
    Fixture() {
        // 4 x 3 board; class 1 beats class 2, class 2 beats nothing.
        g = makeGame({"....", "....", "...."}, {ClassSpec{.name = "A", .move = 1, .standings = "301"},
                                                ClassSpec{.name = "B", .move = 1, .standings = "300"}});
        g.XSize = g.YSize = S;
        g.PlacementMode = false;
        g.JoyInHand = true; // keep the joystick's board cursor out of the way
        r.KomaBmp = sheet(3);
        r.BanBmp = QImage(4 * S, 3 * S, QImage::Format_RGB32);
        r.BanBmp.fill(Field);
    }
    QRgb at(int x, int y) const { return r.BanFR().pixel(x, y) | 0xFF000000u; }
    // A pixel of cell (cx, cy) at offset (ox, oy).
    QRgb cell(int cx, int cy, int ox, int oy) const { return at((cx - 1) * S + ox, (cy - 1) * S + oy); }
};

TEST(Render, SpritesKeepTheFieldAroundThePieceForBothSides) {
    Fixture f;
    f.g.BanKoma(2, 1) = 1;
    f.g.BanKoma(3, 2) = 2 + EnemyFlag;
    f.r.WriteBan(f.g);
    EXPECT_EQ(f.cell(2, 1, 8, 8), playerColour(1));
    EXPECT_EQ(f.cell(2, 1, 1, 1), Field);
    EXPECT_EQ(f.cell(3, 2, 8, 8), enemyColour(2));
    EXPECT_EQ(f.cell(3, 2, 14, 2), Field);
    EXPECT_EQ(f.cell(1, 3, 8, 8), Field); // empty cells take class 0's transparent column
}

TEST(Render, BoxesUnderThePieceInTheirOrder) {
    Fixture f;
    f.g.BanKoma(1, 1) = 1;
    f.g.SelX = 1, f.g.SelY = 1;
    f.g.LastX = 2, f.g.LastY = 1;
    f.g.Selecting = true;
    f.g.MoveMap(3, 1) = 1;
    f.g.MoveMap(2, 1) = 1; // the last-move cell, marked too: the marked box wins
    f.r.WriteBan(f.g);
    EXPECT_EQ(f.cell(1, 1, 0, 0), paletteColour(2)); // selected source
    EXPECT_EQ(f.cell(1, 1, 15, 15), paletteColour(2));
    EXPECT_EQ(f.cell(1, 1, 8, 8), playerColour(1)); // the piece over its box
    EXPECT_EQ(f.cell(3, 1, 0, 0), paletteColour(4));
    EXPECT_EQ(f.cell(2, 1, 3, 3), paletteColour(4));
    EXPECT_EQ(f.cell(4, 1, 3, 3), Field);

    f.g.Selecting = false; // the last source stays grey, marks disappear
    f.r.WriteBan(f.g);
    EXPECT_EQ(f.cell(1, 1, 0, 0), paletteColour(8));
    EXPECT_EQ(f.cell(3, 1, 0, 0), Field);
    EXPECT_EQ(f.cell(2, 1, 3, 3), paletteColour(3));
}

TEST(Render, MarkersAreInsetByFive) {
    Fixture f;
    f.g.MarkOn[1] = f.g.MarkOn[3] = true;
    f.g.MarkX[1] = 1, f.g.MarkY[1] = 2;
    f.g.MarkX[2] = 2, f.g.MarkY[2] = 2; // off: not drawn
    f.g.MarkX[3] = 3, f.g.MarkY[3] = 2;
    f.r.WriteBan(f.g);
    EXPECT_EQ(f.cell(1, 2, 5, 5), paletteColour(13));
    EXPECT_EQ(f.cell(1, 2, 10, 10), paletteColour(13));
    EXPECT_EQ(f.cell(1, 2, 4, 5), Field);
    EXPECT_EQ(f.cell(1, 2, 11, 10), Field);
    EXPECT_EQ(f.cell(2, 2, 7, 7), Field);
    EXPECT_EQ(f.cell(3, 2, 7, 7), paletteColour(15));
}

int ringPixels(const Fixture& f, int cx, int cy) {
    int n = 0;
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) n += f.cell(cx, cy, x, y) == 0xFF0000FFu;
    return n;
}

TEST(Render, RingsOnlyInSimpleModeAndOnlyOnBeatableEnemies) {
    Fixture f;
    f.g.BanKoma(1, 1) = 1;
    f.g.BanKoma(2, 2) = 2 + EnemyFlag; // class 1 beats class 2
    f.g.BanKoma(4, 2) = 1 + EnemyFlag; // class 1 against class 1: the defender holds
    f.g.SelX = 1, f.g.SelY = 1;
    f.g.Selecting = true;
    f.r.WriteBan(f.g);
    EXPECT_EQ(ringPixels(f, 2, 2), 0);
    f.g.EasySelect = true;
    LookUpRings(f.g); // as the frontends do before every redraw
    f.r.WriteBan(f.g);
    EXPECT_GT(ringPixels(f, 2, 2), 8);
    EXPECT_EQ(ringPixels(f, 4, 2), 0);
    EXPECT_EQ(f.g.BanKoma(0, 1), 0);             // the look-up's scratch cell is emptied
    EXPECT_EQ(f.g.BanKoma(0, 0), 1 + EnemyFlag); // and the last enemy tested stays in the other
    EXPECT_EQ(f.g.BanKoma(2, 2), 2 + EnemyFlag);
}

TEST(Render, PointerAndJoystickFramesOnTop) {
    Fixture f;
    f.g.BanKoma(2, 2) = 1;
    f.g.CurX = 2, f.g.CurY = 2;
    f.g.JoyInHand = false;
    f.g.JoyX = 3, f.g.JoyY = 2;
    f.r.WriteBan(f.g);
    EXPECT_EQ(f.cell(2, 2, 0, 8), paletteColour(6));
    EXPECT_EQ(f.cell(2, 2, 15, 8), paletteColour(6));
    EXPECT_EQ(f.cell(2, 2, 8, 8), playerColour(1));
    EXPECT_EQ(f.cell(3, 2, 0, 8), paletteColour(14)); // the cell's edge
    EXPECT_EQ(f.cell(3, 2, 1, 8), paletteColour(6));  // one pixel inside
    EXPECT_EQ(f.cell(3, 2, 2, 8), Field);
    EXPECT_EQ(f.cell(3, 2, -1, 8), paletteColour(6)); // one pixel outside, over the neighbour
}

TEST(Render, HandInPlacementCutToItsArea) {
    Fixture f;
    f.g.PlacementMode = true;
    f.g.OkiList = {1, 2 + EnemyFlag, 0, 1, 0, 0, 0, 2, 0};
    f.g.OkiCount = 8;
    f.g.HandX = 0, f.g.HandY = 2;
    f.g.JoyInHand = false;
    f.g.JoyX = 4, f.g.JoyY = 3;
    f.r.WriteBan(f.g);
    const QImage& hand = f.r.OkiKoma();
    auto h = [&](int x, int y) { return hand.pixel(x, y) | 0xFF000000u; };
    EXPECT_EQ(h(8, 8), playerColour(1));
    EXPECT_EQ(h(0, 0), paletteColour(2));         // outline of each piece
    EXPECT_EQ(h(8, S + 8), enemyColour(2));       // a computer code uses the computer's rows
    EXPECT_EQ(h(2, 2 * S + 2), paletteColour(1)); // the hover box on an empty slot
    EXPECT_EQ(h(S + 8, 8), playerColour(2));      // entry 7 opens the second column
    EXPECT_EQ(h(2 * S + 2, 2), paletteColour(8)); // background
    // Entry 3 is composed on row 3, below the 48 pixels of this board's surface: cut off.
    EXPECT_EQ(h(8, 3 * S + 8), paletteColour(8));
    // Nothing of the hand is left on the board picture.
    EXPECT_EQ(f.cell(1, 1, 8, 8), Field);
}

TEST(Render, UnknownClassesAndShortSheetsDrawNothing) {
    Fixture f;
    f.g.BanKoma(1, 1) = 5;      // class 5 has no entry
    f.g.BanKoma(2, 1) = -3;     // nor does a negative code
    f.g.KomaTable[2].Refer = 7; // a column the sheet does not have
    f.g.BanKoma(3, 1) = 2;
    f.g.PlacementMode = true;
    f.g.OkiList = {20, 0}; // class 20 mod 16 = 4: no entry either
    f.g.OkiCount = 1;
    f.g.HandX = f.g.HandY = -1;
    f.r.WriteBan(f.g);
    EXPECT_EQ(f.cell(1, 1, 8, 8), Field);
    EXPECT_EQ(f.cell(2, 1, 8, 8), Field);
    EXPECT_EQ(f.cell(3, 1, 8, 8), Field);
    EXPECT_EQ(f.r.OkiKoma().pixel(8, 8) | 0xFF000000u, paletteColour(8));
}

TEST(Render, FarOffPositionsAndHugeNumbersStayOffThePicture) {
    // Boxes right of the picture on rows that exist, picture columns and cells far out of
    // range, and a banner frame whose offset overflows 32 bits: nothing is drawn for them
    // and nothing is written outside the surfaces.
    Fixture f;
    f.g.PlacementMode = true;
    f.g.OkiList = {1, 0};
    f.g.OkiCount = 1;
    f.g.HandX = 40, f.g.HandY = 0;
    f.g.JoyInHand = true;
    f.g.JoyX = 2000000000, f.g.JoyY = 1;
    f.g.KomaTable[1].Refer = 2147483647;
    f.g.KomaTable[2].Refer = -2147483647 - 1;
    f.g.BanKoma(1, 1) = 1;
    f.g.BanKoma(2, 1) = 2;
    f.g.SelX = 50, f.g.SelY = 1;
    f.g.LastX = -2147483647, f.g.LastY = 2147483647;
    f.g.MarkOn[1] = true, f.g.MarkX[1] = 2147483647, f.g.MarkY[1] = 1;
    f.g.CurX = 1000000, f.g.CurY = 2;
    f.r.WriteBan(f.g);
    f.g.Width = 2147483647, f.g.Height = 5, f.g.Left = 0, f.g.Top = 0;
    f.r.ThinkDisp(f.g, 3);
    for (int cx = 1; cx <= 4; ++cx)
        for (int cy = 1; cy <= 3; ++cy) EXPECT_EQ(f.cell(cx, cy, 8, 8), Field) << cx << "," << cy;
    EXPECT_EQ(f.r.OkiKoma().pixel(8, 8) | 0xFF000000u, paletteColour(8)); // the piece's column is far off
}

TEST(Render, BannerWithAndWithoutMask) {
    Fixture f;
    f.g.Left = 4, f.g.Top = 2, f.g.Width = 10, f.g.Height = 6;
    QImage banner(20, 12, QImage::Format_RGB32);
    banner.fill(Black);
    for (int x = 10; x < 20; ++x)
        for (int y = 0; y < 6; ++y) banner.setPixel(x, y, x < 15 ? White : Black); // frame 1 mask
    for (int x = 10; x < 20; ++x)
        for (int y = 6; y < 12; ++y) banner.setPixel(x, y, x < 15 ? 0xFF00FF00 : White); // frame 1 picture
    f.r.tnkBMP = banner;
    f.g.Sprite = true;
    f.r.WriteBan(f.g);
    f.r.ThinkDisp(f.g, 1);
    EXPECT_EQ(f.at(4, 2), 0xFF00FF00u);
    EXPECT_EQ(f.at(9, 2), Field); // transparent half of the frame
    EXPECT_EQ(f.at(3, 2), Field);
    f.g.Sprite = false;
    f.r.WriteBan(f.g);
    f.r.ThinkDisp(f.g, 1);
    EXPECT_EQ(f.at(9, 2), Black); // copied as it is
}

TEST(Render, MissingPicturesAreReportedAndStandInsKeepTheGameRunning) {
    Fixture f;
    ScriptedFrontend fe;
    f.g.programDir = "/nonexistent-folder";
    f.g.BanBitmap = "k.bmp", f.g.FieldBitmap = "f.jpg", f.g.ThinkBitmap = "t.bmp";
    f.g.Sprite = true, f.g.Width = 30, f.g.Height = 10, f.g.ImageNumber = 2;
    f.r.loadPictures(f.g, fe);
    ASSERT_EQ(fe.boxes.size(), 3u);
    EXPECT_NE(fe.boxes[0].text.find("/nonexistent-folder/k.bmp"), std::string::npos);
    EXPECT_NE(fe.boxes[1].text.find("f.jpg"), std::string::npos);
    EXPECT_NE(fe.boxes[2].text.find("t.bmp"), std::string::npos);
    EXPECT_EQ(f.r.KomaBmp.size(), QSize(3 * S, 4 * S)); // a column for every Refer up to 2
    EXPECT_EQ(f.r.BanBmp.size(), QSize(4 * S, 3 * S));
    EXPECT_EQ(f.r.tnkBMP.size(), QSize(60, 20));
    f.g.BanKoma(2, 2) = 1;
    f.r.WriteBan(f.g);
    f.r.ThinkDisp(f.g, 1);
    EXPECT_NE(f.cell(2, 2, 8, 8), f.cell(2, 2, 1, 1)); // the stand-in token shows on its cell
    EXPECT_EQ(f.cell(1, 1, 8, 8), f.cell(3, 3, 8, 8)); // empty cells look alike; the banner is invisible
}

TEST(Render, PicturesThatAreNoFileOrTooLargeAreRefusedWithoutWaiting) {
    const testing::TempFolder tmp("tv_pictures");
    const std::filesystem::path dir = tmp.path();
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    ASSERT_TRUE(sheet(3).save(QString::fromStdString((dir / "good.bmp").string()), "BMP"));
    ASSERT_EQ(::mkfifo((dir / "fifo.bmp").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.bmp");
    auto plain = [](int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Field);
        return img;
    };
    // Over 32 MiB on disk, though of a size the game could show.
    ASSERT_TRUE(plain(4000, 3000).save(QString::fromStdString((dir / "heavy.bmp").string()), "BMP"));
    ASSERT_GT(std::filesystem::file_size(dir / "heavy.bmp"), std::uintmax_t{32} << 20);
    // Small on disk, too large once decoded: wider than 16384 pixels, or more pixels than
    // a field of the largest board (4096 x 4096).
    ASSERT_TRUE(plain(20000, 8).save(QString::fromStdString((dir / "wide.png").string()), "PNG"));
    ASSERT_TRUE(plain(5000, 5000).save(QString::fromStdString((dir / "vast.png").string()), "PNG"));

    for (const char* name : {"zero.bmp", "heavy.bmp", "wide.png", "vast.png", "fifo.bmp"}) {
        SCOPED_TRACE(name);
        Fixture f;
        ScriptedFrontend fe;
        f.g.programDir = dir.string();
        f.g.BanBitmap = name, f.g.FieldBitmap = "good.bmp", f.g.ThinkBitmap = "good.bmp";
        f.r.loadPictures(f.g, fe);
        EXPECT_EQ(fe.boxes.size(), 1u);
        if (!fe.boxes.empty()) {
            EXPECT_EQ(fe.boxes[0].text, std::string(text::BadPicture) + text::CRLF + (dir / name).string());
        }
        EXPECT_EQ(f.r.KomaBmp.size(), QSize(3 * S, 4 * S)); // the stand-in
        EXPECT_EQ(f.r.BanBmp.size(), sheet(3).size());      // the good picture
    }
}

// A picture read again from a file that has not changed is the one decoded before; a file
// changed since, or changed so lately that a second change could not show, is read anew.
TEST(Render, PicturesOfUnchangedFilesAreDecodedOnce) {
    const testing::TempFolder tmp("tv_pictures");
    const std::filesystem::path dir = tmp.path();
    auto load = [&](const char* name) {
        Fixture f;
        ScriptedFrontend fe;
        f.g.programDir = dir.string();
        f.g.BanBitmap = name, f.g.FieldBitmap = name, f.g.ThinkBitmap = name;
        f.r.loadPictures(f.g, fe);
        EXPECT_TRUE(fe.boxes.empty());
        return f.r.KomaBmp;
    };
    QImage changed = sheet(3);
    changed.setPixel(1, 1, 0xFF123456u); // the same size on disk, other pixels
    ASSERT_TRUE(sheet(3).save(QString::fromStdString((dir / "sheet.bmp").string()), "BMP"));
    ASSERT_TRUE(changed.save(QString::fromStdString((dir / "changed.bmp").string()), "BMP"));
    EXPECT_NE(load("sheet.bmp").cacheKey(), load("sheet.bmp").cacheKey()); // just written: read each time

    std::this_thread::sleep_for(std::chrono::milliseconds(2100)); // both files settle
    const QImage first = load("sheet.bmp");
    EXPECT_EQ(first, sheet(3).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(load("sheet.bmp").cacheKey(), first.cacheKey()); // the same file: the same picture
    std::filesystem::rename(dir / "changed.bmp", dir / "sheet.bmp");
    const QImage again = load("sheet.bmp");
    EXPECT_NE(again.cacheKey(), first.cacheKey());
    EXPECT_EQ(again.pixel(1, 1), 0xFF123456u);
}

TEST(Blit, RasterOpsAndClipping) {
    QImage dst(4, 1, QImage::Format_RGB32);
    dst.fill(0xFF0F0F0F);
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, 0xFFF0F000);
    src.setPixel(1, 0, 0xFF00000F);
    blit(dst, 0, 0, src, 0, 0, 2, 1, Rop::Or);
    EXPECT_EQ(dst.pixel(0, 0), 0xFFFFFF0Fu);
    EXPECT_EQ(dst.pixel(1, 0), 0xFF0F0F0Fu);
    blit(dst, 0, 0, src, 0, 0, 2, 1, Rop::And);
    EXPECT_EQ(dst.pixel(0, 0), 0xFFF0F000u);
    EXPECT_EQ(dst.pixel(1, 0), 0xFF00000Fu);
    blit(dst, 3, 0, src, 0, 0, 4, 1, Rop::Copy); // reaches past both images
    EXPECT_EQ(dst.pixel(3, 0), 0xFFF0F000u);
    blit(dst, -1, 0, src, 0, 0, 2, 1, Rop::Copy);
    EXPECT_EQ(dst.pixel(0, 0), 0xFF00000Fu);
    blit(dst, 2, 0, src, 1, 0, 5, 1, Rop::Copy); // source area beyond the sheet: left as it was
    EXPECT_EQ(dst.pixel(2, 0), 0xFF00000Fu);
    EXPECT_EQ(dst.pixel(3, 0), 0xFFF0F000u);
}

} // namespace
} // namespace tv
