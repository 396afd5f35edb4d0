// The floor under xadrelo-calc --batch: reads standard input in the same
// 1 MiB chunks, splits lines and TAB-separated fields, converts every rating
// field to an integer, classifies every result text and sums them, and
// calculates nothing. Built and run by batch_throughput.sh.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::int64_t ratings = 0;
std::int64_t halfPoints = 0;
std::int64_t fields = 0;

// Each field is read in the one pass that finds its end: decimal digits with
// an optional sign for a rating, the whole text for a result.
const char *rating(const char *p, const char *end)
{
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    std::int64_t value = 0;
    for (; p != end && *p != '\t'; ++p)
        value = value * 10 + (*p - '0');
    ratings += negative ? -value : value;
    return p;
}

const char *result(const char *p, const char *end)
{
    const char *const start = p;
    while (p != end && *p != '\t')
        ++p;
    const std::size_t n = static_cast<std::size_t>(p - start);
    if (n == 1 && *start == '0')
        halfPoints += 0;
    else if (n == 9 && std::memcmp(start, "1/2 - 1/2", 9) == 0)
        halfPoints += 1;
    else
        halfPoints += 2;
    return p;
}

void line(const char *p, const char *end)
{
    // The player's rating, then a rating and a result per game.
    for (std::int64_t k = 0;; ++k) {
        p = k == 0 || k % 2 == 1 ? rating(p, end) : result(p, end);
        ++fields;
        if (p == end)
            return;
        ++p; // the TAB
    }
}

} // namespace

int main()
{
    std::vector<char> chunk(1 << 20);
    std::string partial;
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), stdin);
        if (got == 0)
            break;
        const char *p = chunk.data();
        const char *const end = p + got;
        for (const char *newline;
             (newline = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr;
             p = newline + 1) {
            if (partial.empty()) {
                line(p, newline);
            } else {
                partial.append(p, newline);
                line(partial.data(), partial.data() + partial.size());
                partial.clear();
            }
        }
        partial.append(p, end);
    }
    if (!partial.empty())
        line(partial.data(), partial.data() + partial.size());
    std::printf("%lld fields, ratings %lld, half points %lld\n", static_cast<long long>(fields),
                static_cast<long long>(ratings), static_cast<long long>(halfPoints));
    return 0;
}
