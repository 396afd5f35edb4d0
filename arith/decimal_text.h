#pragma once

#include "arith/extended.h"

#include <string>

namespace xadrelo {

// The shortest plain decimal (no exponent) that identifies value among the
// numbers with significandBits significant bits: every number nearer to the
// text than half a unit in the last place is value itself. With 40 bits a
// six-byte value prints as 0.6000000000003638, one unit above 0.6; with 64
// bits an extended value prints with up to 21 significant digits.
std::string shortestDecimal(const Extended &value, int significandBits);

} // namespace xadrelo
