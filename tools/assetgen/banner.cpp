// SPDX-License-Identifier: GPL-3.0-or-later
#include "banner.h"

#include "raster.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

// Renders the thinking banner as a sprite sheet with one column per frame. Each frame is painted
// from scratch: the plate colour, then the radar with its beam turned one step further, then the
// text and a row of dots. One rounded-plate mask is built before the loop and shared by every
// frame. With Sprite on, each picture is clipped and rimmed against that mask, and the mask fills
// the top row of the sheet with the pictures below it; otherwise only the pictures are copied.
const QColor Plate(0x14, 0x24, 0x3c);
const QColor Trim(0xd8, 0xb4, 0x50);
const QColor Edge(0x08, 0x10, 0x1c);
const QColor Lettering(0xf2, 0xf5, 0xfa);
const QColor DotOff(0x3a, 0x4a, 0x62);

// A radar scope whose beam points at angle (radians, clockwise from up), with a fading
// trail behind the beam and a contact that glows when the beam has just passed it.
void paintRadar(QPainter& p, QPointF c, double r, double angle) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0c, 0x36, 0x28));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x2e, 0x8f, 0x5e), 1.0));
    p.drawEllipse(c, r * 0.55, r * 0.55);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));

    // Maps an angle and a distance to a point, with 0 pointing straight up and angles growing
    // clockwise because y grows downward: a = π/2 gives a point d to the right of the centre.
    auto at = [&](double a, double d) { return QPointF(c.x() + d * std::sin(a), c.y() - d * std::cos(a)); };
    const double trail = std::numbers::pi * 0.6;
    const int steps = 12;
    for (int i = 0; i < steps; ++i) {
        // Wedge i spans from trail·(i+1)/12 behind the beam to trail·i/12 behind it, so wedge 0
        // touches the beam and the twelve wedges tile the 0.6π trail without gaps.
        double a0 = angle - trail * (i + 1) / steps, a1 = angle - trail * i / steps;
        QPainterPath wedge(c);
        wedge.lineTo(at(a0, r));
        wedge.lineTo(at(a1, r));
        wedge.closeSubpath();
        // Alpha falls from 150 next to the beam (i = 0) to 12 at the far end of the trail (i =
        // 11), which makes the trail fade.
        p.fillPath(wedge, QColor(0x7c, 0xf0, 0xa8, 150 * (steps - i) / steps));
    }
    const double contact = 2.2; // where the contact sits, in radians from up
    // Measures how far the beam has swept past the contact, in [0, 2π). fmod keeps the sign of its
    // first argument, so adding 4π keeps that argument positive for the non-negative angles
    // renderBanner passes.
    double since = std::fmod(angle - contact + 4 * std::numbers::pi, 2 * std::numbers::pi);
    // The contact is brightest just after the beam passes and dims over 1.5 trail lengths (0.9π).
    // For example, since = 0.45π gives 255 − 75 = 180, and anything past 0.9π stays at 90.
    int glow = since < trail * 1.5 ? 255 - static_cast<int>(150 * since / (trail * 1.5)) : 90;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0xff, 0xe4, glow));
    p.drawEllipse(at(contact, r * 0.62), r * 0.13, r * 0.13);
    p.setPen(QPen(QColor(0xc8, 0xff, 0xdc), std::max(1.0, r / 8)));
    p.drawLine(c, at(angle, r));
    p.setPen(QPen(QColor(0x5a, 0xc8, 0x8a), 1.0));
    p.setBrush(Qt::NoBrush);
    // The outer ring is drawn last so it sits on top of the trail wedges and the contact.
    p.drawEllipse(c, r, r);
}

} // namespace

std::optional<QImage> renderBanner(const tv::KomaDefinition& def, const QString& text, std::string& error) {
    const int w = def.Width, h = def.Height, frames = def.ImageNumber;
    // For example, a 16-pixel-high banner needs a width of at least 64; anything smaller is
    // rejected with the error text and no image.
    if (w < 4 * h || h < 16 || frames < 1) {
        error = "the banner must be at least 16 pixels high, four times as wide, with one frame or more";
        return std::nullopt;
    }
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPixelSize(static_cast<int>(std::lround(h * 0.55)));
    font.setBold(true);
    // QFontInfo reports the family that was actually matched. If it lacks "CJK", some other font
    // was substituted, so rendering stops rather than drawing the text with it.
    if (!QFontInfo(font).family().contains(QStringLiteral("CJK"))) {
        error = "the Japanese font Noto Sans CJK JP is not installed (Debian: fonts-noto-cjk)";
        return std::nullopt;
    }
    const QFontMetricsF metrics(font);
    const double radius = h * 0.34;
    const double dot = h * 0.065;
    const double gap = h * 0.25;
    const double textWidth = metrics.horizontalAdvance(text);
    // Three dots of diameter 2·dot plus two gaps of 1.6·dot. This matches the 3.6·dot centre
    // spacing used when the dots are drawn.
    const double dotsWidth = 3 * dot * 2 + 2 * dot * 1.6;
    const double contentWidth = 2 * radius + gap + textWidth + gap + dotsWidth;
    // Centres the radar, text and dots horizontally: a width of 256 with 200 pixels of content
    // gives left = 28.
    const double left = (w - contentWidth) / 2;

    QPainterPath plate;
    plate.addRoundedRect(QRectF(0, 0, w, h), h * 0.28, h * 0.28);
    const QImage mask = fillMask(QSize(w, h), {plate}, QTransform());

    // Sprite doubles the height so the masks and the pictures each get a row.
    QImage sheet(w * frames, def.Sprite ? 2 * h : h, QImage::Format_RGB32);
    sheet.fill(White);
    for (int f = 0; f < frames; ++f) {
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(Plate);
        {
            // The painter lives in its own block, so it is destroyed and painting is finished
            // before the picture is clipped and copied below.
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setRenderHint(QPainter::TextAntialiasing, true);
            // The beam makes one full turn across the frames: with 8 frames it advances π/4 per
            // frame.
            paintRadar(p, QPointF(left + radius, h / 2.0), radius, 2 * std::numbers::pi * f / frames);
            p.setFont(font);
            p.setPen(Lettering);
            const double textLeft = left + 2 * radius + gap;
            // Places the baseline so that capital letters sit vertically centred on the plate.
            const double baseline = (h + metrics.capHeight()) / 2.0;
            p.drawText(QPointF(textLeft, baseline), text);
            p.setPen(Qt::NoPen);
            // The lit count cycles 0, 1, 2, 3 whatever the frame count; for example, frame 5
            // lights one dot.
            const int lit = f % 4;
            for (int i = 0; i < 3; ++i) {
                p.setBrush(i < lit ? Trim : DotOff);
                p.drawEllipse(QPointF(textLeft + textWidth + gap + dot + i * dot * 3.6, baseline - dot), dot, dot);
            }
        }
        if (def.Sprite) {
            clipToMask(picture, mask);
            paintRim(picture, mask, Trim, 2);
            paintRim(picture, mask, Edge, 1);
            blit(sheet, mask, f * w, 0);
            blit(sheet, picture, f * w, h);
        } else {
            blit(sheet, picture, f * w, 0);
        }
    }
    return sheet;
}

} // namespace assetgen
