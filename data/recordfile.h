// SPDX-License-Identifier: GPL-3.0-or-later
// A record file read as a whole: its bytes, its form, the set it names (from the program's
// folder, with the very bytes it was played on) and the replay of its moves. Every refusal
// says which file, and which line when a line is at fault.
#pragma once

#include "data/record.h"
#include "game/game.h"

#include <cstddef>
#include <string>

namespace tv {

// The most a record may be: far beyond a game of thousands of moves.
inline constexpr std::size_t RecordFileMaxBytes = std::size_t{16} << 20;

enum class RecordFault {
    None,
    Unreadable, // the file could not be read (error holds the errno value)
    Malformed,  // the text is not a record
    SetMissing, // the set it names is not in the program's folder, or cannot be read
    SetChanged, // the set's bytes differ from those it was played on, or they do not load
    Illegal,    // the moves do not replay through the rules
};

struct RecordFile {
    GameRecord record;         // as far as it could be read
    KomaDefinition definition; // the set the record names, once loaded
    std::string setPath;       // where that set was looked for
    std::string sha256;        // the SHA-256 of the file's bytes, once read
    RecordFault fault = RecordFault::None;
    int error = 0;       // the errno value of an unreadable file
    std::string message; // on a fault: the file, the line, the reason
};

// Reads the record at path. With replay, the set it names is loaded from programDir and
// compared, and the moves are replayed; without, only the record's form is checked (as a
// listing of records needs).
RecordFile readRecordFile(const std::string& programDir, const std::string& path, bool replay = true);

} // namespace tv
