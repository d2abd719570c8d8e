// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturebox.h"

#include "game/input.h"
#include "pixelscale.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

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
    const QImage picture = image.convertToFormat(QImage::Format_RGB32);
    if (picture.size() == image_.size() && !shown_.isNull() && !placed_) {
        composeChanges(picture);
        return;
    }
    // A copy of our own, so that the caller's next drawing on its picture copies nothing.
    image_ = picture.copy();
    composeAll();
    update();
}

void PictureBox::place(const QRect& design, int scale) {
    design_ = design.size();
    scale_ = scale;
    setGeometry(scaledRect(design, scale / 100.0 / devicePixelRatioF()));
    placed_ = true;
    update();
}

const QImage& PictureBox::shown() {
    if (placed_) composeAll();
    return shown_;
}

namespace {

// The frame's colours: its one-pixel edge, and what shows inside it where the picture
// does not reach.
constexpr QRgb FrameEdge = 0xFF404040;
constexpr QRgb FrameInside = 0xFF808080;

// The side of the squares a changed picture is compared and repainted by.
constexpr int ChangeSquare = 32;

} // namespace

void PictureBox::composeAll() {
    placed_ = false;
    if (scale_ < 1 || scale_ > MaxScalePercent) { // nothing can be shown at such a scale
        shown_ = QImage();
        return;
    }
    framed_ = QImage(design_.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    framed_.fill(FrameEdge);
    const QRect inside = framed_.rect().adjusted(1, 1, -1, -1);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(framed_.scanLine(y));
        std::fill(line + inside.left(), line + inside.right() + 1, FrameInside);
    }
    // The picture from the frame's inner corner, cut at the frame.
    const int w = std::min(image_.width(), inside.width()), h = std::min(image_.height(), inside.height());
    for (int y = 0; y < h; ++y)
        std::memcpy(reinterpret_cast<QRgb*>(framed_.scanLine(y + 1)) + 1, image_.constScanLine(y),
                    static_cast<std::size_t>(w) * sizeof(QRgb));
    shown_ = QImage(scaledSize(framed_.size(), scale_), QImage::Format_RGB32);
    scaleNearestInto(framed_, scale_, framed_.rect(), shown_);
    shown_.setDevicePixelRatio(devicePixelRatioF());
}

void PictureBox::composeChanges(const QImage& picture) {
    // The part of the picture the frame shows; what lies beyond it is kept all the same.
    const QRect inside = framed_.rect().adjusted(1, 1, -1, -1);
    const int shownWidth = std::min(image_.width(), inside.width());
    const int w = image_.width(), h = image_.height();
    const double ratio = devicePixelRatioF();
    for (int top = 0; top < h; top += ChangeSquare) {
        const int bottom = std::min(h, top + ChangeSquare);
        // The squares of this band that differ, copied as they are found.
        std::vector<bool> changed(static_cast<std::size_t>((w + ChangeSquare - 1) / ChangeSquare), false);
        for (int y = top; y < bottom; ++y) {
            const QRgb* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            QRgb* kept = reinterpret_cast<QRgb*>(image_.scanLine(y));
            QRgb* framed = y < inside.height() ? reinterpret_cast<QRgb*>(framed_.scanLine(y + 1)) + 1 : nullptr;
            for (std::size_t square = 0; square < changed.size(); ++square) {
                const int left = static_cast<int>(square) * ChangeSquare;
                const int count = std::min(ChangeSquare, w - left);
                if (std::memcmp(kept + left, from + left, static_cast<std::size_t>(count) * sizeof(QRgb)) == 0)
                    continue;
                std::memcpy(kept + left, from + left, static_cast<std::size_t>(count) * sizeof(QRgb));
                if (framed != nullptr && left < shownWidth)
                    std::memcpy(framed + left, from + left,
                                static_cast<std::size_t>(std::min(count, shownWidth - left)) * sizeof(QRgb));
                changed[square] = true;
            }
        }
        // Each run of changed squares is magnified and repainted as one rectangle.
        for (std::size_t first = 0; first < changed.size();) {
            if (!changed[first]) {
                ++first;
                continue;
            }
            std::size_t end = first;
            while (end < changed.size() && changed[end]) ++end;
            const int left = static_cast<int>(first) * ChangeSquare;
            const int right = std::min(shownWidth, static_cast<int>(end) * ChangeSquare);
            const int shownBottom = std::min(bottom, inside.height());
            first = end;
            if (right <= left || shownBottom <= top) continue; // beyond the frame
            const QRect area(1 + left, 1 + top, right - left, shownBottom - top);
            const QRect written = scaleNearestInto(framed_, scale_, area, shown_);
            // In the widget's own units, grown to whole units.
            const QRectF logical(written.x() / ratio, written.y() / ratio, written.width() / ratio,
                                 written.height() / ratio);
            update(logical.toAlignedRect());
        }
    }
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (placed_) composeAll();
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80)); // any rounding left over beside the picture
    p.drawImage(QPoint(0, 0), shown_);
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
