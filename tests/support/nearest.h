#pragma once

// The whole number nearest num / den (den > 0), a half going up, found by
// search rather than by a formula: the rule of FIDE's roundings said another
// way, for the tests and fuzz targets to hold the calculation to.

#include <cstdint>

namespace xadrelo::testing {

inline std::int64_t nearestBySearch(std::int64_t num, std::int64_t den)
{
    std::int64_t best = num / den - 2;
    for (std::int64_t r = best + 1; r <= num / den + 2; ++r) {
        // |num - r den| <= |num - best den|: the later (higher) on a tie.
        const std::int64_t d = num - r * den, b = num - best * den;
        if ((d < 0 ? -d : d) <= (b < 0 ? -b : b))
            best = r;
    }
    return best;
}

} // namespace xadrelo::testing
