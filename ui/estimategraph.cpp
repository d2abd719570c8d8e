// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimategraph.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The colours: the player's blue above the even line, the computer's red below.
const QColor PlayerColour(0x20, 0x60, 0xC0);
const QColor ComputerColour(0xC0, 0x30, 0x20);

} // namespace

EstimateGraph::EstimateGraph(QWidget* parent) : QWidget(parent) {
    // With tracking off, move events arrive only while a button is held, so mouseMoveEvent below
    // acts as a drag that scrubs through the moves.
    setMouseTracking(false);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Sized in lines of the widget's font, 24 lines wide and 7 tall; with a 16-pixel line that is 384
// x 112 pixels.
QSize EstimateGraph::sizeHint() const {
    const int line = fontMetrics().height();
    return {line * 24, line * 7};
}

QSize EstimateGraph::minimumSizeHint() const {
    const int line = fontMetrics().height();
    return {line * 10, line * 5};
}

// positions is raised to at least 1 so that xOf and moveAt never divide by zero. The x scale
// follows positions, not the number of values, so a curve still being filled in grows from the
// left without being stretched.
void EstimateGraph::setValues(std::vector<double> values, std::size_t positions) {
    values_ = std::move(values);
    positions_ = std::max<std::size_t>(1, positions);
    update();
}

void EstimateGraph::setCurrent(std::size_t k) {
    current_ = k;
    update();
}

void EstimateGraph::setTurningPoints(std::vector<std::size_t> moves) {
    turning_ = std::move(moves);
    update();
}

// The left margin fits the widest scale label, "100%", plus one character. Half a line is left
// above and a line plus two pixels below for the move numbers. Width and height are kept at 1 or
// more, so a tiny widget never gives a zero scale.
QRectF EstimateGraph::plot() const {
    const QFontMetrics fm = fontMetrics();
    const double left = fm.horizontalAdvance(QStringLiteral("100%")) + fm.averageCharWidth();
    const double bottom = fm.height() + 2;
    return QRectF(left, fm.height() / 2.0, std::max(1.0, width() - left - fm.averageCharWidth()),
                  std::max(1.0, height() - bottom - fm.height() / 2.0));
}

// Places move 0 on the left edge and move positions_-1 on the right edge. With 41 positions and a
// 400-pixel plot, move 10 lands 100 pixels in. With one position the divisor is still 1, so move 0
// sits on the left.
double EstimateGraph::xOf(std::size_t k) const {
    const QRectF p = plot();
    const double last = static_cast<double>(std::max<std::size_t>(1, positions_ - 1));
    return p.left() + p.width() * static_cast<double>(k) / last;
}

// This is the inverse of xOf, rounded to the nearest move and clamped to 0..positions_-1, so a
// press left or right of the plot picks the first or last move. The result can lie beyond the
// values computed so far.
std::size_t EstimateGraph::moveAt(double x) const {
    const QRectF p = plot();
    const double last = static_cast<double>(std::max<std::size_t>(1, positions_ - 1));
    const double k = std::round((x - p.left()) / p.width() * last);
    return static_cast<std::size_t>(std::clamp(k, 0.0, last));
}

void EstimateGraph::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF p = plot();
    const QFontMetrics fm = fontMetrics();
    // A chance of 1 is drawn at the top and 0 at the bottom; values outside 0..1 are pinned to the
    // edge.
    auto yOf = [&p](double v) { return p.bottom() - p.height() * std::clamp(v, 0.0, 1.0); };

    painter.fillRect(rect(), palette().base());
    // The scale: 0, 50 and 100 percent, the even line dashed.
    painter.setPen(palette().color(QPalette::Mid));
    for (double v : {0.0, 0.5, 1.0}) {
        QPen pen(palette().color(QPalette::Mid));
        // Only the 50 percent line is dashed; v takes exactly 0.5 from the list, so the comparison
        // is exact.
        pen.setStyle(v == 0.5 ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.drawLine(QPointF(p.left(), yOf(v)), QPointF(p.right(), yOf(v)));
        painter.setPen(palette().color(QPalette::Text));
        const QString label = QStringLiteral("%1%").arg(static_cast<int>(v * 100));
        // Each label is right-aligned in the margin, half a character short of the plot, and
        // vertically centred on its line.
        painter.drawText(QRectF(0, yOf(v) - fm.height() / 2.0, p.left() - fm.averageCharWidth() / 2.0, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, label);
    }
    // Move numbers under the ends and the middle.
    for (std::size_t k : {std::size_t{0}, (positions_ - 1) / 2, positions_ - 1}) {
        // The labels are the first, middle and last moves: 0, 20 and 40 for 41 positions. With a
        // single position all three are move 0 and are drawn over one another.
        const QString label = QString::number(k);
        const double w = fm.horizontalAdvance(label);
        // The clamp keeps a label centred under its move from running off either side of the
        // widget.
        painter.drawText(QRectF(std::clamp(xOf(k) - w / 2, 0.0, width() - w), p.bottom() + 2, w + 1, fm.height()),
                         Qt::AlignCenter, label);
    }
    if (!values_.empty()) {
        // The area between the curve and the even line: blue where the player leads.
        QPainterPath curve;
        curve.moveTo(xOf(0), yOf(values_[0]));
        for (std::size_t k = 1; k < values_.size(); ++k) curve.lineTo(xOf(k), yOf(values_[k]));
        // Closing the curve down to the even line at both of its ends makes the filled area lie
        // between the curve and 50 percent.
        QPainterPath area = curve;
        area.lineTo(xOf(values_.size() - 1), yOf(0.5));
        area.lineTo(xOf(0), yOf(0.5));
        area.closeSubpath();
        painter.save();
        // The same area is filled twice under two clips: above the even line in blue, below it in
        // red, each at alpha 70 of 255. The colour therefore changes exactly where the curve
        // crosses 50 percent. save/restore drops the clip before the curve is stroked.
        painter.setClipRect(QRectF(p.left(), p.top(), p.width(), yOf(0.5) - p.top()));
        painter.fillPath(area, QColor(PlayerColour.red(), PlayerColour.green(), PlayerColour.blue(), 70));
        painter.setClipRect(QRectF(p.left(), yOf(0.5), p.width(), p.bottom() - yOf(0.5)));
        painter.fillPath(area, QColor(ComputerColour.red(), ComputerColour.green(), ComputerColour.blue(), 70));
        painter.restore();
        QPen line(palette().color(QPalette::Text));
        // The stroke width grows with the font but never goes below 1.5 pixels.
        line.setWidthF(std::max(1.5, fm.height() / 9.0));
        painter.setPen(line);
        painter.drawPath(curve);
        // The turning points: a red dot where the chance fell most.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ComputerColour);
        const double r = std::max(3.0, fm.height() / 4.0);
        // Turning points past the values computed so far are skipped, so a dot appears only once
        // its value exists.
        for (std::size_t k : turning_)
            if (k < values_.size()) painter.drawEllipse(QPointF(xOf(k), yOf(values_[k])), r, r);
    }
    // The move shown.
    QPen now(palette().color(QPalette::Highlight));
    now.setWidthF(std::max(2.0, fm.height() / 8.0));
    painter.setPen(now);
    // The highlight line is drawn at current_ even before a value exists there; the percentage
    // beside it waits for the value.
    painter.drawLine(QPointF(xOf(current_), p.top()), QPointF(xOf(current_), p.bottom()));
    if (current_ < values_.size()) {
        // The value is rounded to the nearest percent, so 0.625 shows as 63%.
        const QString label = QStringLiteral("%1%").arg(static_cast<int>(std::lround(values_[current_] * 100)));
        const double w = fm.horizontalAdvance(label) + fm.averageCharWidth();
        // The label sits just right of the line but is pushed left near the plot's right edge so
        // that it stays inside.
        const double x = std::clamp(xOf(current_) + fm.averageCharWidth() / 2.0, p.left(), p.right() - w);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRectF(x, p.top(), w, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    }
}

void EstimateGraph::mousePressEvent(QMouseEvent* event) {
    // The widget only reports the move through onJump, and does nothing when onJump is unset. The
    // marked move changes only when setCurrent is called.
    if (event->button() == Qt::LeftButton && onJump) onJump(moveAt(event->position().x()));
}

void EstimateGraph::mouseMoveEvent(QMouseEvent* event) {
    // buttons() gives the buttons held during the move, unlike button() in the press handler.
    if ((event->buttons() & Qt::LeftButton) && onJump) onJump(moveAt(event->position().x()));
}

} // namespace tv
