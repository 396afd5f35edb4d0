#include "arith/decimal_text.h"
#include "arith/six_byte_real.h"
#include "tests/arith/x87.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace xadrelo {
namespace {

Extended ratio(std::int64_t numerator, std::int64_t denominator)
{
    return Extended::fromInt(numerator) / Extended::fromInt(denominator);
}

// Every six-byte value is exactly a double, so the shortest text that reads
// back as that double shows the stored value, not the decimal it stands for.
std::string sixBytes(const Extended &value)
{
    return shortestDecimal(SixByteReal::store(value).load(), 53);
}

TEST(ShortestDecimal, Table)
{
    const Extended sixty = SixByteReal::nearestHundredths(60).load();
    const std::pair<std::string, std::string> cases[] = {
        {shortestDecimal(sixty, 53), "0.6000000000003638"},
        {sixBytes(Extended::fromInt(1) - sixty), "0.3999999999996362"},
        {shortestDecimal(SixByteReal::nearestHundredths(65).load(), 53), "0.6499999999996362"},
        {sixBytes(ratio(1, 2)), "0.5"},
        {sixBytes(ratio(-3, 4)), "-0.75"},
        {sixBytes(Extended::fromInt(0)), "0"},
        {sixBytes(Extended::fromInt(2403)), "2403"},
        {shortestDecimal(Extended::fromInt(-7), 64), "-7"},
        {shortestDecimal(Extended::fromInt(std::int64_t(1) << 62), 64), "4611686018427387904"},
        {shortestDecimal(ratio(1, 3), 64), "0.33333333333333333334"},
        {shortestDecimal(ratio(1, 1024), 64), "0.0009765625"},
        {sixBytes(ratio(1, 10)), "0.10000000000002274"},
    };
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

#if XADRELO_HAVE_X87
// strtold reads back the exact extended value: the text identifies it.
TEST(ShortestDecimal, ExtendedValuesReadBackExactly)
{
    std::mt19937_64 engine(99);
    for (int i = 0; i < 20'000; ++i) {
        const Extended x = Extended::fromFields(engine() & 1, Extended::kBias + static_cast<int>(engine() % 140) - 100,
                                                engine() | (std::uint64_t(1) << 63));
        const std::string text = shortestDecimal(x, 64);
        ASSERT_EQ(x87::fromLongDouble(std::strtold(text.c_str(), nullptr)), x) << text;
        // One digit fewer, rounded either way, no longer does.
        if (text.find('.') != std::string::npos && text.size() > 3) {
            const std::string shorter = text.substr(0, text.size() - 1);
            ASSERT_NE(x87::fromLongDouble(std::strtold(shorter.c_str(), nullptr)), x) << text;
        }
    }
}
#endif

} // namespace
} // namespace xadrelo
