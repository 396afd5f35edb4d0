#pragma once

// A player's tournament performance rating (Rp) and the first rating an
// unrated player would get from one event alone (Ru), by FIDE's rules. Both
// are worked in whole numbers: every rounding is decided on an exact
// fraction, never on a binary approximation of it.

#include "arith/results.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace xadrelo {

// Whether a game counts for rating, and if not, why.
enum class GameCount {
    Counts,
    Forfeit,
    NotRated,
    NotPlayed,
    UnratedOpponent,
};

// The one decision of which games count: games played over the board against
// an opponent with a rating. FIDE Rating Regulations (2024), 5.1: forfeited
// games are not rated; 8.2.2: only games against rated opponents count.
// Tie-Break Regulations C.07, 10.1-10.2 use the same games for the
// performance rating.
inline GameCount countOf(GameOutcome outcome, bool opponentRated)
{
    switch (outcome) {
    case GameOutcome::ForfeitWin:
    case GameOutcome::ForfeitLoss:
        return GameCount::Forfeit;
    case GameOutcome::NotRated:
        return GameCount::NotRated;
    case GameOutcome::NotPlayed:
        return GameCount::NotPlayed;
    case GameOutcome::Win:
    case GameOutcome::Draw:
    case GameOutcome::Loss:
        break;
    }
    return opponentRated ? GameCount::Counts : GameCount::UnratedOpponent;
}

// Table 8.1.1 of the Rating Regulations: the rating difference dp for a
// fractional score p of 1.00, 0.99, ... 0.50 (index 100 - p in hundredths);
// below 0.50, dp(p) = -dp(1 - p). Checked against two public copies.
inline constexpr std::array<std::int32_t, 51> kDpForHigherHalf = {
    800, 677, 589, 538, 501, 470, 444, 422, 401, 383, 366, 351, 336, 322, 309, 296, 284,
    273, 262, 251, 240, 230, 220, 211, 202, 193, 184, 175, 166, 158, 149, 141, 133, 125,
    117, 110, 102, 95,  87,  80,  72,  65,  57,  50,  43,  36,  29,  21,  14,  7,   0,
};

// numerator / denominator (denominator > 0) rounded to the nearest whole
// number, a half going up, decided on the exact fraction. The reference works
// in 128 bits throughout; the other takes 64 where nothing can overflow.
std::int64_t roundedHalfUp(std::int64_t numerator, std::int64_t denominator);
std::int64_t roundedHalfUpReference(std::int64_t numerator, std::int64_t denominator);

// dp for p in hundredths, 0 to 100.
std::int32_t ratingDifferenceOf(std::int64_t percent);

// Why an unrated player gets no first rating from the event, or why the one
// given is not the formula's value.
enum class FirstRatingNote {
    None,
    Rated,       // the player has a rating already
    ZeroPoints,  // no point scored
    TooFewGames, // fewer than kFirstRatingMinimumGames counted games
    BelowFloor,  // below kFirstRatingFloor
    Capped,      // cut to kFirstRatingCap
    OffFideList, // the player's rating is one no FIDE list holds
};

inline constexpr std::int64_t kFirstRatingMinimumGames = 5;
inline constexpr std::int64_t kFirstRatingFloor = 1400;
inline constexpr std::int64_t kFirstRatingCap = 2200;
inline constexpr std::int64_t kHypotheticalOpponentRating = 1800;

struct PerformanceFigures {
    // The counted games.
    std::int64_t games = 0;     // n
    std::int64_t halves = 0;    // the points, in halves
    std::int64_t ratingSum = 0; // the opponents' ratings summed

    // Rp, when a game counted.
    std::optional<std::int64_t> averageOpponent; // Ra, rounded, .5 up
    std::optional<std::int64_t> percent;         // p in hundredths, rounded, .005 up
    std::optional<std::int64_t> dp;
    std::optional<std::int64_t> performance; // Rp = Ra + dp

    // Ru, with the two hypothetical games, when the player is unrated and
    // scored: the sums, p', dp and the value before the floor and the cap.
    bool hypotheticalGamesAdded = false;
    std::int64_t firstRatingSum = 0;    // the ratings, the two 1800s included
    std::int64_t firstRatingGames = 0;  // n + 2
    std::int64_t firstRatingHalves = 0; // the points plus the two draws, in halves
    std::int64_t firstRatingPercent = 0;
    std::int64_t firstRatingDp = 0;
    std::int64_t firstRatingUnlimited = 0;   // Ru before the floor and the cap
    std::optional<std::int64_t> firstRating; // Ru as given
    FirstRatingNote note = FirstRatingNote::None;

    friend bool operator==(const PerformanceFigures &, const PerformanceFigures &) = default;
};

// What the player's own rating says of a first rating: none is due to a
// rated player, nor to one whose rating (a national one, say) no FIDE list
// holds, who is no unrated newcomer either.
enum class PlayerRating {
    Unrated,
    Rated,
    OffFideList,
};

// The figures fed one counted game at a time.
class PerformanceCalculation {
public:
    explicit PerformanceCalculation(PlayerRating player) : player_(player) {}
    explicit PerformanceCalculation(bool playerRated)
        : player_(playerRated ? PlayerRating::Rated : PlayerRating::Unrated)
    {
    }
    void addGame(std::int32_t opponentRating, int halves);
    std::int64_t games() const { return f_.games; }
    PerformanceFigures finish() const;

private:
    PlayerRating player_;
    PerformanceFigures f_;
};

} // namespace xadrelo
