#include "event/report_head.h"

#include "event/report_table.h"
#include "event/texts.h"

#include <utility>

namespace xadrelo::event {

namespace {

// "1 rodada", "9 rodadas".
std::string countText(std::int64_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// A fact is made only where it has a value.
void add(std::vector<ReportFact> &facts, ReportFact fact)
{
    if (!fact.value.empty())
        facts.push_back(std::move(fact));
}

void addList(std::vector<ReportFact> &facts, const lists::PlayerList *list)
{
    if (list == nullptr)
        return;
    const std::string month = monthWords(list->month());
    add(facts, {"Lista FIDE", month, "lista FIDE de " + month, HeadPlace::None, false});
}

// How the figures are rated, above the table of the CSV and the
// spreadsheet: the rating type and the list the ratings come from. A
// standard event without a list says neither, so its files read as they
// always did.
void addRating(std::vector<ReportFact> &facts, RatingType type, const lists::PlayerList *list,
               const std::optional<trf::Date> &start, bool fileRatings)
{
    if (type != RatingType::Standard || list != nullptr) {
        const std::string text(ratingTypeText(type));
        add(facts, {"Ritmo", text, "ritmo " + text, HeadPlace::None, true});
    }
    if (list != nullptr) {
        const lists::Month month = list->month();
        const lists::Month startMonth = start ? lists::Month{start->year, start->month} : lists::Month{};
        const std::string text = ratingsFactText(&month, startMonth, fileRatings);
        add(facts, {"Ratings", text, "ratings " + text, HeadPlace::None, true});
    }
}

} // namespace

ReportHead eventHead(const EventRatings &ratings)
{
    const trf::Event &event = ratings.event();
    ReportHead head{event.name.empty() ? "Torneio sem nome" : event.name, {}};
    std::vector<ReportFact> &facts = head.facts;
    add(facts, {"Torneio", event.name, event.name, HeadPlace::None, true}); // the title says it
    add(facts, {"Local", event.place, event.place, HeadPlace::SharedLine, true});
    const std::string dates = datesText(event);
    add(facts, {"Datas", dates, dates, HeadPlace::SharedLine, true});
    const auto rounds = static_cast<std::int64_t>(event.roundCount());
    add(facts,
        {"Rodadas", std::to_string(rounds), countText(rounds, "rodada", "rodadas"), HeadPlace::SharedLine, true});
    const auto players = static_cast<std::int64_t>(event.players.size());
    add(facts, {"Jogadores", std::to_string(players), countText(players, "jogador", "jogadores"), HeadPlace::SharedLine,
                false});
    const std::int64_t games = ratings.gamesCountedInEvent();
    add(facts,
        {"Partidas com rating contadas", std::to_string(games),
         countText(games, "partida com rating contada", "partidas com rating contadas"), HeadPlace::SharedLine, false});
    add(facts,
        {"Árbitro principal", event.chiefArbiter, "árbitro principal " + event.chiefArbiter, HeadPlace::None, true});
    addList(facts, ratings.list());
    addRating(facts, ratings.ratingType(), ratings.list(), event.start(), ratings.fileRatings());
    return head;
}

ReportHead periodHead(const RatingPeriod &period)
{
    ReportHead head{"Período de rating: " + std::to_string(period.eventCount()) + " torneios", {}};
    std::vector<ReportFact> &facts = head.facts;
    if (const std::optional<trf::Date> start = period.start())
        add(facts, {"Início do período", dayText(*start), "início em " + dayText(*start), HeadPlace::SharedLine, true});
    for (std::size_t e = 0; e < period.eventCount(); ++e) {
        const std::string event = periodEventText(period, e); // never blank: the file's name stands in
        facts.push_back({"Torneio " + eventTag(e), event, eventTag(e) + ": " + event, HeadPlace::OwnLine, true});
    }
    const auto players = static_cast<std::int64_t>(period.players().size());
    add(facts, {"Jogadores", std::to_string(players), countText(players, "jogador", "jogadores"), HeadPlace::SharedLine,
                false});
    addList(facts, period.list());
    addRating(facts, period.ratingType(), period.list(), period.start(), period.fileRatings());
    return head;
}

std::vector<std::string> headLines(const ReportHead &head)
{
    std::vector<std::string> lines{head.title};
    std::string shared;
    for (const ReportFact &fact : head.facts) {
        if (fact.head == HeadPlace::OwnLine)
            lines.push_back(fact.phrase);
        else if (fact.head == HeadPlace::SharedLine)
            shared += (shared.empty() ? "" : " · ") + fact.phrase;
    }
    if (!shared.empty())
        lines.push_back(shared);
    return lines;
}

} // namespace xadrelo::event
