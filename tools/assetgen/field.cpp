// SPDX-License-Identifier: GPL-3.0-or-later
#include "field.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <vector>

namespace assetgen {

namespace {

using tv::EnemyHome;
using tv::EnemyZone;
using tv::Land;
using tv::PlayerHome;
using tv::PlayerZone;

// A fixed pseudo-random number in [0, 1) for a cell and a purpose, so the waves, trees
// and houses land in the same places on every run.
double scatter(int x, int y, int k) {
    // Paints the board background from the definition's area map. FieldPainter sizes one image at
    // MaxX·XSize by MaxY·YSize pixels, and paint() layers onto it in a fixed order: per-pixel sea,
    // zone tints, waves, land, grid lines and zone borders, each layer covering the ones before
    // it. Land is drawn by filling the area() shape of a cell test several times with growing
    // insets, so each earlier fill shows as a band around the later one. scatter() provides
    // repeatable per-cell values that place waves, houses and trees.
    std::uint32_t a = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                      static_cast<std::uint32_t>(k) * 83492791u;
    a ^= a >> 16;
    a *= 0x7feb352du;
    a ^= a >> 15;
    a *= 0x846ca68bu;
    a ^= a >> 16;
    // Dividing by 2^32 maps the 32-bit hash into [0, 1); even the largest value, 4294967295, stays
    // below 1.
    return a / 4294967296.0;
}

// Linear blend per channel: t = 0 gives a, t = 1 gives b, and t = 0.45 toward white moves each
// channel 45% of the way to full. The result is always opaque.
QColor mix(QColor a, QColor b, double t) {
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

class FieldPainter {
  public:
    // def_ is kept as a reference, so the definition must outlive the painter. For example, 10
    // columns of 32 pixels give a 320-pixel-wide image.
    FieldPainter(const tv::KomaDefinition& def, QColor sea)
        : def_(def), sea_(sea), cw_(def.XSize), ch_(def.YSize),
          image_(def.MaxX * def.XSize, def.MaxY * def.YSize, QImage::Format_RGB32) {}

    QImage paint() {
        paintSea();
        QPainter p(&image_);
        p.setRenderHint(QPainter::Antialiasing, true);
        paintZones(p);
        paintWaves(p);
        paintLand(p);
        paintGrid(p);
        paintZoneEdges(p);
        // Ending the painter flushes all drawing before the image is returned.
        p.end();
        return image_;
    }

  private:
    using CellTest = std::function<bool(int, int)>;

    std::int32_t area(int x, int y) const { return def_.AreaMap(x, y); }
    // Cells are 1-based. land, home, island and zone all fail off the board, so neighbours beyond
    // the edge never count as land or zone.
    bool onBoard(int x, int y) const { return x >= 1 && y >= 1 && x <= def_.MaxX && y <= def_.MaxY; }
    bool land(int x, int y) const { return onBoard(x, y) && (area(x, y) & Land); }
    bool home(int x, int y, std::int32_t bit) const { return land(x, y) && (area(x, y) & bit); }
    bool island(int x, int y) const { return land(x, y) && !(area(x, y) & (EnemyHome | PlayerHome)); }
    bool zone(int x, int y, std::int32_t bit) const { return onBoard(x, y) && !land(x, y) && (area(x, y) & bit); }
    // Cell (1, 1) maps to the top-left rectangle starting at pixel (0, 0).
    QRectF cell(int x, int y) const { return QRectF((x - 1) * cw_, (y - 1) * ch_, cw_, ch_); }

    // Open water: the sea colour, a little deeper in the middle of the board, with a
    // slow swell of light and shade.
    void paintSea() {
        const double h = image_.height();
        for (int py = 0; py < image_.height(); ++py) {
            QRgb* line = reinterpret_cast<QRgb*>(image_.scanLine(py));
            const double mid = (py / h - 0.5);
            // mid runs from −0.5 to 0.5, so the middle row is darkened by 7% (factor 0.93) while
            // the top and bottom rows stay at about 0.999.
            const double depth = 1.0 - 0.07 * std::exp(-mid * mid / 0.06);
            for (int px = 0; px < image_.width(); ++px) {
                double swell = 0.035 * std::sin(px * 0.045 + py * 0.021) * std::cos(py * 0.05 - px * 0.017) +
                               0.015 * std::sin((px + 2 * py) * 0.09);
                double f = depth * (1.0 + swell);
                // The swell moves f by at most about ±5%, and clamping keeps bright sea colours
                // from exceeding 255.
                auto ch = [f](int c) { return std::clamp(static_cast<int>(std::lround(c * f)), 0, 255); };
                line[px] = qRgb(ch(sea_.red()), ch(sea_.green()), ch(sea_.blue()));
            }
        }
    }

    void paintZones(QPainter& p) {
        for (int y = 1; y <= def_.MaxY; ++y) {
            for (int x = 1; x <= def_.MaxX; ++x) {
                if (zone(x, y, PlayerZone)) p.fillRect(cell(x, y), QColor(150, 225, 255, 52));
                if (zone(x, y, EnemyZone)) p.fillRect(cell(x, y), QColor(255, 110, 100, 46));
            }
        }
    }

    void paintWaves(QPainter& p) {
        QPen pen(mix(sea_, Qt::white, 0.45), std::max(1.0, cw_ / 32.0));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        for (int y = 1; y <= def_.MaxY; ++y) {
            for (int x = 1; x <= def_.MaxX; ++x) {
                // Water cells whose first scatter value is below 0.35 get no wave, which leaves
                // roughly two thirds of water cells with one.
                if (land(x, y) || scatter(x, y, 1) < 0.35) continue;
                QRectF c = cell(x, y);
                // The wave is 2·w = 0.32 cell wide and starts between 0.12 and 0.62 of the cell,
                // so it ends by 0.94 and stays inside the cell.
                double wx = c.left() + c.width() * (0.12 + 0.5 * scatter(x, y, 2));
                double wy = c.top() + c.height() * (0.22 + 0.6 * scatter(x, y, 3));
                double w = cw_ * 0.16;
                double rise = ch_ * 0.07;
                QPainterPath wave;
                wave.moveTo(wx, wy);
                wave.quadTo(wx + w / 2, wy - rise, wx + w, wy);
                wave.quadTo(wx + 1.5 * w, wy - rise, wx + 2 * w, wy);
                p.drawPath(wave);
            }
        }
    }

    // The area of the cells that pass test, each cell shrunk by inset on its open-water
    // sides and joined to its neighbours (and to the board's edge) on the others. It comes
    // as overlapping pieces; filled one after another in one colour they make the area.
    std::vector<QPainterPath> area(const CellTest& test, double inset) const {
        std::vector<QPainterPath> pieces;
        auto addRect = [&pieces](QPointF a, QPointF b) {
            QPainterPath piece;
            piece.addRect(QRectF(a, b));
            pieces.push_back(piece);
        };
        const double e = 1.0; // overlap, so joined cells leave no seam
        for (int y = 1; y <= def_.MaxY; ++y) {
            for (int x = 1; x <= def_.MaxX; ++x) {
                if (!test(x, y)) continue;
                const QRectF c = cell(x, y);
                const QRectF core = c.adjusted(inset, inset, -inset, -inset);
                const QPointF m = core.center();
                QPainterPath rounded;
                rounded.addRoundedRect(core, inset * 1.2, inset * 1.2);
                pieces.push_back(rounded);
                auto joined = [&](int nx, int ny) { return !onBoard(nx, ny) || test(nx, ny); };
                // Off-board neighbours count as joined, so land at the board edge runs out to the
                // edge instead of being rounded off there.
                const bool l = joined(x - 1, y), r = joined(x + 1, y), u = joined(x, y - 1), d = joined(x, y + 1);
                // Each arm reaches from the cell's centre past the cell side by e. A joined
                // neighbour sends an arm back the other way, which covers the inset gap between
                // the two cores.
                if (l) addRect({c.left() - e, core.top()}, {m.x(), core.bottom()});
                if (r) addRect({m.x(), core.top()}, {c.right() + e, core.bottom()});
                if (u) addRect({core.left(), c.top() - e}, {core.right(), m.y()});
                if (d) addRect({core.left(), m.y()}, {core.right(), c.bottom() + e});
                // a corner is filled only where the land goes round it on all sides
                if (l && u && joined(x - 1, y - 1)) addRect({c.left() - e, c.top() - e}, m);
                if (r && u && joined(x + 1, y - 1)) addRect({m.x(), c.top() - e}, {c.right() + e, m.y()});
                if (l && d && joined(x - 1, y + 1)) addRect({c.left() - e, m.y()}, {m.x(), c.bottom() + e});
                if (r && d && joined(x + 1, y + 1)) addRect(m, {c.right() + e, c.bottom() + e});
            }
        }
        return pieces;
    }

    static void fill(QPainter& p, const std::vector<QPainterPath>& pieces, QColor colour) {
        for (const QPainterPath& piece : pieces) p.fillPath(piece, colour);
    }

    void paintLand(QPainter& p) {
        const double inset = cw_ * 0.13;
        const CellTest anyLand = [this](int x, int y) { return land(x, y); };
        p.setPen(Qt::NoPen);
        // The fills go from the widest to the narrowest inset, so each leaves a visible band
        // around the next. With 32-pixel cells the shallows start about 1.3 px in, the sand 4.2 px
        // and the ground 6.4 px.
        fill(p, area(anyLand, inset - cw_ * 0.09), mix(sea_, QColor(170, 235, 225), 0.45));
        fill(p, area(anyLand, inset), QColor(226, 208, 150));

        const CellTest islands = [this](int x, int y) { return island(x, y); };
        const CellTest enemyHome = [this](int x, int y) { return home(x, y, EnemyHome); };
        const CellTest playerHome = [this](int x, int y) { return home(x, y, PlayerHome); };
        const double ground = inset + cw_ * 0.07;
        fill(p, area(islands, ground), QColor(92, 150, 78));
        paintHome(p, enemyHome, ground, QColor(172, 146, 98), QColor(190, 36, 36));
        paintHome(p, playerHome, ground, QColor(128, 160, 92), QColor(34, 84, 170));
        paintTrees(p, ground);
    }

    // A homeland: its own ground colour inside a coastline in its side's colour, houses,
    // and a flag on its most inland cell.
    void paintHome(QPainter& p, const CellTest& test, double ground, QColor soil, QColor side) {
        const double coast = std::max(1.5, cw_ / 20.0);
        // The side colour is filled with a smaller inset, then the soil on top of it, which leaves
        // a coast band at least 1.5 px wide.
        fill(p, area(test, ground - coast), side);
        fill(p, area(test, ground), soil);

        int fx = 0, fy = 0, best = -1;
        for (int y = 1; y <= def_.MaxY; ++y) {
            for (int x = 1; x <= def_.MaxX; ++x) {
                if (!test(x, y)) continue;
                // Adding the bools counts how many of the four neighbours belong to the same home;
                // off-board neighbours count 0.
                int n = test(x - 1, y) + test(x + 1, y) + test(x, y - 1) + test(x, y + 1);
                // The strict comparison keeps the first cell in row-major order among ties. best
                // stays −1 only when no cell passes the test, and then no flag is drawn.
                if (n > best) best = n, fx = x, fy = y;
            }
        }
        for (int y = 1; y <= def_.MaxY; ++y)
            for (int x = 1; x <= def_.MaxX; ++x)
                if (test(x, y) && (x != fx || y != fy)) paintHouses(p, x, y, ground);
        if (best >= 0) paintFlag(p, fx, fy, side);
    }

    void paintHouses(QPainter& p, int x, int y, double ground) {
        QRectF area = cell(x, y).adjusted(ground + 2, ground + 2, -ground - 2, -ground - 2);
        const double w = cw_ * 0.16, h = ch_ * 0.12;
        for (int k = 0; k < 3; ++k) {
            // Three houses are placed at repeatable positions inside the ground area shrunk by 2
            // more pixels; they may overlap one another.
            double hx = area.left() + (area.width() - w) * scatter(x, y, 10 + k);
            double hy = area.top() + (area.height() - h) * scatter(x, y, 20 + k);
            p.fillRect(QRectF(hx, hy + h * 0.35, w, h * 0.65), QColor(232, 226, 210));
            // The roof covers the top 40% and overhangs the wall by 0.5 px on each side; it
            // overlaps the wall, which starts at 35%, by 5%.
            p.fillRect(QRectF(hx - 0.5, hy, w + 1, h * 0.4), QColor(120, 70, 50));
        }
    }

    void paintFlag(QPainter& p, int x, int y, QColor side) {
        QRectF c = cell(x, y);
        // The pole sits 0.08 cell left of centre, so the 0.34-wide flag spans from 0.42 to 0.76 of
        // the cell.
        const double px = c.center().x() - cw_ * 0.08;
        const double top = c.top() + ch_ * 0.2, foot = c.bottom() - ch_ * 0.24;
        p.setPen(QPen(QColor(50, 40, 30), std::max(1.0, cw_ / 30.0)));
        p.drawLine(QPointF(px, top), QPointF(px, foot));
        QRectF flag(px, top, cw_ * 0.34, ch_ * 0.22);
        p.setPen(QPen(QColor(30, 20, 20), 1.0));
        p.setBrush(side);
        p.drawRect(flag);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(flag.center(), flag.height() * 0.28, flag.height() * 0.28);
        p.setBrush(Qt::NoBrush);
    }

    void paintTrees(QPainter& p, double ground) {
        p.setPen(Qt::NoPen);
        const double r = cw_ * 0.065;
        for (int y = 1; y <= def_.MaxY; ++y) {
            for (int x = 1; x <= def_.MaxX; ++x) {
                if (!island(x, y)) continue;
                // Shrinking the area by the radius keeps every tree disc inside the island's
                // ground.
                QRectF area = cell(x, y).adjusted(ground + r, ground + r, -ground - r, -ground - r);
                for (int k = 0; k < 3; ++k) {
                    QPointF at(area.left() + area.width() * scatter(x, y, 30 + k),
                               area.top() + area.height() * scatter(x, y, 40 + k));
                    p.setBrush(QColor(40, 80, 40));
                    // A darker disc offset by 0.8 px is drawn first and shows as a shadow under
                    // the crown.
                    p.drawEllipse(at + QPointF(0.8, 0.8), r, r);
                    p.setBrush(QColor(58, 118, 58));
                    p.drawEllipse(at, r, r);
                }
            }
        }
    }

    void paintGrid(QPainter& p) {
        // Antialiasing is turned off so the one-pixel lines fall on whole pixels. It is switched
        // back on afterwards for the zone borders.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(6, 24, 48, 60));
        for (int x = 0; x <= def_.MaxX; ++x) {
            // The line at MaxX·cw would fall just outside the image, so it is pulled back to the
            // last column to keep the right border visible.
            int px = std::min(x * cw_, image_.width() - 1);
            p.drawLine(px, 0, px, image_.height() - 1);
        }
        for (int y = 0; y <= def_.MaxY; ++y) {
            int py = std::min(y * ch_, image_.height() - 1);
            p.drawLine(0, py, image_.width() - 1, py);
        }
        p.setRenderHint(QPainter::Antialiasing, true);
    }

    // A dashed line along the border of each placement zone, just inside it.
    void paintZoneEdges(QPainter& p) {
        struct Kind {
            std::int32_t bit;
            QColor colour;
        };
        for (const Kind& k :
             {Kind{PlayerZone, QColor(200, 240, 255, 200)}, Kind{EnemyZone, QColor(255, 185, 175, 200)}}) {
            QPen pen(k.colour, std::max(1.0, cw_ / 28.0));
            pen.setDashPattern({3, 2});
            p.setPen(pen);
            const double in = 2.0;
            for (int y = 1; y <= def_.MaxY; ++y) {
                for (int x = 1; x <= def_.MaxX; ++x) {
                    if (!zone(x, y, k.bit)) continue;
                    QRectF c = cell(x, y).adjusted(in, in, -in, -in);
                    // Borders are drawn only toward on-board cells outside the zone, so the board
                    // edge itself gets no dashed line.
                    auto open = [&](int nx, int ny) { return onBoard(nx, ny) && !zone(nx, ny, k.bit); };
                    if (open(x - 1, y)) p.drawLine(c.topLeft(), c.bottomLeft());
                    if (open(x + 1, y)) p.drawLine(c.topRight(), c.bottomRight());
                    if (open(x, y - 1)) p.drawLine(c.topLeft(), c.topRight());
                    if (open(x, y + 1)) p.drawLine(c.bottomLeft(), c.bottomRight());
                }
            }
        }
    }

    const tv::KomaDefinition& def_;
    QColor sea_;
    int cw_, ch_;
    QImage image_;
};

} // namespace

// Builds a painter for the definition and paints a single image; the painter is a temporary that
// exists only for this call.
QImage renderField(const tv::KomaDefinition& def, QColor sea) { return FieldPainter(def, sea).paint(); }

} // namespace assetgen
