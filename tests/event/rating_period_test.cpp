// A rating period: several events rated as one, each player's change rounded
// once, from the files' ratings or from the list in force.

#include "event/event_ratings.h"
#include "event/rating_period.h"
#include "lists/listed_player.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using xadrelo::FideFigures;
using xadrelo::FideKReason;
using xadrelo::event::EventRatings;
using xadrelo::event::PeriodEvent;
using xadrelo::event::PeriodPlayer;
using xadrelo::event::RatingPeriod;
using xadrelo::trf::Event;

Event readFixture(const std::string &name)
{
    std::ifstream file(std::string(FIXTURES) + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return xadrelo::trf::readTournamentReport(bytes);
}

// An event made game by game: each game is a round of both its players.
struct EventBuilder {
    Event event;

    EventBuilder(const std::string &name, const std::string &start)
    {
        event.name = name;
        event.startDate = start;
        event.endDate = start;
    }
    std::int32_t player(const std::string &fideId, std::int32_t rating, const std::string &born = "")
    {
        xadrelo::trf::Player p;
        p.startingRank = static_cast<std::int64_t>(event.players.size()) + 1;
        p.line = p.startingRank + 1;
        p.name = "Jogador " + std::to_string(p.startingRank);
        p.fideNumber = fideId;
        p.rating = rating;
        p.birthDate = born;
        event.players.push_back(p);
        return static_cast<std::int32_t>(p.startingRank);
    }
    // result: a's, '1', '=' or '0'
    EventBuilder &game(std::int32_t a, std::int32_t b, char result)
    {
        const char mirrored = result == '1' ? '0' : result == '0' ? '1' : result;
        event.players[a - 1].rounds.push_back({b, 'W', result});
        event.players[b - 1].rounds.push_back({a, 'B', mirrored});
        return *this;
    }
};

std::vector<PeriodEvent> periodOf(const std::vector<const Event *> &events)
{
    std::vector<PeriodEvent> period;
    for (const Event *event : events)
        period.push_back({event, std::to_string(period.size() + 1) + ".trf"});
    return period;
}

const PeriodPlayer &withId(const RatingPeriod &period, std::int64_t id)
{
    for (const PeriodPlayer &p : period.players())
        if (p.fideId == id)
            return p;
    throw std::logic_error("no player with FIDE ID " + std::to_string(id));
}

// The list in force, kept in memory as the database would answer it.
class MemoryList : public xadrelo::lists::PlayerList {
public:
    void add(std::int64_t id, std::int32_t rating, std::optional<std::int32_t> k, std::optional<int> born = {})
    {
        xadrelo::lists::ListedPlayer p;
        p.fideId = id;
        p.birthYear = born;
        p.standard = xadrelo::lists::ListedRating{rating, 30, k};
        players_[id] = p;
    }
    xadrelo::lists::Month month() const override { return {2026, 12}; }
    std::optional<xadrelo::lists::ListedPlayer> find(std::int64_t id) const override
    {
        const auto at = players_.find(id);
        return at == players_.end() ? std::nullopt : std::optional(at->second);
    }

private:
    std::map<std::int64_t, xadrelo::lists::ListedPlayer> players_;
};

void expectSameFide(const std::optional<FideFigures> &period, const std::optional<FideFigures> &event,
                    const std::string &what)
{
    ASSERT_EQ(period.has_value(), event.has_value()) << what;
    if (!period)
        return;
    EXPECT_EQ(period->playerRating, event->playerRating) << what;
    EXPECT_EQ(period->games, event->games) << what;
    EXPECT_EQ(period->k, event->k) << what;
    EXPECT_EQ(period->kReason, event->kReason) << what;
    EXPECT_EQ(period->sum, event->sum) << what;
    EXPECT_EQ(period->change, event->change) << what;
    EXPECT_EQ(period->newRating, event->newRating) << what;
    EXPECT_EQ(period->halves, event->halves) << what;
}

// Every fixture cut in two after each of its rounds: the two halves as one
// period give every player the whole event's figures, the 700 limit and the
// junior's K among them.
TEST(RatingPeriod, AnEventSplitByRoundsIsTheWholeEvent)
{
    for (const char *name : {"round_robin.trf", "swiss40.trf", "junior_dates.trf", "trf2026.trf"}) {
        const Event whole = readFixture(name);
        const EventRatings wholeRatings(whole);
        for (std::size_t cut = 1; cut < whole.roundCount(); ++cut) {
            Event first = whole, second = whole;
            second.name += " (segunda parte)";
            for (std::size_t i = 0; i < whole.players.size(); ++i) {
                const auto &rounds = whole.players[i].rounds;
                const auto at = rounds.begin() + static_cast<std::ptrdiff_t>(std::min(cut, rounds.size()));
                first.players[i].rounds.assign(rounds.begin(), at);
                second.players[i].rounds.assign(at, rounds.end());
            }
            const RatingPeriod period(periodOf({&first, &second}));
            const std::string what = std::string(name) + " cut after round " + std::to_string(cut);
            ASSERT_EQ(period.players().size(), whole.players.size()) << what;
            for (std::size_t i = 0; i < whole.players.size(); ++i) {
                const PeriodPlayer &p = period.players()[i];
                const auto &f = wholeRatings.figures(i);
                EXPECT_EQ(p.entries.size(), 2u) << what;
                EXPECT_EQ(p.games, f.performance.games) << what << ", player " << i + 1;
                EXPECT_EQ(p.halves, f.performance.halves) << what << ", player " << i + 1;
                EXPECT_EQ(p.fideK, f.fideK) << what << ", player " << i + 1;
                EXPECT_EQ(p.entries[0].sum + p.entries[1].sum, p.fide ? p.fide->sum : 0) << what;
                expectSameFide(p.fide, f.fide, what + ", player " + std::to_string(i + 1));
            }
        }
    }
}

// Worked by hand from the expectation table. A 2000 player beating a 1905
// (D 95, PD .63) gains +.37, beating a 1900 (D 100, PD .64) +.36; losing to
// a 2095 or a 2100 costs as much. A 2400 drawing with a 2590 (D 190, PD .25)
// gains +.25; beating a 2305 (D 95) +.37, a 2315 (D 85, PD .62) +.38, and
// losing to a 2495 or a 2485 costs as much. Rounded event by event and
// added, most of these periods would be a point off; the last two are a
// half on either side, rounded away from zero either way.
TEST(RatingPeriod, TheChangeIsRoundedOnceForThePeriod)
{
    struct Game {
        std::int32_t opponent;
        char result;
    };
    struct Case {
        const char *what;
        std::int32_t rating;
        std::vector<std::vector<Game>> events;
        std::int32_t k;
        std::int64_t sum;       // hundredths
        std::int64_t change;    // K x sum, hundredths
        std::int64_t newRating; // rounded once
        std::int64_t eachEvent; // the events' changes rounded one by one, added
    };
    const Case cases[] = {
        {"+7.40 and +7.20 are +15", 2000, {{{1905, '1'}}, {{1900, '1'}}}, 20, 73, 1460, 2015, 14},
        {"-7.40 and -7.20 are -15", 2000, {{{2095, '0'}}, {{2100, '0'}}}, 20, -73, -1460, 1985, -14},
        {"three of +7.40 are +22", 2000, {{{1905, '1'}}, {{1905, '1'}}, {{1905, '1'}}}, 20, 111, 2220, 2022, 21},
        {"+2.50 twice is +5, not +3 twice", 2400, {{{2590, '='}}, {{2590, '='}}}, 10, 50, 500, 2405, 6},
        {"-2.50 twice is -5", 2590, {{{2400, '='}}, {{2400, '='}}}, 10, -50, -500, 2585, -6},
        {"+3.70 and +3.80: a half, away from zero", 2400, {{{2305, '1'}}, {{2315, '1'}}}, 10, 75, 750, 2408, 8},
        {"-3.70 and -3.80: a half, away from zero", 2400, {{{2495, '0'}}, {{2485, '0'}}}, 10, -75, -750, 2392, -8},
    };
    for (const Case &c : cases) {
        std::vector<Event> events;
        for (std::size_t e = 0; e < c.events.size(); ++e) {
            EventBuilder b("Torneio " + std::to_string(e + 1), "2026/12/0" + std::to_string(e + 1));
            const std::int32_t player = b.player("1", c.rating);
            for (std::size_t g = 0; g < c.events[e].size(); ++g)
                b.game(player, b.player(std::to_string(100 * (e + 1) + g), c.events[e][g].opponent),
                       c.events[e][g].result);
            events.push_back(b.event);
        }
        std::vector<const Event *> pointers;
        std::int64_t eachEvent = 0;
        for (const Event &event : events) {
            pointers.push_back(&event);
            const EventRatings ratings(event);
            eachEvent += ratings.figures(0).fide->newRating - c.rating;
        }
        const RatingPeriod period(periodOf(pointers));
        const PeriodPlayer &p = withId(period, 1);
        ASSERT_TRUE(p.fide) << c.what;
        EXPECT_EQ(p.fide->k, c.k) << c.what;
        EXPECT_EQ(p.fide->sum, c.sum) << c.what;
        EXPECT_EQ(p.fide->change, c.change) << c.what;
        EXPECT_EQ(p.fide->newRating, c.newRating) << c.what;
        EXPECT_EQ(eachEvent, c.eachEvent) << c.what;
        EXPECT_EQ(p.entries.size(), c.events.size()) << c.what;
    }
}

// Ten games in one event and eight in the next: 18 x 40 passes 700, so K is
// 38 for all 18, though each event alone stays under the limit at K 40. The
// K 40 from the junior rule (born 2010, rated in 2026) or from the list.
TEST(RatingPeriod, TheSevenHundredLimitCountsEveryGameOfThePeriod)
{
    std::vector<Event> events;
    for (const std::size_t games : {10u, 8u}) {
        EventBuilder b("Torneio de " + std::to_string(games), games == 10 ? "2026/12/01" : "2026/12/15");
        const std::int32_t junior = b.player("1", 1500, "2010/05/05");
        for (std::size_t g = 0; g < games; ++g)
            b.game(junior, b.player(std::to_string(100 * games + g), 1500), '1'); // +.50 each
        events.push_back(b.event);
    }
    MemoryList list;
    list.add(1, 1500, 40);
    for (std::int64_t g = 0; g < 10; ++g) {
        list.add(1000 + g, 1500, 20);
        list.add(800 + g, 1500, 20);
    }
    for (const xadrelo::lists::PlayerList *inForce : {static_cast<const xadrelo::lists::PlayerList *>(nullptr),
                                                      static_cast<const xadrelo::lists::PlayerList *>(&list)}) {
        const char *what = inForce ? "K 40 from the list" : "K 40 of a junior";
        for (const Event &event : events)
            EXPECT_EQ(EventRatings(event).figures(0).fideK, 40) << what;
        const RatingPeriod period(periodOf({&events[0], &events[1]}), {std::nullopt, inForce});
        const PeriodPlayer &p = withId(period, 1);
        EXPECT_EQ(p.games, 18) << what;
        EXPECT_EQ(p.fideK, 38) << what;
        EXPECT_EQ(p.fideKReason, FideKReason::Limited) << what;
        ASSERT_TRUE(p.fide) << what;
        EXPECT_EQ(p.fide->change, 38 * 900) << what;
        EXPECT_EQ(p.fide->newRating, 1500 + 342) << what;
    }
}

// With a list, the list's rating stands in every game, the player's and his
// opponents', and its K; an ID the list does not hold is unrated, whatever
// the file printed; a player without an ID keeps the file's rating.
TEST(RatingPeriod, TheListInForceRatesEveryGame)
{
    EventBuilder b("Aberto", "2026/12/05");
    const std::int32_t ana = b.player("1", 2000);
    const std::int32_t bia = b.player("2", 2100);
    const std::int32_t cid = b.player("3", 1900); // not on the list
    const std::int32_t duda = b.player("", 2050); // no ID
    b.game(ana, bia, '1').game(ana, cid, '1').game(duda, bia, '=');
    MemoryList list;
    list.add(1, 2050, 40);
    list.add(2, 2150, {}); // an older list: no K, the rule's
    const RatingPeriod period(periodOf({&b.event}), {std::nullopt, &list});

    // Ana, 2050 by the list, beat a 2150 (D 100, PD .36): +.64 x 40 = +25.60.
    const PeriodPlayer &a = withId(period, 1);
    EXPECT_EQ(a.rating, 2050);
    EXPECT_EQ(a.games, 1); // Cid is unrated on the list
    ASSERT_TRUE(a.fide);
    EXPECT_EQ(a.fide->k, 40);
    EXPECT_EQ(a.fide->kReason, FideKReason::Listed);
    EXPECT_EQ(a.fide->change, 2560);
    EXPECT_EQ(a.fide->newRating, 2076);
    // Bia, 2150: lost to a 2050 (-.64) and drew a 2050 without an ID (0.50
    // - .64 = -.14): -.78 x 20 = -15.60.
    const PeriodPlayer &b2 = withId(period, 2);
    ASSERT_TRUE(b2.fide);
    EXPECT_EQ(b2.fide->kReason, FideKReason::Rating);
    EXPECT_EQ(b2.fide->change, -1560);
    EXPECT_EQ(b2.fide->newRating, 2134);
    const PeriodPlayer &c = withId(period, 3);
    EXPECT_EQ(c.rating, 0);
    EXPECT_FALSE(c.fideRated);
    EXPECT_EQ(c.games, 1); // his game against Ana, rated
    const PeriodPlayer &d = period.players()[3];
    EXPECT_EQ(d.fideId, 0);
    EXPECT_EQ(d.rating, 2050);

    // --k still wins over the list.
    const RatingPeriod given(periodOf({&b.event}), {15, &list});
    EXPECT_EQ(withId(given, 1).fide->k, 15);
    EXPECT_EQ(withId(given, 1).fide->kReason, FideKReason::Given);
}

// A player without a FIDE ID cannot be told apart from a namesake of the
// next event: he stays with each of his events.
TEST(RatingPeriod, PlayersWithoutAnIdStayWithTheirEvent)
{
    EventBuilder a("Aberto", "2026/12/01"), b("Aberto", "2026/12/08");
    for (EventBuilder *e : {&a, &b}) {
        const std::int32_t known = e->player("7", 2000);
        e->game(known, e->player("", 2000), '=').event.players[1].name = "Sem ID";
    }
    const RatingPeriod period(periodOf({&a.event, &b.event}));
    ASSERT_EQ(period.players().size(), 3u);
    EXPECT_EQ(withId(period, 7).entries.size(), 2u);
    EXPECT_EQ(withId(period, 7).games, 2);
    EXPECT_EQ(period.players()[1].fideId, 0);
    EXPECT_EQ(period.players()[1].entries.size(), 1u);
    EXPECT_EQ(period.players()[1].entries[0].event, 0u);
    EXPECT_EQ(period.players()[2].entries[0].event, 1u);
}

// Each refusal, its one line naming what to look at.
TEST(RatingPeriod, Refusals)
{
    const auto event = [](const std::string &name, const std::string &start, std::int32_t rating,
                          const std::string &born, const std::string &opponentId = "9") {
        EventBuilder b(name, start);
        const std::int32_t player = b.player("2100001", rating, born);
        b.game(player, b.player(opponentId, 1800), '1');
        return b.event;
    };
    Event letters = event("Aberto", "2026/12/08", 2000, "", "21A");
    Event blitz = event("Relâmpago", "2026/12/08", 2000, "1990");
    blitz.timeControl = "3+2";
    Event twice = event("Aberto", "2026/12/08", 2000, "", "2100001");
    const Event first = event("Aberto", "2026/12/01", 2000, "1990");
    struct Case {
        const char *what;
        Event first;
        Event second;
        std::string message;
    };
    const Case cases[] = {
        {"the same name and dates, in another date form", first, event("Aberto", "01.12.2026", 2000, "1990"),
         "1.trf e 2.trf são o mesmo torneio: Aberto, 01/12/2026"},
        {"without name or dates, the same records", event("", "", 2000, ""), event("", "", 2000, ""),
         "1.trf e 2.trf são o mesmo torneio"},
        {"two ratings", first, event("Aberto", "2026/12/08", 2010, ""),
         "ID FIDE 2100001 (Jogador 1): rating 2000 em 1.trf, rating 2010 em 2.trf; os torneios de um período usam "
         "uma só lista"},
        {"rated and unrated", first, event("Aberto", "2026/12/08", 0, ""),
         "ID FIDE 2100001 (Jogador 1): rating 2000 em 1.trf, sem rating em 2.trf; os torneios de um período usam "
         "uma só lista"},
        {"two birth years", first, event("Aberto", "2026/12/08", 2000, "1991"),
         "ID FIDE 2100001 (Jogador 1): nascimento 1990 em 1.trf, 1991 em 2.trf; os torneios de um período usam "
         "uma só lista"},
        {"an ID that is no number", first, letters, "2.trf: linha 3: ID FIDE inválido: '21A'"},
        {"one ID for two players", first, twice, "2.trf: linhas 2 e 3: o mesmo ID FIDE 2100001 em dois jogadores"},
        {"two rating types", first, blitz,
         "1.trf é de ritmo padrão e 2.trf de ritmo blitz; os torneios de um período são de um só ritmo"},
    };
    for (const Case &c : cases) {
        try {
            const RatingPeriod period(periodOf({&c.first, &c.second}));
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const xadrelo::fault::Fault &e) {
            EXPECT_EQ(e.message(), c.message) << c.what;
        }
    }

    // Not refused: a file that leaves the birth date out; an event of the
    // same name another week, even with the same players and results; with
    // a list, what the files print of ratings and births.
    const Event noBirth = event("Aberto", "2026/12/08", 2000, "");
    EXPECT_EQ(withId(RatingPeriod(periodOf({&first, &noBirth})), 2100001).birthYear, 1990);
    const Event nextWeek = event("Aberto", "2026/12/08", 2000, "1990");
    EXPECT_EQ(withId(RatingPeriod(periodOf({&first, &nextWeek})), 2100001).games, 2);
    const Event otherRating = event("Aberto", "2026/12/08", 2010, "1991");
    MemoryList list;
    list.add(2100001, 2005, 20);
    const RatingPeriod listed(periodOf({&first, &otherRating}), {std::nullopt, &list});
    EXPECT_EQ(withId(listed, 2100001).rating, 2005);
    EXPECT_EQ(withId(listed, 2100001).games, 0); // opponent 9 is not on the list
    // A type the user gives rates every event so.
    const RatingPeriod asBlitz(periodOf({&first, &blitz}), {std::nullopt, nullptr, xadrelo::event::RatingType::Blitz});
    EXPECT_EQ(asBlitz.ratingType(), xadrelo::event::RatingType::Blitz);
    EXPECT_EQ(withId(asBlitz, 2100001).games, 2);
}

} // namespace
