// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmwl.h"

#include "game/texts.h"

#include <QCloseEvent>
#include <QPainter>

namespace tv {

namespace {

QFont standingsFont() {
    // A fixed-pitch Japanese face, so names and symbols of equal width line up in columns.
    QFont font(QStringLiteral("Noto Sans Mono CJK JP"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(17);
    return font;
}

} // namespace

frmWL::frmWL(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QString::fromUtf8(text::StandingsCaption));
    // Thirteen classes and their header.
    resize(639, 272);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void frmWL::drawLines(const std::vector<StandingsLine>& lines, const std::string& legend) {
    lines_ = lines;
    setToolTip(QString::fromStdString(legend));
    redraw();
}

void frmWL::redraw() {
    picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture_.fill(palette().color(QPalette::Window));
    QPainter p(&picture_);
    const QFont font = standingsFont();
    p.setFont(font);
    const QFontMetrics metrics(font);
    // Lines sit close together, as on a text screen: a table of thirteen classes and its
    // header fit the window's first size.
    const int step = font.pixelSize() + 2;
    int y = metrics.ascent() - (metrics.height() - step) / 2;
    for (const StandingsLine& line : lines_) {
        p.setPen(line.red ? QColor(255, 0, 0) : QColor(0, 0, 0));
        p.drawText(2, y, QString::fromStdString(line.text));
        y += step;
    }
    update();
}

void frmWL::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.drawImage(0, 0, picture_);
}

void frmWL::resizeEvent(QResizeEvent*) { redraw(); }

void frmWL::closeEvent(QCloseEvent* event) {
    if (onUserClose) onUserClose();
    event->accept();
}

} // namespace tv
