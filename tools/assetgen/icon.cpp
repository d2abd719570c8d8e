// SPDX-License-Identifier: GPL-3.0-or-later
#include "icon.h"

#include "shapes.h"
#include "sprites.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace assetgen {

namespace {

const QColor Gold(0xd9, 0xb4, 0x5a);
const QColor Sky(0xd6, 0xe8, 0xf4);
const QColor Sea(0x2f, 0x5f, 0x8f);
const QColor Wave(0x6f, 0x9c, 0xc6);

QPainterPath disc(qreal radius) {
    QPainterPath p;
    p.addEllipse(QPointF(50, 50), radius, radius);
    return p;
}

// A piece in full colour, anti-aliased, with its rim: the shape's own box mapped by place.
void paintPiece(QPainter& p, const Shape& shape, const QTransform& place, qreal rimPixels) {
    QPainterPath body;
    for (const QPainterPath& part : shape.body) body = body.united(part);
    const Palette& c = playerColours();
    p.save();
    p.setTransform(place, true);
    p.save();
    p.setClipPath(body);
    p.fillPath(body, c.hull);
    shape.detail(p, c);
    p.restore();
    QPen rim(c.outline, rimPixels);
    rim.setCosmetic(true);
    rim.setJoinStyle(Qt::RoundJoin);
    p.strokePath(body, rim);
    p.restore();
}

} // namespace

QImage renderIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 100.0, size / 100.0);
    const qreal pixel = 100.0 / size;

    // The badge: a dark rim with a gold ring, sky above the horizon and sea below it.
    p.fillPath(disc(48), playerColours().dark);
    const QPainterPath face = disc(43);
    p.fillPath(face, Sky);
    QPainterPath sea;
    sea.addRect(QRectF(0, 60, 100, 40));
    p.fillPath(face.intersected(sea), Sea);
    p.save();
    p.setClipPath(face);
    QPen wave(Wave, std::max(1.5, 2 * pixel), Qt::SolidLine, Qt::RoundCap);
    p.setPen(wave);
    for (qreal y : {72.0, 82.0}) {
        QPainterPath line;
        line.moveTo(0, y);
        for (int x = 0; x < 100; x += 12) line.quadTo(x + 6, y - 3, x + 12, y);
        p.drawPath(line);
    }
    p.restore();
    QPen ring(Gold, std::max(2.0, 2 * pixel));
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 50), 45.5, 45.5);

    const qreal rim = std::max(1.0, size / 128.0);
    // The battleship rides the horizon, its waterline just below it.
    QTransform ship;
    ship.translate(50, 66);
    ship.scale(0.78, 0.78);
    ship.translate(-49.5, -66);
    paintPiece(p, *shapeByName("battleship"), ship, rim);
    // A fighter climbs away over the stern.
    QTransform plane;
    plane.translate(27, 27);
    plane.rotate(-30);
    plane.scale(0.24, 0.24);
    plane.translate(-50, -50);
    paintPiece(p, *shapeByName("fighter"), plane, rim);
    return icon;
}

} // namespace assetgen
