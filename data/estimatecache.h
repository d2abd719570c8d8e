// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's estimates of a kept game, kept beside its record as .<record>.estimate, so
// that a review asked for again need not search every position again. A dot file: the
// history lists every other file of its folder as a record.
//
// The file is text, one fact a line:
//
//     Taravelle estimates 1
//     Record SHA-256: <64 lower-case hexadecimal digits, of the record's bytes>
//     Playouts: <the budget of a position>
//     Seed: <the review's seed>
//     Positions: <N>
//     <N lines, the player's chance at positions 0, 1, ..., each from 0 to 1>
//     End
//
// It is used only for the record with those very bytes, reviewed with that budget and
// seed; anything else, a file cut short or broken included, is as if there were none and
// is written anew. The values are written so that they read back to the same numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// What the estimates were worked out for.
struct EstimateKey {
    std::string recordSha256;
    int playouts = 0;
    std::uint64_t seed = 0;
    bool operator==(const EstimateKey&) const = default;
};

// The cache of the record at path: in its folder, its name between "." and ".estimate"
// (history/20261213-203005.tvr: history/.20261213-203005.tvr.estimate).
std::string estimateCachePath(const std::string& recordPath);

// The cache's text.
std::string writeEstimates(const EstimateKey& key, const std::vector<double>& estimates);

// The estimates of the text, when it is a whole cache for the key holding `positions`
// values; none otherwise.
std::optional<std::vector<double>> readEstimates(std::string_view text, const EstimateKey& key, std::size_t positions);

// The estimates kept beside the record for the key, when there is a good cache for it.
std::optional<std::vector<double>> loadEstimateCache(const std::string& recordPath, const EstimateKey& key,
                                                     std::size_t positions);

// Writes the cache beside the record, replacing any (replaceFileAtomically). Returns 0 or
// an errno value.
int saveEstimateCache(const std::string& recordPath, const EstimateKey& key, const std::vector<double>& estimates);

} // namespace tv
