// SPDX-License-Identifier: GPL-3.0-or-later
// A picture control: shows a QImage inside a one-pixel frame and reports pointer moves
// and presses with the position in picture pixels (inside the frame) as real numbers.
//
// The box may be shown magnified: frame and picture are composed at their own size and
// shown scale / 100 screen pixels to a pixel, with nearest-neighbour sampling, and a
// pointer position is reported as the picture pixel shown under it. A new picture costs
// only the squares of it that changed: they alone are magnified and repainted.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

namespace tv {

class PictureBox : public QWidget {
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setImage(const QImage& image);

    // Puts the box at its place in the design layout (unmagnified pixels, frame
    // included), shown at `scale` percent: screen pixels per picture pixel. The widget's
    // own geometry is that rectangle magnified by scale / 100 / devicePixelRatio.
    void place(const QRect& design, int scale);

    // What the box shows, frame included, in screen pixels.
    const QImage& shown();

    // Button: 1 left, 2 right, 4 middle, 0 none (moves without a button held).
    std::function<void(int button, double x, double y)> onMouseMove;
    std::function<void(int button, double x, double y)> onMouseDown;
    // The tooltip for a position of the picture; an empty text shows none.
    std::function<std::string(double x, double y)> toolTipAt;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // The framed picture and what is shown of it made afresh.
    void composeAll();
    // Only the squares of the picture that differ from what the frame holds are copied,
    // magnified and repainted: a board redrawn with one cell changed costs that cell.
    void composeChanges(const QImage& picture);
    // The picture pixel shown at a position of the widget.
    QPointF picturePoint(const QPointF& position) const;

    QImage image_;  // the picture, a copy of the box's own
    QImage framed_; // the picture in its frame, unmagnified
    QImage shown_;  // framed_ magnified
    QSize design_;
    int scale_ = 100;
    // Placed anew and not composed since: the next picture, painting or look composes it
    // all, once however many placings and pictures come before.
    bool placed_ = false;
};

} // namespace tv
