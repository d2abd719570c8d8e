// SPDX-License-Identifier: GPL-3.0-or-later
// The balance report of a definition set (taravelle-sim --report): three matchups, each
// over a fixed number of games on every core, and whether the set meets the goals of a
// playable set.
//
//   random vs standard  the random player against the standard opponent
//   engine vs standard  the search engine (player's side) against the standard opponent
//   engine vs engine    the search engine on both sides
//
// The goals, all of the first matchup: the standard opponent beats random play in at least
// 70 % of the games, draws stay under 10 % of them, and none is left unfinished (called off
// at the move cap, a side stuck, or never started). The engine's matchups are there to
// compare with, and to show how the set plays between stronger players.
#pragma once

#include "selfplay.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tv::sim {

// The games of each matchup and the engine's budget when nobody says otherwise: chosen so
// that a report on any shipped set takes well under three minutes on two cores.
inline constexpr int ReportRandomGames = 200;
inline constexpr int ReportEngineGames = 40;
inline constexpr int ReportEngineEngineGames = 16;
inline constexpr int ReportPlayouts = 100;
inline constexpr int ReportMoveCap = 2000;

inline constexpr double GoalStandardWins = 0.70; // at least, of random vs standard
inline constexpr double GoalDraws = 0.10;        // under, of the same games

struct ReportOptions {
    std::string programDir;
    std::string definition = "easy2.ini";
    std::uint32_t seed = 1;
    int games = 0; // games of every matchup; 0: each matchup's own number
    int moveCap = ReportMoveCap;
    int playerPlayouts = ReportPlayouts;
    int computerPlayouts = ReportPlayouts;
    int jobs = 1;
};

struct MatchupResult {
    std::string name; // "random vs standard", ...
    PlayerPolicy player = PlayerPolicy::Random;
    ComputerPolicy computer = ComputerPolicy::Standard;
    int games = 0, playerWins = 0, computerWins = 0, draws = 0, unfinished = 0;
    double medianMoves = 0;
    std::uint64_t signature = 0;
    double seconds = 0;
};

struct Goal {
    std::string name; // "standard beats random", "draws", "unfinished"
    std::string text; // the goal in words
    double value = 0; // the share of games, or the number of unfinished games
    bool met = false;
};

struct Report {
    bool started = false; // false when the set could not be loaded
    std::string inconsistency;
    ReportOptions options;
    std::vector<MatchupResult> matchups;
    std::vector<Goal> goals;
    bool met = false;
    double seconds = 0;
};

// The matchups' names, games and sides, in the order they are played.
struct Matchup {
    std::string name;
    PlayerPolicy player;
    ComputerPolicy computer;
    int games;
};
std::vector<Matchup> reportMatchups(const ReportOptions& options);

// The work of a game of the matchup for the progress bar, in units of a game of
// random vs standard.
double reportWeight(const Matchup& m, const ReportOptions& options);

// Plays the matchups one after another. onStage hears of each matchup as it starts,
// onEnded of each game as it ends.
Report runReport(const ReportOptions& options, const std::function<void(const Matchup&)>& onStage = {},
                 const std::function<void(const GameRecord&)>& onEnded = {});

// The goals, judged on the games of random vs standard.
std::vector<Goal> goalsOf(const MatchupResult& randomVsStandard, int moveCap);

// The report as a table with the goals under it, and as one JSON object.
std::string reportText(const Report& report);
std::string reportJson(const Report& report);

} // namespace tv::sim
