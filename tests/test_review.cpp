// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's review of a kept game: the same seed and budget give the same estimates; a
// game won ends at 1, one lost at 0, a draw at the draw's value; the computer's classes
// the player has not met change nothing; the cache beside the record is used only for the
// same bytes, budget and seed, and a broken one is written anew; a stop ends a review at
// once; the turning points are the largest falls; the hint is the move the estimate follows.
#include "control/gamekeeper.h"
#include "control/recordreview.h"
#include "data/estimatecache.h"
#include "engine/evaluation.h"
#include "engine/review.h"
#include "game/movement.h"
#include "support/tempfolder.h"
#include "tools/sim/selfplay.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace tv {
namespace {

using engine::TurningPoint;

// Playouts a position in these tests: few, so that they stay quick in the sanitizer build.
constexpr int Playouts = 40;

// Plays the first game of a self-play run into the folder and returns its record's path.
std::string playInto(const std::filesystem::path& folder, const char* set, std::uint32_t seed, sim::PlayerPolicy player,
                     int moveCap) {
    sim::SelfPlayOptions o;
    o.programDir = TV_PROGRAM_DIR;
    o.definition = set;
    o.seed = seed;
    o.games = 1;
    o.moveCap = moveCap;
    o.player = player;
    o.playerPlayouts = 100;
    o.records = folder.string();
    sim::runSelfPlay(o);
    return (folder / ("seed" + std::to_string(seed) + "-game0001.tvr")).string();
}

// A record read back, with its positions.
struct Kept {
    RecordFile file;
    std::vector<ReplayPosition> positions;

    const GameRecord& record() const { return file.record; }
    engine::Review review(int playouts, std::uint64_t seed, const engine::ReviewProgress& progress = {},
                          const std::atomic<bool>* stop = nullptr) const {
        return engine::reviewGame(file.definition, record().start, record().moves, positions, playouts, seed, progress,
                                  stop);
    }
    std::optional<double> chanceAt(std::size_t k, std::uint64_t seed) const {
        return engine::chanceAt(file.definition, record().start, record().moves, positions, k, Playouts, seed);
    }
};

Kept keep(const std::string& path) {
    Kept kept{readRecordFile(TV_PROGRAM_DIR, path), {}};
    EXPECT_EQ(kept.file.fault, RecordFault::None) << kept.file.message;
    const GameRecord& r = kept.file.record;
    kept.positions = replayPositions(kept.file.definition, r.start, r.header.first, r.moves);
    return kept;
}

// A self-play game's record, read back.
Kept played(const char* set, std::uint32_t seed, sim::PlayerPolicy player, int moveCap) {
    testing::TempFolder folder("tv-review");
    return keep(playInto(folder.path(), set, seed, player, moveCap));
}

TEST(Review, TheSameSeedAndBudgetGiveTheSameEstimates) {
    const Kept kept = played("easy2.ini", 9, sim::PlayerPolicy::Random, 30);
    const engine::Review a = kept.review(Playouts, 3), b = kept.review(Playouts, 3), c = kept.review(Playouts, 4);
    ASSERT_TRUE(a.complete);
    ASSERT_EQ(a.estimates.size(), kept.record().moves.size() + 1);
    EXPECT_GT(a.playouts, 0);
    EXPECT_LE(a.playouts, static_cast<std::int64_t>(a.estimates.size()) * Playouts);
    EXPECT_EQ(a.estimates, b.estimates);
    EXPECT_NE(a.estimates, c.estimates); // the seed does count
    for (double e : a.estimates) {
        EXPECT_GE(e, 0.0);
        EXPECT_LE(e, 1.0);
    }
}

// Each game ends by the rules with the player's result; over the last moves its estimates
// lean that way, further than at the start, where nobody has won yet.
TEST(Review, TheEstimatesEndAtTheResult) {
    struct Case {
        const char* set;
        std::uint32_t seed;
        sim::PlayerPolicy player;
        Ending::Winner winner;
        double result; // the player's score of the ending
    };
    const Case cases[] = {
        {"naikai.inf", 4, sim::PlayerPolicy::Engine, Ending::Winner::Player, 1.0},
        {"easy2.ini", 7, sim::PlayerPolicy::Random, Ending::Winner::Computer, 0.0},
        {"guntou.inf", 7, sim::PlayerPolicy::Engine, Ending::Winner::Nobody, engine::DrawValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " seed " + std::to_string(c.seed));
        const Kept kept = played(c.set, c.seed, c.player, 400);
        const GameRecord& r = kept.record();
        ASSERT_TRUE(r.header.result.has_value());
        ASSERT_EQ(r.header.result->winner, c.winner); // the game this seed plays
        const std::size_t n = r.moves.size();
        EXPECT_EQ(kept.chanceAt(n, 1), c.result);
        // Nobody has won yet at the start.
        const double start = *kept.chanceAt(0, 1);
        EXPECT_GT(start, 0.15);
        EXPECT_LT(start, 0.85);
        if (c.winner == Ending::Winner::Nobody) continue; // a draw is no side's game
        double last = 0;
        constexpr std::size_t Last = 6;
        for (std::size_t k = n - Last; k < n; ++k) last += *kept.chanceAt(k, 1) / Last;
        if (c.result > 0.5) {
            EXPECT_GT(last, std::max(start, 0.7));
        } else {
            EXPECT_LT(last, std::min(start, 0.3));
        }
    }
}

// Two games that differ only in the classes of two computer pieces the player has not met
// yet, which look alike to him, are worth the same to him until he meets one.
TEST(Review, ClassesThePlayerHasNotMetChangeNothing) {
    const Kept kept = played("easy2.ini", 9, sim::PlayerPolicy::Random, 200);
    const GameRecord& r = kept.record();
    const KomaDefinition& d = kept.file.definition;
    // The move in which a piece standing on the cell at the start first moves or is met.
    auto firstMet = [&](int x, int y) {
        std::size_t j = 0;
        while (j < r.moves.size() && !(r.moves[j].fromX == x && r.moves[j].fromY == y) &&
               !(r.moves[j].toX == x && r.moves[j].toY == y))
            ++j;
        return j;
    };
    // Of the pairs of computer pieces of different classes that look alike, the one met last.
    struct Cell {
        int x, y;
    };
    Cell a{}, b{};
    std::size_t unmet = 0; // moves before either is met
    const auto flying = [&](KomaCode c) { return d.KomaTable[static_cast<std::size_t>(classOf(c))].Flying; };
    for (int y1 = 1; y1 <= d.MaxY; ++y1)
        for (int x1 = 1; x1 <= d.MaxX; ++x1)
            for (int y2 = 1; y2 <= d.MaxY; ++y2)
                for (int x2 = 1; x2 <= d.MaxX; ++x2) {
                    const KomaCode c1 = r.start(x1, y1), c2 = r.start(x2, y2);
                    if (c1 < EnemyFlag || c2 < EnemyFlag || c1 == c2 || flying(c1) != flying(c2)) continue;
                    const std::size_t j = std::min(firstMet(x1, y1), firstMet(x2, y2));
                    if (j > unmet) {
                        unmet = j;
                        a = {x1, y1};
                        b = {x2, y2};
                    }
                }
    ASSERT_GE(unmet, 10u);
    const std::vector<MoveRecord> before(r.moves.begin(), r.moves.begin() + static_cast<std::ptrdiff_t>(unmet));
    Grid swapped = r.start;
    std::swap(swapped(a.x, a.y), swapped(b.x, b.y));
    const std::vector<ReplayPosition> truth = replayPositions(d, r.start, r.header.first, before),
                                      other = replayPositions(d, swapped, r.header.first, before);
    ASSERT_EQ(other.size(), unmet + 1); // the same moves are legal with the classes swapped
    ASSERT_FALSE(other.back().board == truth.back().board);
    const engine::Review seen = engine::reviewGame(d, r.start, before, truth, Playouts, 2),
                         unseen = engine::reviewGame(d, swapped, before, other, Playouts, 2);
    ASSERT_TRUE(seen.complete);
    EXPECT_EQ(seen.estimates, unseen.estimates);
}

// A record reviewed through its file, the cache beside it.
struct CachedRecord {
    testing::TempFolder folder{"tv-review-cache"};
    std::string path = playInto(folder.path(), "easy2.ini", 9, sim::PlayerPolicy::Random, 12);
    RecordReviewOptions options{.playouts = 20, .seed = 5, .cache = true};

    RecordReview review(const std::atomic<bool>* stop = nullptr) const {
        return reviewRecordFile(TV_PROGRAM_DIR, path, options, {}, stop);
    }
    EstimateKey key() const { return {sha256Hex(testing::slurp(path)), options.playouts, options.seed}; }
    std::string cache() const { return testing::slurp(estimateCachePath(path)); }
};

TEST(ReviewCache, ItIsWrittenAndReadBack) {
    const CachedRecord c;
    const RecordReview fresh = c.review();
    ASSERT_TRUE(fresh.complete);
    EXPECT_FALSE(fresh.fromCache);
    EXPECT_EQ(fresh.cacheError, 0);
    EXPECT_EQ(fresh.estimates.size(), fresh.positions.size());
    EXPECT_EQ(c.cache(), writeEstimates(c.key(), fresh.estimates));
    const RecordReview again = c.review();
    EXPECT_TRUE(again.fromCache);
    EXPECT_EQ(again.estimates, fresh.estimates);
    EXPECT_EQ(again.turningPoints, fresh.turningPoints);
}

// A cache planted for the record, budget and seed is what the review gives; after any
// change of them the review searches again and keeps what it found.
TEST(ReviewCache, ItIsUsedOnlyForTheSameRecordBudgetAndSeed) {
    struct Case {
        const char* change;
        std::function<void(CachedRecord&)> apply;
        bool used;
    };
    const Case cases[] = {
        {"none", [](CachedRecord&) {}, true},
        {"playouts", [](CachedRecord& c) { ++c.options.playouts; }, false},
        {"seed", [](CachedRecord& c) { ++c.options.seed; }, false},
        {"record",
         [](CachedRecord& c) {
             std::string bytes = testing::slurp(c.path);
             const std::size_t at = bytes.find("Started: ") + std::string_view("Started: ").size();
             bytes[at] = bytes[at] == '1' ? '2' : '1'; // another year: the same game, other bytes
             testing::spit(c.path, bytes);
         },
         false},
        {"cache off", [](CachedRecord& c) { c.options.cache = false; }, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        CachedRecord c;
        const std::size_t positions = keep(c.path).positions.size();
        const std::vector<double> planted(positions, 0.25);
        ASSERT_EQ(saveEstimateCache(c.path, c.key(), planted), 0);
        test.apply(c);
        const RecordReview r = c.review();
        ASSERT_EQ(r.file.fault, RecordFault::None) << r.file.message;
        ASSERT_TRUE(r.complete);
        EXPECT_EQ(r.fromCache, test.used);
        EXPECT_EQ(r.estimates == planted, test.used);
        // A review that searched keeps what it found, unless the cache is off.
        if (!test.used) {
            EXPECT_EQ(c.cache(), writeEstimates(c.key(), c.options.cache ? r.estimates : planted));
        }
    }
}

TEST(ReviewCache, ABrokenCacheIsIgnoredAndWrittenAnew) {
    CachedRecord c;
    const RecordReview fresh = c.review();
    ASSERT_TRUE(fresh.complete);
    const std::string good = writeEstimates(c.key(), fresh.estimates);
    const std::size_t firstValue = good.find("\n", good.find("Positions: ")) + 1;
    const std::string broken[] = {
        "",
        good.substr(0, good.size() - 4),                                               // cut before the end line
        good.substr(0, good.size() - 1),                                               // the last line unended
        good + "0.5\n",                                                                // a line after the end
        "Taravelle estimates 2" + good.substr(good.find('\n')),                        // another version
        good.substr(0, firstValue) + "1.5" + good.substr(good.find('\n', firstValue)), // out of range
        good.substr(0, firstValue) + "nan" + good.substr(good.find('\n', firstValue)),
        good.substr(0, firstValue) + "0.5x" + good.substr(good.find('\n', firstValue)),
        good.substr(0, firstValue) + good.substr(good.find('\n', firstValue) + 1), // a value missing
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(readEstimates(text, c.key(), fresh.positions.size()).has_value());
        testing::spit(estimateCachePath(c.path), text);
        const RecordReview r = c.review();
        EXPECT_FALSE(r.fromCache);
        EXPECT_EQ(r.estimates, fresh.estimates);
        EXPECT_EQ(c.cache(), good);
    }
}

// The cache is a dot file in the record's folder, which the history does not list.
TEST(ReviewCache, TheHistoryListsTheRecordAlone) {
    EXPECT_EQ(estimateCachePath("/a/b/20261213-203005.tvr"), "/a/b/.20261213-203005.tvr.estimate");
    EXPECT_EQ(estimateCachePath("x.tvr"), ".x.tvr.estimate");
    testing::TempFolder keeperFolder("tv-review-history");
    const std::filesystem::path history = keeperFolder.path() / "history";
    std::filesystem::create_directory(history);
    const std::string path = playInto(history, "easy2.ini", 9, sim::PlayerPolicy::Random, 12);
    ASSERT_TRUE(reviewRecordFile(TV_PROGRAM_DIR, path, {.playouts = 20}).complete);
    ASSERT_TRUE(std::filesystem::exists(estimateCachePath(path)));
    const HistoryListing listing = GameKeeper(keeperFolder.path().string()).listHistory();
    EXPECT_TRUE(listing.skipped.empty()) << listing.skipped.front();
    ASSERT_EQ(listing.games.size(), 1u);
    EXPECT_EQ(listing.games[0].path, path);
}

TEST(ReviewCache, ValuesReadBackExactly) {
    const EstimateKey key{std::string(64, 'a'), 7, 18446744073709551615ull};
    const std::vector<double> values = {0.0, 1.0, 0.1, 1.0 / 3.0, 0.123456789012345678, 1e-300, 0.9999999999999999};
    EXPECT_EQ(readEstimates(writeEstimates(key, values), key, values.size()), values);
}

TEST(Review, AStopEndsTheReview) {
    const Kept kept = played("easy2.ini", 9, sim::PlayerPolicy::Random, 30);
    // Stopped after two positions: those two, as a whole review gives them.
    std::atomic<bool> stop = false;
    const engine::Review two = kept.review(
        Playouts, 3, [&](std::size_t done, std::size_t) { stop = done == 2; }, &stop);
    EXPECT_FALSE(two.complete);
    const std::vector<double> whole = kept.review(Playouts, 3).estimates;
    EXPECT_EQ(two.estimates, std::vector<double>(whole.begin(), whole.begin() + 2));

    // Stopped in the middle of a position's search, which would take minutes: nothing.
    stop = false;
    const auto started = std::chrono::steady_clock::now();
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    const engine::Review none = kept.review(1000000, 3, {}, &stop);
    stopper.join();
    EXPECT_TRUE(none.estimates.empty());
    EXPECT_FALSE(none.complete);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

TEST(ReviewCache, AReviewStoppedKeepsNothing) {
    const CachedRecord c;
    std::atomic<bool> stop = true;
    const RecordReview r = c.review(&stop);
    EXPECT_FALSE(r.complete);
    EXPECT_TRUE(r.turningPoints.empty());
    EXPECT_FALSE(std::filesystem::exists(estimateCachePath(c.path)));
}

TEST(Review, TurningPointsAreTheLargestFalls) {
    struct Case {
        std::vector<double> estimates;
        std::size_t most;
        std::vector<TurningPoint> expected;
    };
    const Case cases[] = {
        {{}, 5, {}},
        {{0.5}, 5, {}},
        {{0.5, 0.5, 0.75, 1.0}, 5, {}},                            // rises only
        {{0.75, 0.5}, 5, {}},                                      // a fall of 0.25, not over the mark
        {{0.6, 0.3, 0.5, 0.1}, 5, {{3, 0.5, 0.1}, {1, 0.6, 0.3}}}, // the larger fall first
        {{0.9, 0.6, 0.9, 0.6}, 5, {{1, 0.9, 0.6}, {3, 0.9, 0.6}}}, // of equal falls the earlier first
        {{1.0, 0.8, 1.0, 0.7, 1.0, 0.6, 1.0, 0.5, 1.0, 0.4, 1.0, 0.3},
         3,
         {{11, 1.0, 0.3}, {9, 1.0, 0.4}, {7, 1.0, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.estimates));
        EXPECT_EQ(engine::turningPoints(c.estimates, 0.25, c.most), c.expected);
    }
    // The marks the review names by default.
    EXPECT_EQ(engine::turningPoints({0.9, 0.7, 0.5, 0.3}).size(), 3u);
    EXPECT_EQ(engine::turningPoints({0.9, 0.8, 0.7, 0.6}).size(), 0u);
}

// At a position with the player to move the hint is the search the estimate is the value
// of; at any position it is a legal move of the side to move; once the game is over there
// is none.
TEST(Review, TheHintIsTheMoveTheEstimateFollows) {
    const Kept kept = played("easy2.ini", 7, sim::PlayerPolicy::Random, 400);
    const GameRecord& r = kept.record();
    const std::size_t n = r.moves.size();
    const std::vector<double> estimates = kept.review(Playouts, 8).estimates;
    ASSERT_EQ(estimates.size(), n + 1);
    Game g;
    g.adoptDefinition(kept.file.definition);
    int searched = 0;
    for (std::size_t k = 0; k < n; k += 5) {
        SCOPED_TRACE(k);
        const engine::Decision hint =
            engine::hintAt(kept.file.definition, r.start, r.moves, kept.positions, k, engine::Budget{Playouts, 0}, 8);
        standAt(g, r.start, r.moves, kept.positions, k);
        const Side side = g.PlayerTurn ? Side::Player : Side::Computer;
        ASSERT_TRUE(hint.found);
        EXPECT_TRUE(IsLegalMove(g, side, hint.move));
        if (side == Side::Player && hint.playouts > 0) {
            EXPECT_EQ(hint.value, estimates[k]);
            ++searched;
        }
    }
    EXPECT_GT(searched, 5);
    const engine::Decision over =
        engine::hintAt(kept.file.definition, r.start, r.moves, kept.positions, n, engine::Budget{Playouts, 0}, 8);
    EXPECT_FALSE(over.found);
    const bool playerNext = kept.positions[n].playerToMove;
    EXPECT_EQ(over.value, (r.header.result->winner == Ending::Winner::Player) == playerNext ? 1.0 : 0.0);
}

} // namespace
} // namespace tv
