// SPDX-License-Identifier: GPL-3.0-or-later
// The bar chart of the record window: a bar for each sea and opponent, its games won,
// lost and drawn side by side in three colours, every bar to one scale, under a legend.
// Everything is measured from the widget's font, so the chart reads the same at every
// display scale and font size; bars are laid on whole device pixels.
#pragma once

#include "control/historyindex.h"

#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

namespace tv {

class HistoryChart : public QWidget {
  public:
    explicit HistoryChart(QWidget* parent = nullptr);

    void setStatistics(std::vector<SeaStatistics> rows);

    // The parts of a bar, in this order, and their colours.
    enum Part { Won, Lost, Drawn, Parts };
    static QColor colour(Part part);

    // Where everything goes on a chart of this width, in the widget's coordinates, for a
    // font of these metrics on a display of this device pixel ratio.
    struct Layout {
        std::array<QRectF, Parts> legendBoxes; // the legend's colour boxes; its words follow each
        std::vector<QRectF> labels;            // each row's sea and opponent
        std::vector<std::array<QRectF, Parts>> bars;
        qreal height = 0;
    };
    static Layout layout(const std::vector<SeaStatistics>& rows, const QFontMetricsF& metrics, qreal width,
                         qreal devicePixelRatio);

    // A row's label: the sea and the opponent.
    static QString label(const SeaStatistics& row);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    std::vector<SeaStatistics> rows_;
};

} // namespace tv
