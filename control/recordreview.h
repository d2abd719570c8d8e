// SPDX-License-Identifier: GPL-3.0-or-later
// The review of a kept game as a file: its record read and checked, the engine's estimate
// of the player's chance at every position (engine/review.h), taken from the cache beside
// the record when that was worked out for the same bytes, budget and seed, and the cache
// written anew otherwise. For the replay window's worker thread and taravelle-review.
#pragma once

#include "data/recordfile.h"
#include "engine/review.h"
#include "game/replay.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

struct RecordReviewOptions {
    int playouts = 0;       // a position's budget, 0: the engine's default
    std::uint64_t seed = 1; // the review's seed
    bool cache = true;      // false: the cache is neither read nor written
};

struct RecordReview {
    RecordFile file; // the record as read: on a fault, file.message says what is wrong
    std::vector<ReplayPosition> positions;
    std::vector<double> estimates; // the player's chance at each position, once complete
    std::vector<engine::TurningPoint> turningPoints;
    bool complete = false;  // every position estimated (false on a fault or a stop)
    bool fromCache = false; // the estimates were read from the cache
    int cacheError = 0;     // the errno value of a cache that could not be written
    double micros = 0;      // the time the estimates took, the search or the cache's reading
};

// Reads the record at path (its set from programDir) and estimates every position of it.
// The progress and the stop are the review's own (reviewGame).
RecordReview reviewRecordFile(const std::string& programDir, const std::string& path,
                              const RecordReviewOptions& options, const engine::ReviewProgress& progress = {},
                              const std::atomic<bool>* stop = nullptr);

} // namespace tv
