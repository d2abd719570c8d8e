// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmhelp.h"

#include "game/texts.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tv {

namespace {

// Text from the game is escaped so that characters such as < and & show as text in the page.
QString escaped(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

// The content must already be HTML, escaped by the caller. The tag is "td" by default and "th" for
// the heading row.
QString cell(const QString& html, const char* tag = "td") {
    return QStringLiteral("<%1 style=\"padding: 2px 8px\">%2</%1>").arg(QLatin1String(tag), html);
}

} // namespace

frmHelp::frmHelp(QWidget* owner) : QWidget(owner, Qt::Window) {
    setWindowTitle(QString::fromUtf8(text::HelpCaption));
    browser_ = new QTextBrowser(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(620, 680);
}

void frmHelp::showPage(const HelpPage& page, const QImage& pictures, int cellWidth, int cellHeight) {
    QString html;
    for (const HelpSection& s : page.howToPlay)
        html += QStringLiteral("<h3>%1</h3><p>%2</p>").arg(escaped(s.title), escaped(s.text));

    html += QStringLiteral("<h3>%1</h3><table border=\"1\" cellspacing=\"0\"><tr>").arg(escaped(text::HelpPiecesTitle));
    for (const char* heading : {text::HelpColumnPicture, text::HelpColumnName, text::HelpColumnOwn,
                                text::HelpColumnEnemy, text::HelpColumnMove, text::HelpColumnAbilities})
        html += cell(escaped(heading), "th");
    html += QStringLiteral("</tr>");
    std::vector<QRect> areas;
    for (std::size_t i = 0; i < page.pieces.size(); ++i) {
        const HelpPiece& p = page.pieces[i];
        // Each picture is named by its row index, "piece:0", "piece:1" and so on; these names
        // match the resources added below.
        const QString name = QStringLiteral("piece:%1").arg(i);
        // Refer picks the column of the piece's cell in the sheet's first row; with 40-pixel
        // cells, Refer 3 starts at x 120.
        areas.emplace_back(p.Refer * cellWidth, 0, cellWidth, cellHeight);
        html += QStringLiteral("<tr>") + cell(QStringLiteral("<img src=\"%1\">").arg(name)) + cell(escaped(p.name)) +
                cell(QString::number(p.own)) + cell(QString::number(p.enemy)) + cell(QString::number(p.move)) +
                cell(escaped(p.abilities)) + QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");

    html +=
        QStringLiteral("<h3>%1</h3><p>%2</p><p>").arg(escaped(text::HelpLegendTitle), escaped(text::HelpLegendText));
    for (const HelpLegendEntry& e : page.legend)
        html += QStringLiteral("<b>%1</b>%2%3<br>")
                    .arg(escaped(e.mark), escaped(text::LegendMarkSeparator), escaped(e.meaning));
    html += QStringLiteral("</p>");
    // Text, sheet cache key and picture areas must all match the last page to skip the update.
    // When they do, setHtml is not called, so the reader's scroll position is kept.
    if (html == shownHtml_ && pictures.cacheKey() == shownSheet_ && areas == shownAreas_) return;
    QTextDocument* document = browser_->document();
    // Each picture is registered under the name its img tag uses, as a copy of its own cell of the
    // sheet.
    for (std::size_t i = 0; i < areas.size(); ++i)
        document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("piece:%1").arg(i)),
                              pictures.copy(areas[i]));
    browser_->setHtml(html);
    // These are remembered for the comparison on the next call.
    shownHtml_ = html;
    shownSheet_ = pictures.cacheKey();
    shownAreas_ = areas;
}

} // namespace tv
