// SPDX-License-Identifier: GPL-3.0-or-later
// The record window: the player's statistics for each sea and opponent, as a table and a
// bar chart, above every game kept in the history, sortable by each column. A game is
// opened for replay by a double click or Enter (the window only asks for it:
// replayRequested); it can be deleted, or its record exported to a file of the player's
// choice. The list is read through the history's index (control/historyindex.h); files
// that are not records are said in one warning each time the window reads the list.
#pragma once

#include "control/historyindex.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTableWidget;
class QThreadPool;

namespace tv {

class GameKeeper;
class HistoryChart;
class HistoryGamesModel;
struct HistoryReading;

class frmHistory : public QWidget {
    Q_OBJECT

  public:
    // The history of the keeper's games; or of a history folder of records.
    explicit frmHistory(const GameKeeper& keeper, QWidget* owner = nullptr);
    explicit frmHistory(std::string historyFolder, QWidget* owner = nullptr);
    ~frmHistory() override;

    // Reads the list again, as when the window opens, on a worker: the window shows the new
    // list once it is read. Files that are not records are said in a warning then.
    void reload();

    // The record of the game on a row of the list as it is sorted; "" outside the list.
    QString pathAt(int row) const;

    QTableWidget* statisticsTable() const { return statistics_; }
    HistoryChart* chart() const { return chart_; }
    QTableView* gamesView() const { return games_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* exportButton() const { return export_; }
    const std::vector<std::string>& skipped() const { return skipped_; }
    QThreadPool& readers() const { return *readers_; }

  signals:
    // The player asks to watch the game whose record is at path.
    void replayRequested(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Reads the list and shows it; said: whether the files skipped are said in a box.
    void load(bool said);
    void showReading(HistoryReading reading, bool said);
    void fitToFont();
    void deleteSelected();
    void exportSelected();
    QString selectedPath() const;
    void warn(const QString& text);

    std::string folder_;
    std::uint64_t readings_ = 0;           // readings of the list begun; only the last one is shown
    std::unique_ptr<QThreadPool> readers_; // where reloads read the list, one at a time
    std::vector<std::string> skipped_;
    QString exportFolder_; // where the last record was exported to
    QTableWidget* statistics_;
    HistoryChart* chart_;
    HistoryGamesModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* games_;
    QPushButton* delete_;
    QPushButton* export_;
};

} // namespace tv
