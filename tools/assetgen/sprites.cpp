// SPDX-License-Identifier: GPL-3.0-or-later
#include "sprites.h"

#include "raster.h"
#include "shapes.h"

#include <QPainter>

#include <algorithm>

namespace assetgen {

namespace {

// Player palette, in the field order of Palette: hull, upper, mid, dark, glass, foam, outline. It
// colours row 0 of the sheet and is what playerColours returns.
const Palette PlayerColours{
    QColor(0x4a, 0x6d, 0x96), QColor(0xcb, 0xd7, 0xe4), QColor(0x80, 0x99, 0xb8), QColor(0x1b, 0x2a, 0x40),
    QColor(0xa6, 0xdc, 0xf5), QColor(0xf0, 0xf7, 0xfb), QColor(0x08, 0x12, 0x22),
};

// Computer palette, same field order. It is used only with the hidden shapes drawn in row 1.
const Palette ComputerColours{
    QColor(0x9a, 0x2b, 0x2b), QColor(0xea, 0xcb, 0xc2), QColor(0xbd, 0x5e, 0x54), QColor(0x3a, 0x0b, 0x0b),
    QColor(0xf4, 0xd9, 0x9c), QColor(0xf7, 0xee, 0xee), QColor(0x1c, 0x03, 0x03),
};

struct Sprite {
    QImage picture;
    QImage mask;
};

// mirror: 0 none, 1 left-right (ships of the computer sail to the left), 2 top-bottom
// (its aircraft fly down the board).
Sprite render(const Shape& shape, const Palette& colours, QSize size, int mirror) {
    // QTransform's *= appends, so the order is: the shape's frame, then the mirror (still in 100 x
    // 100 box units), then the scale to the cell. With mirror 1 and a 40-pixel cell, box x 20
    // becomes 80, then 32 pixels.
    QTransform t = shape.frame;
    if (mirror == 1) t *= QTransform(-1, 0, 0, 1, 100, 0);
    if (mirror == 2) t *= QTransform(1, 0, 0, -1, 0, 100);
    t *= QTransform::fromScale(size.width() / 100.0, size.height() / 100.0);
    // The mask is filled from the body paths under the same transform as the picture, so the two
    // line up pixel for pixel. The picture starts as hull colour everywhere, and the details paint
    // over it.
    Sprite s{QImage(size, QImage::Format_RGB32), fillMask(size, shape.body, t)};
    s.picture.fill(colours.hull);
    {
        // The painter lives only in this block, so it has ended before clipToMask and paintRim
        // work on the same image.
        QPainter p(&s.picture);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setTransform(t);
        shape.detail(p, colours);
    }
    // Clipping to the mask comes before the rim, so the one-pixel outline follows the body's edge.
    clipToMask(s.picture, s.mask);
    paintRim(s.picture, s.mask, colours.outline, 1);
    return s;
}

// One entry per sheet column, summing up the classes whose Refer points at it. flying holds the
// last such class's value. Once mixed is set, it stays set.
struct Column {
    bool used = false;
    bool flying = false;
    bool mixed = false; // ships and aircraft share the column
};

} // namespace

const Palette& playerColours() { return PlayerColours; }

std::optional<QImage> renderSpriteSheet(const tv::KomaDefinition& def, const std::map<int, std::string>& pictures,
                                        SheetFault& fault) {
    int columns = 1;
    // The sheet is one column wider than the largest Refer or the largest named picture, and never
    // narrower than 1. Refers up to 5 and a picture named for column 7 give 8 columns.
    for (const tv::KomaInfo& k : def.KomaTable) columns = std::max(columns, k.Refer + 1);
    if (!pictures.empty()) columns = std::max(columns, pictures.rbegin()->first + 1);

    std::vector<Column> used(static_cast<std::size_t>(columns));
    // Class 0 is skipped. A class with no pieces on either side is ignored, so it needs no picture
    // and cannot cause a fault.
    for (std::size_t i = 1; i < def.KomaTable.size(); ++i) {
        const tv::KomaInfo& k = def.KomaTable[i];
        if (k.pNumber + k.eNumber == 0) continue;
        if (k.Refer <= 0) {
            fault = {"class " + std::to_string(i) + " draws with picture column " + std::to_string(k.Refer) +
                         ", which is the empty cell's",
                     0, static_cast<int>(i)};
            return std::nullopt;
        }
        Column& c = used[static_cast<std::size_t>(k.Refer)];
        // Mixed is set as soon as a class's Flying differs from the one recorded before it.
        if (c.used && c.flying != k.Flying) c.mixed = true;
        c.used = true;
        c.flying = k.Flying;
    }

    const QSize cell(def.XSize, def.YSize);
    // Four rows. The mask rows start black and the picture rows white, so any column not drawn
    // (column 0 included) stays white above and black below.
    QImage sheet(columns * cell.width(), 4 * cell.height(), QImage::Format_RGB32);
    sheet.fill(White);
    {
        QPainter p(&sheet);
        p.fillRect(0, 2 * cell.height(), sheet.width(), 2 * cell.height(), Qt::black);
    }

    // The checks run in this order: a picture named for an unused column, an unused column
    // (skipped), a shared column, a missing name, an unknown name, a ship/aircraft mismatch. The
    // first one that fails sets fault and ends the sheet.
    for (int col = 1; col < columns; ++col) {
        const Column& c = used[static_cast<std::size_t>(col)];
        auto hint = pictures.find(col);
        if (!c.used) {
            if (hint != pictures.end()) {
                fault = {"picture column " + std::to_string(col) + " (" + hint->second + ") is used by no class", col};
                return std::nullopt;
            }
            continue;
        }
        if (c.mixed) {
            fault = {"picture column " + std::to_string(col) + " is shared by aircraft and ships", col};
            return std::nullopt;
        }
        if (hint == pictures.end()) {
            fault = {"no picture is named for column " + std::to_string(col) + " (add Picture" + std::to_string(col) +
                         "=... to [AssetGen])",
                     col};
            return std::nullopt;
        }
        std::optional<Shape> shape = shapeByName(hint->second);
        if (!shape) {
            fault = {"unknown picture \"" + hint->second + "\" (" + shapeNames() + ")", col};
            return std::nullopt;
        }
        if (shape->aircraft != c.flying) {
            fault = {"picture \"" + hint->second + "\" is " + (shape->aircraft ? "an aircraft" : "a ship") +
                         " but the classes of column " + std::to_string(col) + (c.flying ? " fly" : " do not fly"),
                     col};
            return std::nullopt;
        }
        const int x = col * cell.width();
        // The player's picture is the named shape, unmirrored. The computer's is the hidden ship
        // or aircraft, chosen only by whether the column flies and mirrored to match.
        Sprite mine = render(*shape, PlayerColours, cell, 0);
        Sprite theirs = c.flying ? render(hiddenAircraft(), ComputerColours, cell, 2)
                                 : render(hiddenShip(), ComputerColours, cell, 1);
        // Each column gets its four sprites at row offsets 0, 1, 2 and 3 cell heights.
        blit(sheet, mine.picture, x, 0);
        blit(sheet, theirs.picture, x, cell.height());
        blit(sheet, mine.mask, x, 2 * cell.height());
        blit(sheet, theirs.mask, x, 3 * cell.height());
    }
    return sheet;
}

} // namespace assetgen
