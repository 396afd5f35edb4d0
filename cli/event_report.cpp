#include "cli/event_report.h"

#include "arith/rating.h"
#include "cli/batch.h"

#include <optional>
#include <vector>

namespace xadrelo::cli {

namespace {

// The result text the calculation reads, for the results that count.
std::optional<std::string_view> countedResult(char code)
{
    switch (code) {
    case '1':
        return "1";
    case '=':
        return "1/2 - 1/2";
    case '0':
        return "0";
    default: // forfeits, unrated games, byes and rounds not played
        return std::nullopt;
    }
}

std::string pointsText(std::int64_t halves)
{
    return std::to_string(halves / 2) + (halves % 2 != 0 ? ".5" : "");
}

} // namespace

std::string tsvField(std::string_view text)
{
    std::string field(text);
    for (char &c : field)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return field;
}

std::string ratingReport(const trf::Event &event, bool explain)
{
    std::string out = "nº inicial\tnome\trating anterior\tpartidas\tpontos contados\tnovo rating\tvariação\n";
    std::vector<std::string> ratingTexts;
    std::vector<std::string_view> results;
    std::vector<GameText> games;
    for (const trf::Player &player : event.players) {
        ratingTexts.clear();
        results.clear();
        std::int64_t halves = 0;
        for (const trf::Round &round : player.rounds) {
            const std::optional<std::string_view> result = countedResult(round.result);
            if (!result || round.opponent == 0)
                continue;
            const trf::Player *opponent = event.player(round.opponent);
            if (opponent->rating == 0)
                continue; // an unrated opponent's 0 would wreck the average
            ratingTexts.push_back(std::to_string(opponent->rating));
            results.push_back(*result);
            halves += round.result == '1' ? 2 : round.result == '=' ? 1 : 0;
        }
        out += std::to_string(player.startingRank) + '\t' + tsvField(player.name) + '\t' +
               (player.rating ? std::to_string(player.rating) : "") + '\t' + std::to_string(results.size()) + '\t' +
               pointsText(halves) + '\t';
        if (player.rating == 0 || results.empty()) {
            out += "\t\n";
            continue;
        }
        games.clear();
        for (std::size_t i = 0; i < results.size(); ++i)
            games.push_back({ratingTexts[i], results[i]});
        const RatingFigures figures = calculateRating(std::to_string(player.rating), games);
        const std::int64_t newRating = figures.newRatingValue();
        const std::int64_t change = newRating - player.rating;
        out += wholeNumberText(newRating) + '\t' + (change > 0 ? "+" : "") + wholeNumberText(change) + '\n';
        if (explain)
            out += explainFigures(figures) + '\n';
    }
    return out;
}

} // namespace xadrelo::cli
