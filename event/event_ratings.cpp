#include "event/event_ratings.h"

namespace xadrelo::event {

GameOutcome outcomeOf(char resultCode)
{
    switch (resultCode) {
    case '1':
        return GameOutcome::Win;
    case '=':
        return GameOutcome::Draw;
    case '0':
        return GameOutcome::Loss;
    case '+':
        return GameOutcome::ForfeitWin;
    case '-':
        return GameOutcome::ForfeitLoss;
    case 'W':
    case 'D':
    case 'L':
        return GameOutcome::NotRated;
    default: // H, F, U, Z: byes and rounds not played
        return GameOutcome::NotPlayed;
    }
}

bool isJunior(const trf::Event &event, const trf::Player &player)
{
    const std::optional<int> eventYear = event.year();
    const std::optional<int> birthYear = player.birthYear();
    // Rating Regulations 8.3.3: K 40 "until the end of the year of their
    // 18th birthday". A birth year after the event's is a slip of the
    // writer, not a junior: it counts as unknown.
    return eventYear && birthYear && *birthYear <= *eventYear && *eventYear - *birthYear <= 18;
}

namespace {

// The texts our method reads, for a counted game's halves.
constexpr std::string_view kResultTexts[] = {"0", "1/2 - 1/2", "1"};

} // namespace

EventRatings::EventRatings(const trf::Event &event, KOptions options)
    : event_(&event), options_(options), playerK_(event.players.size()), players_(event.players.size())
{
    for (std::size_t index = 0; index < event.players.size(); ++index) {
        const trf::Player &player = event.players[index];
        PlayerFigures &p = players_[index];
        p.rounds.reserve(player.rounds.size());
        PerformanceCalculation performance(player.rating != 0);
        for (std::size_t r = 0; r < player.rounds.size(); ++r) {
            const trf::Round &round = player.rounds[r];
            RoundFigures figures;
            figures.round = r + 1;
            figures.opponent = round.opponent;
            figures.colour = round.colour;
            figures.result = round.result;
            // A result without an opponent is no game, whatever its code.
            figures.outcome = round.opponent == 0 ? GameOutcome::NotPlayed : outcomeOf(round.result);
            // An unrated opponent's 0 would wreck every average.
            const std::int32_t opponentRating = round.opponent == 0 ? 0 : event.player(round.opponent)->rating;
            figures.count = countOf(figures.outcome, opponentRating != 0);
            if (figures.count == GameCount::Counts) {
                const CountedGame game{opponentRating, halvesOf(figures.outcome)};
                p.counted.push_back(game);
                // A game between two rated players counts for both: count it
                // once, from the lower starting rank.
                if (player.rating == 0 || player.startingRank < round.opponent)
                    ++countedGames_;
                p.halves += game.halves;
                performance.addGame(game.opponentRating, game.halves);
            }
            p.rounds.push_back(figures);
        }
        p.performance = performance.finish();
        if (player.rating != 0 && !p.counted.empty()) {
            RatingCalculation calculation(player.rating);
            for (const CountedGame &game : p.counted)
                calculation.addGame(game.opponentRating, kResultTexts[game.halves]);
            p.average = calculation.finish();
        }
        computeFide(index);
    }
}

void EventRatings::computeFide(std::size_t index)
{
    const trf::Player &player = event_->players[index];
    PlayerFigures &p = players_[index];
    p.fide.reset();
    for (RoundFigures &round : p.rounds)
        round.fide.reset();
    if (player.rating == 0) {
        p.fideK = 0;
        return;
    }
    const std::optional<std::int32_t> k = playerK_[index] ? playerK_[index] : options_.everyone;
    FideCalculation calculation(player.rating, isJunior(*event_, player), k);
    for (RoundFigures &round : p.rounds)
        if (round.count == GameCount::Counts)
            round.fide = calculation.addGame(event_->player(round.opponent)->rating, halvesOf(round.outcome));
    p.fideK = calculation.k();
    p.fideKReason = calculation.kReason();
    if (calculation.games() > 0)
        p.fide = calculation.finish();
}

void EventRatings::setPlayerK(std::size_t index, std::optional<std::int32_t> k)
{
    playerK_[index] = k;
    computeFide(index);
}

void EventRatings::setEveryoneK(std::optional<std::int32_t> k)
{
    options_.everyone = k;
    for (std::size_t index = 0; index < players_.size(); ++index)
        computeFide(index);
}

} // namespace xadrelo::event
