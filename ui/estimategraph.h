// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's estimate of the player's chance to win over a whole game, as a graph under
// the replay's board: one point after every move, the even line, the move shown and the
// turning points marked. A click on the graph goes to the move under it. It is drawn with
// the widget's own font, so it reads the same at every display scale.
#pragma once

#include <QWidget>

#include <cstddef>
#include <functional>
#include <vector>

namespace tv {

class EstimateGraph : public QWidget {
  public:
    explicit EstimateGraph(QWidget* parent = nullptr);

    // The chance after each move (0 to 1), values[k] after k moves; fewer values than
    // positions while they are still being computed.
    void setValues(std::vector<double> values, std::size_t positions);
    void setCurrent(std::size_t k);
    void setTurningPoints(std::vector<std::size_t> moves);

    const std::vector<double>& values() const { return values_; }
    // The move a point of the widget stands over.
    std::size_t moveAt(double x) const;

    std::function<void(std::size_t)> onJump;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QRectF plot() const;
    double xOf(std::size_t k) const;

    std::vector<double> values_;
    std::size_t positions_ = 1;
    std::size_t current_ = 0;
    std::vector<std::size_t> turning_;
};

} // namespace tv
