// SPDX-License-Identifier: GPL-3.0-or-later
// The record window under the offscreen platform: the statistics and the games of a small
// hand-made history, sorting, a game asked for replay, deleted and exported, the files
// that are no records said once, and the chart measured from the font.
#include "control/gamekeeper.h"
#include "game/texts.h"
#include "historyrecords.h"
#include "support/tempfolder.h"
#include "support/whenshown.h"
#include "ui/frmhistory.h"
#include "ui/historychart.h"
#include "ui/historytexts.h"
#include "ui/qttexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing::RecordSpec;

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// Stands in for the player at the window's modal boxes and file dialogs: each box's text
// is kept and it is answered with the next button of the queue (OK when none is left);
// a file dialog is handed to onFile.
struct Player {
    QStringList boxes;
    QList<QStringList> buttons; // each box's buttons, as they read
    std::deque<QMessageBox::StandardButton> answers;
    std::function<void(QFileDialog&)> onFile = [](QFileDialog& dialog) { dialog.reject(); };
    QTimer poll;

    Player() {
        QObject::connect(&poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxes << box->text();
                QStringList words;
                for (QAbstractButton* b : box->buttons()) words << b->text();
                buttons << words;
                QAbstractButton* answer = box->defaultButton();
                if (!answers.empty()) {
                    answer = box->button(answers.front());
                    answers.pop_front();
                }
                if (answer == nullptr) answer = box->buttons().value(0);
                answer->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && dialog != lastDialog) {
                // Answered once, from the event loop rather than this timer's tick, so that a
                // box the dialog opens in turn is answered by the next ticks.
                lastDialog = dialog;
                QTimer::singleShot(0, dialog, [this, dialog] { onFile(*dialog); });
            }
        });
        poll.start(5);
    }
    QPointer<QFileDialog> lastDialog;
};

using testing::chooseFile;

// A history folder of five games on two seas, by file name: the list shows them newest first.
struct History {
    testing::TempFolder tmp{"tv-frmhistory"};
    fs::path data = tmp.path() / "data";
    GameKeeper keeper{data.string()};
    const std::string a = "標準海域（11×11）", b = "群島海域";
    std::vector<RecordSpec> specs{
        {.started = "2026-12-10T10:00:00+09:00", .setName = a, .result = testing::Win, .moves = 12},
        {.started = "2026-12-11T10:00:00+09:00",
         .setName = a,
         .first = Side::Computer,
         .result = testing::Win,
         .moves = 3},
        {.started = "2026-12-12T10:00:00+09:00", .setName = a, .result = testing::Resignation, .moves = 100},
        {.started = "2026-12-13T10:00:00+09:00",
         .setName = b,
         .computer = "engine 1000 playouts, 1000 ms",
         .result = testing::Draw,
         .moves = 7},
        // Written in New York's time, it began last although its text sorts first.
        {.started = "2026-12-13T20:00:00-05:00", .setName = a, .result = testing::Left, .moves = 0},
    };

    History() {
        fs::create_directories(data / "history");
        for (std::size_t i = 0; i < specs.size(); ++i) testing::writeRecordFile(file(i), specs[i]);
    }
    fs::path file(std::size_t i) const { return data / "history" / ("game" + std::to_string(i) + ".tvr"); }
};

// The cells of the games' list as they read, row by row, in the columns asked for.
std::vector<QStringList> rowsOf(const QTableView& view, std::initializer_list<int> columns) {
    std::vector<QStringList> rows;
    for (int r = 0; r < view.model()->rowCount(); ++r) {
        QStringList cells;
        for (int c : columns) cells << view.model()->index(r, c).data().toString();
        rows.push_back(cells);
    }
    return rows;
}

// The row of the list that shows a game, found by its number of moves (each differs).
int rowWithMoves(const QTableView& view, std::size_t moves) {
    for (int r = 0; r < view.model()->rowCount(); ++r)
        if (view.model()->index(r, 6).data().toString() == QString::number(moves)) return r;
    return -1;
}

void showAndWait(QWidget& window) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

TEST(HistoryWindow, ShowsTheStatisticsAndEveryGame) {
    History h;
    Player player;
    frmHistory window(h.keeper);
    ASSERT_NO_FATAL_FAILURE(showAndWait(window));
    EXPECT_EQ(window.windowTitle(), qs("対局の記録"));

    QTableWidget& stats = *window.statisticsTable();
    QStringList headings;
    for (int c = 0; c < stats.columnCount(); ++c) headings << stats.horizontalHeaderItem(c)->text();
    EXPECT_EQ(headings.join('|'), qs("海域|相手|対局数|勝ち|負け|引き分け|中断|投了|最長連勝"));
    ASSERT_EQ(stats.rowCount(), 2);
    std::vector<QStringList> statRows;
    for (int r = 0; r < stats.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < stats.columnCount(); ++c) cells << stats.item(r, c)->text();
        statRows.push_back(cells);
    }
    EXPECT_EQ(statRows[0].join('|'), QString::fromStdString(h.a) + qs("|標準|4|2|1|0|1|1|2"));
    EXPECT_EQ(statRows[1].join('|'), QString::fromStdString(h.b) + qs("|強い|1|0|0|1|0|0|0"));

    QTableView& games = *window.gamesView();
    QStringList titles;
    for (int c = 0; c < games.model()->columnCount(); ++c)
        titles << games.model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles.join('|'), qs("日時|海域|相手|先後|結果|理由|手数"));
    // The latest game first; each start shown in the local time, as Qt reads it too.
    const struct {
        std::size_t game;
        const char* words[5]; // 相手, 先後, 結果, 理由, 手数
    } shown[] = {
        {4, {"標準", "先攻", "中断", "中断", "0"}},   {3, {"強い", "先攻", "引き分け", "引き分けライン", "7"}},
        {2, {"標準", "先攻", "負け", "投了", "100"}}, {1, {"標準", "後攻", "勝ち", "上陸", "3"}},
        {0, {"標準", "先攻", "勝ち", "上陸", "12"}},
    };
    std::vector<QStringList> want;
    for (const auto& row : shown) {
        const RecordSpec& spec = h.specs[row.game];
        QStringList cells{QDateTime::fromString(QString::fromStdString(spec.started), Qt::ISODate)
                              .toLocalTime()
                              .toString(qs("yyyy/MM/dd HH:mm")),
                          QString::fromStdString(spec.setName)};
        for (const char* w : row.words) cells << qs(w);
        want.push_back(cells);
    }
    EXPECT_EQ(rowsOf(games, {0, 1, 2, 3, 4, 5, 6}), want);
    EXPECT_EQ(window.pathAt(0).toStdString(), h.file(4).string());
    EXPECT_TRUE(player.boxes.isEmpty());
}

// Each column of the games is as wide as Qt's own measure of its cells would make it,
// though each different text is measured once.
TEST(HistoryWindow, ColumnsAreAsWideAsTheirWidestCell) {
    History h;
    frmHistory window(h.keeper);
    ASSERT_NO_FATAL_FAILURE(showAndWait(window));
    struct Measuring : QTableView {
        using QTableView::sizeHintForColumn; // Qt's measure, over every row
    } plain;
    plain.setFont(window.gamesView()->font());
    plain.setModel(window.gamesView()->model());
    const QHeaderView& header = *window.gamesView()->horizontalHeader();
    for (int c = 0; c < plain.model()->columnCount(); ++c)
        EXPECT_EQ(window.gamesView()->columnWidth(c), std::max(plain.sizeHintForColumn(c), header.sectionSizeHint(c)))
            << "column " << c;
}

// Reading the list again happens beside the window: the window goes on showing the list it
// has until the new one is read, then shows that.
TEST(HistoryWindow, AReloadReadsTheListBesideTheWindowAndShowsItOnceRead) {
    History h;
    frmHistory window(h.keeper);
    ASSERT_NO_FATAL_FAILURE(showAndWait(window));
    testing::writeRecordFile(h.file(5), {.started = "2026-12-15T10:00:00+09:00", .setName = h.b, .moves = 55});
    // The window's reader held: the list cannot be read until it is let go.
    std::promise<void> release;
    window.readers().start([held = release.get_future().share()] { held.wait(); });
    window.reload();
    QTest::qWait(50);
    EXPECT_EQ(window.gamesView()->model()->rowCount(), 5);
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.gamesView()->model()->rowCount() == 6; }));
    EXPECT_EQ(rowWithMoves(*window.gamesView(), 55), 0); // the newest game, first
    EXPECT_EQ(window.statisticsTable()->rowCount(), 3);  // the second sea against 標準 too, now
}

// A keeper that keeps no games has an empty history, even where a folder "history" is at hand.
TEST(HistoryWindow, AKeeperWithoutAFolderHasNoGames) {
    History h;
    const fs::path before = fs::current_path();
    fs::current_path(h.data);
    frmHistory window(GameKeeper(""));
    fs::current_path(before);
    EXPECT_EQ(window.gamesView()->model()->rowCount(), 0);
    EXPECT_EQ(window.statisticsTable()->rowCount(), 0);
    frmHistory same(h.keeper);
    EXPECT_EQ(same.gamesView()->model()->rowCount(), 5);
}

// A click on a column's heading sorts the list by it, a second click the other way: the
// number of moves as numbers, the start as times.
TEST(HistoryWindow, SortedByEachColumn) {
    History h;
    frmHistory window(h.keeper);
    ASSERT_NO_FATAL_FAILURE(showAndWait(window));
    QTableView& games = *window.gamesView();
    QHeaderView& header = *games.horizontalHeader();
    auto clickHeading = [&](int column) {
        QTest::mouseClick(
            header.viewport(), Qt::LeftButton, {},
            QPoint(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2));
    };
    auto column = [&](int c) {
        QStringList cells;
        for (const QStringList& row : rowsOf(games, {c})) cells << row.front();
        return cells.join(' ');
    };
    clickHeading(6);
    EXPECT_EQ(column(6), qs("0 3 7 12 100"));
    clickHeading(6);
    EXPECT_EQ(column(6), qs("100 12 7 3 0"));
    clickHeading(0);
    EXPECT_EQ(column(6), qs("12 3 100 7 0")); // by time: the game begun in New York last
    clickHeading(4);
    QStringList results = column(4).split(' '), sorted = results;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(results, sorted);
    EXPECT_EQ(results.size(), 5);
    // The path follows its row wherever the row goes.
    for (int r = 0; r < 5; ++r) {
        const std::size_t moves = games.model()->index(r, 6).data().toULongLong();
        std::size_t game = 0;
        while (h.specs[game].moves != moves) ++game;
        EXPECT_EQ(window.pathAt(r).toStdString(), h.file(game).string()) << r;
    }
}

TEST(HistoryWindow, ADoubleClickOrEnterAsksForTheReplayOfThatGame) {
    History h;
    frmHistory window(h.keeper);
    ASSERT_NO_FATAL_FAILURE(showAndWait(window));
    QSignalSpy asked(&window, &frmHistory::replayRequested);
    QTableView& games = *window.gamesView();

    const int row = rowWithMoves(games, 100);
    const QRect cell = games.visualRect(games.model()->index(row, 2));
    QTest::mouseClick(games.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(games.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][0].toString().toStdString(), h.file(2).string());

    games.setFocus();
    games.setCurrentIndex(games.model()->index(rowWithMoves(games, 7), 0));
    QTest::keyClick(&games, Qt::Key_Return);
    QTest::keyClick(&games, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[1][0].toString().toStdString(), h.file(3).string());
    EXPECT_EQ(asked[2][0].toString().toStdString(), h.file(3).string());
}

TEST(HistoryWindow, AGameIsDeletedOnlyWhenThePlayerSaysYes) {
    History h;
    Player player;
    frmHistory window(h.keeper);
    ASSERT_NO_FATAL_FAILURE(showAndWait(window));
    QTableView& games = *window.gamesView();
    EXPECT_FALSE(window.deleteButton()->isEnabled());
    games.selectRow(rowWithMoves(games, 12));
    ASSERT_TRUE(window.deleteButton()->isEnabled());

    player.answers = {QMessageBox::No};
    window.deleteButton()->click();
    ASSERT_EQ(player.boxes.size(), 1);
    EXPECT_EQ(player.boxes[0], qs("この対局の記録を削除しますか？"));
    EXPECT_EQ(player.buttons[0].join('|'), qs("はい(&Y)|いいえ(&N)"));
    EXPECT_TRUE(fs::exists(h.file(0)));
    EXPECT_EQ(games.model()->rowCount(), 5);

    player.answers = {QMessageBox::Yes};
    window.deleteButton()->click();
    ASSERT_EQ(player.boxes.size(), 2);
    EXPECT_FALSE(fs::exists(h.file(0)));
    EXPECT_EQ(games.model()->rowCount(), 4);
    EXPECT_EQ(rowWithMoves(games, 12), -1);
    EXPECT_EQ(rowsOf(games, {6}), (std::vector<QStringList>{{"0"}, {"7"}, {"100"}, {"3"}})); // still the latest first
    EXPECT_EQ(window.pathAt(games.selectionModel()->selectedRows().value(0).row()).toStdString(), h.file(1).string())
        << "the last row is chosen now, as the one deleted was last";
    // The statistics without it: the first sea now has one win less.
    EXPECT_EQ(window.statisticsTable()->item(0, 2)->text(), qs("3"));
    EXPECT_EQ(window.statisticsTable()->item(0, 3)->text(), qs("1"));
    // The list reads without the file, from the index as it was left.
    const HistoryListing listing = openHistory((h.data / "history").string());
    EXPECT_EQ(listing.filesRead, 0u);
    EXPECT_EQ(listing.games.size(), 4u);
    EXPECT_EQ(player.boxes.size(), 2); // no other box came
}

TEST(HistoryWindow, AGameIsExportedWhereThePlayerChooses) {
    History h;
    Player player;
    frmHistory window(h.keeper);
    ASSERT_NO_FATAL_FAILURE(showAndWait(window));
    window.gamesView()->selectRow(rowWithMoves(*window.gamesView(), 7));

    const fs::path target = h.tmp.path() / "mine.tvr";
    QString proposed;
    QStringList filters;
    player.onFile = [&](QFileDialog& dialog) {
        proposed = dialog.selectedFiles().value(0);
        filters = dialog.nameFilters();
        chooseFile(dialog, QString::fromStdString(target.string())); // QFileDialog's own, which checks the name
    };
    window.exportButton()->click();
    EXPECT_TRUE(proposed.endsWith(qs("/game3.tvr"))) << proposed.toStdString();
    EXPECT_EQ(filters.join('|'), qs("対局の記録 (*.tvr)|すべてのファイル (*)"));
    EXPECT_EQ(testing::slurp(target), testing::slurp(h.file(3)));

    // What cannot be written to is refused, and a box says why: here a device, which the
    // dialog first asks to replace.
    player.onFile = [&](QFileDialog& dialog) { chooseFile(dialog, qs("/dev/null")); };
    player.answers = {QMessageBox::Yes};
    window.exportButton()->click();
    ASSERT_EQ(player.boxes.size(), 2);
    EXPECT_TRUE(player.boxes[1].startsWith(qs(text::CannotWriteFile))) << player.boxes[1].toStdString();
    EXPECT_TRUE(player.boxes[1].endsWith(qs("/dev/null"))) << player.boxes[1].toStdString();
}

// The files that are not records are said in one box, after the window has shown, and not
// again when the list is read after a deletion; reload says them again.
TEST(HistoryWindow, FilesThatAreNoRecordsAreSaidInOneBox) {
    History h;
    testing::spit(h.data / "history" / "a-garbage.tvr", "not a record");
    testing::spit(h.data / "history" / "b-garbage.tvr", "not one either");
    Player player;
    player.answers = {QMessageBox::Ok, QMessageBox::Yes};
    frmHistory window(h.keeper);
    EXPECT_TRUE(player.boxes.isEmpty());
    ASSERT_NO_FATAL_FAILURE(showAndWait(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !player.boxes.isEmpty(); }));
    EXPECT_TRUE(player.boxes[0].startsWith(qs(text::HistorySkipped) + '\n')) << player.boxes[0].toStdString();
    EXPECT_TRUE(player.boxes[0].contains(qs("a-garbage.tvr:1: "))) << player.boxes[0].toStdString();
    EXPECT_TRUE(player.boxes[0].endsWith(qs(text::HistorySkippedMore) + '1')) << player.boxes[0].toStdString();
    EXPECT_EQ(window.gamesView()->model()->rowCount(), 5);

    window.gamesView()->selectRow(0);
    window.deleteButton()->click();
    QTest::qWait(50);
    EXPECT_EQ(player.boxes.size(), 2); // the question, and no warning after it
    window.reload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.boxes.size() == 3; }));
    EXPECT_EQ(player.boxes[2], player.boxes[0]);
}

// The chart is measured from the font: twice the font, twice the chart; the bars of a row
// are as long as its games, on one scale for all rows, and the painting follows the layout.
TEST(HistoryChart, MeasuredFromTheFontAndPaintedToScale) {
    const std::vector<SeaStatistics> rows{
        {.setName = "標準海域", .games = 10, .won = 6, .lost = 2, .drawn = 2},
        {.setName = "群島海域", .opponent = Opponent::Strong, .games = 5, .won = 1, .lost = 4, .drawn = 0},
    };
    QFont small = QApplication::font(), large = QApplication::font();
    small.setPixelSize(12);
    large.setPixelSize(24);
    const HistoryChart::Layout a = HistoryChart::layout(rows, QFontMetricsF(small), 600, 1);
    const HistoryChart::Layout b = HistoryChart::layout(rows, QFontMetricsF(large), 600, 1);
    EXPECT_NEAR(b.height / a.height, 2.0, 0.15);
    EXPECT_NEAR(b.bars[0][0].height() / a.bars[0][0].height(), 2.0, 0.15);

    for (qreal ratio : {1.0, 1.5, 2.0}) {
        const HistoryChart::Layout l = HistoryChart::layout(rows, QFontMetricsF(small), 600, ratio);
        auto width = [&](int row, int part) { return l.bars[row][part].width(); };
        const qreal unit = (width(0, 0) + width(0, 1) + width(0, 2)) / 10;
        EXPECT_NEAR(width(0, 0), 6 * unit, 1) << ratio;
        EXPECT_NEAR(width(0, 1), 2 * unit, 1) << ratio;
        EXPECT_NEAR(width(1, 0), 1 * unit, 1) << ratio;
        EXPECT_NEAR(width(1, 1), 4 * unit, 1) << ratio;
        EXPECT_EQ(width(1, 2), 0) << ratio;
        EXPECT_EQ(l.bars[0][1].left(), l.bars[0][0].right());
        for (const auto& bar : l.bars)
            for (const QRectF& part : bar)
                for (qreal edge : {part.left(), part.right(), part.top(), part.bottom()})
                    EXPECT_DOUBLE_EQ(edge * ratio, std::round(edge * ratio)) << "on a device pixel at " << ratio;
    }

    HistoryChart chart;
    chart.setFont(small);
    chart.setStatistics(rows);
    EXPECT_GE(chart.sizeHint().height(), static_cast<int>(a.height));
    chart.resize(600, chart.sizeHint().height());
    for (qreal ratio : {1.0, 2.0}) {
        QImage picture(chart.size() * ratio, QImage::Format_RGB32);
        picture.setDevicePixelRatio(ratio);
        chart.render(&picture);
        const HistoryChart::Layout l = HistoryChart::layout(rows, QFontMetricsF(small), 600, ratio);
        for (int part : {0, 1, 2}) {
            // Near the top left corner of the part: inside it, clear of the count in its middle.
            const QPointF corner = l.bars[0][part].topLeft() + QPointF(1, 1);
            EXPECT_EQ(picture.pixelColor((corner * ratio).toPoint()), HistoryChart::colour(HistoryChart::Part(part)))
                << part << " at " << ratio;
        }
    }
}

} // namespace
} // namespace tv

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tv::installJapaneseQtTexts(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
