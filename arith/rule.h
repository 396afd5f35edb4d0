#pragma once

// The rules a game list is rated by, and the one shape they share: a
// calculation fed one game at a time (the opponent's rating and the points
// in halves) that finishes into the rule's figures. A new rule is a
// calculation of this shape in a file of its own here, and one entry in
// Rule and in each front end's table of rules.

#include "arith/fide_rating.h"
#include "arith/performance.h"
#include "arith/rating.h"

#include <concepts>
#include <cstdint>

namespace xadrelo {

enum class Rule {
    AverageOpponentMethod, // RatingCalculation
    Fide,                  // FideCalculation
    Performance,           // PerformanceCalculation
};

template <class Calculation>
concept GameByGame = requires(Calculation c, const Calculation k, std::int32_t opponentRating, int halves)
{
    c.addGame(opponentRating, halves);
    {
        k.games()
        } -> std::convertible_to<std::int64_t>;
    k.finish();
};

static_assert(GameByGame<RatingCalculation>);
static_assert(GameByGame<FideCalculation>);
static_assert(GameByGame<PerformanceCalculation>);

} // namespace xadrelo
