// SPDX-License-Identifier: GPL-3.0-or-later
#include "render.h"

#include "data/files.h"
#include "game/battle.h"
#include "game/texts.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace tv {

QRgb paletteColour(int index) {
    static constexpr QRgb colours[16] = {
        0xFF000000, 0xFF000080, 0xFF008000, 0xFF008080, 0xFF800000, 0xFF800080, 0xFF808000, 0xFFC0C0C0,
        0xFF808080, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF,
    };
    return colours[index & 15];
}

// Pixel positions come from cell numbers, picture columns and banner frames that outside
// data can make huge; they are worked out in 64 bits and kept far away from overflow.
int pixelPos(std::int64_t a, std::int64_t b = 1) {
    return static_cast<int>(std::clamp<std::int64_t>(a * b, -(std::int64_t{1} << 28), std::int64_t{1} << 28));
}

namespace {

// Clips one axis of a transfer of len pixels from s to d: first to the source image,
// moving the destination point with it, then to the destination image, moving the source
// point with it.
void clipSpan(int& d, int& s, int& len, int srcSize, int dstSize) {
    if (s < 0) {
        d -= s;
        len += s;
        s = 0;
    }
    len = std::min(len, srcSize - s);
    if (d < 0) {
        s -= d;
        len += d;
        d = 0;
    }
    len = std::min(len, dstSize - d);
}

} // namespace

void blit(QImage& dst, int dx, int dy, const QImage& src, int sx, int sy, int w, int h, Rop rop) {
    dx = pixelPos(dx), dy = pixelPos(dy), sx = pixelPos(sx), sy = pixelPos(sy), w = pixelPos(w), h = pixelPos(h);
    clipSpan(dx, sx, w, src.width(), dst.width());
    clipSpan(dy, sy, h, src.height(), dst.height());
    if (w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        const QRgb* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy + row)) + sx;
        QRgb* d = reinterpret_cast<QRgb*>(dst.scanLine(dy + row)) + dx;
        switch (rop) {
        case Rop::Copy: std::copy(s, s + w, d); break;
        case Rop::Or:
            for (int i = 0; i < w; ++i) d[i] |= s[i];
            break;
        case Rop::And:
            for (int i = 0; i < w; ++i) d[i] &= s[i] | 0xFF000000u;
            break;
        }
    }
}

namespace {

// Every pixel from (x, y) to (x + w, y + h), both corners included.
void fillBox(QImage& img, int x, int y, int w, int h, QRgb colour) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(img.width() - 1, pixelPos(std::int64_t{x} + w)),
        y1 = std::min(img.height() - 1, pixelPos(std::int64_t{y} + h));
    if (x0 > x1 || y0 > y1) return; // wholly outside the picture
    for (int yy = y0; yy <= y1; ++yy) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(yy));
        std::fill(line + x0, line + x1 + 1, colour);
    }
}

// The one-pixel frame of the same area.
void outlineBox(QImage& img, int x, int y, int w, int h, QRgb colour) {
    fillBox(img, x, y, w, 0, colour);
    fillBox(img, x, y + h, w, 0, colour);
    fillBox(img, x, y, 0, h, colour);
    fillBox(img, x + w, y, 0, h, colour);
}

QImage rgbSurface(int w, int h, QRgb fill) {
    QImage img(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

int highestRefer(const Game& game) {
    int r = 0;
    for (const KomaInfo& k : game.KomaTable) r = std::max(r, k.Refer);
    return r;
}

// A plain piece sheet: a square token per column (none in column 0, the empty cell).
QImage placeholderSheet(const Game& game, const Layout&) {
    // One column per picture number in use; a stand-in never needs to be wider than that,
    // and a definition with absurd picture numbers still gets a sheet of sensible size.
    int cols = std::clamp(highestRefer(game), 0, 255) + 1;
    int w = game.XSize, h = game.YSize;
    QImage sheet = rgbSurface(cols * w, 4 * h, 0xFFFFFFFF);
    fillBox(sheet, 0, 2 * h, cols * w - 1, 2 * h - 1, 0xFF000000);
    for (int c = 1; c < cols; ++c) {
        int x = c * w + w / 5, bw = w - 2 * (w / 5) - 1, bh = h - 2 * (h / 5) - 1, y = h / 5;
        fillBox(sheet, x, y, bw, bh, 0xFF305C8C);
        fillBox(sheet, x, h + y, bw, bh, 0xFF8C3030);
        fillBox(sheet, x, 2 * h + y, bw, bh, 0xFFFFFFFF);
        fillBox(sheet, x, 3 * h + y, bw, bh, 0xFFFFFFFF);
    }
    return sheet;
}

// A plain sea with the cell grid.
QImage placeholderField(const Game& game, const Layout& layout) {
    QImage field = rgbSurface(layout.BanBkWidth, layout.BanBkHeight, 0xFF2A5D8F);
    for (int x = 0; x <= game.MaxX; ++x) fillBox(field, x * game.XSize, 0, 0, field.height(), 0xFF3F74A6);
    for (int y = 0; y <= game.MaxY; ++y) fillBox(field, 0, y * game.YSize, field.width(), 0, 0xFF3F74A6);
    return field;
}

// An invisible banner: transparent mask, white picture.
QImage placeholderBanner(const Game& game, const Layout&) {
    int w = std::clamp(game.ImageNumber, 1, 64) * std::clamp(game.Width, 1, 4096);
    int h = std::clamp(game.Height, 1, 4096) * (game.Sprite ? 2 : 1);
    QImage banner = rgbSurface(w, h, 0xFFFFFFFF);
    if (game.Sprite) fillBox(banner, 0, 0, w - 1, h / 2 - 1, 0xFF000000);
    return banner;
}

// Limits of a picture once decoded: a side of 16384 pixels, and as many pixels as the
// field of the largest board (4096 x 4096, 64 MiB as 32-bit pixels). The file itself is
// read whole within PictureFileMaxBytes first, so neither a FIFO nor a device nor a huge
// file ever reaches the decoder.
constexpr int PictureMaxSide = 16384;
constexpr qint64 PictureMaxPixels = qint64{4096} * 4096;

// The picture in the file at path; a null image when it cannot be read, is no picture,
// or is too large (judged from its header, before anything is decoded).
QImage decodePicture(const std::string& path) {
    std::string bytes;
    if (readFile(path, PictureFileMaxBytes, bytes) != 0) return {};
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > PictureMaxSide || size.height() > PictureMaxSide ||
        qint64{size.width()} * size.height() > PictureMaxPixels)
        return {};
    return reader.read();
}

// A file as the file system knows it: two looks at it that give the same identity saw the
// same contents, unless it was changed twice within one tick of the file system's clock.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t changed = 0, statusChanged = 0; // nanoseconds
    bool operator==(const FileIdentity&) const = default;
};

std::int64_t nanoseconds(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
}

// The pictures decoded lately, by file: a sea chosen again, or its pictures loaded for a
// replay, costs no decoding. A picture is taken from here only while its file is as it
// was; one changed less than two seconds before it was read is not kept, as a second
// change within the same tick of the clock would not show in its identity.
class PictureCache {
  public:
    QImage read(const std::string& path) {
        const std::optional<FileIdentity> before = identityOf(path);
        {
            std::lock_guard lock(mutex_);
            for (auto it = kept_.begin(); it != kept_.end(); ++it)
                if (before && it->path == path && it->identity == *before) {
                    kept_.splice(kept_.begin(), kept_, it); // the latest used first
                    return kept_.front().picture;
                }
        }
        QImage picture = decodePicture(path);
        if (picture.isNull() || !before) return picture;
        picture = picture.convertToFormat(QImage::Format_RGB32);
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        if (nanoseconds(now) - std::max(before->changed, before->statusChanged) < SettledNanoseconds) return picture;
        std::lock_guard lock(mutex_);
        std::erase_if(kept_, [&](const Kept& k) { return k.path == path; });
        kept_.push_front({path, *before, picture});
        if (kept_.size() > Capacity) kept_.pop_back();
        return picture;
    }

  private:
    static constexpr std::size_t Capacity = 16; // the pictures of five seas and more
    static constexpr std::int64_t SettledNanoseconds = 2'000'000'000;
    struct Kept {
        std::string path;
        FileIdentity identity;
        QImage picture;
    };
    std::mutex mutex_;
    std::list<Kept> kept_;
};

QImage readPicture(const std::string& path) {
    static PictureCache cache;
    return cache.read(path);
}

} // namespace

void BoardRenderer::loadPictures(const Game& game, Frontend& frontend) {
    // The window's layout may not be computed yet when this runs, so the stand-ins are
    // sized from the definition itself.
    const Layout layout = Layout::compute(game.MaxX, game.MaxY, game.XSize, game.YSize);
    auto load = [&](const std::string& name, QImage (*placeholder)(const Game&, const Layout&)) {
        std::string path = AppFile(game.programDir, name);
        QImage img = readPicture(path);
        if (img.isNull()) {
            frontend.MsgBox(std::string(text::BadPicture) + text::CRLF + path, MsgButtons::OK, AppTitle,
                            MsgIcon::Exclamation);
            return placeholder(game, layout);
        }
        return img.convertToFormat(QImage::Format_RGB32);
    };
    KomaBmp = load(game.BanBitmap, placeholderSheet);
    BanBmp = load(game.FieldBitmap, placeholderField);
    tnkBMP = load(game.ThinkBitmap, placeholderBanner);
    banBk_ = QImage();
}

void BoardRenderer::ensureSurfaces(const Game& game) {
    int w = std::max(1, game.XSize * game.MaxX), h = std::max(1, game.YSize * game.MaxY);
    if (banBk_.width() != w || banBk_.height() != h) {
        banBk_ = rgbSurface(w, h, 0xFF000000);
        banFR_ = rgbSurface(w, h, 0xFF000000);
    }
    if (okiKoma_.isNull()) okiKoma_ = rgbSurface(OkiKomaDrawWidth, OkiKomaDrawHeight, 0xFF808080);
}

void BoardRenderer::putSprite(QImage& dst, int dx, int dy, int sx, int row, int maskRow, int w, int h) const {
    blit(dst, dx, dy, KomaBmp, sx, pixelPos(maskRow, h), w, h, Rop::Or);
    blit(dst, dx, dy, KomaBmp, sx, pixelPos(row, h), w, h, Rop::And);
}

const QImage& BoardRenderer::revealedSheet() {
    if (revealed_.isNull() || revealedFrom_ != KomaBmp.cacheKey()) {
        revealed_ = KomaBmp.convertToFormat(QImage::Format_RGB32).rgbSwapped();
        revealedFrom_ = KomaBmp.cacheKey();
    }
    return revealed_;
}

void BoardRenderer::drawHand(const Game& game) {
    const int xs = game.XSize, ys = game.YSize;
    fillBox(banBk_, 0, 0, 200, 300, paletteColour(8));
    fillBox(banBk_, pixelPos(game.HandX, xs), pixelPos(game.HandY, ys), xs - 1, ys - 1, paletteColour(1));
    int last = std::min<int>(game.OkiCount, static_cast<int>(game.OkiList.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        KomaCode k = game.OkiList[static_cast<std::size_t>(i)];
        if (k == 0) continue;
        int x = (i / HandRows) * xs, y = (i % HandRows) * ys;
        // The hand takes the picture column of class (k mod 16); a class without an entry
        // draws only its outline.
        const KomaInfo* info = game.infoOf(k % 16);
        if (info != nullptr) putSprite(banBk_, x, y, pixelPos(info->Refer, xs), sideOf(k), sideOf(k) + 2, xs, ys);
        outlineBox(banBk_, x, y, xs - 1, ys - 1, paletteColour(2));
    }
    if (game.JoyInHand)
        outlineBox(banBk_, pixelPos(game.JoyX, xs), pixelPos(game.JoyY, ys), xs - 1, ys - 1, paletteColour(14));
    okiKoma_.fill(paletteColour(8));
    blit(okiKoma_, 0, 0, banBk_, 0, 0, OkiKomaDrawWidth, OkiKomaDrawHeight, Rop::Copy);
}

// Rings around an enemy piece that the selected piece would beat.
void BoardRenderer::drawRing(const Game& game, int x, int y) {
    QPainter p(&banBk_);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    const QPointF centre((x - 0.5) * game.XSize, (y - 0.5) * game.YSize);
    const double r = (game.XSize + game.YSize) / 4.0;
    p.setPen(QPen(QColor(0, 0, 255), 0));
    p.drawEllipse(centre, r, r);
    p.setPen(QPen(QColor(255, 0, 0), 0));
    p.drawEllipse(centre, r - 1, r - 1);
}

// The engine's hint: the piece and its destination framed twice in bright green, with a
// line from the one to the other.
void BoardRenderer::drawHint(const Game& game) {
    const int xs = game.XSize, ys = game.YSize;
    for (auto [x, y] : {std::pair{game.HintFromX, game.HintFromY}, std::pair{game.HintToX, game.HintToY}}) {
        if (!game.InBoard(x, y)) return;
        outlineBox(banBk_, pixelPos(x - 1, xs), pixelPos(y - 1, ys), xs - 1, ys - 1, paletteColour(10));
        outlineBox(banBk_, pixelPos(x - 1, xs) + 1, pixelPos(y - 1, ys) + 1, xs - 3, ys - 3, paletteColour(10));
    }
    QPainter p(&banBk_);
    p.setPen(QPen(QColor(paletteColour(10)), 2));
    const QPointF from((game.HintFromX - 0.5) * xs, (game.HintFromY - 0.5) * ys);
    const QPointF to((game.HintToX - 0.5) * xs, (game.HintToY - 0.5) * ys);
    p.drawLine(from, to);
    // An arrowhead at the destination, so the direction shows at a glance.
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length < 1) return;
    const QPointF along = d / length, across(-along.y(), along.x());
    const double size = std::min(xs, ys) / 4.0;
    p.drawLine(to, to - along * size + across * size / 2);
    p.drawLine(to, to - along * size - across * size / 2);
}

void BoardRenderer::drawBoard(const Game& game) {
    const int xs = game.XSize, ys = game.YSize;
    blit(banBk_, 0, 0, BanBmp, 0, 0, banBk_.width(), banBk_.height(), Rop::Copy);
    // Cell (x, y) starts at pixel ((x - 1) * XSize, (y - 1) * YSize).
    auto left = [xs](std::int64_t x) { return pixelPos(x - 1, xs); };
    auto top = [ys](std::int64_t y) { return pixelPos(y - 1, ys); };
    fillBox(banBk_, left(game.SelX), top(game.SelY), xs - 1, ys - 1, paletteColour(game.Selecting ? 2 : 8));
    fillBox(banBk_, left(game.LastX), top(game.LastY), xs - 1, ys - 1, paletteColour(3));
    for (int i = 1; i <= 3; ++i) {
        if (!game.MarkOn[static_cast<std::size_t>(i)]) continue;
        fillBox(banBk_, left(game.MarkX[static_cast<std::size_t>(i)]) + 5,
                top(game.MarkY[static_cast<std::size_t>(i)]) + 5, xs - 11, ys - 11, paletteColour(12 + i));
    }
    for (int x = 1; x <= game.MaxX; ++x) {
        for (int y = 1; y <= game.MaxY; ++y) {
            if (game.MoveMap(x, y) > 0 && game.Selecting)
                fillBox(banBk_, (x - 1) * xs, (y - 1) * ys, xs - 1, ys - 1, paletteColour(4));
            if (Ringed(game, x, y)) drawRing(game, x, y);
            KomaCode code = game.BanKoma(x, y);
            const KomaInfo* info = game.infoOf(code);
            if (info != nullptr && revealComputer && sideOf(code) != 0) {
                // The class's own picture, from the player's row, in the computer's colours.
                const int sx = pixelPos(info->Refer, xs), dx = (x - 1) * xs, dy = (y - 1) * ys;
                blit(banBk_, dx, dy, KomaBmp, sx, pixelPos(2, ys), xs, ys, Rop::Or);
                blit(banBk_, dx, dy, revealedSheet(), sx, 0, xs, ys, Rop::And);
            } else if (info != nullptr) {
                putSprite(banBk_, (x - 1) * xs, (y - 1) * ys, pixelPos(info->Refer, xs), sideOf(code), sideOf(code) + 2,
                          xs, ys);
            }
        }
    }
    outlineBox(banBk_, left(game.CurX), top(game.CurY), xs - 1, ys - 1, paletteColour(6));
    if (game.HintShown) drawHint(game);
    if (!game.JoyInHand) {
        int jx = left(game.JoyX), jy = top(game.JoyY);
        outlineBox(banBk_, jx + 1, jy + 1, xs - 3, ys - 3, paletteColour(6));
        outlineBox(banBk_, jx, jy, xs - 1, ys - 1, paletteColour(14));
        outlineBox(banBk_, jx - 1, jy - 1, xs + 1, ys + 1, paletteColour(6));
    }
    blit(banFR_, 0, 0, banBk_, 0, 0, banBk_.width(), banBk_.height(), Rop::Copy);
}

void BoardRenderer::WriteBan(const Game& game) {
    ensureSurfaces(game);
    if (game.PlacementMode) drawHand(game);
    drawBoard(game);
}

void BoardRenderer::ThinkDisp(const Game& game, int n) {
    ensureSurfaces(game);
    int sx = pixelPos(n, game.Width);
    if (game.Sprite) {
        blit(banFR_, game.Left, game.Top, tnkBMP, sx, 0, game.Width, game.Height, Rop::Or);
        blit(banFR_, game.Left, game.Top, tnkBMP, sx, game.Height, game.Width, game.Height, Rop::And);
    } else {
        blit(banFR_, game.Left, game.Top, tnkBMP, sx, 0, game.Width, game.Height, Rop::Copy);
    }
}

} // namespace tv
