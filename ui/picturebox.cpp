#include "picturebox.h"

#include "game/input.h"

#include <QMouseEvent>
#include <QPainter>

namespace tv {

namespace {
int buttonCode(Qt::MouseButtons b) {
    if (b & Qt::LeftButton) return tv::LeftButton;
    if (b & Qt::RightButton) return tv::RightButton;
    if (b & Qt::MiddleButton) return tv::MiddleButton;
    return 0;
}
} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setClipRect(rect().adjusted(1, 1, -1, -1));
    if (!image_.isNull()) p.drawImage(QPoint(1, 1), image_);
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove) onMouseMove(buttonCode(event->buttons()), event->position().x() - 1, event->position().y() - 1);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown) onMouseDown(buttonCode(event->button()), event->position().x() - 1, event->position().y() - 1);
}

} // namespace tv
