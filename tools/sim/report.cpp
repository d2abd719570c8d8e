// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include "tools/jsontext.h"

#include <cinttypes>
#include <cstdio>

namespace tv::sim {

// Each matchup plays o.games when that is positive, and its standing count otherwise. The order
// matters: goalsOf judges the set by the first matchup, random vs standard.
std::vector<Matchup> reportMatchups(const ReportOptions& o) {
    auto games = [&o](int standing) { return o.games > 0 ? o.games : standing; };
    return {{"random vs standard", PlayerPolicy::Random, ComputerPolicy::Standard, games(ReportRandomGames)},
            {"engine vs standard", PlayerPolicy::Engine, ComputerPolicy::Standard, games(ReportEngineGames)},
            {"engine vs engine", PlayerPolicy::Engine, ComputerPolicy::Engine, games(ReportEngineEngineGames)}};
}

// The weight of one game in progress units. With 0 playouts a side costs 1000. So random vs
// standard weighs 1, engine vs standard at the default strength weighs 1 + 1000 = 1001, and engine
// vs engine with 200 and 500 playouts weighs 1 + 200 + 500 = 701.
double reportWeight(const Matchup& m, const ReportOptions& o) {
    // A game of the engine costs about a game of random play for every playout of a move.
    auto budget = [](int playouts) { return static_cast<double>(playouts > 0 ? playouts : 1000); };
    double weight = 1;
    if (m.player == PlayerPolicy::Engine) weight += budget(o.playerPlayouts);
    if (m.computer == ComputerPolicy::Engine) weight += budget(o.computerPlayouts);
    return weight;
}

// Only the first matchup is judged. share gives 0 when no games were played. With no games the
// wins goal fails, because of the first.games check, while the draws and unfinished goals pass.
std::vector<Goal> goalsOf(const MatchupResult& first, int moveCap) {
    auto share = [](int n, int of) { return of > 0 ? static_cast<double>(n) / of : 0.0; };
    std::vector<Goal> goals;
    char text[120];
    std::snprintf(text, sizeof text, "the standard opponent beats random play in at least %.0f %% of games",
                  GoalStandardWins * 100);
    const double wins = share(first.computerWins, first.games);
    // 0.7 is not exact in binary: 140 of 200 must count as 70 %.
    goals.push_back({"standard beats random", text, wins, first.games > 0 && wins >= GoalStandardWins - 1e-12});
    const double draws = share(first.draws, first.games);
    std::snprintf(text, sizeof text, "draws under %.0f %% of those games", GoalDraws * 100);
    goals.push_back({"draws", text, draws, draws < GoalDraws - 1e-12});
    std::snprintf(text, sizeof text, "none of them unfinished at the %d-move cap", moveCap);
    // This goal's value is a count of games, not a share.
    goals.push_back({"unfinished", text, static_cast<double>(first.unfinished), first.unfinished == 0});
    return goals;
}

// Plays the matchups in order, each with the same seed and options but its own sides and game
// count. If the set cannot be loaded, it returns at once with started false. If the state breaks,
// it returns with the matchups played so far, including the broken one. In both cases it returns
// before any goal is set.
Report runReport(const ReportOptions& o, const std::function<void(const Matchup&)>& onStage,
                 const std::function<void(const GameRecord&)>& onEnded) {
    Report report;
    report.options = o;
    report.started = true;
    for (const Matchup& m : reportMatchups(o)) {
        if (onStage) onStage(m);
        SelfPlayOptions s;
        s.programDir = o.programDir;
        s.definition = o.definition;
        s.seed = o.seed;
        s.games = m.games;
        s.moveCap = o.moveCap;
        s.player = m.player;
        s.computer = m.computer;
        s.playerPlayouts = o.playerPlayouts;
        s.computerPlayouts = o.computerPlayouts;
        s.jobs = o.jobs;
        // No per-game callback is given, so nothing is printed per game. onEnded is passed on so
        // that the caller can count the ended games.
        const SelfPlayRun run = runSelfPlay(s, {}, onEnded);
        if (!run.started) {
            report.started = false;
            return report;
        }
        MatchupResult r{.name = m.name, .player = m.player, .computer = m.computer};
        std::vector<double> lengths;
        for (const GameRecord& g : run.games) {
            ++r.games;
            r.playerWins += g.ending == Ending::PlayerWins;
            r.computerWins += g.ending == Ending::ComputerWins;
            r.draws += g.ending == Ending::Draw;
            // unfinished() yields a bool, which adds 0 or 1.
            r.unfinished += unfinished(g.ending);
            lengths.push_back(g.moves);
        }
        // The median length, in moves, of the matchup's games.
        r.medianMoves = percentile(lengths, 50);
        r.signature = run.signature;
        r.seconds = run.seconds;
        report.seconds += run.seconds;
        report.matchups.push_back(r);
        if (!run.inconsistency.empty()) {
            report.inconsistency = m.name + ", " + run.inconsistency;
            return report;
        }
    }

    // Reached only after every matchup has run. reportMatchups always yields three, so front() is
    // never called on an empty list.
    report.goals = goalsOf(report.matchups.front(), o.moveCap);
    report.met = true;
    // The set meets the goals only if every goal is met.
    for (const Goal& g : report.goals) report.met = report.met && g.met;
    return report;
}

namespace {

const char* playerName(PlayerPolicy p) { return p == PlayerPolicy::Engine ? "engine" : "random"; }
const char* computerName(ComputerPolicy c) { return c == ComputerPolicy::Engine ? "engine" : "standard"; }

std::string percent(int n, int of) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %%", of > 0 ? 100.0 * n / of : 0.0);
    return buf;
}

} // namespace

// The two share goals show their figure as a percent with one decimal: 141 wins of 200 games gives
// "70.5 %". The unfinished goal shows its count.
std::string reportText(const Report& r) {
    const ReportOptions& o = r.options;
    std::string s;
    char buf[256];
    std::snprintf(buf, sizeof buf, "balance report: %s, seed %" PRIu32 ", move cap %d, engine %d/%d playouts\n",
                  o.definition.c_str(), o.seed, o.moveCap, o.playerPlayouts, o.computerPlayouts);
    s += buf;
    std::snprintf(buf, sizeof buf, "%-20s %6s %8s %8s %8s %10s %12s\n", "player vs computer", "games", "player",
                  "computer", "draws", "unfinished", "median moves");
    s += buf;
    for (const MatchupResult& m : r.matchups) {
        std::snprintf(buf, sizeof buf, "%-20s %6d %8d %8d %8d %10d %12.0f\n", m.name.c_str(), m.games, m.playerWins,
                      m.computerWins, m.draws, m.unfinished, m.medianMoves);
        s += buf;
    }
    if (!r.matchups.empty()) {
        const MatchupResult& first = r.matchups.front();
        for (const Goal& g : r.goals) {
            std::string figure;
            if (g.name == "standard beats random")
                figure = percent(first.computerWins, first.games);
            else if (g.name == "draws")
                figure = percent(first.draws, first.games);
            else {
                std::snprintf(buf, sizeof buf, "%.0f", g.value);
                figure = buf;
            }
            s += (g.met ? "met:     " : "not met: ") + g.text + " (" + figure + ")\n";
        }
    }
    s += r.met ? "the set meets every goal\n" : "the set does not meet every goal\n";
    return s;
}

// Builds the report as one JSON object on one line. The set's name and the goals' texts pass
// through jsonText. A comma goes before every array element but the first.
std::string reportJson(const Report& r) {
    using tools::jsonText;
    const ReportOptions& o = r.options;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"set\":\"%s\",\"seed\":%" PRIu32 ",\"move_cap\":%d,\"player_playouts\":%d,"
                  "\"computer_playouts\":%d,\"matchups\":[",
                  jsonText(o.definition).c_str(), o.seed, o.moveCap, o.playerPlayouts, o.computerPlayouts);
    std::string s = buf;
    for (std::size_t i = 0; i < r.matchups.size(); ++i) {
        const MatchupResult& m = r.matchups[i];
        std::snprintf(buf, sizeof buf,
                      "%s{\"name\":\"%s\",\"player\":\"%s\",\"computer\":\"%s\",\"games\":%d,\"player_wins\":%d,"
                      "\"computer_wins\":%d,\"draws\":%d,\"unfinished\":%d,\"median_moves\":%.1f,"
                      "\"signature\":\"0x%016" PRIx64 "\",\"seconds\":%.2f}",
                      i > 0 ? "," : "", m.name.c_str(), playerName(m.player), computerName(m.computer), m.games,
                      m.playerWins, m.computerWins, m.draws, m.unfinished, m.medianMoves, m.signature, m.seconds);
        s += buf;
    }
    s += "],\"goals\":[";
    for (std::size_t i = 0; i < r.goals.size(); ++i) {
        const Goal& g = r.goals[i];
        std::snprintf(buf, sizeof buf, "%s{\"name\":\"%s\",\"goal\":\"%s\",\"value\":%.4f,\"met\":%s}",
                      i > 0 ? "," : "", g.name.c_str(), jsonText(g.text).c_str(), g.value, g.met ? "true" : "false");
        s += buf;
    }
    // Closes the goals array, then adds the overall verdict and the total seconds of all matchups.
    std::snprintf(buf, sizeof buf, "],\"met\":%s,\"seconds\":%.2f}", r.met ? "true" : "false", r.seconds);
    return s + buf;
}

} // namespace tv::sim
