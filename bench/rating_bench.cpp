// CalculateNewRating in software extended arithmetic against the same
// calculation in native x87 long double, from the same texts.

#include "arith/fast_rating.h"
#include "arith/rating.h"
#include "tests/arith/x87.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

struct Event {
    std::string player = "2150";
    std::vector<std::string> ratings;
    std::vector<xadrelo::GameText> games;
};

Event makeEvent(int games)
{
    std::mt19937 engine(static_cast<unsigned>(games));
    const char *results[] = {"1", "0", "1/2 - 1/2"};
    Event e;
    e.ratings.reserve(static_cast<std::size_t>(games));
    for (int i = 0; i < games; ++i)
        e.ratings.push_back(std::to_string(1800 + engine() % 700));
    for (int i = 0; i < games; ++i)
        e.games.push_back({e.ratings[static_cast<std::size_t>(i)], results[engine() % 3]});
    return e;
}

void Software(benchmark::State &state)
{
    const Event e = makeEvent(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(xadrelo::CalculateNewRating(e.player, e.games));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Software)->Arg(1)->Arg(30)->Arg(1000);

#if XADRELO_HAVE_X87
// Rounds to six bytes on the bits of the x87 value in memory, the fastest
// native form of the store.
long double storeBits(long double value)
{
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    if (significand == 0)
        return 0;
    significand = (significand & ~((std::uint64_t(1) << 24) - 1)) + (significand & (std::uint64_t(1) << 23)) * 2;
    if (significand == 0) {
        significand = std::uint64_t(1) << 63;
        ++signExponent;
    }
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void NativeX87(benchmark::State &state)
{
    const Event e = makeEvent(static_cast<int>(state.range(0)));
    std::vector<xadrelo::x87::Game> games(e.games.size());
    for (auto _ : state) {
        // The same work as the software path: convert every text, then calculate.
        const std::int32_t player = xadrelo::parseWholeNumber(e.player);
        for (std::size_t i = 0; i < games.size(); ++i)
            games[i] = {xadrelo::parseWholeNumber(e.games[i].rating), e.games[i].result};
        benchmark::DoNotOptimize(std::to_string(xadrelo::x87::newRating(player, games, storeBits)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(NativeX87)->Arg(1)->Arg(30)->Arg(1000);
#endif

} // namespace

BENCHMARK_MAIN();
