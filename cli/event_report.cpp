#include "cli/event_report.h"

#include "arith/fide_rating.h"
#include "arith/rating.h"
#include "cli/batch.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace xadrelo::cli {

namespace {

// One game that counts for rating: a win, draw or loss against a rated
// opponent.
struct CountedGame {
    std::int32_t opponentRating;
    int halves;
};

std::vector<CountedGame> countedGames(const trf::Event &event, const trf::Player &player)
{
    std::vector<CountedGame> games;
    for (const trf::Round &round : player.rounds) {
        const int halves = round.result == '1' ? 2 : round.result == '=' ? 1 : round.result == '0' ? 0 : -1;
        if (halves < 0 || round.opponent == 0)
            continue; // forfeits, unrated games, byes and rounds not played
        const std::int32_t rating = event.player(round.opponent)->rating;
        if (rating != 0) // an unrated opponent's 0 would wreck the average
            games.push_back({rating, halves});
    }
    return games;
}

std::string playerColumns(const trf::Player &player)
{
    return std::to_string(player.startingRank) + '\t' + tsvField(player.name) + '\t' +
           (player.rating ? std::to_string(player.rating) : "") + '\t';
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
    std::vector<GameText> games;
    for (const trf::Player &player : event.players) {
        const std::vector<CountedGame> counted = countedGames(event, player);
        std::int64_t halves = 0;
        ratingTexts.clear();
        for (const CountedGame &game : counted) {
            ratingTexts.push_back(std::to_string(game.opponentRating));
            halves += game.halves;
        }
        out += playerColumns(player) + std::to_string(counted.size()) + '\t' + pointsText(halves) + '\t';
        if (player.rating == 0 || counted.empty()) {
            out += "\t\n";
            continue;
        }
        // The calculation reads texts, as the window gives them.
        static constexpr std::string_view kResultTexts[] = {"0", "1/2 - 1/2", "1"};
        games.clear();
        for (std::size_t i = 0; i < counted.size(); ++i)
            games.push_back({ratingTexts[i], kResultTexts[counted[i].halves]});
        const RatingFigures figures = calculateRating(std::to_string(player.rating), games);
        const std::int64_t newRating = figures.newRatingValue();
        const std::int64_t change = newRating - player.rating;
        out += wholeNumberText(newRating) + '\t' + (change > 0 ? "+" : "") + wholeNumberText(change) + '\n';
        if (explain)
            out += explainFigures(figures) + '\n';
    }
    return out;
}

std::string fideReport(const trf::Event &event, bool explain, std::optional<std::int32_t> givenK)
{
    std::string out = "nº inicial\tnome\trating anterior\tK\tpartidas\tpontos contados\tnovo rating\tvariação\n";
    const std::optional<int> eventYear = event.year();
    for (const trf::Player &player : event.players) {
        const std::optional<int> birthYear = player.birthYear();
        const bool junior = eventYear && birthYear && std::abs(*eventYear - *birthYear) <= 18;
        FideCalculation calculation(player.rating, junior, givenK);
        std::string gameLines;
        for (const CountedGame &game : countedGames(event, player)) {
            const FideGameFigures figures = calculation.addGame(game.opponentRating, game.halves);
            if (explain)
                gameLines += explainFideGame(calculation.games(), figures) + '\n';
        }
        out += playerColumns(player) + (player.rating ? std::to_string(calculation.k()) : "") + '\t' +
               std::to_string(calculation.games()) + '\t';
        if (player.rating == 0 || calculation.games() == 0) {
            out += pointsText(calculation.points()) + "\t\t\n";
            continue;
        }
        const FideFigures figures = calculation.finish();
        out += pointsText(figures.halves) + '\t' + wholeNumberText(figures.newRating) + '\t' +
               signedHundredthsText(figures.change) + '\n';
        if (explain)
            out += explainFideFigures(figures, gameLines) + '\n';
    }
    return out;
}

} // namespace xadrelo::cli
