#include "arith/performance.h"

namespace xadrelo {

namespace {

__extension__ typedef __int128 Wide;

} // namespace

std::int64_t roundedHalfUpReference(std::int64_t numerator, std::int64_t denominator)
{
    const Wide twice = 2 * Wide(numerator) + denominator;
    const Wide divisor = 2 * Wide(denominator);
    Wide quotient = twice / divisor;
    if (twice % divisor != 0 && twice < 0)
        --quotient; // C++ division truncates toward zero; the floor is wanted
    return static_cast<std::int64_t>(quotient);
}

std::int64_t roundedHalfUp(std::int64_t numerator, std::int64_t denominator)
{
    // Every event of real size fits 62 bits, where the division is several
    // times cheaper than in 128; the quotient is the same either way.
    constexpr std::int64_t kLimit = std::int64_t(1) << 61;
    if (numerator <= -kLimit || numerator >= kLimit || denominator >= kLimit)
        return roundedHalfUpReference(numerator, denominator);
    const std::int64_t twice = 2 * numerator + denominator;
    const std::int64_t divisor = 2 * denominator;
    return twice / divisor - (twice % divisor != 0 && twice < 0);
}

namespace {

// The fractional score in hundredths: "rounded to the nearest hundredth,
// .005 rounded up", as the Title Regulations round percentages.
std::int64_t percentOf(std::int64_t halves, std::int64_t games)
{
    return roundedHalfUp(50 * halves, games);
}

} // namespace

std::int32_t ratingDifferenceOf(std::int64_t percent)
{
    return percent >= 50 ? kDpForHigherHalf[static_cast<std::size_t>(100 - percent)]
                         : -kDpForHigherHalf[static_cast<std::size_t>(percent)];
}

void PerformanceCalculation::addGame(std::int32_t opponentRating, int halves)
{
    f_.ratingSum += opponentRating;
    f_.halves += halves;
    ++f_.games;
}

PerformanceFigures PerformanceCalculation::finish() const
{
    PerformanceFigures f = f_;
    if (f.games > 0) {
        // Tie-Break Regulations C.07, 10.2: "Ra + dp", Ra the opponents'
        // average rating rounded to the nearest whole number, p the score
        // over the games with rated opponents.
        f.averageOpponent = roundedHalfUp(f.ratingSum, f.games);
        f.percent = percentOf(f.halves, f.games);
        f.dp = ratingDifferenceOf(*f.percent);
        f.performance = *f.averageOpponent + *f.dp;
    }

    if (player_ != PlayerRating::Unrated) {
        f.note = player_ == PlayerRating::Rated ? FirstRatingNote::Rated : FirstRatingNote::OffFideList;
        return f;
    }
    // Rating Regulations (2024), 7.1.4: a first rating is published only
    // from at least 5 games against rated opponents, and not below 1400; a
    // player who scores zero in the first event gets none. With no game at
    // all, the missing games are the reason: there was nothing to score in.
    if (f.games == 0) {
        f.note = FirstRatingNote::TooFewGames;
        return f;
    }
    if (f.halves == 0) {
        f.note = FirstRatingNote::ZeroPoints;
        return f;
    }
    if (f.games < kFirstRatingMinimumGames) {
        f.note = FirstRatingNote::TooFewGames;
        return f;
    }
    // 8.2: two hypothetical opponents rated 1800 are added, with a draw
    // against each; Ru = Ra + dp, rounded to the nearest whole number, and
    // at most 2200. Ra stays an exact fraction until that one rounding.
    f.hypotheticalGamesAdded = true;
    f.firstRatingSum = f.ratingSum + 2 * kHypotheticalOpponentRating;
    f.firstRatingGames = f.games + 2;
    f.firstRatingHalves = f.halves + 2;
    f.firstRatingPercent = percentOf(f.firstRatingHalves, f.firstRatingGames);
    f.firstRatingDp = ratingDifferenceOf(f.firstRatingPercent);
    f.firstRatingUnlimited = roundedHalfUp(f.firstRatingSum + f.firstRatingDp * f.firstRatingGames, f.firstRatingGames);
    if (f.firstRatingUnlimited < kFirstRatingFloor) {
        f.note = FirstRatingNote::BelowFloor;
    } else if (f.firstRatingUnlimited > kFirstRatingCap) {
        f.firstRating = kFirstRatingCap;
        f.note = FirstRatingNote::Capped;
    } else {
        f.firstRating = f.firstRatingUnlimited;
    }
    return f;
}

} // namespace xadrelo
