#include "event/rating_period.h"

#include "event/report_table.h"
#include "event/texts.h"
#include "fault/fault.h"

#include <cstdio>
#include <map>
#include <utility>

namespace xadrelo::event {

namespace {

// The first day an event gives, or its last when it gives only that.
std::optional<trf::Date> firstDay(const trf::Event &event)
{
    if (const std::optional<trf::Date> start = event.start())
        return start;
    return event.end();
}

// The event the period starts with: its list is the one in force, and its
// year decides who is a junior. The first given when no event gives a date.
std::size_t earliestEvent(const std::vector<PeriodEvent> &events)
{
    std::size_t earliest = 0;
    std::optional<trf::Date> day;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::optional<trf::Date> d = firstDay(*events[i].event);
        if (d && (!day || *d < *day)) {
            earliest = i;
            day = d;
        }
    }
    return earliest;
}

// Every player record the same, whatever the files' line ends or encoding.
bool sameRecords(const trf::Event &a, const trf::Event &b)
{
    if (a.players.size() != b.players.size())
        return false;
    for (std::size_t i = 0; i < a.players.size(); ++i) {
        const trf::Player &p = a.players[i];
        const trf::Player &q = b.players[i];
        if (p.startingRank != q.startingRank || p.name != q.name || p.rating != q.rating ||
            p.fideNumber != q.fideNumber || p.birthDate != q.birthDate || p.points != q.points ||
            p.rounds.size() != q.rounds.size())
            return false;
        for (std::size_t r = 0; r < p.rounds.size(); ++r)
            if (p.rounds[r].opponent != q.rounds[r].opponent || p.rounds[r].colour != q.rounds[r].colour ||
                p.rounds[r].result != q.rounds[r].result)
                return false;
    }
    return true;
}

std::string ratingText(std::int32_t rating)
{
    return rating == 0 ? "sem rating" : "rating " + std::to_string(rating);
}

std::string playerText(const PeriodPlayer &player)
{
    return "ID FIDE " + std::to_string(player.fideId) + " (" + std::string(player.name) + ")";
}

// Each period has one list: a player two files rate differently was rated
// from two lists, or one file is wrong; neither can be rated as one period.
constexpr const char *kOneList = "; os torneios de um período usam uma só lista";

} // namespace

std::optional<std::int64_t> fideIdOf(std::string_view text)
{
    if (text.size() > 18) // no FIDE ID comes near; more would not fit
        return std::nullopt;
    std::int64_t id = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        id = id * 10 + (c - '0');
    }
    return id;
}

std::optional<trf::Date> periodStart(const std::vector<PeriodEvent> &events)
{
    return events.empty() ? std::nullopt : firstDay(*events[earliestEvent(events)].event);
}

RatingPeriod::RatingPeriod(std::vector<PeriodEvent> events, RatingOptions options)
    : events_(std::move(events)), options_(options)
{
    if (events_.empty())
        throw fault::Fault("um período precisa de ao menos um torneio");
    checkDistinctEvents();
    options_.type = oneRatingType();
    // The rating period "is the period where a certain rating list is
    // valid" (Rating Regulations 7): the list's ratings stand in every game,
    // a player's and his opponents', whatever rating a file printed; each
    // event reads them as it would alone.
    for (const PeriodEvent &event : events_)
        ratings_.push_back(std::make_unique<EventRatings>(*event.event, options_));
    gatherPlayers();
    const std::optional<int> year = events_[earliestEvent(events_)].event->year();
    for (PeriodPlayer &player : players_) {
        takeFigures(player);
        rate(player, year);
    }
}

RatingType RatingPeriod::oneRatingType() const
{
    if (options_.type)
        return *options_.type;
    const RatingType first = ratingTypeOf(*events_.front().event);
    for (std::size_t e = 1; e < events_.size(); ++e)
        if (const RatingType type = ratingTypeOf(*events_[e].event); type != first)
            throw fault::Fault(events_.front().label + " é de ritmo " + std::string(ratingTypeText(first)) + " e " +
                               events_[e].label + " de ritmo " + std::string(ratingTypeText(type)) +
                               "; os torneios de um período são de um só ritmo");
    return first;
}

void RatingPeriod::checkDistinctEvents() const
{
    for (std::size_t i = 0; i < events_.size(); ++i)
        for (std::size_t j = i + 1; j < events_.size(); ++j) {
            const trf::Event &a = *events_[i].event;
            const trf::Event &b = *events_[j].event;
            // The name and dates tell an event (in whatever form the
            // dates are written); two files that give neither are one
            // event only when they hold the same games.
            const std::string dates = datesText(a);
            if (a.name != b.name || dates != datesText(b))
                continue;
            const bool told = !a.name.empty() || !dates.empty();
            if (!told && !sameRecords(a, b))
                continue;
            std::string message = events_[i].label + " e " + events_[j].label + " são o mesmo torneio";
            if (told)
                message += ": " + (a.name.empty() ? dates : dates.empty() ? a.name : a.name + ", " + dates);
            throw fault::Fault(message);
        }
}

void RatingPeriod::gatherPlayers()
{
    std::map<std::int64_t, std::size_t> byId; // the player of each FIDE ID
    for (std::size_t e = 0; e < events_.size(); ++e) {
        const trf::Event &event = *events_[e].event;
        std::map<std::int64_t, std::int64_t> lineOf; // where each ID stands in this event
        for (std::size_t index = 0; index < event.players.size(); ++index) {
            const trf::Player &p = event.players[index];
            const std::optional<std::int64_t> id = fideIdOf(p.fideNumber);
            if (!id)
                throw fault::Fault(events_[e].label + ": linha " + std::to_string(p.line) + ": ID FIDE inválido: '" +
                                   p.fideNumber + "'");
            if (*id == 0) { // no ID: he cannot be told apart from a namesake elsewhere
                players_.push_back({});
                players_.back().name = p.name;
                players_.back().entries.push_back({e, index});
                continue;
            }
            if (const auto [at, added] = lineOf.emplace(*id, p.line); !added)
                throw fault::Fault(events_[e].label + ": linhas " + std::to_string(at->second) + " e " +
                                   std::to_string(p.line) + ": o mesmo ID FIDE " + std::to_string(*id) +
                                   " em dois jogadores");
            const auto [at, added] = byId.emplace(*id, players_.size());
            if (added) {
                players_.push_back({});
                players_.back().fideId = *id;
                players_.back().name = p.name;
            }
            players_[at->second].entries.push_back({e, index});
        }
    }
}

void RatingPeriod::takeFigures(PeriodPlayer &player) const
{
    const PeriodEntry &first = player.entries.front();
    const PlayerBasis &basis = ratings_[first.event]->basis(first.player);
    player.rating = basis.fideRating;
    player.listedK = basis.listedK;
    player.birthYear = basis.birthYear;
    std::size_t bornIn = first.event; // the event that gave the birth year
    // Where the list's values stand they are the same in every event; the
    // files' may disagree.
    for (const PeriodEntry &entry : player.entries) {
        const PlayerBasis &b = ratings_[entry.event]->basis(entry.player);
        if (b.fideRating != player.rating)
            throw fault::Fault(playerText(player) + ": " + ratingText(player.rating) + " em " +
                               events_[first.event].label + ", " + ratingText(b.fideRating) + " em " +
                               events_[entry.event].label + kOneList);
        if (b.birthYear && player.birthYear && *b.birthYear != *player.birthYear)
            throw fault::Fault(playerText(player) + ": nascimento " + std::to_string(*player.birthYear) + " em " +
                               events_[bornIn].label + ", " + std::to_string(*b.birthYear) + " em " +
                               events_[entry.event].label + kOneList);
        if (b.birthYear && !player.birthYear) { // a file that leaves the date out says nothing against it
            player.birthYear = b.birthYear;
            bornIn = entry.event;
        }
    }
}

void RatingPeriod::rate(PeriodPlayer &player, std::optional<int> year) const
{
    player.fideRated = onFideList(player.rating);
    // Rating Regulations 8.3.3: "If the number of games (n) for a player on
    // any list for a rating period multiplied by K (as defined above)
    // exceeds 700, then K shall be the largest whole number such that K x n
    // does not exceed 700": one calculation over every game of the period
    // counts them all. And 8.3.2: "c) Sigma Delta R = the sum of Delta Rs
    // for a tournament or Rating Period. d) Sigma Delta R x K = the Rating
    // Change for a tournament or Rating Period"; 8.3.4: "The Rating Change
    // for a Rating Period is rounded to the nearest whole number. 0.5 is
    // rounded away from zero." Rounding once, over the sum: events rounded
    // one by one and added would be a point off (+7.40 and +7.20 at K 20 are
    // +15, not +7 + +7).
    FideCalculation calculation(player.rating, isJunior(year, player.birthYear), options_.everyone, player.listedK);
    for (PeriodEntry &entry : player.entries) {
        for (const CountedGame &game : ratings_[entry.event]->countedGames(entry.player, Counting::Fide)) {
            ++entry.games;
            entry.halves += game.halves;
            if (player.fideRated)
                entry.sum += calculation.addGame(game.opponentRating, game.halves).change;
        }
        player.games += entry.games;
        player.halves += entry.halves;
    }
    if (!player.fideRated)
        return;
    player.fideK = calculation.k();
    player.fideKReason = calculation.kReason();
    if (calculation.games() > 0)
        player.fide = calculation.finish();
}

} // namespace xadrelo::event
