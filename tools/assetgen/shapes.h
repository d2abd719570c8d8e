// SPDX-License-Identifier: GPL-3.0-or-later
// The piece silhouettes, drawn in a 100 x 100 box. Ships are seen from the side with the
// bow to the right, aircraft from above with the nose up; the sheet mirrors them for the
// computer's side. The body parts make the mask; the details paint inside it.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct Palette {
    QColor hull;    // the body colour: hulls, fuselages, wings
    QColor upper;   // superstructure, flight decks
    QColor mid;     // turrets, deck fittings
    QColor dark;    // barrels, funnel tops, windows, waterline
    QColor glass;   // canopies and bridge glass
    QColor foam;    // spray and wakes
    QColor outline; // the one-pixel rim of every piece
};

struct Shape {
    std::vector<QPainterPath> body;
    std::function<void(QPainter&, const Palette&)> detail;
    bool aircraft = false;
    // Maps the 100 x 100 box onto the cell's box; ships are drawn taller than life so that
    // they read at the size of a cell.
    QTransform frame;
};

// The shape of a named kind of piece ("battleship", "fighter", ...), nullopt if unknown.
std::optional<Shape> shapeByName(const std::string& name);

// Every name shapeByName knows, in order, separated by commas.
std::string shapeNames();

// What the computer's pieces look like: one ship and one aircraft for every class.
Shape hiddenShip();
Shape hiddenAircraft();

} // namespace assetgen
