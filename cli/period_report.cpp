#include "cli/period_report.h"

#include "arith/fide_rating.h"
#include "arith/rating.h"
#include "cli/batch_stream.h"
#include "cli/explanations.h"
#include "cli/list_commands.h"
#include "event/report_table.h"
#include "event/texts.h"

#include <memory>

namespace xadrelo::cli {

using event::signedHundredthsText;

namespace {

// A player's games event by event, each event's sum of dR after its games,
// then the period's sums, the change rounded once and the new rating.
std::string explanation(const event::RatingPeriod &period, const event::PeriodPlayer &player)
{
    if (!player.fide)
        return {};
    const event::PeriodEntry &first = player.entries.front();
    std::string text = ratingSourceLine(period.eventRatings(first.event), first.player);
    std::int64_t number = 0;
    for (const event::PeriodEntry &entry : player.entries) {
        const event::PeriodEvent &e = period.event(entry.event);
        text += "  torneio " + tsvField(e.label);
        if (!e.event->name.empty())
            text += ": " + tsvField(e.event->name);
        text += '\n';
        const event::EventRatings &ratings = period.eventRatings(entry.event);
        for (std::size_t round = 0; round < e.event->players[entry.player].rounds.size(); ++round)
            if (const std::optional<FideGameFigures> game = ratings.fideGame(entry.player, round))
                text += explainFideGame(++number, *game) + '\n';
        text += "  subtotal dR " + signedHundredthsText(entry.sum) + '\n';
    }
    const std::int64_t rounded = player.fide->newRating - player.fide->playerRating;
    text += explainFideSums(*player.fide);
    text += std::string("  variação arredondada ") + (rounded > 0 ? "+" : "") + wholeNumberText(rounded) + '\n';
    text += "  novo rating " + wholeNumberText(player.fide->newRating) + '\n';
    return text;
}

} // namespace

void periodReport(const event::RatingPeriod &period, bool explain, const ReportWriter &write)
{
    std::function<std::string(std::size_t)> lines;
    if (explain)
        lines = [&](std::size_t row) { return explanation(period, period.players()[row]); };
    tsvTable(event::PeriodReportTable(period), event::kPeriodTsvColumns, lines, write);
}

void periodReportOfFiles(const std::vector<std::string> &paths, event::RatingOptions options, bool explain,
                         const ReportWriter &write)
{
    std::vector<trf::Event> events;
    events.reserve(paths.size());
    for (const std::string &path : paths)
        events.push_back(trf::readReportFile(path));
    std::vector<event::PeriodEvent> periodEvents;
    for (std::size_t i = 0; i < events.size(); ++i)
        periodEvents.push_back({&events[i], paths[i]});
    // Every game of the period is rated from the list in force at its start.
    const std::unique_ptr<lists::PlayerList> list = listInForce(event::periodStart(periodEvents));
    options.list = list.get();
    const event::RatingPeriod period(std::move(periodEvents), options);
    periodReport(period, explain, write);
}

} // namespace xadrelo::cli
