// SPDX-License-Identifier: GPL-3.0-or-later
// The record of a game, as a text file of our own (docs/record-format.md): which set it
// was played on, by whom, when and how it ended, its starting board and its moves, one fact
// a line; and, in the save of a game in progress, the whole match besides, so that it can go
// on exactly where it stopped.
//
// Writing never fails. Reading is in two steps: parseRecord checks the text and fills a
// GameRecord; checkRecord replays the moves through the rules on the set's definition,
// so that a record that reads is one that could have been played. Every refusal names the
// line at fault.
#pragma once

#include "game/game.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// The first line of every record: the format's name and its version.
inline constexpr const char* RecordFormat = "Taravelle record";
inline constexpr int RecordVersion = 1;

// What a record says of its game besides the moves.
struct RecordHeader {
    std::string set;       // the definition file, by its name in the program's folder
    std::string setName;   // its Name, as the menu shows it
    std::string setSha256; // SHA-256 of its bytes, 64 lower-case hexadecimal digits
    std::int32_t maxX = 0, maxY = 0;
    std::string player = "player"; // who played each side: "player", "standard", "engine ..."
    std::string computer = "standard";
    Side first = Side::Player;
    std::string started;          // ISO 8601 with the offset
    std::string ended;            // the same; empty while the game goes on
    std::int32_t takenBack = 0;   // moves the player took back
    std::optional<Ending> result; // none while the game goes on
};

// Everything of a game in progress that the record alone does not hold: the match as it
// stands (the definition part of it excepted, which comes from the set) and the log pane.
struct SavedState {
    Match match;
    std::string log;
    std::int32_t logHeight = 0;
    bool handShown = true;
    bool generatorKept = false; // false: the game's generator could not be saved
};

struct GameRecord {
    RecordHeader header;
    Grid start; // the starting board, pieces of both sides with their classes
    std::vector<MoveRecord> moves;
    std::optional<SavedState> state; // in the save of a game in progress only
};

// Why a record was refused: the line (from 1; 0 for the file as a whole) and the reason,
// in the player's words.
struct RecordError {
    int line = 0;
    std::string reason;
};

// The record's text. With a definition the move lines name the classes that met as a
// comment; with a state the save's State section follows the moves.
std::string writeRecord(const GameRecord& record, const KomaDefinition* definition = nullptr);

// Reads a record's text: every line is checked for its form, and the board's size, the
// classes and the cells for sense; nothing is replayed yet. Refuses an unknown format or
// version, a truncated record (no end line), and anything else that does not read.
std::optional<RecordError> parseRecord(std::string_view text, GameRecord& record);

// Replays a parsed record on the definition it names (the caller has loaded the set and
// compared its SHA-256): the board must have the definition's size and classes, every move
// must be its side's turn and one of its legal moves, the classes that met the ones on
// those cells, the outcome the table's, no move may come after the game ended, and a
// result the rules decide must be the one the moves lead to. The state of a save must
// hold the board the moves lead to.
std::optional<RecordError> checkRecord(const GameRecord& record, const KomaDefinition& definition);

// The match a checked save (a record with its state) holds, put in place of the game's:
// its definition stays the game's own (the set of the record, loaded by the caller),
// everything else comes from the save, its starting board, moves and the log pane
// included; the game's generator is kept when the save could not hold it.
void restoreSavedGame(Game& game, const GameRecord& record);

// The SHA-256 of some bytes, in 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);

// The time as ISO 8601 with the offset of the local time zone, e.g.
// 2026-12-13T20:30:05+09:00.
std::string isoTime(std::int64_t unixSeconds);

// The header's words for an ending, "player landing", "nobody draw-line", ..., and back.
std::string endingWords(const Ending& ending);
std::optional<Ending> endingFromWords(std::string_view words);

} // namespace tv
