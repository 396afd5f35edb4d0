#pragma once

// The figures of each rule's calculation as --explain prints them, one per
// line, each indented by two spaces, for those who check them by hand.

#include "arith/fide_rating.h"
#include "arith/performance.h"
#include "arith/rating.h"

#include <cstdint>
#include <string>

namespace xadrelo::cli {

// The figures of a calculation, one per line, each indented by two spaces.
std::string explainFigures(const RatingFigures &figures);

// The figures of a performance, one per line, each indented by two spaces.
std::string explainPerformance(const PerformanceFigures &figures);

// The figures of a calculation by FIDE's rule, one per line, each indented by
// two spaces: every game, then n, K and why, the sums and the new rating.
std::string explainFideFigures(const FideFigures &figures, const std::string &gameLines);
// Their middle lines, each ending in a newline: n, K and why, the sums.
std::string explainFideSums(const FideFigures &figures);
// One game's line of those figures, numbered from 1.
std::string explainFideGame(std::int64_t number, const FideGameFigures &game);

} // namespace xadrelo::cli
