// SPDX-License-Identifier: GPL-3.0-or-later
#include "recordreview.h"

#include "data/estimatecache.h"

#include <chrono>
#include <optional>

namespace tv {

RecordReview reviewRecordFile(const std::string& programDir, const std::string& path,
                              const RecordReviewOptions& options, const engine::ReviewProgress& progress,
                              const std::atomic<bool>* stop) {
    using Clock = std::chrono::steady_clock;
    RecordReview review;
    review.file = readRecordFile(programDir, path);
    // A record that could not be read or checked comes back at once, with no positions or
    // estimates and complete left false.
    if (review.file.fault != RecordFault::None) return review;
    const GameRecord& r = review.file.record;
    review.positions = replayPositions(review.file.definition, r.start, r.header.first, r.moves);

    const Clock::time_point started = Clock::now();
    // A cached result is reused only for the same record bytes, playout budget and seed; a change
    // to any of them brings a fresh search.
    const EstimateKey key{review.file.sha256, options.playouts, options.seed};
    std::optional<std::vector<double>> cached;
    if (options.cache) cached = loadEstimateCache(path, key, review.positions.size());
    if (cached) {
        review.estimates = std::move(*cached);
        review.complete = review.fromCache = true;
        // Reports the whole review as done in one step, e.g. 40 of 40 positions, so a progress
        // display still reaches its end.
        if (progress) progress(review.positions.size(), review.positions.size());
    } else {
        engine::Review fresh = engine::reviewGame(review.file.definition, r.start, r.moves, review.positions,
                                                  options.playouts, options.seed, progress, stop);
        review.estimates = std::move(fresh.estimates);
        review.complete = fresh.complete;
        // Only a complete review is written to the cache, since a stopped one lacks later
        // estimates.
        if (review.complete && options.cache) review.cacheError = saveEstimateCache(path, key, review.estimates);
    }
    // Covers only the cache read or the search, not reading and replaying the record.
    review.micros = std::chrono::duration<double, std::micro>(Clock::now() - started).count();
    if (review.complete) review.turningPoints = engine::turningPoints(review.estimates);
    return review;
}

} // namespace tv
