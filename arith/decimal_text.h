#pragma once

#include "arith/extended.h"

#include <string>

namespace xadrelo {

// The shortest plain decimal (no exponent) that identifies value among the
// numbers with significandBits significant bits: every number nearer to the
// text than half a unit in the last place is value itself. Six-byte values
// are exactly doubles, and with 53 bits they print as the text that reads back
// as exactly that double: the stored 0.60 shows as 0.6000000000003638, not as
// the 0.6 it stands for. With 64 bits an extended value prints with up to 21
// significant digits.
std::string shortestDecimal(const Extended &value, int significandBits);

} // namespace xadrelo
