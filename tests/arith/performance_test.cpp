// The performance rating and the first-rating estimate.

#include "arith/performance.h"

#include "arith/fide_rating.h"
#include "tests/support/nearest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace {

using xadrelo::FirstRatingNote;
using xadrelo::PerformanceCalculation;
using xadrelo::PerformanceFigures;
using xadrelo::testing::nearestBySearch;

struct Game {
    std::int32_t rating;
    int halves;
};

PerformanceFigures figuresOf(bool rated, const std::vector<Game> &games)
{
    PerformanceCalculation calculation(rated);
    for (const Game &game : games)
        calculation.addGame(game.rating, game.halves);
    return calculation.finish();
}

// n games against one rating with the given points in halves: wins first,
// then a draw when the halves are odd, losses last.
std::vector<Game> games(int n, std::int32_t rating, int halves)
{
    std::vector<Game> list;
    for (int i = 0; i < n; ++i) {
        const int h = halves >= 2 ? 2 : halves;
        list.push_back({rating, h});
        halves -= h;
    }
    return list;
}

std::vector<Game> withRatings(std::vector<Game> list, const std::vector<std::int32_t> &ratings)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i].rating = ratings[i];
    return list;
}

struct Case {
    const char *what;
    bool rated;
    std::vector<Game> games;
    std::optional<std::int64_t> performance;
    std::optional<std::int64_t> firstRating;
    FirstRatingNote note;
};

// Worked by hand from table 8.1.1.
TEST(Performance, HandWorkedCases)
{
    const Case cases[] = {
        // 1 of 8 is p .125 exactly: .13 with .005 up (dp -322), .12 by
        // half-to-even (-336).
        {"p on a tie, low", true, games(8, 2000, 2), 2000 - 322, std::nullopt, FirstRatingNote::Rated},
        // 5 of 8 is .625: .63 (95), not .62 (87).
        {"p on a tie, high", true, games(8, 2000, 10), 2000 + 95, std::nullopt, FirstRatingNote::Rated},
        // Ra 11001 / 8 = 1375.125: 1375; p .50.
        {"Ra rounded down", true, withRatings(games(8, 0, 8), {1375, 1375, 1375, 1375, 1375, 1375, 1375, 1376}), 1375,
         std::nullopt, FirstRatingNote::Rated},
        // Ra 3 / 2 = 1.5 goes up to 2, and -3 / 2 = -1.5 up to -1.
        {"Ra on a half", true, {{1, 1}, {2, 1}}, 2, std::nullopt, FirstRatingNote::Rated},
        {"Ra on a negative half", true, {{-1, 1}, {-2, 1}}, -1, std::nullopt, FirstRatingNote::Rated},
        // p .28, .57 and .58 exactly, where p * 100 in binary falls short.
        {"p .28", true, games(100, 2000, 56), 2000 - 166, std::nullopt, FirstRatingNote::Rated},
        {"p .57", true, games(100, 2000, 114), 2000 + 50, std::nullopt, FirstRatingNote::Rated},
        {"p .58", true, games(100, 2000, 116), 2000 + 57, std::nullopt, FirstRatingNote::Rated},
        {"all won", true, games(3, 2100, 6), 2900, std::nullopt, FirstRatingNote::Rated},
        {"all lost", true, games(3, 2100, 0), 1300, std::nullopt, FirstRatingNote::Rated},
        // The published case: 5 games, 3 points, opponents summing to 9507:
        // (9507 + 3600) / 7 = 1872.43, p' 4 / 7 = .57 (50): 1922.
        {"published first rating", false, withRatings(games(5, 0, 6), {1850, 1900, 1901, 1906, 1950}), 1901 + 72, 1922,
         FirstRatingNote::None},
        // 6 games, 4 points, 11196 in all: p' 5 / 8 = .625 -> .63 (95);
        // (11196 + 3600) / 8 + 95 = 1944.5 exactly, which goes up to 1945
        // (half to even would give 1944).
        {"Ru on a half, p' on a tie", false, games(6, 1866, 8), 1866 + 125, 1945, FirstRatingNote::None},
        // 5 wins against 2100: 14100 / 7 + dp(6 / 7 = .86) = 2014.29 + 309.
        {"capped", false, games(5, 2100, 10), 2900, 2200, FirstRatingNote::Capped},
        // Half a point from 5 against 1400: p .10 (-366); Ru 10600 / 7
        // + dp(1.5 / 7 = .21) = 1514.29 - 230 = 1284.29.
        {"below 1400", false, games(5, 1400, 1), 1400 - 366, std::nullopt, FirstRatingNote::BelowFloor},
        // 1400 exactly is enough: 1.5 points from 5 opponents summing to
        // 6914 give 10514 / 7 + dp(2.5 / 7 = .36) = 1502 - 102.
        {"on the floor", false, withRatings(games(5, 0, 3), {1382, 1383, 1383, 1383, 1383}), 1383 - 149, 1400,
         FirstRatingNote::None},
        {"zero points outranks too few games", false, games(3, 2000, 0), 1200, std::nullopt,
         FirstRatingNote::ZeroPoints},
        {"too few games", false, games(4, 2000, 8), 2800, std::nullopt, FirstRatingNote::TooFewGames},
        {"no counted game, unrated", false, {}, std::nullopt, std::nullopt, FirstRatingNote::TooFewGames},
        {"no counted game, rated", true, {}, std::nullopt, std::nullopt, FirstRatingNote::Rated},
    };
    for (const Case &c : cases) {
        const PerformanceFigures f = figuresOf(c.rated, c.games);
        EXPECT_EQ(f.performance, c.performance) << c.what;
        EXPECT_EQ(f.firstRating, c.firstRating) << c.what;
        EXPECT_EQ(f.note, c.note) << c.what;
    }
    const PerformanceFigures capped = figuresOf(false, games(5, 2100, 10));
    EXPECT_EQ(capped.firstRatingUnlimited, 2323);
    EXPECT_EQ(capped.firstRatingSum, 14100);
    EXPECT_EQ(capped.firstRatingGames, 7);
    EXPECT_EQ(capped.firstRatingHalves, 12);
    EXPECT_EQ(capped.firstRatingPercent, 86);
}

TEST(Performance, DpTableIsSymmetricAndMonotone)
{
    EXPECT_EQ(xadrelo::ratingDifferenceOf(100), 800);
    EXPECT_EQ(xadrelo::ratingDifferenceOf(99), 677);
    EXPECT_EQ(xadrelo::ratingDifferenceOf(50), 0);
    EXPECT_EQ(xadrelo::ratingDifferenceOf(1), -677);
    EXPECT_EQ(xadrelo::ratingDifferenceOf(0), -800);
    for (int p = 1; p <= 100; ++p) {
        EXPECT_GT(xadrelo::ratingDifferenceOf(p), xadrelo::ratingDifferenceOf(p - 1)) << p;
        EXPECT_EQ(xadrelo::ratingDifferenceOf(p), -xadrelo::ratingDifferenceOf(100 - p)) << p;
    }
}

// Random events against an independent statement of every rounding.
TEST(Performance, RandomEventsAgainstASearchForTheNearest)
{
    std::mt19937_64 random(20261216);
    for (int event = 0; event < 200000; ++event) {
        const int n = static_cast<int>(random() % 40);
        const bool rated = random() % 4 == 0;
        std::vector<Game> list;
        std::int64_t sum = 0, halves = 0;
        for (int i = 0; i < n; ++i) {
            const Game game{static_cast<std::int32_t>(1000 + random() % 2000), static_cast<int>(random() % 3)};
            list.push_back(game);
            sum += game.rating;
            halves += game.halves;
        }
        const PerformanceFigures f = figuresOf(rated, list);
        if (n == 0) {
            ASSERT_FALSE(f.performance);
        } else {
            const std::int64_t p = nearestBySearch(100 * halves, 2 * n);
            ASSERT_EQ(f.performance, nearestBySearch(sum, n) + xadrelo::ratingDifferenceOf(p)) << event;
        }
        if (rated || halves == 0 || n < 5) {
            ASSERT_FALSE(f.firstRating) << event;
            continue;
        }
        const std::int64_t p = nearestBySearch(100 * (halves + 2), 2 * (n + 2));
        const std::int64_t dp = xadrelo::ratingDifferenceOf(p);
        const std::int64_t ru = nearestBySearch(sum + 3600 + dp * (n + 2), n + 2);
        if (ru < 1400) {
            ASSERT_FALSE(f.firstRating) << event;
        } else {
            ASSERT_EQ(f.firstRating, ru > 2200 ? 2200 : ru) << event;
        }
    }
}

// The 64-bit rounding held to the 128-bit one, extremes included.
TEST(Performance, RoundingIn64BitsEqualsTheWideReference)
{
    std::mt19937_64 random(7);
    const std::int64_t edges[] = {0,
                                  1,
                                  -1,
                                  2,
                                  -2,
                                  (std::int64_t(1) << 61) - 1,
                                  -(std::int64_t(1) << 61) + 1,
                                  std::int64_t(1) << 61,
                                  -(std::int64_t(1) << 61),
                                  INT64_MAX,
                                  INT64_MIN + 1};
    const auto check = [](std::int64_t num, std::int64_t den) {
        ASSERT_EQ(xadrelo::roundedHalfUp(num, den), xadrelo::roundedHalfUpReference(num, den)) << num << " / " << den;
    };
    for (const std::int64_t num : edges)
        for (const std::int64_t den :
             {std::int64_t(1), std::int64_t(2), std::int64_t(3), std::int64_t(1) << 61, INT64_MAX})
            check(num, den);
    for (int i = 0; i < 3000000; ++i) {
        // Magnitudes of every size, so that both sides of the limit are met.
        const int bits = static_cast<int>(random() % 64);
        const auto num = static_cast<std::int64_t>(random() >> (63 - bits)) * (random() % 2 ? 1 : -1);
        const std::int64_t den = static_cast<std::int64_t>(random() >> (1 + random() % 63)) + 1;
        check(num == INT64_MIN ? num + 1 : num, den);
    }
}

TEST(Performance, WhichGamesCount)
{
    using xadrelo::countOf;
    using xadrelo::GameCount;
    using xadrelo::GameOutcome;
    EXPECT_EQ(countOf(GameOutcome::Win, true), GameCount::Counts);
    EXPECT_EQ(countOf(GameOutcome::Draw, true), GameCount::Counts);
    EXPECT_EQ(countOf(GameOutcome::Loss, true), GameCount::Counts);
    EXPECT_EQ(countOf(GameOutcome::Loss, false), GameCount::UnratedOpponent);
    EXPECT_EQ(countOf(GameOutcome::ForfeitWin, true), GameCount::Forfeit);
    EXPECT_EQ(countOf(GameOutcome::ForfeitLoss, false), GameCount::Forfeit);
    EXPECT_EQ(countOf(GameOutcome::NotRated, true), GameCount::NotRated);
    EXPECT_EQ(countOf(GameOutcome::NotPlayed, true), GameCount::NotPlayed);
}

} // namespace
