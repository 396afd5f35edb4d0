#include "arith/fast_rating.h"

#include "arith/errors.h"

#include <algorithm>
#include <array>
#include <bit>

namespace xadrelo {

namespace {

__extension__ typedef __int128 i128;

// Figures are kept in units of 2^-40, the finest step of any expected score.
constexpr int kUnitBits = 40;
constexpr i128 kExactLimit = i128(1) << 63;

// The largest difference with a band of its own; every larger one scores as
// the last band.
constexpr std::int64_t kLastBandStart = 736;

struct Expectation {
    SixByteReal score;
    std::uint64_t units; // score * 2^40, a whole number
};

// ExpectedScore for the player above the opponent (higher) and not above
// (lower), for every difference up to the last band's start.
struct ExpectationRow {
    Expectation higher;
    Expectation lower;
};

Expectation expectation(SixByteReal score)
{
    const Extended x = score.load();
    if (x.isZero())
        return {score, 0};
    // A score in [2^-8, 1] with 40 significant bits: its significand shifted
    // down to units of 2^-40 drops only zero bits.
    const int shift = 63 - kUnitBits - (x.biasedExponent() - Extended::kBias);
    return {score, x.significand() >> shift};
}

// Filled from ExpectedScore itself, so the table cannot disagree with it.
std::array<ExpectationRow, kLastBandStart + 1> expectationRows()
{
    std::array<ExpectationRow, kLastBandStart + 1> rows{};
    for (std::int32_t d = 0; d <= kLastBandStart; ++d)
        rows[static_cast<std::size_t>(d)] = {expectation(ExpectedScore(d, 0)), expectation(ExpectedScore(0, d))};
    return rows;
}

const std::array<ExpectationRow, kLastBandStart + 1> kExpectationRows = expectationRows();

// magnitude * 2^-fractionBits, exactly.
Extended scaled(bool negative, std::uint64_t magnitude, int fractionBits)
{
    if (magnitude == 0)
        return {};
    const int shift = std::countl_zero(magnitude);
    return Extended::fromFields(negative, Extended::kBias + 63 - shift - fractionBits, magnitude << shift);
}

Extended scaled(i128 value, int fractionBits)
{
    return value < 0 ? scaled(true, static_cast<std::uint64_t>(-value), fractionBits)
                     : scaled(false, static_cast<std::uint64_t>(value), fractionBits);
}

// Rounds a whole number to 40 significant bits as a six-byte store does: by
// the first dropped bit alone.
std::uint64_t roundTo40Bits(std::uint64_t value)
{
    const int width = std::bit_width(value);
    if (width <= 40)
        return value;
    const int dropped = width - 40;
    const std::uint64_t kept = (value >> dropped) + ((value >> (dropped - 1)) & 1);
    return kept << dropped; // kept may be 2^40: the value is then 2^width, still below 2^64
}

} // namespace

struct FastRatingCalculation::Exact {
    std::int32_t averageOpponent;
    std::int64_t difference;
    const Expectation *expected;
    std::uint64_t expectedTotal; // units
    i128 unrounded;              // units
    std::int64_t newRating;
};

void FastRatingCalculation::addPastExactRange(int halfPoints)
{
    if (!pastExactRange_) {
        points_ = SixByteReal::store(scaled(false, halfPoints_, 1));
        pastExactRange_ = true;
    }
    const SixByteReal score = halfPoints == 0   ? SixByteReal{}
                              : halfPoints == 1 ? SixByteReal::nearestHundredths(50)
                                                : SixByteReal::nearestHundredths(100);
    points_ = SixByteReal::store(points_.load() + score.load());
}

RatingCalculation FastRatingCalculation::reference() const
{
    const SixByteReal points = pastExactRange_ ? points_ : SixByteReal::store(scaled(false, halfPoints_, 1));
    return RatingCalculation(playerRating_, points, ratingSum_, games_);
}

bool FastRatingCalculation::exact(Exact &out) const
{
    // Below 2^24 games the extended quotient of the sum cannot reach the next
    // whole number, and P * n has at most 64 significant bits.
    if (pastExactRange_ || games_ <= 0 || games_ >= (std::int64_t(1) << 24))
        return false;
    const std::int64_t average = ratingSum_ / games_;
    if (average < INT32_MIN || average > INT32_MAX)
        return false;
    out.averageOpponent = static_cast<std::int32_t>(average);
    const std::int64_t player = playerRating_;
    out.difference = player > average ? player - average : average - player;
    const ExpectationRow &row = kExpectationRows[static_cast<std::size_t>(std::min(out.difference, kLastBandStart))];
    out.expected = player > average ? &row.higher : &row.lower;

    out.expectedTotal = roundTo40Bits(out.expected->units * static_cast<std::uint64_t>(games_));
    const i128 points = i128(halfPoints_) << (kUnitBits - 1);
    const i128 difference = points - i128(out.expectedTotal);
    const i128 scaledDifference = difference * KFactor(playerRating_);
    out.unrounded = scaledDifference + (i128(player) << kUnitBits);
    const auto within = [](i128 v) { return v > -kExactLimit && v < kExactLimit; };
    if (!within(difference) || !within(scaledDifference) || !within(out.unrounded))
        return false;
    // Division cuts toward zero, as the integer part does.
    out.newRating = static_cast<std::int64_t>(out.unrounded / (i128(1) << kUnitBits));
    return true;
}

std::int64_t FastRatingCalculation::newRatingValue() const
{
    Exact e;
    if (exact(e))
        return e.newRating;
    return reference().finish().newRatingValue();
}

RatingFigures FastRatingCalculation::finish() const
{
    Exact e;
    if (!exact(e))
        return reference().finish();
    RatingFigures f;
    f.playerRating = playerRating_;
    f.k = KFactor(playerRating_);
    f.games = games_;
    f.points = SixByteReal::store(scaled(false, halfPoints_, 1));
    f.ratingSum = ratingSum_;
    f.averageOpponent = e.averageOpponent;
    f.difference = e.difference;
    f.expectedPerGame = e.expected->score;
    f.expectedTotal = SixByteReal::store(scaled(false, e.expectedTotal, kUnitBits));
    f.unrounded = scaled(e.unrounded, kUnitBits);
    f.newRating = SixByteReal::store(Extended::fromInt(e.newRating));
    return f;
}

} // namespace xadrelo
