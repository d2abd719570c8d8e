// SPDX-License-Identifier: GPL-3.0-or-later
// The replay window: a kept game stepped through move by move on the game's own board
// pictures, with its moves in the log's words beside it. The computer's pieces are shown
// with their classes, or as the player saw them. It works on a copy of the record: the
// game in progress never changes, and several replays may be open beside it.
#pragma once

#include "data/record.h"
#include "estimategraph.h"
#include "game/frontend.h"
#include "game/game.h"
#include "game/movement.h"
#include "game/replay.h"
#include "render.h"

#include <QWidget>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSlider;

namespace tv {

class PictureBox;

class frmReplay : public QWidget {
  public:
    // Shows `record`, played on `definition`, whose pictures are read from programDir (a
    // picture that cannot be read is reported through `pictures`), magnified to
    // `scalePercent` screen pixels to a picture pixel. It opens at the last position.
    frmReplay(GameRecord record, const KomaDefinition& definition, const std::string& programDir, Frontend& pictures,
              int scalePercent, QWidget* parent = nullptr);
    // Stops the engine's review, if it runs, before the window goes.
    ~frmReplay() override;

    // Where the record came from, for the estimates' cache beside it (none for a game in
    // memory): its path and the SHA-256 of its bytes.
    void setRecordFile(const std::string& path, const std::string& sha256);

    // Reads and checks a record file and opens a window on it; on a fault a box names
    // the file and the line, and no window opens (nullptr).
    static frmReplay* open(const std::string& path, const std::string& programDir, Frontend& boxes, int scalePercent,
                           QWidget* parent = nullptr);

    // The position shown: 0 the start, k after k moves.
    std::size_t position() const { return position_; }
    std::size_t lastPosition() const { return positions_.size() - 1; }
    void goTo(std::size_t k);
    // All pieces with their classes (true), or as the player saw them.
    void showAll(bool all);
    bool showsAll() const;

    const GameRecord& record() const { return record_; }
    const std::vector<ReplayPosition>& positions() const { return positions_; }
    // The board as shown, unmagnified.
    const QImage& boardPicture() const { return renderer_.BanFR(); }
    // Asks for a record file (records first among the filters, every file one choice away)
    // and opens it in a window of its own beside this one.
    frmReplay* openAnother();

    QSlider* slider() const { return slider_; }
    QListWidget* moveList() const { return moves_; }
    EstimateGraph* graph() const { return graph_; }

    // The engine's review: the player's chance at every position, computed on a thread of
    // the window's own (or read from the cache beside the record), the graph filling in as
    // it goes; cancelled by stopReview or when the window closes.
    void startReview();
    void stopReview();
    bool reviewing() const { return worker_.joinable() && !reviewDone_; }
    // The engine's move for the side to move at the position shown, framed on the board.
    void showHint();

    // The review's budget and seed in this window: a position in a few tens of milliseconds.
    static constexpr int ReviewPlayouts = 300;
    static constexpr std::uint64_t ReviewSeed = 1;

  private:
    void redraw();
    QString moveText(std::size_t k) const;
    // On the window's thread: a position's estimate has come, or the review has ended.
    void estimateCame(std::size_t k, double value);
    void reviewEnded(bool complete);
    void showTurningPoints();

    GameRecord record_;
    std::vector<ReplayPosition> positions_;
    Game board_; // stood at the position shown, for the renderer
    BoardRenderer renderer_;
    std::size_t position_ = 0;
    PictureBox* picture_ = nullptr;
    QSlider* slider_ = nullptr;
    QListWidget* moves_ = nullptr;
    QCheckBox* all_ = nullptr;
    QLabel* counter_ = nullptr;

    KomaDefinition definition_;
    std::string programDir_;
    Frontend* boxes_ = nullptr; // says why a record cannot be opened
    int scale_ = 100;
    std::string recordPath_, recordSha256_;
    EstimateGraph* graph_ = nullptr;
    QPushButton* review_ = nullptr;
    QPushButton* stop_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* turning_ = nullptr;
    QLabel* hintText_ = nullptr;
    std::vector<double> estimates_;
    std::thread worker_;
    std::atomic<bool> stopping_{false};
    bool reviewDone_ = false;
    std::optional<std::size_t> hintAt_; // the position whose hint is framed
    LegalMove hint_;
};

} // namespace tv
