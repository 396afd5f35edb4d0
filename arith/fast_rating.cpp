#include "arith/fast_rating.h"

#include "arith/errors.h"

#include <array>
#include <bit>

namespace xadrelo {

namespace {

constexpr int kUnitBits = FastRatingCalculation::kUnitBits;
constexpr std::int64_t kLastBandStart = FastRatingCalculation::kLastBandStart;

// ExpectedScore for every difference up to the last band's start, for the
// player not above the opponent ([0]) and above ([1]): the six-byte score,
// and the same value in units of 2^-40, a whole number. Both are filled from
// ExpectedScore itself, so they cannot disagree with it.
using ScoreRows = std::array<std::array<SixByteReal, kLastBandStart + 1>, 2>;
using UnitRows = FastRatingCalculation::UnitRows;

ScoreRows expectationScores()
{
    ScoreRows rows{};
    for (std::int32_t d = 0; d <= kLastBandStart; ++d) {
        rows[0][static_cast<std::size_t>(d)] = ExpectedScore(0, d);
        rows[1][static_cast<std::size_t>(d)] = ExpectedScore(d, 0);
    }
    return rows;
}

// A score in [2^-8, 1] with 40 significant bits: its significand shifted down
// to units of 2^-40 drops only zero bits.
std::uint64_t units(SixByteReal score)
{
    const Extended x = score.load();
    if (x.isZero())
        return 0;
    return x.significand() >> (63 - kUnitBits - (x.biasedExponent() - Extended::kBias));
}

UnitRows expectationUnits(const ScoreRows &scores)
{
    UnitRows rows{};
    for (std::size_t side = 0; side < 2; ++side)
        for (std::size_t d = 0; d < scores[side].size(); ++d)
            rows[side][d] = units(scores[side][d]);
    return rows;
}

const ScoreRows kExpectationScores = expectationScores();

// magnitude * 2^-fractionBits, exactly.
Extended scaled(bool negative, std::uint64_t magnitude, int fractionBits)
{
    if (magnitude == 0)
        return {};
    const int shift = std::countl_zero(magnitude);
    return Extended::fromFields(negative, Extended::kBias + 63 - shift - fractionBits, magnitude << shift);
}

} // namespace

const FastRatingCalculation::UnitRows FastRatingCalculation::kExpectationUnits = expectationUnits(kExpectationScores);

std::string CalculateNewRating(std::string_view playerRating, std::span<const GameText> games)
{
    FastRatingCalculation calculation(parseWholeNumber(playerRating));
    for (const GameText &game : games)
        calculation.addGame(parseWholeNumber(game.rating), averageMethodHalves(game.result));
    return wholeNumberText(calculation.newRatingValue());
}

SixByteReal FastRatingCalculation::exactPoints() const
{
    return SixByteReal::store(scaled(false, halfPoints_, 1));
}

void FastRatingCalculation::addPastExactRange(int halfPoints)
{
    if (!pastExactRange_) {
        points_ = exactPoints();
        pastExactRange_ = true;
    }
    points_ = SixByteReal::store(points_.load() + scoreOfHalves(halfPoints).load());
}

RatingCalculation FastRatingCalculation::reference() const
{
    const SixByteReal points = pastExactRange_ ? points_ : exactPoints();
    return RatingCalculation(playerRating_, points, ratingSum_, games_);
}

std::int64_t FastRatingCalculation::referenceNewRating() const
{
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
    f.points = exactPoints();
    f.ratingSum = ratingSum_;
    f.averageOpponent = e.averageOpponent;
    f.difference = e.difference;
    f.expectedPerGame = kExpectationScores[e.higher][e.band];
    f.expectedTotal = SixByteReal::store(scaled(false, e.expectedTotal, kUnitBits));
    f.unrounded = e.unrounded < 0 ? scaled(true, 0 - static_cast<std::uint64_t>(e.unrounded), kUnitBits)
                                  : scaled(false, static_cast<std::uint64_t>(e.unrounded), kUnitBits);
    f.newRating = SixByteReal::store(Extended::fromInt(e.newRating));
    return f;
}

} // namespace xadrelo
