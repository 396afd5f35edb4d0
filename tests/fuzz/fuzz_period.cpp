// A rating period of two or three small generated events, held to a
// straightforward reading of FIDE's rule: for each person, every counted game
// of every event summed in exact hundredths, K (the rule's, the list's or the
// one given) cut by 700 over the period's games, the change rounded once by
// the C library's llround. Refusals only where the events call for one.

#include "arith/fide_rating.h"
#include "event/rating_period.h"
#include "lists/listed_player.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    bool more() const { return at_ < size_; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

class MemoryList : public xadrelo::lists::PlayerList {
public:
    std::map<std::int64_t, xadrelo::lists::ListedPlayer> players;
    xadrelo::lists::Month month() const override { return {2026, 12}; }
    std::optional<xadrelo::lists::ListedPlayer> find(std::int64_t id) const override
    {
        const auto at = players.find(id);
        return at == players.end() ? std::nullopt : std::optional(at->second);
    }
};

// Ratings around the ends of what a FIDE list holds, and in between.
std::int32_t ratingOf(std::uint8_t byte)
{
    constexpr std::int32_t kRatings[] = {0, 999, 1000, 1400, 1800, 2000, 2100, 2399, 2400, 2650, 3000, 3500, 3501};
    const std::size_t pick = byte % (sizeof kRatings / sizeof kRatings[0] + 1);
    return pick < sizeof kRatings / sizeof kRatings[0] ? kRatings[pick] : 1000 + (byte * 11) % 2500;
}

constexpr char kCodes[] = {'1', '=', '0', '+', '-', 'W', 'D', 'L', 'H'};

struct Expected {
    std::int64_t games = 0;
    std::int64_t halves = 0;
    std::int64_t sum = 0;
    std::int32_t rating = 0;
    std::optional<std::int32_t> listedK;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Bytes in(data, size);
    constexpr std::int64_t kPersons = 6;
    std::int32_t personRating[kPersons + 1];
    for (std::int64_t id = 1; id <= kPersons; ++id)
        personRating[id] = ratingOf(in.next());
    const std::uint8_t flags = in.next();
    const bool useList = flags & 1;
    const std::optional<std::int32_t> givenK =
        flags & 2 ? std::optional<std::int32_t>(1 + in.next() % 60) : std::nullopt;
    const bool sameHeading = (flags & 0x1C) == 0x1C; // now and then, one event twice
    MemoryList list;
    if (useList)
        for (std::int64_t id = 1; id <= kPersons; ++id) {
            const std::uint8_t byte = in.next();
            if (byte % 4 == 0)
                continue; // not on the list
            xadrelo::lists::ListedPlayer p;
            p.fideId = id;
            if (byte % 4 != 1) {
                const std::optional<std::int32_t> k =
                    byte & 0x10 ? std::optional<std::int32_t>(byte & 0x20 ? 40 : 10) : std::nullopt;
                p.standard = xadrelo::lists::ListedRating{ratingOf(in.next()), 0, k};
            }
            list.players[id] = p;
        }

    // The events: each player once; a person's rating the same in every
    // event unless a byte says otherwise.
    const std::size_t eventCount = 2 + in.next() % 2;
    std::vector<xadrelo::trf::Event> events(eventCount);
    bool conflict = false;
    std::map<std::int64_t, std::int32_t> fileRating;
    for (std::size_t e = 0; e < eventCount; ++e) {
        xadrelo::trf::Event &event = events[e];
        event.name = "Torneio";
        event.startDate = sameHeading ? "2026/12/01" : "2026/12/0" + std::to_string(e + 1);
        const std::size_t players = 2 + in.next() % 5;
        std::uint8_t taken = 0;
        for (std::size_t i = 0; i < players; ++i) {
            xadrelo::trf::Player p;
            p.startingRank = static_cast<std::int64_t>(i) + 1;
            p.line = p.startingRank;
            const std::uint8_t byte = in.next();
            const std::int64_t id = byte % (kPersons + 2); // 0 and 7: no ID
            if (id >= 1 && id <= kPersons && !(taken & (1u << id))) {
                taken |= static_cast<std::uint8_t>(1u << id);
                p.fideNumber = std::to_string(id);
                p.rating = (byte & 0x80) ? ratingOf(in.next()) : personRating[id];
                const auto [at, added] = fileRating.emplace(id, p.rating);
                conflict = conflict || (!added && at->second != p.rating);
            } else {
                p.rating = ratingOf(in.next());
            }
            p.name = "J" + std::to_string(i);
            event.players.push_back(p);
        }
        const std::size_t games = in.next() % 12;
        for (std::size_t g = 0; g < games && in.more(); ++g) {
            const std::size_t a = in.next() % players;
            const std::size_t b = in.next() % players;
            if (a == b)
                continue;
            const char code = kCodes[in.next() % sizeof kCodes];
            const char mirrored = code == '1' ? '0' : code == '0' ? '1' : code == '+' ? '-' : code == '-' ? '+' : code;
            event.players[a].rounds.push_back({static_cast<std::int32_t>(b) + 1, 'W', code});
            event.players[b].rounds.push_back({static_cast<std::int32_t>(a) + 1, 'B', mirrored});
        }
    }
    std::vector<xadrelo::event::PeriodEvent> periodEvents;
    for (std::size_t e = 0; e < eventCount; ++e)
        periodEvents.push_back({&events[e], "e" + std::to_string(e)});

    std::optional<xadrelo::event::RatingPeriod> period;
    try {
        period.emplace(periodEvents, xadrelo::event::RatingOptions{givenK, useList ? &list : nullptr});
    } catch (const xadrelo::fault::Fault &e) {
        check(sameHeading || (conflict && !useList));
        check(e.message().find('\n') == std::string::npos);
        return 0;
    }
    check(!sameHeading && (useList || !conflict));

    // The reference: who each record is, the rating every game is rated from.
    const auto ratingOfRecord = [&](const xadrelo::trf::Player &p, std::optional<std::int32_t> *k) -> std::int32_t {
        const std::int64_t id = p.fideNumber.empty() ? 0 : std::stoll(p.fideNumber);
        if (!useList || id == 0)
            return p.rating;
        const auto at = list.players.find(id);
        if (at == list.players.end() || !at->second.standard)
            return 0;
        if (k)
            *k = at->second.standard->k;
        return at->second.standard->rating;
    };
    std::map<std::string, Expected> expected; // "id" or "e/index" for one without an ID
    for (std::size_t e = 0; e < eventCount; ++e)
        for (const xadrelo::trf::Player &p : events[e].players) {
            const std::string key =
                p.fideNumber.empty() ? std::to_string(e) + "/" + std::to_string(p.startingRank - 1) : p.fideNumber;
            Expected &x = expected[key];
            x.rating = ratingOfRecord(p, &x.listedK);
            for (const xadrelo::trf::Round &r : p.rounds) {
                const std::int32_t opponent = ratingOfRecord(*events[e].player(r.opponent), nullptr);
                if (opponent < 1000 || opponent > 3500 || (r.result != '1' && r.result != '=' && r.result != '0'))
                    continue;
                const int halves = r.result == '1' ? 2 : r.result == '=' ? 1 : 0;
                ++x.games;
                x.halves += halves;
                if (x.rating >= 1000 && x.rating <= 3500)
                    x.sum += halves * 50 - xadrelo::fideExpectedHundredths(x.rating, opponent);
            }
        }

    check(period->players().size() == expected.size());
    for (const xadrelo::event::PeriodPlayer &p : period->players()) {
        const std::string key = p.fideId != 0
                                    ? std::to_string(p.fideId)
                                    : std::to_string(p.entries[0].event) + "/" + std::to_string(p.entries[0].player);
        const auto at = expected.find(key);
        check(at != expected.end());
        const Expected &x = at->second;
        check(p.rating == x.rating && p.games == x.games && p.halves == x.halves);
        const bool rated = x.rating >= 1000 && x.rating <= 3500;
        check(p.fideRated == rated && p.fide.has_value() == (rated && x.games > 0));
        std::int64_t entrySum = 0;
        for (const xadrelo::event::PeriodEntry &entry : p.entries)
            entrySum += entry.sum;
        check(entrySum == x.sum);
        if (!p.fide)
            continue;
        std::int64_t k = givenK ? *givenK : x.listedK ? *x.listedK : x.rating < 2400 ? 20 : 10;
        if (x.games * k > 700)
            k = 700 / x.games;
        check(p.fide->k == k && p.fide->sum == x.sum && p.fide->change == k * x.sum);
        check(p.fide->newRating == x.rating + std::llround(static_cast<double>(k * x.sum) / 100.0));
    }
    return 0;
}
