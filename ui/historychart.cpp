// SPDX-License-Identifier: GPL-3.0-or-later
#include "historychart.h"

#include "game/texts.h"
#include "ui/historytexts.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// Legend words in the order of Part, so a part's number indexes both this array and the bars.
constexpr std::array<const char*, HistoryChart::Parts> PartWords{historytext::Won, historytext::Lost,
                                                                 historytext::Drawn};

// The count for one part of a row; the Parts end marker has no count and gives 0.
int count(const SeaStatistics& row, HistoryChart::Part part) {
    switch (part) {
    case HistoryChart::Won: return row.won;
    case HistoryChart::Lost: return row.lost;
    case HistoryChart::Drawn: return row.drawn;
    case HistoryChart::Parts: break;
    }
    return 0;
}

} // namespace

HistoryChart::HistoryChart(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HistoryChart::setStatistics(std::vector<SeaStatistics> rows) {
    rows_ = std::move(rows);
    // The preferred height depends on the number of rows, so the layout is told the size hint has
    // changed.
    updateGeometry();
    update();
}

QColor HistoryChart::colour(Part part) {
    switch (part) {
    case Won: return QColor(0x2e, 0x7d, 0x32);
    case Lost: return QColor(0xc6, 0x28, 0x28);
    case Drawn: return QColor(0x75, 0x75, 0x75);
    case Parts: break;
    }
    // The Parts end marker has no colour and gets an invalid QColor.
    return {};
}

// A row's label: the set name and the opponent's strength, joined by a middle dot.
QString HistoryChart::label(const SeaStatistics& row) {
    return QString::fromStdString(row.setName) + QStringLiteral("・") +
           QString::fromUtf8(row.opponent == Opponent::Strong ? text::MenuStrengthStrong : text::MenuStrengthStandard);
}

HistoryChart::Layout HistoryChart::layout(const std::vector<SeaStatistics>& rows, const QFontMetricsF& metrics,
                                          qreal width, qreal devicePixelRatio) {
    // Edges fall on whole device pixels, so that a bar is as sharp at 150 % as at 100 %.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // Rounds to the nearest device pixel: at ratio 1.5, 10.2 becomes 15.3 device pixels, rounds to
    // 15, and comes back as 10.0.
    auto snap = [ratio](qreal v) { return std::round(v * ratio) / ratio; };
    auto snapped = [&snap](qreal left, qreal top, qreal right, qreal bottom) {
        return QRectF(QPointF(snap(left), snap(top)), QPointF(snap(right), snap(bottom)));
    };
    const qreal line = metrics.height();
    const qreal gap = metrics.averageCharWidth();
    // Each row, the legend's included, is 1.6 lines tall; the legend takes the first row.
    const qreal rowHeight = line * 1.6;

    Layout out;
    qreal x = gap;
    const qreal box = line * 0.8;
    for (int part = 0; part < Parts; ++part) {
        const qreal top = (rowHeight - box) / 2;
        out.legendBoxes[static_cast<std::size_t>(part)] = snapped(x, top, x + box, top + box);
        // The next legend entry starts after this box, half a gap, the words, and two more gaps.
        x += box + gap / 2 + metrics.horizontalAdvance(QString::fromUtf8(PartWords[static_cast<std::size_t>(part)])) +
             gap * 2;
    }

    // Labels take what they need, up to two fifths of the width; the bars the rest.
    qreal labelWidth = 0;
    for (const SeaStatistics& row : rows) labelWidth = std::max(labelWidth, metrics.horizontalAdvance(label(row)));
    // Capped at two fifths of the width: at 500 pixels wide no label is given more than 200, and
    // paintEvent elides what does not fit.
    labelWidth = std::min(labelWidth, width * 0.4);
    const qreal barLeft = gap + labelWidth + gap;
    // Never negative, even when the widget is narrower than the labels and gaps.
    const qreal barSpan = std::max<qreal>(0, width - gap - barLeft);
    int most = 0;
    // The largest total over all rows; every bar is scaled to it, so the row with the most games
    // fills the whole span.
    for (const SeaStatistics& row : rows) most = std::max(most, row.won + row.lost + row.drawn);

    qreal top = rowHeight;
    for (const SeaStatistics& row : rows) {
        out.labels.emplace_back(gap, top, labelWidth, rowHeight);
        std::array<QRectF, Parts> bar;
        const qreal barTop = top + (rowHeight - line * 1.1) / 2, barBottom = barTop + line * 1.1;
        qreal from = barLeft;
        int sum = 0;
        for (int part = 0; part < Parts; ++part) {
            sum += count(row, static_cast<Part>(part));
            // Each part ends at its running sum, so the parts sit end to end: with most 10, a span
            // of 200, and a row of 3 won, 1 lost, 2 drawn, the parts end at 60, 80 and 120; with
            // no games at all every part has zero width.
            const qreal to = most == 0 ? barLeft : barLeft + barSpan * sum / most;
            bar[static_cast<std::size_t>(part)] = snapped(from, barTop, to, barBottom);
            from = to;
        }
        out.bars.push_back(bar);
        top += rowHeight;
    }
    // Half a line of margin below the last row.
    out.height = top + line / 2;
    return out;
}

QSize HistoryChart::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Prefers a width of 60 average characters and the height the layout needs there.
    const qreal width = metrics.averageCharWidth() * 60;
    return QSize(static_cast<int>(std::ceil(width)),
                 static_cast<int>(std::ceil(layout(rows_, metrics, width, devicePixelRatioF()).height)));
}

QSize HistoryChart::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    return QSize(static_cast<int>(std::ceil(metrics.averageCharWidth() * 30)),
                 static_cast<int>(std::ceil(metrics.height() * 4)));
}

void HistoryChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Base));
    const QFontMetricsF metrics(font());
    // The layout is recomputed for the actual width on every paint, so bars follow a resize.
    const Layout l = layout(rows_, metrics, width(), devicePixelRatioF());
    const qreal gap = metrics.averageCharWidth();
    p.setPen(palette().color(QPalette::Text));
    for (int part = 0; part < Parts; ++part) {
        const QRectF box = l.legendBoxes[static_cast<std::size_t>(part)];
        p.fillRect(box, colour(static_cast<Part>(part)));
        // The words' box runs from the top edge to box.bottom() + box.top(), so its middle is the
        // middle of the coloured box and the words line up with it.
        const QRectF words(box.right() + gap / 2, 0, width(), box.bottom() + box.top());
        p.drawText(words, Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(PartWords[static_cast<std::size_t>(part)]));
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const QRectF labelRect = l.labels[i];
        p.setPen(palette().color(QPalette::Text));
        p.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(label(rows_[i]), Qt::ElideRight, labelRect.width()));
        for (int part = 0; part < Parts; ++part) {
            const QRectF segment = l.bars[i][static_cast<std::size_t>(part)];
            // A part with no games has zero width and draws nothing, not even a count.
            if (segment.width() <= 0) continue;
            p.fillRect(segment, colour(static_cast<Part>(part)));
            // The count inside its part, where it fits.
            const QString n = QString::number(count(rows_[i], static_cast<Part>(part)));
            // The count is written only when it and a gap fit inside the part.
            if (metrics.horizontalAdvance(n) + gap <= segment.width()) {
                p.setPen(Qt::white);
                p.drawText(segment, Qt::AlignCenter, n);
            }
        }
    }
}

} // namespace tv
