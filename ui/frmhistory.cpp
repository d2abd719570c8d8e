// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmhistory.h"

#include "control/gamekeeper.h"
#include "data/files.h"
#include "game/texts.h"
#include "ui/historychart.h"
#include "ui/historytexts.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTableWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace tv {

namespace {

// The role of the value a column is sorted by: the time, the number of moves, or the text.
constexpr int SortRole = Qt::UserRole;

// All the program's texts are UTF-8 C strings.
QString words(const char* utf8) { return QString::fromUtf8(utf8); }

// Boxes are written with CR LF line breaks, as they are stored in the log.
QString toDisplay(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString opponentWords(Opponent opponent) {
    // Any opponent other than Strong is shown as the standard strength.
    return words(opponent == Opponent::Strong ? text::MenuStrengthStrong : text::MenuStrengthStandard);
}

QString outcomeWords(PlayerOutcome outcome) {
    switch (outcome) {
    case PlayerOutcome::Won: return words(historytext::Won);
    case PlayerOutcome::Lost: return words(historytext::Lost);
    case PlayerOutcome::Drawn: return words(historytext::Drawn);
    // Abandoned breaks out to the return below, which also covers any value outside the listed
    // cases.
    case PlayerOutcome::Abandoned: break;
    }
    return words(historytext::Abandoned);
}

QString reasonWords(const std::optional<Ending>& result) {
    // A game with no recorded ending is shown as unfinished.
    if (!result) return words(historytext::Unfinished);
    switch (result->reason) {
    case Ending::Reason::Landing: return words(historytext::ByLanding);
    case Ending::Reason::NoMobilePiece: return words(historytext::ByNoMobilePiece);
    case Ending::Reason::DrawLine: return words(historytext::ByDrawLine);
    case Ending::Reason::NoLegalMove: return words(historytext::ByNoLegalMove);
    case Ending::Reason::Resigned: return words(historytext::ByResignation);
    case Ending::Reason::Abandoned: break;
    }
    return words(historytext::ByAbandoning);
}

} // namespace

// The games of the history, a row each, with the words shown and the values sorted by.
class HistoryGamesModel : public QAbstractTableModel {
  public:
    // The column order is the order of cells and of the header titles; Columns is the count that
    // sizes both arrays. The When and Moves slots of cells stay empty because those columns read
    // when and moves.
    enum Column { When, Sea, Opponent, Order, Result, Reason, Moves, Columns };

    using QAbstractTableModel::QAbstractTableModel;

    struct Row {
        QString path, when;
        // This is empty when the start time could not be parsed.
        std::optional<qint64> sortWhen;
        std::array<QString, Columns> cells;
        qlonglong moves = 0;
    };

    // The rows of the games, with the words shown and the values sorted by; made on any
    // thread.
    static std::vector<Row> rowsOf(const std::vector<HistoryEntry>& games) {
        std::vector<Row> rows;
        rows.reserve(games.size());
        for (const HistoryEntry& g : games) {
            const RecordHeader& h = g.header;
            Row r;
            r.path = QString::fromStdString(g.path);
            // If the start time does not parse, it is shown raw and gets no sort value.
            if (const std::optional<std::int64_t> when = isoSeconds(h.started)) {
                r.when = QDateTime::fromSecsSinceEpoch(*when).toString(words(historytext::DateFormat));
                r.sortWhen = static_cast<qint64>(*when);
            } else {
                r.when = QString::fromStdString(h.started); // shown as it is, first of all when sorted
            }
            r.cells[Sea] = QString::fromStdString(h.setName);
            r.cells[Opponent] = opponentWords(opponentOf(h));
            r.cells[Order] = words(h.first == Side::Player ? historytext::First : historytext::Second);
            r.cells[Result] = outcomeWords(playerOutcome(h));
            r.cells[Reason] = reasonWords(h.result);
            r.moves = static_cast<qlonglong>(g.moves);
            rows.push_back(std::move(r));
        }
        return rows;
    }

    // A reset makes the proxy sort the rows again and clears the view's selection.
    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }

    QString path(int row) const {
        // A row out of range, including -1 from an invalid index, gives an empty path, which every
        // caller takes as no game chosen.
        return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].path : QString();
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // The table is flat: only the root has rows or columns.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Columns; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        const Row& r = rows_[static_cast<std::size_t>(index.row())];
        const int column = index.column();
        if (role == Qt::DisplayRole) {
            if (column == When) return r.when;
            if (column == Moves) return r.moves;
            return r.cells[static_cast<std::size_t>(column)];
        }
        if (role == SortRole) {
            if (column == When)
                return r.sortWhen ? QVariant(*r.sortWhen) : QVariant(std::numeric_limits<qint64>::min());
            if (column == Moves) return r.moves;
            return r.cells[static_cast<std::size_t>(column)];
        }
        // The number of moves is right-aligned; every other column uses the default alignment.
        if (role == Qt::TextAlignmentRole && column == Moves) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The titles are indexed by Column and must stay in the enum's order.
        static constexpr std::array<const char*, Columns> Titles{
            historytext::When,   historytext::Sea,    historytext::Opponent, historytext::Order,
            historytext::Result, historytext::Reason, historytext::Moves};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < Columns)
            return words(Titles[static_cast<std::size_t>(section)]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

  private:
    std::vector<Row> rows_;
};

// What one reading of the history gives the window. Made without touching a widget, so
// that a reload can make it on a worker while the window goes on.
struct HistoryReading {
    std::vector<std::string> skipped;
    std::vector<SeaStatistics> statistics;
    std::vector<HistoryGamesModel::Row> rows;
};

namespace {

// No widget is touched here, so this runs both on the main thread, from load, and on the worker,
// from reload.
HistoryReading readHistory(const std::string& folder) {
    HistoryListing listing = openHistory(folder);
    HistoryReading reading;
    reading.skipped = std::move(listing.skipped);
    reading.statistics = historyStatistics(listing.games);
    reading.rows = HistoryGamesModel::rowsOf(listing.games);
    return reading;
}

// The games' table sizes a column to its widest text: texts repeat from row to row (the
// same sea, the same result), so each different text is measured once, not once a row.
class GamesView : public QTableView {
  public:
    using QTableView::QTableView;

  protected:
    // Returns -1 when there is no model or no visible row, so the header keeps its own size. One
    // pixel is added for the grid line.
    int sizeHintForColumn(int column) const override {
        const QAbstractItemModel* shown = model();
        if (shown == nullptr) return -1;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        QSet<QString> measured;
        int widest = -1;
        for (int row = 0; row < shown->rowCount(); ++row) {
            // Hidden rows do not count towards the width.
            if (isRowHidden(row)) continue;
            const QModelIndex index = shown->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            // Only the first row with a given text is measured.
            if (measured.contains(text)) continue;
            measured.insert(text);
            widest = std::max(widest, itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
        return widest < 0 ? -1 : widest + (showGrid() ? 1 : 0);
    }
};

} // namespace

// A keeper without a folder keeps no games: its history is empty, not a folder "history"
// wherever the program runs.
frmHistory::frmHistory(const GameKeeper& keeper, QWidget* owner)
    : frmHistory(keeper.folder().empty() ? std::string() : keeper.historyFolder(), owner) {}

frmHistory::frmHistory(std::string historyFolder, QWidget* owner)
    : QWidget(owner, Qt::Window), folder_(std::move(historyFolder)), readers_(std::make_unique<QThreadPool>()),
      exportFolder_(QDir::homePath()) {
    // With a single worker, readings run one at a time, in the order they were started.
    readers_->setMaxThreadCount(1);
    setWindowTitle(words(historytext::Caption));

    statistics_ = new QTableWidget(0, 9, this);
    statistics_->setHorizontalHeaderLabels(
        {words(historytext::Sea), words(historytext::Opponent), words(historytext::Games), words(historytext::Won),
         words(historytext::Lost), words(historytext::Drawn), words(historytext::Abandoned),
         words(historytext::Resigned), words(historytext::LongestRun)});
    statistics_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    statistics_->setSelectionMode(QAbstractItemView::NoSelection);
    statistics_->verticalHeader()->hide();
    statistics_->setFocusPolicy(Qt::NoFocus);
    statistics_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    statistics_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    chart_ = new HistoryChart(this);

    model_ = new HistoryGamesModel(this);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    sorted_->setSortRole(SortRole);
    games_ = new GamesView(this);
    games_->setModel(sorted_);
    games_->setSortingEnabled(true);
    // The sort is set before the first load, so the first rows already appear in order.
    games_->sortByColumn(HistoryGamesModel::When, Qt::DescendingOrder); // the latest game first
    games_->setSelectionBehavior(QAbstractItemView::SelectRows);
    games_->setSelectionMode(QAbstractItemView::SingleSelection);
    games_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    games_->verticalHeader()->hide();
    // The filter lets Return and Enter open the current game, as a double-click does.
    games_->installEventFilter(this);
    connect(games_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        // The clicked row is a row of the sorted view; pathAt maps it back to the model.
        const QString path = pathAt(index.row());
        if (!path.isEmpty()) emit replayRequested(path);
    });

    delete_ = new QPushButton(words(historytext::Delete), this);
    export_ = new QPushButton(words(historytext::Export), this);
    connect(delete_, &QPushButton::clicked, this, &frmHistory::deleteSelected);
    connect(export_, &QPushButton::clicked, this, &frmHistory::exportSelected);
    // Delete and export both need a chosen game.
    auto enableButtons = [this] {
        const bool chosen = !selectedPath().isEmpty();
        delete_->setEnabled(chosen);
        export_->setEnabled(chosen);
    };
    connect(games_->selectionModel(), &QItemSelectionModel::selectionChanged, this, enableButtons);
    // A reset clears the selection, so the buttons are disabled after every reading, including the
    // first one made by the constructor.
    connect(sorted_, &QAbstractItemModel::modelReset, this, enableButtons);

    // The statistics and their chart above, the games below.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addWidget(export_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statistics_);
    layout->addWidget(chart_);
    layout->addWidget(games_, 1);
    layout->addLayout(buttons);

    // The first reading is made here, not on the worker, so the columns already fit their contents
    // when the window's width is worked out. true asks for the warning about skipped files.
    load(true);
    // Wide enough for every column of the games, and some forty lines tall.
    const int width = games_->horizontalHeader()->length() + 2 * games_->frameWidth() +
                      games_->verticalScrollBar()->sizeHint().width();
    const QMargins margins = layout->contentsMargins();
    resize(std::max(width, statistics_->minimumWidth()) + margins.left() + margins.right(),
           fontMetrics().height() * 40);
}

frmHistory::~frmHistory() {
    // The destructor blocks until a running reading finishes. Its queued reply then finds the
    // QPointer empty and does nothing.
    readers_->waitForDone(); // no reading outlives the window it was for
}

void frmHistory::reload() {
    // Read on a worker: a long history takes a while to list, and the window (with the
    // game's own beside it) goes on meanwhile. A reading overtaken by a later one is
    // dropped.
    const std::uint64_t reading = ++readings_;
    readers_->start([window = QPointer<frmHistory>(this), reading, folder = folder_] {
        // The result reaches the main thread through a queued call on the application object. The
        // window is checked there, when the call runs, not here.
        auto read = std::make_shared<HistoryReading>(readHistory(folder));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window, reading, read] {
                if (window && window->readings_ == reading) window->showReading(std::move(*read), true);
            },
            Qt::QueuedConnection);
    });
}

void frmHistory::load(bool said) {
    // Raising the count makes the result of any reload still on the worker be dropped.
    ++readings_; // a reading still on its way is older than this one
    showReading(readHistory(folder_), said);
}

void frmHistory::showReading(HistoryReading reading, bool said) {
    skipped_ = std::move(reading.skipped);
    // The warning is shown from the event loop, after this call, and any constructor that made it,
    // has returned.
    if (said && !skipped_.empty())
        QTimer::singleShot(0, this, [this, text = toDisplay(skippedWarning(skipped_))] { warn(text); });

    const std::vector<SeaStatistics>& stats = reading.statistics;
    // The statistics table is rebuilt in full for each reading; setItem takes ownership of every
    // item.
    statistics_->setRowCount(static_cast<int>(stats.size()));
    for (int r = 0; r < static_cast<int>(stats.size()); ++r) {
        const SeaStatistics& s = stats[static_cast<std::size_t>(r)];
        statistics_->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(s.setName)));
        statistics_->setItem(r, 1, new QTableWidgetItem(opponentWords(s.opponent)));
        int column = 2;
        // These fill columns 2 to 8 in the order of the header labels.
        for (int n : {s.games, s.won, s.lost, s.drawn, s.abandoned, s.resigned, s.longestRun}) {
            auto* item = new QTableWidgetItem(QString::number(n));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            statistics_->setItem(r, column++, item);
        }
    }
    chart_->setStatistics(stats);
    model_->setRows(std::move(reading.rows));
    // The columns are refitted to the new texts.
    fitToFont();
}

void frmHistory::fitToFont() {
    // Rows as tall as the font needs, columns as wide as what they show: the same at every
    // display scale and font size.
    const int rowHeight = fontMetrics().height() * 3 / 2;
    for (QTableView* table : {static_cast<QTableView*>(statistics_), games_}) {
        table->verticalHeader()->setMinimumSectionSize(rowHeight);
        table->verticalHeader()->setDefaultSectionSize(rowHeight);
        table->resizeColumnsToContents();
    }
    // The statistics show every column, and every row up to eight; more scroll.
    const int shown = std::min(statistics_->rowCount(), 8);
    statistics_->setVerticalScrollBarPolicy(statistics_->rowCount() > shown ? Qt::ScrollBarAsNeeded
                                                                            : Qt::ScrollBarAlwaysOff);
    const int scrollBar = statistics_->rowCount() > shown ? statistics_->verticalScrollBar()->sizeHint().width() : 0;
    statistics_->setMinimumWidth(statistics_->horizontalHeader()->length() + 2 * statistics_->frameWidth() + scrollBar);
    // The height is the header plus the shown rows and the frame; with no statistics, only the
    // header is shown.
    statistics_->setFixedHeight(statistics_->horizontalHeader()->sizeHint().height() + shown * rowHeight +
                                2 * statistics_->frameWidth());
}

void frmHistory::changeEvent(QEvent* event) {
    // A font change refits rows and columns before the base class handles the event.
    if (event->type() == QEvent::FontChange) fitToFont();
    QWidget::changeEvent(event);
}

// row is a row of the sorted view. An invalid row maps to source row -1, which gives an empty
// path.
QString frmHistory::pathAt(int row) const { return model_->path(sorted_->mapToSource(sorted_->index(row, 0)).row()); }

QString frmHistory::selectedPath() const {
    const QModelIndexList rows = games_->selectionModel()->selectedRows();
    // Single selection allows at most one chosen row.
    return rows.isEmpty() ? QString() : pathAt(rows.front().row());
}

bool frmHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == games_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QString path = pathAt(games_->currentIndex().row());
            if (!path.isEmpty()) emit replayRequested(path);
            // Return and Enter are consumed even when no row is current, so they never reach the
            // table's own handling.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmHistory::warn(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(AppTitle), text, QMessageBox::Ok, this);
    box.exec();
}

void frmHistory::deleteSelected() {
    const QString path = selectedPath();
    if (path.isEmpty()) return;
    // Taken before asking: a reading of the list may arrive while the question is open.
    const int row = games_->selectionModel()->selectedRows().front().row();
    QMessageBox ask(QMessageBox::Question, QString::fromUtf8(AppTitle), words(historytext::AskDelete),
                    QMessageBox::Yes | QMessageBox::No, this);
    ask.setDefaultButton(QMessageBox::No);
    if (ask.exec() != QMessageBox::Yes) return;
    // A nonzero errno value is reported, and the list is read again whether or not the deletion
    // worked.
    if (int err = deleteHistoryGame(path.toStdString()))
        warn(words(historytext::CannotDelete) + QLatin1Char('\n') +
             toDisplay(fileErrorFromErrno(err, path.toStdString()).description));
    // The list is read again at once, without repeating the warning about skipped files.
    load(false);
    // The next game takes the place of the one deleted.
    if (sorted_->rowCount() > 0) games_->selectRow(std::min(row, sorted_->rowCount() - 1));
}

void frmHistory::exportSelected() {
    const QString path = selectedPath();
    if (path.isEmpty()) return;
    // The suggested name is the part after the last '/'; a path with no '/' is used whole.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString target = QFileDialog::getSaveFileName(this, QString(), QDir(exportFolder_).filePath(name),
                                                        words(historytext::RecordFilesFilter) + QStringLiteral(";;") +
                                                            words(text::AllFilesFilter));
    if (target.isEmpty()) return;
    // The next export starts in this folder, even if this export fails.
    exportFolder_ = QFileInfo(target).absolutePath();
    std::string failed;
    // failed names the file that failed: the target means the write failed, and any other file
    // means the read failed.
    if (int err = exportHistoryGame(path.toStdString(), target.toStdString(), &failed))
        warn(words(failed == target.toStdString() ? text::CannotWriteFile : text::CannotReadFile) + QLatin1Char('\n') +
             toDisplay(fileErrorFromErrno(err, failed).description));
}

} // namespace tv
