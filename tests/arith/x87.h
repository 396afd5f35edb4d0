#pragma once

// The x87 extended type of x86-64, as an independent second implementation
// of the arithmetic. Only compiled where long double has a 64-bit
// significand.

#include "arith/extended.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

#if LDBL_MANT_DIG == 64
#define XADRELO_HAVE_X87 1

namespace xadrelo::x87 {

// The 80-bit layout in memory: significand in bytes 0-7, then sign and
// exponent in bytes 8-9.
inline long double toLongDouble(const Extended &x)
{
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = x.significand();
    const auto signExponent = static_cast<std::uint16_t>((x.negative() ? 0x8000 : 0) | x.biasedExponent());
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

inline Extended fromLongDouble(long double value)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    return Extended::fromFields((signExponent & 0x8000) != 0, signExponent & 0x7FFF, significand);
}

// Rounds to 40 significant bits by the first dropped bit alone, by plain
// long double arithmetic rather than by bit fields.
inline long double storeSixBytes(long double v)
{
    if (v == 0)
        return 0;
    int e;
    const long double m = std::frexp(std::fabs(v), &e); // [0.5, 1)
    const long double scaled = std::ldexp(m, 40);
    long double kept = std::floor(scaled);
    if (scaled - kept >= 0.5L)
        kept += 1;
    const int exponent = e + 128 + (kept == 0x1p40L ? 1 : 0);
    if (exponent > 255)
        throw std::overflow_error("Floating point overflow");
    if (exponent <= 0)
        return 0;
    return std::copysign(std::ldexp(kept, e - 40), v);
}

inline long double resultScore(std::string_view result)
{
    if (result == "0")
        return 0;
    if (result == "1/2 - 1/2")
        return 0.5L;
    return 1;
}

inline long double tableScore(long long difference)
{
    static constexpr std::pair<int, int> bands[] = {
        {3, 50},   {10, 51},  {17, 52},  {25, 53},  {32, 54},  {39, 55},  {46, 56},  {53, 57},  {61, 58},  {68, 59},
        {76, 60},  {83, 61},  {91, 62},  {98, 63},  {106, 64}, {113, 65}, {121, 66}, {129, 67}, {137, 68}, {145, 69},
        {153, 70}, {162, 71}, {170, 72}, {179, 73}, {188, 74}, {197, 75}, {206, 76}, {215, 77}, {225, 78}, {235, 79},
        {245, 80}, {256, 81}, {267, 82}, {278, 83}, {290, 84}, {302, 85}, {315, 86}, {328, 87}, {344, 88}, {357, 89},
        {374, 90}, {391, 91}, {411, 92}, {432, 93}, {456, 94}, {484, 95}, {517, 96}, {559, 97}, {619, 98}, {735, 99}};
    for (const auto &[highest, hundredths] : bands)
        if (difference <= highest)
            return storeSixBytes(static_cast<long double>(hundredths) / 100); // correctly rounded, then cut to 40 bits
    return 1;
}

struct Game {
    std::int32_t rating;
    std::string_view result;
};

// The whole calculation in native x87 arithmetic; store rounds a value to
// six bytes and returns it loaded again.
using Store = long double (*)(long double);

inline long long newRating(std::int32_t player, std::span<const Game> games, Store store = storeSixBytes)
{
    const int k = player <= 1900 ? 45 : player <= 2200 ? 30 : player <= 2350 ? 15 : 10;
    long double points = 0;
    long long sum = 0;
    for (const Game &g : games) {
        points = store(points + resultScore(g.result));
        sum += g.rating;
    }
    const auto n = static_cast<long long>(games.size());
    const auto average = static_cast<long long>(std::trunc(static_cast<long double>(sum) / n));
    const long long difference = average < player ? player - average : average - player;
    const long double table = tableScore(difference);
    const long double expected = player > average ? table : store(1 - table);
    const long double expectedTotal = store(expected * n);
    const long double x = (points - expectedTotal) * k + player;
    return static_cast<long long>(store(std::trunc(x)));
}

} // namespace xadrelo::x87
#endif
