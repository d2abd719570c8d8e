// SPDX-License-Identifier: GPL-3.0-or-later
// The history folder and what the player's record window needs of it: the list of the
// finished games, kept in an index beside the records so that opening a history of
// thousands of games reads one file instead of all of them; the statistics per sea and
// opponent; and a game deleted or copied elsewhere. Plain C++, no Qt.
//
// The index is history/index.tsv, UTF-8, lines ended by LF:
//
//     Taravelle history index 1
//     Scanned: <when the folder was last looked at, in nanoseconds since 1970>
//
// then one line for each record file of the folder, of fifteen fields separated by a tab:
//
//     file name, size in bytes, time of last change in nanoseconds since 1970,
//     started, ended, set, set name, player, computer, first, taken back, result,
//     board width, board height, number of moves
//
// The header's facts are written as the record says them (docs/record-format.md): `first`
// is player or computer, `result` the record's two words or unfinished, `ended` - while
// none. A backslash, a tab, a CR or an LF within a field is written \\, \t, \r and \n.
// A file that is not a record has no line.
//
// Opening the history stats every file of the folder: a file whose size and time are
// those of its line is taken from the index; any other is read (new, changed, or changed
// so soon after the index was written that the time alone cannot tell). The lines of
// files that are gone are dropped, and the index is written again, whole and atomically,
// when anything changed. An index that is missing, of another version, or that does not
// read in full is built anew.
#pragma once

#include "data/record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

inline constexpr const char* HistoryIndexName = "index.tsv";

// A finished game in the history. A game taken from the index has every fact of its
// header but the set's SHA-256, which only the record file holds.
struct HistoryEntry {
    std::string path;
    RecordHeader header;
    std::size_t moves = 0;
};

struct HistoryListing {
    std::vector<HistoryEntry> games;  // by file name, that is by start time
    std::vector<std::string> skipped; // why each file that is not a record was left out
    std::size_t filesRead = 0;        // record files read at this opening; the rest came from the index
    bool indexWritten = false;        // the index was written again
    int indexError = 0;               // the errno value when it could not be (the list is whole all the same)
};

// The games in the history folder, by way of its index (see above). Dot files (hidden, or
// a file being written), folders, records set aside as "*.unreadable" and the index itself
// are passed over without a word; any other file that is not a readable record is left
// out and said in `skipped`, as is a folder that exists but cannot be read.
HistoryListing openHistory(const std::string& folder);

// The one warning for the files a listing skipped, with CR LF line breaks: the first
// file's reason and how many more there are; "" when none was.
std::string skippedWarning(const std::vector<std::string>& skipped);

// Deletes a game of the history: its record file goes, and its line in the index of the
// file's folder. Returns 0 (also when the file was gone already) or the errno value of
// the removal.
int deleteHistoryGame(const std::string& path);

// Copies a game's record to target, replaced whole and atomically (data/files.h): a
// folder, a device or a read-only file is refused. Returns 0 or an errno value, of the
// reading or of the writing; failedPath (when given) is set to the file it is about.
int exportHistoryGame(const std::string& path, const std::string& target, std::string* failedPath = nullptr);

// Who played the computer's side: the opponent's phases (標準), or the search engine
// (強い), which a record names "engine ...".
enum class Opponent : std::uint8_t { Standard, Strong };
Opponent opponentOf(const RecordHeader& header);

// How a game ended for the player. A game without a result, or that nobody won because it
// was left, is abandoned; one that nobody won otherwise is drawn.
enum class PlayerOutcome : std::uint8_t { Won, Lost, Drawn, Abandoned };
PlayerOutcome playerOutcome(const RecordHeader& header);

// The player's record on one sea against one opponent.
struct SeaStatistics {
    std::string setName;
    Opponent opponent = Opponent::Standard;
    int games = 0;
    int won = 0;
    int lost = 0; // resigned games included
    int drawn = 0;
    int resigned = 0;   // games the player resigned
    int abandoned = 0;  // games left unfinished
    int longestRun = 0; // the most wins in a row, in the order the games began
};

// The statistics of the games, a row for each sea (by its name) and opponent, ordered by
// the sea's name and 標準 before 強い. A loss or a draw ends a run of wins; a game left
// unfinished neither adds to it nor ends it.
std::vector<SeaStatistics> historyStatistics(const std::vector<HistoryEntry>& games);

// An ISO 8601 time with its offset (2026-12-13T20:30:05+09:00, or Z) in seconds since
// 1970; nullopt when it does not read.
std::optional<std::int64_t> isoSeconds(std::string_view time);

} // namespace tv
