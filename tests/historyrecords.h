// SPDX-License-Identifier: GPL-3.0-or-later
// Small hand-made game records for the tests of the history: a 2 x 2 board, a header of
// the test's choosing and a few moves. They read as records (parseRecord); they are not
// games the rules would replay, which the history never asks of them.
#pragma once

#include "data/record.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tv::testing {

struct RecordSpec {
    std::string started = "2026-12-13T20:30:05+09:00";
    std::string setName = "標準海域（11×11）";
    std::string computer = "standard";
    Side first = Side::Player;
    std::optional<Ending> result = Ending{Ending::Winner::Player, Ending::Reason::Landing};
    std::size_t moves = 2;
};

// The record a spec makes, as writeRecord writes it.
GameRecord specRecord(const RecordSpec& spec);
std::string recordText(const RecordSpec& spec);

// Writes a record file whose time of last change is `mtime` seconds since 1970: long
// before the tests run, so that the history's index trusts it.
void writeRecordFile(const std::filesystem::path& path, const RecordSpec& spec, std::int64_t mtime = 1'700'000'000);

// Sets the time of last change of a file, to the nanosecond.
void setMtime(const std::filesystem::path& path, std::int64_t seconds, long nanos = 0);

// The results a record can hold, by the player's side of them.
inline const Ending Win{Ending::Winner::Player, Ending::Reason::Landing};
inline const Ending Loss{Ending::Winner::Computer, Ending::Reason::NoMobilePiece};
inline const Ending Resignation{Ending::Winner::Computer, Ending::Reason::Resigned};
inline const Ending Draw{Ending::Winner::Nobody, Ending::Reason::DrawLine};
inline const Ending Left{Ending::Winner::Nobody, Ending::Reason::Abandoned};

} // namespace tv::testing
