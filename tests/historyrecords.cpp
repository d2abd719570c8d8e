// SPDX-License-Identifier: GPL-3.0-or-later
#include "historyrecords.h"

#include "support/tempfolder.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>

namespace tv::testing {

GameRecord specRecord(const RecordSpec& spec) {
    GameRecord r;
    RecordHeader& h = r.header;
    h.set = "easy2.ini";
    h.setName = spec.setName;
    h.setSha256 = std::string(64, 'a');
    // On the 2 x 2 board, class 1 stands at (1,1) for the computer, carrying EnemyFlag, and at
    // (2,2) for the player.
    h.maxX = h.maxY = 2;
    h.computer = spec.computer;
    h.first = spec.first;
    h.started = spec.started;
    h.ended = spec.started;
    h.result = spec.result;
    r.start = Grid(2, 2);
    r.start(1, 1) = 1 + EnemyFlag;
    r.start(2, 2) = 1;
    // Each side moves its piece back and forth on its own row.
    for (std::size_t i = 0; i < spec.moves; ++i) {
        // Even moves belong to the side that starts. With first = Player, move 0 is the player's
        // and move 1 the computer's.
        const bool byPlayer = (i % 2 == 0) == (spec.first == Side::Player);
        const int y = byPlayer ? 2 : 1;
        // Each pair of moves goes out and the next pair comes back. The player goes 2→1 on row 2
        // at move 0, then 1→2 at move 2; the computer goes 1→2 on row 1, then back.
        const int from = (i / 2) % 2 == 0 ? (byPlayer ? 2 : 1) : (byPlayer ? 1 : 2);
        r.moves.push_back({byPlayer, from, y, 3 - from, y, byPlayer ? 1 : 1 + EnemyFlag, 0, 3});
    }
    return r;
}

std::string recordText(const RecordSpec& spec) { return writeRecord(specRecord(spec)); }

void writeRecordFile(const std::filesystem::path& path, const RecordSpec& spec, std::int64_t mtime) {
    spit(path, recordText(spec));
    setMtime(path, mtime);
}

void setMtime(const std::filesystem::path& path, std::int64_t seconds, long nanos) {
    // Both entries set access and modification times to the same instant; a relative path is taken
    // from the current folder.
    const timespec times[2] = {{static_cast<time_t>(seconds), nanos}, {static_cast<time_t>(seconds), nanos}};
    if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + path.string());
}

} // namespace tv::testing
