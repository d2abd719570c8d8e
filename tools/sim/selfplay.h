// SPDX-License-Identifier: GPL-3.0-or-later
// Self-play: the computer opponent against a seeded random player on a shipped
// definition set, without a window. Shared by taravelle-sim and the signature test.
// It is also the arena of the search engine: either side may be played by it instead.
//
// Every game starts the way a person would start one: random placement of the hand, then
// the start command (the player moves first in even-numbered games counted from 0, second
// in the others). The computer's turns run tick by tick through the opponent's timer,
// with the main timer's tick switching it on as the window would. The player picks random
// pieces of his own until one has somewhere to go and moves it to a random one of its
// cells.
//
// Each game stands on its own: it starts from the freshly loaded set, and its generator,
// the random player's dice and the engine's salt are seeded from the run's seed and the
// game's index alone (the first game from the run's seed itself). So the games can be
// played in any order, on any number of threads or machines, and still be the same games.
//
// A game's signature is a 64-bit FNV-1a hash of its moves in order (source cell,
// destination cell, outcome code); the run's signature is the first game's signature
// carried on through the signatures of the games after it, in game order. Any change in
// what the opponent or the rules do changes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv {
struct Game;
}

namespace tv::sim {

// Who plays each side: the player's side is the random player or the engine, the
// computer's the phases (the standard opponent) or the engine.
enum class PlayerPolicy { Random, Engine };
enum class ComputerPolicy { Standard, Engine };

struct SelfPlayOptions {
    std::string programDir;               // the folder holding the definition sets
    std::string definition = "easy2.ini"; // which set to play on
    std::uint32_t seed = 1;               // seeds the game's generator and the player's choices
    int games = 10;
    int moveCap = 400;    // board moves in one game before it is called off
    int tickCap = 100000; // opponent ticks in one computer turn before it is called off
    PlayerPolicy player = PlayerPolicy::Random;
    ComputerPolicy computer = ComputerPolicy::Standard;
    int playerPlayouts = 0; // the engine's budget on each side (0: its default)
    int computerPlayouts = 0;
    std::string records{}; // a folder for the record of every game; empty: none kept
    // Told after every move of every game; with more than one job, from the worker threads,
    // one call at a time.
    std::function<void(const tv::Game&)> afterMove{};
    int jobs = 1;   // games played at once, each on a worker thread of its own when more than one
    int shard = 0;  // plays only the games whose index leaves this remainder...
    int shards = 1; // ...when divided by this
};

enum class Ending {
    PlayerWins,
    ComputerWins,
    Draw,
    MoveCap,       // called off after moveCap moves
    PlayerStuck,   // no piece of the player's could move: he gives up
    ComputerStuck, // the opponent found no move within tickCap ticks
    Refused,       // the game could not be started (a zone too small for its fleet)
};

const char* endingName(Ending e);

struct GameRecord {
    int index = 0;          // the game's place in the run, from 0
    std::uint32_t seed = 0; // the game's own seed: gameSeed(run's seed, index)
    Ending ending = Ending::MoveCap;
    bool playerFirst = true;
    int moves = 0;               // board moves of both sides
    std::uint64_t signature = 0; // the FNV-1a hash of the game's moves
    std::string verdict;         // the text of the end-of-game box, if there was one
};

struct SelfPlayRun {
    bool started = false;          // false when the definition set could not be loaded
    std::vector<GameRecord> games; // in game order; with shards, only the shard's games
    int moves = 0;
    std::uint64_t signature = 0;
    std::string inconsistency;            // the first broken state after a move, with where; the run stops there
    std::vector<double> tickMicros;       // every opponent tick
    std::vector<double> turnMicros;       // every computer turn (the sum of its ticks)
    std::vector<double> playerMoveMicros; // every player's move: the time spent choosing it
    double seconds = 0;                   // the whole run, wall clock
    std::int64_t enginePlayouts = 0;      // playouts of every engine search, either side
    double engineMicros = 0;              // the time those searches took
};

// Plays the games. onGame (when given) hears of each game in game order, onEnded as soon as
// it ends, whatever the order; both are called on the calling thread. A game whose state
// breaks, or that cannot be started, is the last one the run keeps.
SelfPlayRun runSelfPlay(const SelfPlayOptions& options,
                        const std::function<void(int index, const GameRecord&)>& onGame = {},
                        const std::function<void(const GameRecord&)>& onEnded = {});

// The seed of game `index` of a run: the run's seed itself for the first game, the run's
// seed mixed with the index for the others.
std::uint32_t gameSeed(std::uint32_t runSeed, int index);

// The signature of a run of these games, in game order (0 games: FNV-1a's offset basis).
std::uint64_t runSignature(const std::vector<GameRecord>& games);

// Whether the game did not end by the rules: called off at the move cap, a side stuck, or
// never started.
bool unfinished(Ending e);

// The smallest value that p percent of the figures do not exceed (0 for none).
double percentile(std::vector<double> values, double p);

} // namespace tv::sim
