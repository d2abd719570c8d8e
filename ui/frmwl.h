// SPDX-License-Identifier: GPL-3.0-or-later
// The standings window: the outcome table as lines of text in a fixed-pitch face, the
// row of the class being looked at in red; what its symbols mean is its tooltip. What it
// shows is decided by the game (standingsRedraw); this window only keeps the picture and
// paints it.
#pragma once

#include "game/standings.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace tv {

class frmWL : public QWidget {
  public:
    explicit frmWL(QWidget* owner);

    // Clears the picture and writes the lines from the top left corner; the legend, what
    // the symbols mean, becomes the window's tooltip.
    void drawLines(const std::vector<StandingsLine>& lines, const std::string& legend);

    // Called when the player closes the window with its close box.
    std::function<void()> onUserClose;

    const QImage& picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void redraw();
    QImage picture_;
    std::vector<StandingsLine> lines_;
};

} // namespace tv
