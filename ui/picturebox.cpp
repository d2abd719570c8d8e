// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturebox.h"

#include "game/input.h"
#include "pixelscale.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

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
    compose();
    update();
}

void PictureBox::place(const QRect& design, int scale) {
    design_ = design.size();
    scale_ = scale;
    setGeometry(scaledRect(design, scale / 100.0 / devicePixelRatioF()));
    compose();
    update();
}

void PictureBox::compose() {
    QImage framed(design_.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&framed);
    p.fillRect(framed.rect(), QColor(0x80, 0x80, 0x80));
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(framed.rect().adjusted(0, 0, -1, -1));
    p.setClipRect(framed.rect().adjusted(1, 1, -1, -1));
    if (!image_.isNull()) p.drawImage(QPoint(1, 1), image_);
    p.end();
    shown_ = scaledNearest(framed, scale_);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80)); // any rounding left over beside the picture
    QImage shown = shown_;
    shown.setDevicePixelRatio(devicePixelRatioF());
    p.drawImage(QPoint(0, 0), shown);
}

QPointF PictureBox::picturePoint(const QPointF& position) const {
    // The screen pixel under the pointer, then the pixel of the framed picture it shows
    // (as scaledNearest samples), then the frame taken off.
    auto axis = [this](double v) {
        const double screenPixel = std::floor(v * devicePixelRatioF());
        return std::floor(screenPixel * 100 / scale_) - 1;
    };
    return {axis(position.x()), axis(position.y())};
}

bool PictureBox::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip || !toolTipAt) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QPointF at = picturePoint(help->pos());
    const std::string tip = toolTipAt(at.x(), at.y());
    if (tip.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), QString::fromStdString(tip), this);
    return true;
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = picturePoint(event->position());
    if (onMouseMove) onMouseMove(buttonCode(event->buttons()), at.x(), at.y());
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    const QPointF at = picturePoint(event->position());
    if (onMouseDown) onMouseDown(buttonCode(event->button()), at.x(), at.y());
}

} // namespace tv
