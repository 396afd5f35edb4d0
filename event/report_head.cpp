/*
 * Collects what a report says above its table, for one event or a whole period, as a list of
 * facts, and turns that list into lines of text. eventHead and periodHead append the facts in a
 * fixed order, mostly through add, which drops a fact whose value is empty. headLines then sorts
 * the facts into lines by their HeadPlace, and printedLines starts from those lines and adds the
 * facts that only the files would otherwise show. Each head is built afresh from its argument, so
 * nothing is kept between calls.
 */
#include "event/report_head.h"

#include "event/report_table.h"
#include "event/texts.h"

#include <utility>

namespace xadrelo::event {

namespace {

// "1 rodada", "9 rodadas".
std::string countText(std::int64_t count, std::string_view one, std::string_view many)
{
    // Only a count of exactly 1 takes the singular, so an event with no counted game reads "0
    // partidas com rating contadas".
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// A fact is made only where it has a value.
void add(std::vector<ReportFact> &facts, ReportFact fact)
{
    // The value is tested and not the phrase, because callers have already put words before it: a
    // blank federation still makes the phrase "federação ". A count is never dropped, since zero
    // is the text "0".
    if (!fact.value.empty())
        facts.push_back(std::move(fact));
}

// The list in force named, with the month missing when it is older than
// the start's, and how the figures are rated from it.
void addList(std::vector<ReportFact> &facts, const lists::PlayerList *list, const std::optional<trf::Date> &start,
             bool fileRatings)
{
    // Without a list both facts are left out, "Ratings" too, whatever fileRatings says.
    if (list == nullptr)
        return;
    const lists::Month month = list->month();
    // With no start date the list's own month stands in for the start's, so the two months are
    // equal and the list cannot look older than the event.
    const lists::Month startMonth = start ? lists::Month{start->year, start->month} : month;
    const std::string named = listNameText(month, startMonth);
    // The value is the name without its opening words, cut by their length and not by a search:
    // listNameText must go on beginning with exactly "lista FIDE de ", or the label and value will
    // no longer read as one. The phrase keeps the whole name.
    add(facts, {"Lista FIDE", named.substr(std::string_view("lista FIDE de ").size()), named, HeadPlace::None, true});
    const std::string text = ratingsFactText(&month, startMonth, fileRatings);
    add(facts, {"Ratings", text, "ratings " + text, HeadPlace::None, true});
}

void addType(std::vector<ReportFact> &facts, RatingType type)
{
    const std::string text(ratingTypeText(type));
    add(facts, {"Ritmo", text, "ritmo " + text, HeadPlace::SharedLine, true});
}

// "IA Mikel Larreategi Arana (ID FIDE 22232540)".
std::string arbiterText(std::string_view written)
{
    const trf::Arbiter arbiter = trf::arbiterOf(written);
    return arbiter.fideId.empty() ? arbiter.name : arbiter.name + " (ID FIDE " + arbiter.fideId + ")";
}

std::string deputiesText(const std::vector<std::string> &deputies)
{
    // The separator goes in front of a deputy once the text holds something, so one deputy stands
    // alone and two read "A; B".
    std::string text;
    for (const std::string &deputy : deputies)
        text += (text.empty() ? "" : "; ") + arbiterText(deputy);
    return text;
}

// The rules the figures follow, as --help names them.
constexpr std::string_view kFideRule = "Regulamento de Rating da FIDE em vigor desde 1º de março de 2024, com a regra "
                                       "dos 400 pontos em vigor desde 1º de outubro de 2025";

} // namespace

ReportHead eventHead(const EventRatings &ratings)
{
    const trf::Event &event = ratings.event();
    ReportHead head{event.name.empty() ? "Torneio sem nome" : event.name, {}};
    std::vector<ReportFact> &facts = head.facts;
    add(facts, {"Torneio", event.name, event.name, HeadPlace::Title, true});
    add(facts, {"Local", event.place, event.place, HeadPlace::SharedLine, true});
    add(facts, {"Federação", event.federation, "federação " + event.federation, HeadPlace::SharedLine, true});
    const std::string dates = datesText(event);
    add(facts, {"Datas", dates, dates, HeadPlace::SharedLine, true});
    const auto rounds = static_cast<std::int64_t>(event.roundCount());
    add(facts,
        {"Rodadas", std::to_string(rounds), countText(rounds, "rodada", "rodadas"), HeadPlace::SharedLine, true});
    add(facts, {"Controle de tempo", event.timeControl, "controle de tempo " + event.timeControl, HeadPlace::SharedLine,
                true});
    addType(facts, ratings.ratingType());
    // This count and the next are marked false for the files: they stand on the head's shared line
    // but not above the table of the CSV or the spreadsheet.
    const auto players = static_cast<std::int64_t>(event.players.size());
    add(facts, {"Jogadores", std::to_string(players), countText(players, "jogador", "jogadores"), HeadPlace::SharedLine,
                false});
    const std::int64_t games = ratings.gamesCountedInEvent();
    add(facts,
        {"Partidas com rating contadas", std::to_string(games),
         countText(games, "partida com rating contada", "partidas com rating contadas"), HeadPlace::SharedLine, false});
    const std::string chief = arbiterText(event.chiefArbiter);
    add(facts, {"Árbitro principal", chief, "árbitro principal " + chief, HeadPlace::OwnLine, true});
    const std::string deputies = deputiesText(event.deputyArbiters);
    // Label and phrase agree in number with the deputies. With none, the plural is built all the
    // same, but the value is empty and add drops the fact.
    add(facts, {event.deputyArbiters.size() == 1 ? "Árbitro adjunto" : "Árbitros adjuntos", deputies,
                (event.deputyArbiters.size() == 1 ? "árbitro adjunto " : "árbitros adjuntos ") + deputies,
                HeadPlace::OwnLine, true});
    addList(facts, ratings.list(), event.start(), ratings.fileRatings());
    // An event's table also has the columns of the average opponent method, so its rules name that
    // method beside FIDE's; a period's cells follow FIDE's rule alone, and periodHead names just
    // that.
    const std::string rules = std::string(kFideRule) + "; método do adversário médio";
    add(facts, {"Regras", rules, "regras: " + rules, HeadPlace::None, true});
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
    // Each event's arbiters, for the rating officer who files the period:
    // in the files and on the page, not in the window's head.
    for (std::size_t e = 0; e < period.eventCount(); ++e) {
        const trf::Event &event = period.eventRatings(e).event();
        std::string arbiters = arbiterText(event.chiefArbiter);
        // The chief comes first when there is one: "A; adjuntos B; C". With deputies alone the
        // text starts at "adjuntos ", and with neither it stays empty and the fact is dropped.
        if (!event.deputyArbiters.empty())
            arbiters += (arbiters.empty() ? "adjuntos " : "; adjuntos ") + deputiesText(event.deputyArbiters);
        add(facts,
            {"Árbitros " + eventTag(e), arbiters, "árbitros " + eventTag(e) + ": " + arbiters, HeadPlace::None, true});
    }
    addType(facts, period.ratingType());
    const auto players = static_cast<std::int64_t>(period.players().size());
    add(facts, {"Jogadores", std::to_string(players), countText(players, "jogador", "jogadores"), HeadPlace::SharedLine,
                false});
    addList(facts, period.list(), period.start(), period.fileRatings());
    add(facts, {"Regra", std::string(kFideRule), "regra: " + std::string(kFideRule), HeadPlace::None, true});
    return head;
}

std::vector<std::string> headLines(const ReportHead &head)
{
    std::vector<std::string> lines{head.title};
    // The shared facts are gathered through the whole loop and added after it, because facts of
    // both kinds come mixed: an event's place is added before its chief arbiter, yet the arbiter's
    // line stands above the shared one. Facts placed at Title or None are passed over here.
    std::string shared;
    for (const ReportFact &fact : head.facts) {
        if (fact.head == HeadPlace::OwnLine)
            lines.push_back(fact.phrase);
        else if (fact.head == HeadPlace::SharedLine)
            shared += (shared.empty() ? "" : " · ") + fact.phrase;
    }
    // With no shared fact there is no last line, rather than a blank one.
    if (!shared.empty())
        lines.push_back(shared);
    return lines;
}

std::vector<std::string> printedLines(const ReportHead &head)
{
    std::vector<std::string> lines = headLines(head);
    // Only facts placed at None are added, since the title and headLines already say the others.
    // For an event these are the list, the source of its ratings and the rules.
    for (const ReportFact &fact : head.facts)
        if (fact.inFiles && fact.head == HeadPlace::None)
            lines.push_back(fact.label + ": " + fact.value);
    return lines;
}

} // namespace xadrelo::event
