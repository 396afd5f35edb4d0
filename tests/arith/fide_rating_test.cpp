// FIDE's per-game rule, each clause at its boundary, and random events
// against a second implementation in plain rationals.

#include "arith/errors.h"
#include "arith/fide_rating.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <random>
#include <vector>

namespace xadrelo {
namespace {

struct Game {
    std::int32_t opponent;
    int halves;
};

FideFigures fide(std::int32_t player, const std::vector<Game> &games, bool junior = false,
                 std::optional<std::int32_t> k = std::nullopt)
{
    FideCalculation calculation(player, junior, k);
    for (const Game &g : games)
        calculation.addGame(g.opponent, g.halves);
    return calculation.finish();
}

std::vector<Game> repeated(std::size_t n, Game game)
{
    return std::vector<Game>(n, game);
}

TEST(FideRating, EachClauseAtItsBoundary)
{
    struct Case {
        const char *what;
        std::int32_t player;
        std::vector<Game> games;
        bool junior;
        std::optional<std::int32_t> k;
        std::int32_t expectedK;
        FideKReason reason;
        std::int64_t change; // hundredths
        std::int64_t newRating;
    };
    const Case cases[] = {
        // The 400 cap: 399 is in the .92 band, 401 and 450 count as 400, the same band.
        {"D 399", 2000, {{2399, 0}}, false, {}, 20, FideKReason::Rating, -160, 1998},
        {"D 401 counts as 400", 2000, {{2401, 0}}, false, {}, 20, FideKReason::Rating, -160, 1998},
        {"D 450 counts as 400, the stronger side", 2450, {{2000, 2}}, false, {}, 10, FideKReason::Rating, 80, 2451},
        {"from 2650 the real difference: 500 is .96", 2650, {{2150, 2}}, false, {}, 10, FideKReason::Rating, 40, 2650},
        {"2649 is still capped: .92", 2649, {{2149, 2}}, false, {}, 10, FideKReason::Rating, 80, 2650},
        {"736 and more uncapped: 1.00", 2800, {{2000, 2}}, false, {}, 10, FideKReason::Rating, 0, 2800},
        {"equal ratings: .50", 2000, {{2000, 1}}, false, {}, 20, FideKReason::Rating, 0, 2000},
        // K.
        {"K 20 below 2400", 2399, {{2399, 2}}, false, {}, 20, FideKReason::Rating, 1000, 2409},
        {"K 10 from 2400", 2400, {{2400, 2}}, false, {}, 10, FideKReason::Rating, 500, 2405},
        {"junior below 2300: K 40", 2299, {{2299, 2}}, true, {}, 40, FideKReason::Junior, 2000, 2319},
        {"junior at 2300: K 20", 2300, {{2300, 2}}, true, {}, 20, FideKReason::Rating, 1000, 2310},
        {"--k for everyone", 2500, {{2500, 0}}, true, 15, 15, FideKReason::Given, -750, 2492},
        {"17 games at K 40: 680, no limit",
         1500,
         repeated(17, {1500, 2}),
         true,
         {},
         40,
         FideKReason::Junior,
         34000,
         1840},
        {"18 games at K 40: 720, K 38", 1500, repeated(18, {1500, 2}), true, {}, 38, FideKReason::Limited, 34200, 1842},
        {"the limit applies to --k too", 2000, repeated(8, {2000, 1}), false, 100, 87, FideKReason::Limited, 0, 2000},
        // Rounding of the change: a half away from zero, on both sides.
        {"+10.50 gives +11", 2000, {{2000, 2}}, false, 21, 21, FideKReason::Given, 1050, 2011},
        {"-10.50 gives -11", 2000, {{2000, 0}}, false, 21, 21, FideKReason::Given, -1050, 1989},
        {"+0.49 gives 0", 2004, {{2000, 2}}, false, 1, 1, FideKReason::Given, 49, 2004},
        {"-0.49 gives 0", 2000, {{2004, 0}}, false, 1, 1, FideKReason::Given, -49, 2000},
        {"+0.51 gives +1", 2000, {{2004, 2}}, false, 1, 1, FideKReason::Given, 51, 2001},
        // Published examples (the FIDE rating explainer at chesselo.com, "Calculating Rating
        // Increase/Decrease"): a sum of +0.15 at K 20 is +3, a sum of -0.20 at K 10 is -2.
        {"+0.15 at K 20", 2300, {{2000, 2}}, false, {}, 20, FideKReason::Rating, 300, 2303},
        {"-0.20 at K 10", 2400, {{2250, 1}}, false, {}, 10, FideKReason::Rating, -200, 2398},
    };
    for (const Case &c : cases) {
        const FideFigures f = fide(c.player, c.games, c.junior, c.k);
        EXPECT_EQ(f.k, c.expectedK) << c.what;
        EXPECT_EQ(f.kReason, c.reason) << c.what;
        EXPECT_EQ(f.change, c.change) << c.what;
        EXPECT_EQ(f.newRating, c.newRating) << c.what;
        EXPECT_EQ(f.games, static_cast<std::int64_t>(c.games.size())) << c.what;
    }
}

// The K the list in force publishes: it says what no file does (K 40 for a
// player with fewer than 30 rated games, K 10 for one who once reached
// 2400); --k still wins, and the 700 limit still cuts it.
TEST(FideRating, ListedK)
{
    struct Case {
        const char *what;
        std::int32_t player;
        std::size_t games;
        bool junior;
        std::optional<std::int32_t> given;
        std::int32_t listed;
        std::int32_t expectedK;
        FideKReason reason;
    };
    const Case cases[] = {
        {"K 40 of a new adult player", 2000, 1, false, {}, 40, 40, FideKReason::Listed},
        {"K 10 below 2400, once reached", 2350, 1, false, {}, 10, 10, FideKReason::Listed},
        {"the list's K over the junior rule", 1800, 1, true, {}, 20, 20, FideKReason::Listed},
        {"--k over the list", 2000, 1, false, 15, 40, 15, FideKReason::Given},
        {"18 games at the list's K 40: K 38", 2000, 18, false, {}, 40, 38, FideKReason::Limited},
    };
    for (const Case &c : cases) {
        FideCalculation calculation(c.player, c.junior, c.given, c.listed);
        for (std::size_t i = 0; i < c.games; ++i)
            calculation.addGame(c.player, 2); // +0.50 each
        const FideFigures f = calculation.finish();
        EXPECT_EQ(f.k, c.expectedK) << c.what;
        EXPECT_EQ(f.kReason, c.reason) << c.what;
        EXPECT_EQ(f.change, f.k * 50 * static_cast<std::int64_t>(c.games)) << c.what;
    }
}

TEST(FideRating, NoGameIsAnError)
{
    EXPECT_THROW(FideCalculation(2000, false, {}).finish(), CalculationError);
}

// A second implementation: the table as the regulations print it, every
// figure an exact fraction, K x the sum compared with halves to round.
struct Fraction {
    std::int64_t num;
    std::int64_t den;
};

Fraction reduce(Fraction f)
{
    const std::int64_t g = std::gcd(f.num, f.den);
    return {f.num / g, f.den / g};
}

Fraction operator+(Fraction a, Fraction b)
{
    return reduce({a.num * b.den + b.num * a.den, a.den * b.den});
}

Fraction operator-(Fraction a, Fraction b)
{
    return a + Fraction{-b.num, b.den};
}

Fraction probability(std::int64_t difference)
{
    // Upper bounds of the bands .50 .51 ... .99; beyond them 1.
    static const int upper[] = {3,   10,  17,  25,  32,  39,  46,  53,  61,  68,  76,  83,  91,  98,  106, 113, 121,
                                129, 137, 145, 153, 162, 170, 179, 188, 197, 206, 215, 225, 235, 245, 256, 267, 278,
                                290, 302, 315, 328, 344, 357, 374, 391, 411, 432, 456, 484, 517, 559, 619, 735};
    int hundredths = 100;
    for (int i = 0; i < 50; ++i) {
        if (difference <= upper[i]) {
            hundredths = 50 + i;
            break;
        }
    }
    return reduce({hundredths, 100});
}

std::int64_t referenceNewRating(std::int32_t player, const std::vector<Game> &games, bool junior)
{
    Fraction sum{0, 1};
    for (const Game &g : games) {
        std::int64_t d = std::abs(std::int64_t(player) - g.opponent);
        if (d > 400 && player < 2650)
            d = 400;
        const Fraction h = probability(d);
        const Fraction pd = player > g.opponent ? h : player < g.opponent ? Fraction{1, 1} - h : Fraction{1, 2};
        sum = sum + (Fraction{g.halves, 2} - pd);
    }
    std::int64_t k = junior && player < 2300 ? 40 : player < 2400 ? 20 : 10;
    const auto n = static_cast<std::int64_t>(games.size());
    while (n * k > 700)
        --k;
    const Fraction change = reduce({sum.num * k, sum.den});
    // Nearest whole number, a half away from zero: floor(|x| + 1/2) with x's sign.
    const std::int64_t magnitude = (2 * std::abs(change.num) + change.den) / (2 * change.den);
    return player + (change.num < 0 ? -magnitude : magnitude);
}

TEST(FideRating, RandomEventsMatchExactRationals)
{
    std::mt19937_64 random(20261215);
    std::uniform_int_distribution<int> rating(1000, 2900), count(1, 40), halves(0, 2), coin(0, 1), near(-450, 450);
    for (int event = 0; event < 100'000; ++event) {
        const std::int32_t player = rating(random);
        const bool junior = coin(random) != 0;
        std::vector<Game> games(static_cast<std::size_t>(count(random)));
        for (Game &g : games) // around the player, where the bands and the cap matter, or anywhere
            g = {coin(random) != 0 ? player + near(random) : rating(random), halves(random)};
        ASSERT_EQ(fide(player, games, junior).newRating, referenceNewRating(player, games, junior))
            << "event " << event << " player " << player;
    }
}

} // namespace
} // namespace xadrelo
