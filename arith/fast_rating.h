#pragma once

#include "arith/rating.h"
#include "arith/six_byte_real.h"

#include <cstdint>
#include <string_view>

namespace xadrelo {

// RatingCalculation's results, bit for bit, in integer arithmetic wherever
// that is provably exact, and by RatingCalculation itself wherever it is not.
//
// While W is below 2^39 it is a whole number of half points, and every
// six-byte store of it is exact, so it is counted as an integer. In finish(),
// every expected score is a multiple of 2^-40 (a value in [0.5, 1] with 40
// significant bits, or one minus such a value), so with fewer than 2^24 games
// P * n is an integer number of 2^-40 units, rounded to 40 bits once, and
// W - We, times K, plus the old rating are integers of those units; where all
// three are below 2^63 the extended arithmetic rounds none of them, and the
// cut to the integer part is an integer division. Any other event is handed to
// RatingCalculation with its sums.
class FastRatingCalculation {
public:
    explicit FastRatingCalculation(std::int32_t playerRating) : playerRating_(playerRating) {}
    // Resumes from running sums, halfPoints below 2^40: for proving the limits.
    FastRatingCalculation(std::int32_t playerRating, std::uint64_t halfPoints, std::int64_t ratingSum,
                          std::int64_t games)
        : playerRating_(playerRating), halfPoints_(halfPoints), ratingSum_(ratingSum), games_(games)
    {
    }

    // halfPoints: 0 for a loss, 1 for a draw, 2 for a win (resultHalfPointsOf).
    void addGame(std::int32_t opponentRating, int halfPoints)
    {
        if (halfPoints_ > kExactHalfPoints - 3) [[unlikely]]
            addPastExactRange(halfPoints);
        else
            halfPoints_ += static_cast<std::uint64_t>(halfPoints);
        ratingSum_ += opponentRating;
        ++games_;
    }
    void addGame(std::int32_t opponentRating, std::string_view result)
    {
        addGame(opponentRating, resultHalfPointsOf(result));
    }

    std::int64_t games() const { return games_; }

    // Every figure RatingCalculation::finish gives, with its errors.
    RatingFigures finish() const;
    // finish().newRatingValue(), without building the other figures.
    std::int64_t newRatingValue() const;

private:
    // Half-point counts below this are exact six-byte values of W.
    static constexpr std::uint64_t kExactHalfPoints = std::uint64_t(1) << 40;

    struct Exact;
    void addPastExactRange(int halfPoints);
    bool exact(Exact &out) const;
    RatingCalculation reference() const;

    std::int32_t playerRating_;
    std::uint64_t halfPoints_ = 0; // W * 2 until pastExactRange_
    std::int64_t ratingSum_ = 0;
    std::int64_t games_ = 0;
    bool pastExactRange_ = false;
    SixByteReal points_; // W, once past the exact range
};

} // namespace xadrelo
