// Lookup by FIDE ID and name search in a database of a full-size list, warm:
// each question asked once before it is timed.
//   list_lookup DATABASE AAAA-MM [QUERY]...

#include "lists/list_reader.h"
#include "lists/rating_database.h"

#include <chrono>
#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const xadrelo::lists::RatingDatabase db(argv[1]);
    const xadrelo::lists::Month month = *xadrelo::lists::parseMonth(argv[2]);
    using Clock = std::chrono::steady_clock;
    const auto micro = [](Clock::duration d) {
        return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count()) / 1000.0;
    };
    // IDs spread over the list, each asked twice.
    constexpr int kIds = 2000;
    int found = 0;
    for (int i = 0; i < kIds; ++i)
        found += db.find(100000 + i * 6007LL, month).has_value();
    const auto start = Clock::now();
    for (int i = 0; i < kIds; ++i)
        found += db.find(100000 + i * 6007LL, month).has_value();
    std::printf("busca por ID: %.1f µs em média (%d de %d achados)\n", micro(Clock::now() - start) / kIds, found / 2,
                kIds);
    for (int q = 3; q < argc; ++q) {
        db.search(argv[q], month);
        double worst = 0;
        std::size_t count = 0;
        for (int run = 0; run < 5; ++run) {
            const auto t = Clock::now();
            count = db.search(argv[q], month).size();
            worst = std::max(worst, micro(Clock::now() - t));
        }
        std::printf("busca por nome \"%s\": %zu jogadores, %.2f ms (a pior de 5)\n", argv[q], count, worst / 1000.0);
    }
    return 0;
}
