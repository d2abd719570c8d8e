// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a shard of a self-play run (taravelle-sim --shard K/N): one JSON object
// naming the run, then one JSON object a game, each on a line of its own. Merged, the
// shards of a run give the very games, and so the summary and the signature, of the whole
// run played in one process.
#pragma once

#include "selfplay.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tv::sim {

// What a shard's first line says of its run; shards of one run agree on all of it but the
// shard's number.
struct RunLine {
    std::string definition;
    std::uint32_t seed = 1;
    int games = 0;
    int moveCap = 0;
    std::string player, computer; // "random" or "engine"; "standard" or "engine"
    int playerPlayouts = 0, computerPlayouts = 0;
    int shard = 1, shards = 1; // 1-based, as on the command line
    bool operator==(const RunLine&) const = default;
};

std::string runLine(const RunLine& run);
std::string gameLine(const GameRecord& game);

// A flat JSON object (strings, whole numbers, true, false, null) as its keys and values,
// strings unescaped; nullopt when the text is not one.
std::optional<std::map<std::string, std::string>> readFlatObject(const std::string& text);

// The ending a name of endingName stands for.
std::optional<Ending> endingNamed(const std::string& name);

// What the merge of shard files found: the run, its games in order, or what is wrong.
struct Merged {
    RunLine run;
    std::vector<GameRecord> games;
    std::string error; // empty when the files make up one whole run
};

// Reads the lines of every shard file (a path that cannot be read is an error) and puts
// the games of the run together in order. Each game must be there once, except those
// after a game that could not be started, which the whole run would not have played.
Merged mergeShards(const std::vector<std::string>& paths);

} // namespace tv::sim
