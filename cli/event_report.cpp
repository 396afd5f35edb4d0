#include "cli/event_report.h"

#include "arith/fide_rating.h"
#include "arith/rating.h"
#include "cli/batch.h"

namespace xadrelo::cli {

namespace {

std::string playerColumns(const trf::Player &player)
{
    return std::to_string(player.startingRank) + '\t' + tsvField(player.name) + '\t' +
           (player.rating ? std::to_string(player.rating) : "") + '\t';
}

std::string optionalNumber(const std::optional<std::int64_t> &value)
{
    return value ? wholeNumberText(*value) : "";
}

// The columns both reports end with: the performance rating, the first
// rating and why there is none or why it was cut.
std::string performanceColumns(const PerformanceFigures &f)
{
    return '\t' + optionalNumber(f.performance) + '\t' + optionalNumber(f.firstRating) + '\t' +
           firstRatingNoteText(f.note) + '\n';
}

constexpr std::string_view kPerformanceTitles = "\tdesempenho\trating inicial\tobservação\n";

} // namespace

std::string tsvField(std::string_view text)
{
    std::string field(text);
    for (char &c : field)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return field;
}

void ratingReport(const event::EventRatings &ratings, bool explain, const ReportWriter &write)
{
    std::string out = "nº inicial\tnome\trating anterior\tpartidas\tpontos contados\tnovo rating\tvariação";
    out += kPerformanceTitles;
    write(out);
    const trf::Event &event = ratings.event();
    for (std::size_t i = 0; i < event.players.size(); ++i) {
        const trf::Player &player = event.players[i];
        const event::PlayerFigures &p = ratings.figures(i);
        out = playerColumns(player) + std::to_string(p.games) + '\t' + halfPointsText(p.halves) + '\t';
        if (!p.average) {
            out += '\t' + performanceColumns(p.performance);
        } else {
            const std::int64_t newRating = p.average->newRatingValue();
            const std::int64_t change = newRating - player.rating;
            out += wholeNumberText(newRating) + '\t' + (change > 0 ? "+" : "") + wholeNumberText(change) +
                   performanceColumns(p.performance);
            if (explain)
                out += explainFigures(*p.average) + '\n';
        }
        write(out); // each player as made: the report is never held whole
    }
}

void fideReport(const event::EventRatings &ratings, bool explain, const ReportWriter &write)
{
    std::string out = "nº inicial\tnome\trating anterior\tK\tpartidas\tpontos contados\tnovo rating\tvariação";
    out += kPerformanceTitles;
    write(out);
    const trf::Event &event = ratings.event();
    for (std::size_t i = 0; i < event.players.size(); ++i) {
        const trf::Player &player = event.players[i];
        const event::PlayerFigures &p = ratings.figures(i);
        // The games and points FIDE's rule counts, which leave out opponents
        // whose rating no FIDE list holds.
        out = playerColumns(player) + (p.fideRated ? std::to_string(p.fideK) : "") + '\t' +
              std::to_string(p.performance.games) + '\t' + halfPointsText(p.performance.halves) + '\t';
        if (!p.fide) {
            out += '\t' + performanceColumns(p.performance);
        } else {
            out += wholeNumberText(p.fide->newRating) + '\t' + signedHundredthsText(p.fide->change) +
                   performanceColumns(p.performance);
            if (explain) {
                std::string gameLines;
                std::int64_t number = 0;
                for (std::size_t round = 0; round < player.rounds.size(); ++round)
                    if (const std::optional<FideGameFigures> game = ratings.fideGame(i, round))
                        gameLines += explainFideGame(++number, *game) + '\n';
                out += explainFideFigures(*p.fide, gameLines) + '\n';
            }
        }
        write(out);
    }
}

} // namespace xadrelo::cli
