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

std::string ratingReport(const event::EventRatings &ratings, bool explain)
{
    std::string out = "nº inicial\tnome\trating anterior\tpartidas\tpontos contados\tnovo rating\tvariação";
    out += kPerformanceTitles;
    const trf::Event &event = ratings.event();
    for (std::size_t i = 0; i < event.players.size(); ++i) {
        const trf::Player &player = event.players[i];
        const event::PlayerFigures &p = ratings.figures(i);
        out += playerColumns(player) + std::to_string(p.counted.size()) + '\t' + halfPointsText(p.halves) + '\t';
        if (!p.average) {
            out += '\t' + performanceColumns(p.performance);
            continue;
        }
        const std::int64_t newRating = p.average->newRatingValue();
        const std::int64_t change = newRating - player.rating;
        out += wholeNumberText(newRating) + '\t' + (change > 0 ? "+" : "") + wholeNumberText(change) +
               performanceColumns(p.performance);
        if (explain)
            out += explainFigures(*p.average) + '\n';
    }
    return out;
}

std::string fideReport(const event::EventRatings &ratings, bool explain)
{
    std::string out = "nº inicial\tnome\trating anterior\tK\tpartidas\tpontos contados\tnovo rating\tvariação";
    out += kPerformanceTitles;
    const trf::Event &event = ratings.event();
    for (std::size_t i = 0; i < event.players.size(); ++i) {
        const trf::Player &player = event.players[i];
        const event::PlayerFigures &p = ratings.figures(i);
        out += playerColumns(player) + (player.rating ? std::to_string(p.fideK) : "") + '\t' +
               std::to_string(p.counted.size()) + '\t' + halfPointsText(p.halves) + '\t';
        if (!p.fide) {
            out += '\t' + performanceColumns(p.performance);
            continue;
        }
        out += wholeNumberText(p.fide->newRating) + '\t' + signedHundredthsText(p.fide->change) +
               performanceColumns(p.performance);
        if (explain) {
            std::string gameLines;
            std::int64_t number = 0;
            for (const event::RoundFigures &round : p.rounds)
                if (round.fide)
                    gameLines += explainFideGame(++number, *round.fide) + '\n';
            out += explainFideFigures(*p.fide, gameLines) + '\n';
        }
    }
    return out;
}

} // namespace xadrelo::cli
