// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: how to play, the pieces of the set in use with their pictures, and
// the standings symbols. What it says is decided by the game (buildHelp); this window
// only lays it out as a page.
#pragma once

#include "game/help.h"

#include <QImage>
#include <QWidget>

#include <vector>

class QTextBrowser;

namespace tv {

class frmHelp : public QWidget {
  public:
    explicit frmHelp(QWidget* owner);

    // Shows the page; `pictures` is the piece sheet, whose first row holds the player's
    // picture of each class in columns of cellWidth x cellHeight pixels. The page shown
    // already, with the same pictures, stays as it is, where the reader left it.
    void showPage(const HelpPage& page, const QImage& pictures, int cellWidth, int cellHeight);

    QTextBrowser* browser() const { return browser_; }

  private:
    QTextBrowser* browser_;
    // What the page shown was made of: its text, the sheet (by its cache key) and the
    // areas of the sheet its pictures came from.
    QString shownHtml_;
    qint64 shownSheet_ = 0;
    std::vector<QRect> shownAreas_;
};

} // namespace tv
