// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps every game, in the per-user data folder: the save of the game in progress
// (current.tvr), rewritten after each step of the match so that closing the window or
// losing the machine's power loses nothing, and the record of every game that ended, in
// history/ under its start time. At start-up an unfinished save is offered for going on.
//
// The keeper follows the match through the game's onMatchEvent. A data folder that cannot
// be made or written is said once in a box; the game plays on all the same.
#pragma once

#include "control/backgroundwriter.h"
#include "control/historyindex.h"
#include "data/record.h"
#include "game/frontend.h"
#include "game/game.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tv {

// The per-user data folder: $XDG_DATA_HOME/taravelle when that is an absolute path, else
// ~/.local/share/taravelle; empty when neither can be told.
std::string userDataFolder(const std::string& dataHome, const std::string& home);

// The game 対局を振り返る shows: one in memory with its definition, or a record file.
struct LookBack {
    std::optional<GameRecord> record;
    KomaDefinition definition;
    std::string path;
};

class GameKeeper {
  public:
    // Keeps games in `folder` (made when missing); an empty folder keeps nothing, but the
    // keeper still follows the game, for recordNow.
    explicit GameKeeper(std::string folder);

    // Follows this game from now on.
    void attach(Game& game, Frontend& frontend);

    // At start-up, once the set in use is loaded and placement has begun: a save of an
    // unfinished game is offered for going on. はい puts the match back exactly as it was
    // (loading its set first when it is another one); いいえ puts it in the history as
    // abandoned. A save whose set is missing or has changed since goes to the history as
    // abandoned, and a box says so; one that cannot be read is set aside (kept, renamed)
    // with a box. Without a save nothing happens.
    // useSet loads another set (by its file name) and says whether it could.
    void offerResume(Game& game, Frontend& frontend, const std::function<bool(const std::string&)>& useSet);

    // The finished games in the history folder, by way of its index (control/historyindex.h).
    // A file there that is not a readable record is left out; history(frontend) says so in
    // one box, however many there are.
    HistoryListing listHistory() const;
    std::vector<HistoryEntry> history(Frontend& frontend) const;
    // The game to look back on: the one in progress, else the last that ended in this run,
    // else the newest record of the history; nothing when there is none. The entry
    // 対局を振り返る is kept enabled exactly when there is one.
    LookBack lookBack(const Game& game) const;
    // The record of the game in play as it stands, with the whole match when withState;
    // nullopt outside a game.
    std::optional<GameRecord> recordNow(const Game& game, bool withState) const;

    // Who plays the computer's side at 強い, as a record names it ("engine 1000 playouts,
    // 1000 ms"); the owner of the engine host sets it.
    std::string engineName = "engine";

    // The clock, in seconds since 1970; tests set their own.
    std::function<std::int64_t()> clock;

    // Whether the game in progress is saved after each step (the arena keeps only the
    // records of finished games), and the name of a finished game's record in the history
    // when not its start time.
    bool saveInProgress = true;
    std::function<std::string()> recordName;
    // The folder of the finished games' records, within the keeper's folder ("": the
    // keeper's folder itself), and how a record names the player's side.
    std::string historySubfolder = "history";
    std::string playerName = "player";

    // Waits until every game kept so far is on disk, and says (once) if one could not be.
    // Saves are written on a thread of their own; the keeper waits for them when it goes.
    void flush();
    // How long each save held the game up, in microseconds (for the benchmark).
    std::vector<double> saveMicros;

    const std::string& folder() const { return folder_; }
    std::string savePath() const;
    std::string historyFolder() const;

  private:
    void onEvent(Game& game, MatchEvent event, const Ending& ending);
    void open(const Game& game);
    void save(const Game& game);
    void finish(const Game& game, const Ending& ending);
    // A finished game's record in the history, by its start time, without ".tvr".
    std::string historyBase(const std::string& started) const;
    void warnOnce(const std::string& reason);
    void reportFailures();
    // The path of the newest record in the history (by name, that is by start time); "" if none.
    std::string newestRecord() const;
    // A save not to be gone on with: its game goes to the history as abandoned.
    void abandon(GameRecord record);

    std::string folder_;
    Frontend* frontend_ = nullptr;
    std::optional<RecordHeader> header_; // the game in play, once it has begun
    std::optional<LookBack> lastEnded_;  // the last game that ended in this run
    bool warned_ = false;
    BackgroundWriter writer_; // last: it finishes its writes before the rest goes
};

} // namespace tv
