// SPDX-License-Identifier: GPL-3.0-or-later
#include "shapes.h"

#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <initializer_list>
#include <map>

namespace assetgen {

namespace {

// Joins the last point back to the first, so one call gives a whole polygon in the 0 to 100
// coordinates every shape here uses.
QPainterPath poly(std::initializer_list<QPointF> points) {
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

// A rectangle from corner (x0, y0) to corner (x1, y1); every call here gives x0 < x1 and y0 < y1.
QPainterPath box(qreal x0, qreal y0, qreal x1, qreal y1) {
    QPainterPath p;
    p.addRect(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    return p;
}

// An ellipse by centre and radii, not diameters: oval(50, 48, 18, 18) spans x 32 to 68.
QPainterPath oval(qreal cx, qreal cy, qreal rx, qreal ry) {
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), rx, ry);
    return p;
}

// Paints the part of area that lies inside clip.
void fillWithin(QPainter& p, const QPainterPath& clip, const QPainterPath& area, QColor c) {
    // Lets a broad band colour a single part: box(0, 66, 100, 80) with a hull gives only the
    // hull's strip below y = 66, which is how each ship here darkens its waterline.
    p.fillPath(clip.intersected(area), c);
}

// A roundel: a light ring around a dark centre.
void roundel(QPainter& p, const Palette& c, qreal cx, qreal cy, qreal r) {
    // The dark centre has half the radius, so a roundel of radius 4 keeps a light ring from 2 to 4
    // units out.
    p.fillPath(oval(cx, cy, r, r), c.upper);
    p.fillPath(oval(cx, cy, r * 0.5, r * 0.5), c.dark);
}

// A ship's shape: taller than life, about the middle of the cell.
Shape ship(std::vector<QPainterPath> body) {
    // Ships give false as the third member; the aircraft below give true.
    Shape s{std::move(body), {}, false, {}};
    // Qt applies the last call to a point first, so y maps to 46 + 1.3·(y − 46) with x unchanged:
    // a hull bottom at 70 goes to 77.2, a masthead at 16 to 7, and y = 46 stays put.
    s.frame.translate(0, 46);
    s.frame.scale(1, 1.3);
    s.frame.translate(0, -46);
    return s;
}

// --- ships ---------------------------------------------------------------------------

Shape transport() {
    // The ships are drawn bow to the right, as aaCruiser's fore mounts at large x show, so the
    // raised point at (94, 51) is the bow.
    QPainterPath hull = poly({{6, 55}, {18, 55}, {18, 60}, {72, 60}, {72, 54}, {94, 51}, {88, 72}, {10, 72}});
    QPainterPath house = box(46, 42, 62, 60);
    QPainterPath funnel = poly({{51, 30}, {58, 30}, {59, 42}, {50, 42}});
    QPainterPath masts = box(28.5, 27, 31.5, 60);
    QPainterPath foremast = box(79.5, 29, 82.5, 54);
    QPainterPath hatches = box(21, 54, 42, 60);
    QPainterPath foreHatch = box(62, 55, 72, 60);
    // Every listed path belongs to the body; the detail lambda copies them by value, so it stays
    // usable after this function returns.
    Shape s = ship({hull, house, funnel, masts, foremast, hatches, foreHatch});
    // Fills are painted in order, each over those before, so where parts overlap the later call's
    // colour wins.
    s.detail = [=](QPainter& p, const Palette& c) {
        fillWithin(p, hull, box(0, 67, 100, 80), c.dark);
        p.fillPath(house, c.upper);
        p.fillPath(box(47.5, 45, 60.5, 48), c.glass);
        p.fillPath(funnel, c.mid);
        // A dark band a little wider than the funnel's top caps it.
        p.fillPath(box(49, 29, 60, 33), c.dark);
        p.fillPath(hatches, c.mid);
        p.fillPath(foreHatch, c.mid);
        // A dark slot inside the hatches, then crossbars on the mainmast and foremast.
        p.fillPath(box(23, 56, 40, 57.5), c.dark);
        p.fillPath(box(25, 33, 35, 35.5), c.dark);
        p.fillPath(box(76, 35, 86, 37.5), c.dark);
    };
    return s;
}

Shape submarine() {
    // A closed outline of straight sides and Bézier ends meeting at points (4, 63) and (97, 63).
    QPainterPath hull;
    hull.moveTo(4, 63);
    hull.cubicTo(7, 57, 13, 57, 20, 57);
    hull.lineTo(82, 57);
    hull.cubicTo(90, 57, 95, 60, 97, 63);
    hull.cubicTo(94, 67, 88, 69, 80, 69);
    hull.lineTo(18, 69);
    hull.cubicTo(10, 69, 6, 66, 4, 63);
    hull.closeSubpath();
    QPainterPath sail = poly({{41, 57}, {43, 42}, {56, 42}, {61, 50}, {61, 57}});
    QPainterPath scopes = box(45.5, 30, 48.5, 42);
    QPainterPath mast = box(51, 34, 54, 42);
    QPainterPath gun = poly({{67, 52}, {71, 52}, {72, 57}, {66, 57}});
    QPainterPath barrel = box(70, 52.5, 79, 54.5);
    Shape s = ship({hull, sail, scopes, mast, gun, barrel});
    s.detail = [=](QPainter& p, const Palette& c) {
        fillWithin(p, hull, box(0, 64, 100, 80), c.dark);
        p.fillPath(sail, c.mid);
        p.fillPath(box(44, 45, 57, 47), c.dark);
        p.fillPath(gun, c.mid);
        // the sea washing over the hull
        QPainterPath wash;
        // Each quadTo rises to a crest at y 60.5 between troughs on 63, ten units apart; the last
        // arc ends at x = 110, past the hull, which fillWithin trims away.
        wash.moveTo(0, 63);
        for (int x = 0; x <= 100; x += 10) wash.quadTo(x + 5, 60.5, x + 10, 63);
        wash.lineTo(100, 65);
        wash.lineTo(0, 65);
        wash.closeSubpath();
        fillWithin(p, hull, wash, c.foam);
    };
    return s;
}

Shape battleship() {
    // The deck slopes from y 57 at the stern to 53 at the bow.
    QPainterPath hull = poly({{4, 57}, {95, 53}, {89, 70}, {9, 70}, {4, 63}});
    QPainterPath base = box(33, 47, 67, 57);
    QPainterPath tower = poly({{44, 47}, {45.5, 24}, {49, 16}, {52.5, 24}, {54, 47}});
    QPainterPath tops = box(42, 29, 56, 32);
    QPainterPath funnel = poly({{56, 33}, {63, 33}, {65, 47}, {57, 47}});
    QPainterPath turretA = poly({{71, 47}, {79, 47}, {81, 54}, {69, 54}});
    QPainterPath gunA = box(79, 48.5, 93, 51);
    // Turret B sits higher (42 to 47) and aft of turret A (47 to 54) with its gun reaching over
    // A's; turret Y stands the same way over X aft.
    QPainterPath turretB = poly({{61, 42}, {68, 42}, {70, 47}, {60, 47}});
    QPainterPath gunB = box(68, 43, 84, 45.5);
    QPainterPath turretX = poly({{21, 47}, {29, 47}, {31, 54}, {19, 54}});
    QPainterPath gunX = box(7, 48.5, 21, 51);
    QPainterPath turretY = poly({{31, 42}, {38, 42}, {39, 47}, {29, 47}});
    QPainterPath gunY = box(16, 43, 31, 45.5);
    Shape s = ship({hull, base, tower, tops, funnel, turretA, gunA, turretB, gunB, turretX, gunX, turretY, gunY});
    s.detail = [=](QPainter& p, const Palette& c) {
        fillWithin(p, hull, box(0, 66, 100, 80), c.dark);
        p.fillPath(base, c.upper);
        p.fillPath(tower, c.upper);
        p.fillPath(tops, c.mid);
        p.fillPath(box(46, 20, 52, 23), c.glass);
        p.fillPath(funnel, c.mid);
        p.fillPath(box(55, 32, 64, 35.5), c.dark);
        // Turrets go down before guns, so a barrel lies over its turret where they meet, as gunA
        // does over x 79 to 81.
        for (const QPainterPath& t : {turretA, turretB, turretX, turretY}) p.fillPath(t, c.mid);
        for (const QPainterPath& g : {gunA, gunB, gunX, gunY}) p.fillPath(g, c.dark);
    };
    return s;
}

Shape carrier() {
    // The deck box below spans x 2 to 98, overhanging this hull's 10 to 91 at both ends.
    QPainterPath hull = poly({{10, 55}, {91, 55}, {86, 70}, {16, 70}});
    QPainterPath deck = box(2, 49, 98, 55);
    QPainterPath island = box(62, 35, 72, 49);
    QPainterPath funnel = poly({{70, 29}, {78, 27}, {79, 36}, {71, 37}});
    QPainterPath mast = box(64, 24, 67, 35);
    QPainterPath planeA = poly({{10, 49}, {11, 45}, {20, 45}, {22, 49}});
    QPainterPath planeB = poly({{26, 49}, {27, 45}, {36, 45}, {38, 49}});
    QPainterPath planeC = poly({{42, 49}, {43, 45}, {52, 45}, {54, 49}});
    Shape s = ship({hull, deck, island, funnel, mast, planeA, planeB, planeC});
    s.detail = [=](QPainter& p, const Palette& c) {
        fillWithin(p, hull, box(0, 66, 100, 80), c.dark);
        p.fillPath(deck, c.upper);
        // A mid band along the deck's lower edge, then a dark strip on the hull below it.
        p.fillPath(box(2, 53, 98, 55), c.mid);
        p.fillPath(box(20, 57, 80, 60), c.dark);
        p.fillPath(island, c.upper);
        p.fillPath(box(63.5, 38, 70.5, 41), c.glass);
        p.fillPath(funnel, c.mid);
        p.fillPath(box(69, 26, 80, 30), c.dark);
        // Three planes parked 16 units apart, starting at x 10, 26 and 42.
        for (const QPainterPath& plane : {planeA, planeB, planeC}) p.fillPath(plane, c.mid);
    };
    return s;
}

Shape cruiser() {
    // The same hull as aaCruiser; two funnels, two turrets forward and one aft.
    QPainterPath hull = poly({{5, 58}, {94, 55}, {89, 70}, {11, 70}, {5, 64}});
    QPainterPath base = box(32, 50, 62, 58);
    QPainterPath bridge = box(53, 36, 62, 50);
    QPainterPath mast = box(56, 20, 59, 36);
    QPainterPath funnel1 = poly({{43, 38}, {49, 38}, {50, 50}, {42, 50}});
    QPainterPath funnel2 = poly({{34, 40}, {39, 40}, {40, 50}, {33, 50}});
    QPainterPath turretA = poly({{72, 50}, {79, 50}, {81, 55.5}, {70, 55.5}});
    QPainterPath gunA = box(79, 51, 91, 53.5);
    QPainterPath turretB = poly({{64, 45}, {71, 45}, {72, 50}, {63, 50}});
    QPainterPath gunB = box(70, 46, 84, 48.5);
    QPainterPath turretX = poly({{20, 50}, {27, 50}, {29, 56}, {18, 56}});
    QPainterPath gunX = box(8, 51, 20, 53.5);
    Shape s = ship({hull, base, bridge, mast, funnel1, funnel2, turretA, gunA, turretB, gunB, turretX, gunX});
    s.detail = [=](QPainter& p, const Palette& c) {
        fillWithin(p, hull, box(0, 66, 100, 80), c.dark);
        p.fillPath(base, c.upper);
        p.fillPath(bridge, c.upper);
        p.fillPath(box(54, 39, 61, 42), c.glass);
        p.fillPath(funnel1, c.mid);
        p.fillPath(funnel2, c.mid);
        p.fillPath(box(41, 37, 51, 40), c.dark);
        p.fillPath(box(32, 39, 41, 42), c.dark);
        for (const QPainterPath& t : {turretA, turretB, turretX}) p.fillPath(t, c.mid);
        for (const QPainterPath& g : {gunA, gunB, gunX}) p.fillPath(g, c.dark);
    };
    return s;
}

// An anti-aircraft cruiser: one funnel and a stack of small twin mounts fore and aft.
Shape aaCruiser() {
    QPainterPath hull = poly({{5, 58}, {94, 55}, {89, 70}, {11, 70}, {5, 64}});
    QPainterPath base = box(36, 48, 60, 58);
    QPainterPath bridge = box(52, 36, 60, 48);
    QPainterPath mast = box(54, 18, 57, 36);
    QPainterPath funnel = poly({{42, 34}, {48, 34}, {49, 48}, {41, 48}});
    // Mounts and guns are appended after these, so all of them form the body and take the outline.
    std::vector<QPainterPath> parts{hull, base, bridge, mast, funnel};
    std::vector<QPainterPath> mounts, guns;
    // three mounts forward and two aft, each stepped up over the one beyond it
    const qreal fore[][2] = {{76, 51}, {68, 47}, {61, 43}};
    for (const auto& m : fore) {
        // A trapezoid 6 wide on top, 8 at the foot and 4.5 tall: the first spans (76, 51)–(82, 51)
        // over (75, 55.5)–(83, 55.5).
        mounts.push_back(poly({{m[0], m[1]}, {m[0] + 6, m[1]}, {m[0] + 7, m[1] + 4.5}, {m[0] - 1, m[1] + 4.5}}));
        // Forward guns run right from inside the mount, 81 to 89 for the first.
        guns.push_back(box(m[0] + 5, m[1] + 0.5, m[0] + 13, m[1] + 2.5));
    }
    const qreal aft[][2] = {{18, 51}, {26, 47}};
    for (const auto& m : aft) {
        mounts.push_back(poly({{m[0], m[1]}, {m[0] + 6, m[1]}, {m[0] + 7, m[1] + 4.5}, {m[0] - 1, m[1] + 4.5}}));
        // Aft guns run 8 units left from the mount's corner, 10 to 18 for the first.
        guns.push_back(box(m[0] - 8, m[1] + 0.5, m[0], m[1] + 2.5));
    }
    parts.insert(parts.end(), mounts.begin(), mounts.end());
    parts.insert(parts.end(), guns.begin(), guns.end());
    Shape s = ship(parts);
    s.detail = [=](QPainter& p, const Palette& c) {
        fillWithin(p, hull, box(0, 66, 100, 80), c.dark);
        p.fillPath(base, c.upper);
        p.fillPath(bridge, c.upper);
        p.fillPath(box(53, 39, 59, 42), c.glass);
        p.fillPath(funnel, c.mid);
        p.fillPath(box(40, 33, 50, 36.5), c.dark);
        for (const QPainterPath& m : mounts) p.fillPath(m, c.mid);
        for (const QPainterPath& g : guns) p.fillPath(g, c.dark);
        // x takes 38, 43, 48, 53 and 58, giving five dark squares 2.5 wide along the base at y 51
        // to 53.5.
        for (qreal x = 38; x < 60; x += 5) p.fillPath(box(x, 51, x + 2.5, 53.5), c.dark);
    };
    return s;
}

Shape destroyer() {
    // The deck steps up at x = 60 from y 60 to 57 over the forward part.
    QPainterPath hull = poly({{6, 60}, {60, 60}, {60, 57}, {95, 55}, {90, 68}, {10, 68}});
    QPainterPath bridge = poly({{62, 45}, {70, 45}, {72, 57}, {62, 57}});
    QPainterPath mast = box(65, 31, 68, 45);
    QPainterPath funnel1 = poly({{44, 45}, {50, 45}, {51, 60}, {43, 60}});
    QPainterPath funnel2 = poly({{34, 47}, {39, 47}, {40, 60}, {33, 60}});
    QPainterPath gunF = poly({{76, 50}, {82, 50}, {83, 55.5}, {75, 55.5}});
    QPainterPath barrelF = box(81, 51, 91, 53);
    QPainterPath gunA = poly({{14, 54}, {20, 54}, {21, 60}, {13, 60}});
    QPainterPath barrelA = box(5, 55, 14, 57);
    QPainterPath tubes = box(22, 56, 31, 60);
    Shape s = ship({hull, bridge, mast, funnel1, funnel2, gunF, barrelF, gunA, barrelA, tubes});
    s.detail = [=](QPainter& p, const Palette& c) {
        fillWithin(p, hull, box(0, 65, 100, 80), c.dark);
        p.fillPath(bridge, c.upper);
        p.fillPath(box(63, 48, 70, 50.5), c.glass);
        p.fillPath(funnel1, c.mid);
        p.fillPath(funnel2, c.mid);
        p.fillPath(box(43, 44, 51, 47.5), c.dark);
        p.fillPath(box(33, 46, 40, 49.5), c.dark);
        p.fillPath(gunF, c.mid);
        p.fillPath(gunA, c.mid);
        p.fillPath(tubes, c.dark);
    };
    return s;
}

Shape torpedoBoat() {
    // The wake and spray below are body parts too, so paintPiece fills and rims them with the hull
    // before detail recolours them foam.
    QPainterPath hull = poly({{22, 58}, {76, 56}, {91, 51}, {84, 64}, {26, 66}});
    QPainterPath cabin = poly({{46, 47}, {57, 47}, {62, 56}, {44, 57}});
    QPainterPath mast = box(50.5, 37, 53.5, 47);
    QPainterPath tubes = box(28, 52.5, 42, 57.5);
    QPainterPath wake = poly({{4, 63}, {22, 58}, {26, 66}, {6, 67}});
    QPainterPath spray = poly({{80, 62}, {95, 57}, {92, 62}, {86, 65}});
    Shape s = ship({hull, cabin, mast, tubes, wake, spray});
    s.detail = [=](QPainter& p, const Palette& c) {
        fillWithin(p, hull, box(0, 62, 100, 80), c.dark);
        p.fillPath(cabin, c.upper);
        // A slanted window following the cabin's sloping front.
        p.fillPath(poly({{53, 49}, {57, 49}, {59.5, 53}, {54, 53}}), c.glass);
        p.fillPath(tubes, c.mid);
        p.fillPath(box(28, 54, 42, 55.5), c.dark);
        p.fillPath(wake, c.foam);
        p.fillPath(spray, c.foam);
    };
    return s;
}

Shape minesweeper() {
    // The gallows, boom, cable and kite at the stern form the sweep gear; the kite lies beyond the
    // hull, x 2 to 13.
    QPainterPath hull = poly({{14, 58}, {62, 58}, {62, 55}, {86, 54}, {82, 70}, {18, 70}});
    QPainterPath bridge = box(57, 42, 69, 55);
    QPainterPath funnel = poly({{45, 44}, {51, 44}, {52, 58}, {45, 58}});
    QPainterPath mast = box(61, 25, 64, 42);
    QPainterPath yard = box(57, 30, 69, 32.5);
    QPainterPath gallows = box(19, 43, 22, 58);
    QPainterPath boom = box(19, 43, 31, 45.5);
    // The cable is never repainted by detail, so it keeps the body's own fill.
    QPainterPath cable = poly({{19, 45}, {21, 46.5}, {10, 60}, {8, 59}});
    QPainterPath kite = poly({{2, 60}, {10, 57.5}, {13, 61}, {4, 64}});
    Shape s = ship({hull, bridge, funnel, mast, yard, gallows, boom, cable, kite});
    s.detail = [=](QPainter& p, const Palette& c) {
        fillWithin(p, hull, box(0, 66, 100, 80), c.dark);
        p.fillPath(bridge, c.upper);
        p.fillPath(box(58.5, 45, 67.5, 48), c.glass);
        p.fillPath(funnel, c.mid);
        p.fillPath(box(44, 43, 53, 46.5), c.dark);
        p.fillPath(gallows, c.mid);
        p.fillPath(boom, c.mid);
        p.fillPath(kite, c.upper);
    };
    return s;
}

Shape patrolBoat() {
    QPainterPath hull = poly({{12, 58}, {90, 54}, {84, 68}, {16, 68}, {12, 62}});
    QPainterPath bridge = poly({{48, 42}, {61, 42}, {64, 56}, {46, 57}});
    QPainterPath mast = box(53, 28, 56, 42);
    QPainterPath radar = box(49, 27, 60, 30);
    QPainterPath funnel = poly({{37, 48}, {43, 48}, {44, 57}, {37, 57}});
    QPainterPath gun = poly({{70, 49}, {76, 49}, {77, 55}, {69, 55}});
    QPainterPath barrel = box(75, 50, 86, 52);
    // Two circles of radius 3.5 with centres 7 apart, so they touch at x = 23.5 and join into one
    // path.
    QPainterPath charges = oval(20, 54, 3.5, 3.5).united(oval(27, 54, 3.5, 3.5));
    Shape s = ship({hull, bridge, mast, radar, funnel, gun, barrel, charges});
    s.detail = [=](QPainter& p, const Palette& c) {
        fillWithin(p, hull, box(0, 64, 100, 80), c.dark);
        p.fillPath(bridge, c.upper);
        p.fillPath(box(50, 45, 61, 48), c.glass);
        p.fillPath(funnel, c.mid);
        p.fillPath(box(36, 47, 45, 50), c.dark);
        p.fillPath(gun, c.mid);
        p.fillPath(charges, c.mid);
        // A dark band across both charges.
        p.fillPath(box(16, 53, 31, 55), c.dark);
    };
    return s;
}

// A moored contact mine bobbing on the swell.
Shape mine() {
    // The ball is centred at (50, 48) with radius 18.
    QPainterPath ball = oval(50, 48, 18, 18);
    std::vector<QPainterPath> parts{ball};
    // Each horn box points up from the centre; rotating by angle + 90 turns −90 into straight up
    // and 0 into right, and 90, which would point down, is absent, so no horn points towards the
    // swell.
    for (qreal angle : {-90.0, -45.0, -135.0, 0.0, 180.0, 45.0, 135.0}) {
        QTransform t;
        t.translate(50, 48);
        t.rotate(angle + 90);
        // The horn runs 16 to 26 units out, so it starts inside the ball's 18 and shows 8 units
        // beyond it.
        parts.push_back(t.map(box(-2.2, -26, 2.2, -16)));
    }
    // The outer ellipse spans y 66 to 80 and the inner 65 to 75, leaving a lower crescent 5 thick
    // under the ball and nothing at its top centre.
    QPainterPath swell = oval(50, 73, 31, 7).subtracted(oval(50, 70, 27, 5));
    parts.push_back(swell);
    // Not built with ship(), so its frame stays the identity and the mine is not stretched.
    Shape s{parts, {}, false, {}};
    s.detail = [=](QPainter& p, const Palette& c) {
        // Indices 1 to size − 2 are the seven horns alone, skipping the ball first and swell last;
        // the ball painted next covers their inner ends.
        for (std::size_t i = 1; i + 1 < parts.size(); ++i) p.fillPath(parts[i], c.dark);
        p.fillPath(ball, c.hull);
        p.fillPath(box(32, 47, 68, 50), c.mid);
        p.fillPath(oval(43, 41, 5, 5), c.upper);
        p.fillPath(swell, c.foam);
    };
    return s;
}

// --- aircraft ------------------------------------------------------------------------

Shape flyingBoat() {
    // Aircraft point up: the nose sits at the smallest y, props and canopies near it.
    QPainterPath hull = poly({{50, 8}, {57, 15}, {58, 28}, {57, 70}, {53, 88}, {47, 88}, {43, 70}, {42, 28}, {43, 15}});
    QPainterPath wing = poly({{3, 33}, {46, 30}, {54, 30}, {97, 33}, {97, 44}, {54, 46}, {46, 46}, {3, 44}});
    QPainterPath engineL = oval(31, 32, 5, 10);
    QPainterPath engineR = oval(69, 32, 5, 10);
    QPainterPath floatL = oval(8, 48, 3, 5);
    QPainterPath floatR = oval(92, 48, 3, 5);
    QPainterPath tail = poly({{32, 78}, {68, 78}, {68, 87}, {32, 87}});
    // Two boxes joined into one path, one ahead of each engine.
    QPainterPath props = box(24, 21, 38, 24.5).united(box(62, 21, 76, 24.5));
    Shape s{{hull, wing, engineL, engineR, floatL, floatR, tail, props}, {}, true, {}};
    s.detail = [=](QPainter& p, const Palette& c) {
        // Wings first, then the hull over them, so the fuselage runs unbroken across the wing.
        p.fillPath(wing, c.hull);
        p.fillPath(box(3, 41, 97, 44), c.mid);
        p.fillPath(hull, c.upper);
        p.fillPath(engineL, c.mid);
        p.fillPath(engineR, c.mid);
        p.fillPath(floatL, c.mid);
        p.fillPath(floatR, c.mid);
        p.fillPath(oval(50, 19, 3.5, 5), c.glass);
        p.fillPath(props, c.dark);
        roundel(p, c, 16, 38, 4);
        roundel(p, c, 84, 38, 4);
    };
    return s;
}

Shape fighter() {
    QPainterPath body =
        poly({{50, 10}, {55, 15}, {57, 30}, {56, 70}, {53, 85}, {47, 85}, {44, 70}, {43, 30}, {45, 15}});
    QPainterPath wing =
        poly({{9, 48}, {18, 42}, {46, 39}, {54, 39}, {82, 42}, {91, 48}, {91, 54}, {54, 59}, {46, 59}, {9, 54}});
    QPainterPath tail = poly({{34, 76}, {66, 76}, {66, 84}, {59, 87}, {41, 87}, {34, 84}});
    QPainterPath prop = box(38, 9, 62, 12.5);
    Shape s{{body, wing, tail, prop}, {}, true, {}};
    s.detail = [=](QPainter& p, const Palette& c) {
        p.fillPath(wing, c.hull);
        p.fillPath(tail, c.hull);
        // The body is filled after wing and tail, so the fuselage lies over both.
        p.fillPath(body, c.mid);
        p.fillPath(oval(50, 33, 3.5, 7), c.glass);
        p.fillPath(prop, c.dark);
        // The spinner at the prop's centre.
        p.fillPath(oval(50, 13, 3.5, 3.5), c.dark);
        roundel(p, c, 27, 49, 3.5);
        roundel(p, c, 73, 49, 3.5);
    };
    return s;
}

Shape torpedoBomber() {
    QPainterPath body = poly({{50, 5}, {56, 10}, {57, 24}, {56, 74}, {53, 92}, {47, 92}, {44, 74}, {43, 24}, {44, 10}});
    QPainterPath wing =
        poly({{3, 44}, {13, 39}, {45, 35}, {55, 35}, {87, 39}, {97, 44}, {97, 52}, {55, 56}, {45, 56}, {3, 52}});
    QPainterPath tail = poly({{30, 82}, {70, 82}, {70, 90}, {30, 90}});
    QPainterPath prop = box(37, 4, 63, 7.5);
    QPainterPath torpedo = box(47.5, 30, 52.5, 62);
    Shape s{{body, wing, tail, prop, torpedo}, {}, true, {}};
    s.detail = [=](QPainter& p, const Palette& c) {
        p.fillPath(wing, c.hull);
        p.fillPath(tail, c.hull);
        p.fillPath(body, c.mid);
        // the torpedo slung under the belly shows along the fuselage
        p.fillPath(box(48.5, 54, 51.5, 66), c.dark);
        // A long canopy from y 22 to 44, split into three panes by the two mid bars that follow.
        p.fillPath(box(47.5, 22, 52.5, 44), c.glass);
        p.fillPath(box(47.5, 29, 52.5, 30.5), c.mid);
        p.fillPath(box(47.5, 36, 52.5, 37.5), c.mid);
        p.fillPath(prop, c.dark);
        roundel(p, c, 24, 46, 4.2);
        roundel(p, c, 76, 46, 4.2);
    };
    return s;
}

Shape bomber() {
    // The engines are tall ovals over the wing at x 28 and 72, each with a prop box ahead of it.
    QPainterPath body = poly({{50, 6}, {56, 12}, {57, 78}, {52, 92}, {48, 92}, {43, 78}, {44, 12}});
    QPainterPath wing = poly({{2, 43}, {50, 35}, {98, 43}, {98, 54}, {50, 57}, {2, 54}});
    QPainterPath engineL = oval(28, 40, 6.5, 14);
    QPainterPath engineR = oval(72, 40, 6.5, 14);
    QPainterPath propL = box(20, 25, 36, 28.5);
    QPainterPath propR = box(64, 25, 80, 28.5);
    QPainterPath tail = poly({{30, 83}, {70, 83}, {70, 89}, {30, 89}});
    // Two bars 4 wide crossing the tail's ends and standing out above and below it.
    QPainterPath fins = box(29, 79, 33, 93).united(box(67, 79, 71, 93));
    Shape s{{body, wing, engineL, engineR, propL, propR, tail, fins}, {}, true, {}};
    s.detail = [=](QPainter& p, const Palette& c) {
        p.fillPath(wing, c.hull);
        p.fillPath(tail, c.hull);
        p.fillPath(body, c.mid);
        p.fillPath(engineL, c.upper);
        p.fillPath(engineR, c.upper);
        p.fillPath(propL, c.dark);
        p.fillPath(propR, c.dark);
        p.fillPath(fins, c.dark);
        // Nose glazing shaped to the body's tip, then a cockpit window behind it.
        p.fillPath(poly({{50, 7}, {55, 12}, {55.5, 19}, {44.5, 19}, {45, 12}}), c.glass);
        p.fillPath(box(46, 25, 54, 33), c.glass);
        roundel(p, c, 12, 48, 4);
        roundel(p, c, 88, 48, 4);
    };
    return s;
}

} // namespace

// Public but absent from the kinds table, so neither shapeByName nor shapeNames reaches it; a
// plain hull, house, funnel and mast, stretched by ship() like the other ships.
Shape hiddenShip() {
    QPainterPath hull = poly({{5, 57}, {95, 57}, {89, 70}, {11, 70}});
    QPainterPath house = box(36, 44, 64, 57);
    QPainterPath funnel = poly({{45, 33}, {53, 33}, {54, 44}, {44, 44}});
    QPainterPath mast = box(57, 26, 60, 44);
    Shape s = ship({hull, house, funnel, mast});
    s.detail = [=](QPainter& p, const Palette& c) {
        fillWithin(p, hull, box(0, 66, 100, 80), c.dark);
        p.fillPath(house, c.upper);
        p.fillPath(box(38, 47, 62, 50), c.dark);
        p.fillPath(funnel, c.mid);
        p.fillPath(box(44, 32, 54, 35.5), c.dark);
    };
    return s;
}

Shape hiddenAircraft() {
    QPainterPath body = poly({{50, 12}, {54, 18}, {54, 80}, {50, 88}, {46, 80}, {46, 18}});
    // Straight, unswept wings; like hiddenShip it lies outside the table and is reached only by
    // calling it.
    QPainterPath wing = poly({{8, 44}, {92, 44}, {92, 54}, {8, 54}});
    QPainterPath tail = poly({{32, 76}, {68, 76}, {68, 83}, {32, 83}});
    Shape s{{body, wing, tail}, {}, true, {}};
    s.detail = [=](QPainter& p, const Palette& c) {
        p.fillPath(body, c.mid);
        p.fillPath(oval(50, 32, 2.6, 5.5), c.glass);
        roundel(p, c, 25, 49, 3.5);
        roundel(p, c, 75, 49, 3.5);
    };
    return s;
}

namespace {

// Built once on first use and shared afterwards; std::map keeps the names sorted, and lookup is
// exact and case-sensitive against these lowercase keys.
const std::map<std::string, Shape (*)()>& kinds() {
    static const std::map<std::string, Shape (*)()> table = {
        {"transport", transport},
        {"submarine", submarine},
        {"battleship", battleship},
        {"carrier", carrier},
        {"cruiser", cruiser},
        {"aacruiser", aaCruiser},
        {"destroyer", destroyer},
        {"torpedoboat", torpedoBoat},
        {"minesweeper", minesweeper},
        {"patrolboat", patrolBoat},
        {"mine", mine},
        {"flyingboat", flyingBoat},
        {"fighter", fighter},
        {"torpedobomber", torpedoBomber},
        {"bomber", bomber},
    };
    return table;
}

} // namespace

// Lists names in the map's sorted order, so the text begins "aacruiser, battleship, bomber,
// carrier".
std::string shapeNames() {
    std::string names;
    for (const auto& [name, draw] : kinds()) {
        // The separator goes only between names, so there is no trailing comma.
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names;
}

std::optional<Shape> shapeByName(const std::string& name) {
    const auto& known = kinds();
    auto it = known.find(name);
    if (it == known.end()) return std::nullopt;
    // Calls the factory each time, so every lookup builds fresh paths and a fresh detail function;
    // an unknown name or one in other case gives nullopt.
    return it->second();
}

} // namespace assetgen
