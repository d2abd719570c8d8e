// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmreplay.h"

#include "appicon.h"
#include "data/estimatecache.h"
#include "data/recordfile.h"
#include "engine/review.h"
#include "game/texts.h"
#include "picturebox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// QString::fromStdString reads the bytes as UTF-8, so set names and the log's words keep their
// Japanese text.
QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }

// The header's facts in a line: the sea, when, who moved first, against whom, the result.
QString headline(const GameRecord& r) {
    // The start time as it is stored; when it parses as ISO 8601 it is rewritten in local time as
    // year-month-day hours:minutes, otherwise the stored text is shown as it is.
    QString when = QString::fromStdString(r.header.started);
    const QDateTime started = QDateTime::fromString(when, Qt::ISODate);
    if (started.isValid()) when = started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // The opponent counts as strong only when the computer field begins with "engine"; any other
    // value, empty included, shows as the standard opponent.
    const bool strong = r.header.computer.starts_with("engine");
    // A header with no result shows the game as unfinished.
    QString result = QString::fromUtf8(text::ResultUnfinished);
    if (r.header.result) {
        const Ending& e = *r.header.result;
        using W = Ending::Winner;
        using R = Ending::Reason;
        // Abandoned takes precedence over the winner; otherwise the winner chooses the words, and
        // a winner that is neither side reads as a draw.
        result = QString::fromUtf8(e.reason == R::Abandoned  ? text::ResultAbandoned
                                   : e.winner == W::Player   ? text::ResultPlayerWins
                                   : e.winner == W::Computer ? text::ResultComputerWins
                                                             : text::ResultDraw);
        // Only these five reasons have a phrase; any other reason leaves null, and nothing is
        // added.
        const char* reason = e.reason == R::Landing         ? text::ReasonLanding
                             : e.reason == R::NoMobilePiece ? text::ReasonNoMobilePiece
                             : e.reason == R::DrawLine      ? text::ReasonDrawLine
                             : e.reason == R::NoLegalMove   ? text::ReasonNoLegalMove
                             : e.reason == R::Resigned      ? text::ReasonResigned
                                                            : nullptr;
        // The reason is added only when someone won, so a draw shows no reason even when its
        // reason is the draw line.
        if (reason != nullptr && e.winner != W::Nobody)
            result += QStringLiteral("（%1）").arg(QString::fromUtf8(reason));
    }
    // Five fields separated by full-width spaces: set name, start time, who moved first, opponent
    // and result.
    return QStringLiteral("%1　%2　%3　%4　%5")
        .arg(fromUtf8(r.header.setName), when,
             QString::fromUtf8(r.header.first == Side::Player ? text::PlayerFirst : text::PlayerSecond),
             QString::fromUtf8(strong ? text::OpponentStrong : text::OpponentStandard), result);
}

} // namespace

frmReplay::frmReplay(GameRecord record, const KomaDefinition& definition, const std::string& programDir,
                     Frontend& pictures, int scalePercent, QWidget* parent)
    : QWidget(parent, Qt::Window), record_(std::move(record)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(applicationIcon());
    setWindowTitle(QString::fromUtf8(text::ReplayTitle) + QStringLiteral(" - ") + fromUtf8(record_.header.setName));
    definition_ = definition;
    programDir_ = programDir;
    boxes_ = &pictures;
    scale_ = scalePercent;
    // One entry per position, the start included, so lastPosition() is the count minus one; it
    // must be filled before the slider, the move list and the progress bar below take their ranges
    // from it.
    positions_ = replayPositions(definition, record_.start, record_.header.first, record_.moves);
    board_.adoptDefinition(definition);
    // The board copy gets a layout computed from the definition's board size and square size, so
    // the renderer can draw this record's set without the game in progress.
    board_.layout = Layout::compute(board_.MaxX, board_.MaxY, board_.XSize, board_.YSize);
    board_.programDir = programDir;
    // The pictures are read once here; a picture that cannot be read is reported through the given
    // Frontend.
    renderer_.loadPictures(board_, pictures);
    renderer_.revealComputer = true;

    picture_ = new PictureBox(this);
    const Layout& l = board_.layout;
    // Placed at the window's scale, then fixed to that size, so the layouts below neither stretch
    // nor shrink the board.
    picture_->place(QRect(0, 0, l.BanFRWidth, l.BanFRHeight), scalePercent);
    picture_->setFixedSize(picture_->size());

    // Every step button takes no focus, so the arrow keys stay with the window's shortcuts instead
    // of moving the focus between buttons.
    auto button = [this](const char* caption, const QString& tip) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus);
        // Narrow, so that the slider between them has the room.
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("▶|")) * 2 + 8);
        return b;
    };
    QPushButton* first = button("|◀", QStringLiteral("Home"));
    QPushButton* previous = button("◀", QStringLiteral("←"));
    QPushButton* next = button("▶", QStringLiteral("→"));
    QPushButton* last = button("▶|", QStringLiteral("End"));
    slider_ = new QSlider(Qt::Horizontal, this);
    // One slider step per position: 0 is the start, lastPosition() the end.
    slider_->setRange(0, static_cast<int>(lastPosition()));
    slider_->setFocusPolicy(Qt::NoFocus);
    counter_ = new QLabel(this);
    all_ = new QCheckBox(QString::fromUtf8(text::ReplayShowAll), this);
    all_->setFocusPolicy(Qt::NoFocus);
    // Checked from the start, to match revealComputer set above: the window opens with the
    // computer's classes shown.
    all_->setChecked(true);
    moves_ = new QListWidget(this);
    moves_->setFocusPolicy(Qt::NoFocus);
    moves_->setWordWrap(true);
    // Row k holds position k, so goTo can use the same number for the list row and the slider
    // value.
    for (std::size_t k = 0; k < positions_.size(); ++k) moves_->addItem(moveText(k));
    graph_ = new EstimateGraph(this);
    graph_->setToolTip(QString::fromUtf8(text::ReviewChanceTip));
    // Empty, but sized for every position, so the graph spans the whole game before the first
    // estimate comes.
    graph_->setValues({}, positions_.size());
    graph_->onJump = [this](std::size_t k) { goTo(k); };
    review_ = new QPushButton(QString::fromUtf8(text::ReviewStart), this);
    stop_ = new QPushButton(QString::fromUtf8(text::ReviewStop), this);
    stop_->setEnabled(false);
    progress_ = new QProgressBar(this);
    // Counts estimates received, one per position.
    progress_->setRange(0, static_cast<int>(positions_.size()));
    progress_->setValue(0);
    turning_ = new QLabel(this);
    turning_->setWordWrap(true);
    // Rich text makes the turning points links; their href holds the move number that
    // linkActivated below reads back.
    turning_->setTextFormat(Qt::RichText);
    QPushButton* hint = new QPushButton(QString::fromUtf8(text::ReviewHint), this);
    hintText_ = new QLabel(this);
    for (QPushButton* b : {review_, stop_, hint}) b->setFocusPolicy(Qt::NoFocus);
    auto* info = new QLabel(headline(record_), this);
    QPushButton* open = new QPushButton(QString::fromUtf8(text::ReplayOpen), this);
    open->setFocusPolicy(Qt::NoFocus);
    info->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* steps = new QHBoxLayout;
    for (QPushButton* b : {first, previous}) steps->addWidget(b);
    steps->addWidget(slider_, 1);
    for (QPushButton* b : {next, last}) steps->addWidget(b);
    steps->addWidget(counter_);
    auto* reviewRow = new QHBoxLayout;
    reviewRow->addWidget(review_);
    reviewRow->addWidget(progress_, 1);
    reviewRow->addWidget(stop_);
    auto* hintRow = new QHBoxLayout;
    hintRow->addWidget(hint);
    hintRow->addWidget(hintText_, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(picture_);
    left->addLayout(steps);
    left->addWidget(graph_);
    left->addLayout(reviewRow);
    left->addWidget(turning_);
    left->addLayout(hintRow);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(all_);
    right->addWidget(moves_, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    auto* whole = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(info, 1);
    top->addWidget(open);
    whole->addLayout(top);
    whole->addLayout(body, 1);

    connect(first, &QPushButton::clicked, this, [this] { goTo(0); });
    // Previous stops at 0 instead of wrapping the unsigned position round; next stops at the last
    // position.
    connect(previous, &QPushButton::clicked, this, [this] { goTo(position_ == 0 ? 0 : position_ - 1); });
    connect(next, &QPushButton::clicked, this, [this] { goTo(std::min(position_ + 1, lastPosition())); });
    connect(last, &QPushButton::clicked, this, [this] { goTo(lastPosition()); });
    // Negative values become 0 before the unsigned cast; currentRowChanged gives -1 when the list
    // loses its current row, which would otherwise turn into a huge position.
    connect(slider_, &QSlider::valueChanged, this, [this](int v) { goTo(static_cast<std::size_t>(std::max(0, v))); });
    connect(moves_, &QListWidget::currentRowChanged, this,
            [this](int row) { goTo(static_cast<std::size_t>(std::max(0, row))); });
    connect(all_, &QCheckBox::toggled, this, &frmReplay::showAll);
    connect(review_, &QPushButton::clicked, this, &frmReplay::startReview);
    connect(stop_, &QPushButton::clicked, this, &frmReplay::stopReview);
    connect(hint, &QPushButton::clicked, this, &frmReplay::showHint);
    connect(open, &QPushButton::clicked, this, &frmReplay::openAnother);
    // The href is the move number; text that is not a number converts to 0, the start.
    connect(turning_, &QLabel::linkActivated, this,
            [this](const QString& move) { goTo(static_cast<std::size_t>(move.toULongLong())); });
    // The keys step whatever has the focus in the window.
    auto key = [this](QKeySequence keys, auto step) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        // A window shortcut fires whenever this window is active, whichever of its widgets has the
        // focus.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        // Each key clicks its button, so keyboard and mouse take the same path and the same
        // clamping.
        connect(action, &QAction::triggered, this, step);
    };
    key(QKeySequence(Qt::Key_Home), [first] { first->click(); });
    key(QKeySequence(Qt::Key_Left), [previous] { previous->click(); });
    key(QKeySequence(Qt::Key_Right), [next] { next->click(); });
    key(QKeySequence(Qt::Key_End), [last] { last->click(); });

    // goTo returns early when asked for the position already shown; with a record of no moves,
    // position_ left at 0 would make goTo(0) draw nothing.
    position_ = lastPosition() + 1; // nothing shown yet
    goTo(lastPosition());
    // Widened by half the widest move row, so long move texts are more readable from the start.
    resize(sizeHint().width() + moves_->sizeHintForColumn(0) / 2, sizeHint().height());
}

frmReplay* frmReplay::open(const std::string& path, const std::string& programDir, Frontend& boxes, int scalePercent,
                           QWidget* parent) {
    // readRecordFile reads and checks the file against the sets under programDir; any fault other
    // than None stops here.
    RecordFile file = readRecordFile(programDir, path);
    if (file.fault != RecordFault::None) {
        std::string reason = file.message;
        // A missing or changed set gets its own lead-in before the file's message; every other
        // fault shows the message alone.
        if (file.fault == RecordFault::SetMissing || file.fault == RecordFault::SetChanged)
            reason =
                std::string(file.fault == RecordFault::SetMissing ? text::ReplaySetMissing : text::ReplaySetChanged) +
                file.message;
        boxes.MsgBox(std::string(text::ReplayCannotOpen) + text::CRLF + reason, MsgButtons::OK, AppTitle,
                     MsgIcon::Exclamation);
        return nullptr;
    }
    // The record is moved into the window; path and hash are given afterwards, which lets the
    // review find and save its cache beside the file.
    auto* window = new frmReplay(std::move(file.record), file.definition, programDir, boxes, scalePercent, parent);
    window->setRecordFile(path, file.sha256);
    return window;
}

frmReplay::~frmReplay() {
    // Asks a running review to stop, then waits for its thread, so the thread has ended before the
    // members it reads are destroyed.
    stopping_ = true;
    if (worker_.joinable()) worker_.join();
}

void frmReplay::setRecordFile(const std::string& path, const std::string& sha256) {
    recordPath_ = path;
    recordSha256_ = sha256;
}

void frmReplay::startReview() {
    // A review already running is not started again.
    if (reviewing()) return;
    if (worker_.joinable()) worker_.join(); // an earlier review, over
    // Both flags and the estimates are reset before the thread starts, so the new review's first
    // estimate is index 0, as estimateCame requires.
    stopping_ = false;
    reviewDone_ = false;
    estimates_.clear();
    graph_->setValues({}, positions_.size());
    graph_->setTurningPoints({});
    turning_->clear();
    progress_->setValue(0);
    review_->setEnabled(false);
    stop_->setEnabled(true);
    // The thread reads only what stays as it is while the window lives: the record, its
    // positions and the definition. What it finds comes back through the event loop.
    worker_ = std::thread([this] {
        // post queues a call on the window's thread; the worker never touches a widget itself.
        auto post = [this](auto f) { QMetaObject::invokeMethod(this, f, Qt::QueuedConnection); };
        // The key joins the file's hash with the review's playouts and seed, so a different file
        // or different settings miss the cache.
        const EstimateKey key{recordSha256_, ReviewPlayouts, ReviewSeed};
        // Only a record opened from a file, with both path and hash, is looked up or saved; a game
        // in memory is always computed.
        const bool cached = !recordPath_.empty() && !recordSha256_.empty();
        if (cached)
            if (std::optional<std::vector<double>> kept = loadEstimateCache(recordPath_, key, positions_.size())) {
                for (std::size_t k = 0; k < kept->size(); ++k) post([this, k, v = (*kept)[k]] { estimateCame(k, v); });
                post([this] { reviewEnded(true); });
                return;
            }
        std::vector<double> all;
        for (std::size_t k = 0; k < positions_.size(); ++k) {
            // chanceAt is given the stop flag so it can end mid-search; no value, or a stop seen
            // afterwards, ends the review as incomplete.
            const std::optional<double> v = engine::chanceAt(definition_, record_.start, record_.moves, positions_, k,
                                                             ReviewPlayouts, ReviewSeed, &stopping_);
            if (!v || stopping_) {
                post([this] { reviewEnded(false); });
                return;
            }
            all.push_back(*v);
            post([this, k, v = *v] { estimateCame(k, v); });
        }
        // Saved only after every position has its value, so a stopped review leaves no partial
        // cache.
        if (cached) saveEstimateCache(recordPath_, key, all);
        post([this] { reviewEnded(true); });
    });
}

// Only raises the flag; the worker sees it, posts reviewEnded(false), and that call re-enables the
// start button.
void frmReplay::stopReview() { stopping_ = true; }

frmReplay* frmReplay::openAnother() {
    // The dialog opens in the folder of this window's record, or in the default folder for a game
    // in memory.
    const QString folder =
        recordPath_.empty() ? QString() : QFileInfo(QString::fromStdString(recordPath_)).absolutePath();
    const QString path = QFileDialog::getOpenFileName(
        this, QString::fromUtf8(text::ReplayTitle), folder,
        QString::fromUtf8(text::RecordFilesFilter) + QStringLiteral(";;") + QString::fromUtf8(text::AllFilesFilter));
    if (path.isEmpty()) return nullptr;
    // The new window shares this one's parent, program folder, message boxes and scale; open
    // reports a faulty file itself and returns nullptr, so nothing is shown then.
    frmReplay* other = open(path.toStdString(), programDir_, *boxes_, scale_, parentWidget());
    if (other != nullptr) other->show();
    return other;
}

void frmReplay::estimateCame(std::size_t k, double value) {
    // Estimates are taken strictly in order: with three held, only k = 3 is appended, and any
    // other index is dropped.
    if (k != estimates_.size()) return; // of a review that has been stopped
    estimates_.push_back(value);
    graph_->setValues(estimates_, positions_.size());
    progress_->setValue(static_cast<int>(estimates_.size()));
}

void frmReplay::reviewEnded(bool complete) {
    // Joined here, on the window's thread, so reviewing() reads false and the next startReview
    // finds no thread to wait for.
    if (worker_.joinable()) worker_.join();
    reviewDone_ = true;
    // After a complete review the start button stays disabled; only a stopped or failed review can
    // be started again.
    review_->setEnabled(!complete);
    stop_->setEnabled(false);
    if (complete) showTurningPoints();
}

void frmReplay::showTurningPoints() {
    const std::vector<engine::TurningPoint> points = engine::turningPoints(estimates_);
    std::vector<std::size_t> moves;
    QString line = QString::fromUtf8(text::ReviewTurningPoints);
    for (const engine::TurningPoint& p : points) {
        moves.push_back(p.move);
        // Each turning point becomes a link to its move, with the chance before and after as
        // rounded percents: 0.625 prints as 63, since lround rounds halves away from zero.
        line += QStringLiteral("<a href=\"%1\">%1%2</a>（%3%→%4%） ")
                    .arg(p.move)
                    .arg(QString::fromUtf8(text::ReviewMoveNumber))
                    .arg(std::lround(p.before * 100))
                    .arg(std::lround(p.after * 100));
    }
    if (points.empty()) line += QString::fromUtf8(text::ReviewNoTurningPoint);
    // The same move numbers are marked on the graph.
    graph_->setTurningPoints(std::move(moves));
    turning_->setText(line);
}

void frmReplay::showHint() {
    // The hint is searched on the window's thread and blocks it; the wait cursor covers that time.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const engine::Decision d =
        engine::hintAt(definition_, record_.start, record_.moves, positions_, position_, engine::Budget{}, ReviewSeed);
    QApplication::restoreOverrideCursor();
    if (d.found) {
        // The position is remembered so the hint is framed only there: goTo clears the text when
        // the position changes, and redraw frames it only while hintAt_ matches.
        hintAt_ = position_;
        hint_ = d.move;
        hintText_->setText(
            QStringLiteral("(%1,%2) → (%3,%4)").arg(d.move.fromX).arg(d.move.fromY).arg(d.move.toX).arg(d.move.toY));
    } else {
        // With no move found, any earlier hint is forgotten, so nothing stays framed.
        hintAt_.reset();
        hintText_->setText(QString::fromUtf8(text::ReviewHintNone));
    }
    redraw();
}

QString frmReplay::moveText(std::size_t k) const {
    // Row 0 is the start position, which has no move.
    if (k == 0) return QString::fromUtf8(text::ReplayStart);
    const ReplayPosition& p = positions_[k];
    // The log's words may span several lines; each CRLF becomes a space so a move fits one list
    // row.
    QString words = fromUtf8(p.words).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // With all pieces shown, a move that met a defender (a nonzero code) names both pieces; a code
    // the board does not know shows as "?".
    if (showsAll() && p.move && p.move->defender != 0) {
        auto name = [this](KomaCode code) {
            const KomaInfo* info = board_.infoOf(code);
            return info != nullptr ? fromUtf8(info->Name) : QStringLiteral("?");
        };
        words += QStringLiteral("（%1%2%3）")
                     .arg(name(p.move->mover), QString::fromUtf8(text::ReplayAgainst), name(p.move->defender));
    }
    return QStringLiteral("%1. %2").arg(k).arg(words);
}

// Reads false until the check box exists.
bool frmReplay::showsAll() const { return all_ != nullptr && all_->isChecked(); }

void frmReplay::showAll(bool all) {
    // Called from code, this brings the check box in line; its toggled signal then calls back here
    // with the box already matching, so setChecked is not called again.
    if (all_->isChecked() != all) all_->setChecked(all); // comes back here through toggled
    // Row 0 is left alone: the start has no move and no pieces to name.
    for (std::size_t k = 1; k < positions_.size(); ++k) moves_->item(static_cast<int>(k))->setText(moveText(k));
    redraw();
}

void frmReplay::goTo(std::size_t k) {
    // A position past the end is clamped to the last one.
    k = std::min(k, lastPosition());
    if (k == position_) return;
    position_ = k;
    // The slider's and the list's signals are blocked while they are moved, so their change
    // signals do not call goTo again.
    const QSignalBlocker quietSlider(slider_), quietList(moves_);
    slider_->setValue(static_cast<int>(k));
    moves_->setCurrentRow(static_cast<int>(k));
    moves_->scrollToItem(moves_->currentItem());
    counter_->setText(
        QStringLiteral("%1 / %2 %3").arg(k).arg(lastPosition()).arg(QString::fromUtf8(text::ReplayMoves)));
    graph_->setCurrent(k);
    // The hint's text stays only while the hinted position is shown.
    if (hintAt_ != k) hintText_->clear();
    redraw();
}

void frmReplay::redraw() {
    // The board copy is stood at the shown position first; the hint, if it belongs to this
    // position, is laid on it afterwards.
    standAt(board_, record_.start, record_.moves, positions_, position_);
    if (hintAt_ == position_) {
        board_.HintShown = true;
        board_.HintFromX = hint_.fromX;
        board_.HintFromY = hint_.fromY;
        board_.HintToX = hint_.toX;
        board_.HintToY = hint_.toY;
    }
    // Follows the check box on every redraw, so toggling it changes the picture at once.
    renderer_.revealComputer = showsAll();
    renderer_.WriteBan(board_);
    picture_->setImage(renderer_.BanFR());
}

} // namespace tv
