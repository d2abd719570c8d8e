// A picture control: shows a QImage inside a one-pixel frame and reports pointer moves
// and presses with the position in picture pixels (inside the frame) as real numbers.
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace tv {

class PictureBox : public QWidget {
  public:
    explicit PictureBox(QWidget* parent = nullptr);

    void setImage(const QImage& image);

    // Button: 1 left, 2 right, 4 middle, 0 none (moves without a button held).
    std::function<void(int button, double x, double y)> onMouseMove;
    std::function<void(int button, double x, double y)> onMouseDown;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage image_;
};

} // namespace tv
