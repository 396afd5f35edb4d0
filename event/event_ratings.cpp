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

bool isJunior(std::optional<int> eventYear, std::optional<int> birthYear)
{
    // Rating Regulations 8.3.3: K 40 "until the end of the year of their
    // 18th birthday". A birth year after the event's is a slip of the
    // writer, not a junior: it counts as unknown.
    return eventYear && birthYear && *birthYear <= *eventYear && *eventYear - *birthYear <= 18;
}

GameOutcome EventRatings::outcome(std::size_t index, std::size_t round) const
{
    const trf::Round &r = player(index).rounds[round];
    // A result without an opponent is no game, whatever its code.
    return r.opponent == 0 ? GameOutcome::NotPlayed : outcomeOf(r.result);
}

std::int32_t EventRatings::opponentRating(std::size_t index, std::size_t round, Counting counting) const
{
    const trf::Round &r = player(index).rounds[round];
    if (r.opponent == 0)
        return 0;
    const PlayerBasis &opponent = basis_[static_cast<std::size_t>(event_->player(r.opponent) - event_->players.data())];
    return counting == Counting::Fide ? opponent.fideRating : opponent.rating;
}

GameCount EventRatings::count(std::size_t index, std::size_t round, Counting counting) const
{
    const std::int32_t rating = opponentRating(index, round, counting);
    // An unrated opponent's 0 would wreck every average; a rating no FIDE
    // list holds (a 0951 of a national list, a 4000 typed by mistake) would
    // give FIDE figures no list could publish, a new rating of -1 among them.
    return countOf(outcome(index, round), counting == Counting::Fide ? onFideList(rating) : rating != 0);
}

std::optional<FideGameFigures> EventRatings::fideGame(std::size_t index, std::size_t round) const
{
    if (!players_[index].fideRated || count(index, round, Counting::Fide) != GameCount::Counts)
        return std::nullopt;
    return fideGameFigures(fideRating(index), opponentRating(index, round, Counting::Fide),
                           halvesOf(outcome(index, round)));
}

std::vector<CountedGame> EventRatings::countedGames(std::size_t index, Counting counting) const
{
    std::vector<CountedGame> games;
    for (std::size_t round = 0; round < player(index).rounds.size(); ++round)
        if (count(index, round, counting) == GameCount::Counts)
            games.push_back({player(index).rounds[round].opponent, opponentRating(index, round, counting),
                             halvesOf(outcome(index, round))});
    return games;
}

EventRatings::EventRatings(const trf::Event &event, RatingOptions options)
    : event_(&event), options_(options), type_(options.type.value_or(ratingTypeOf(event))),
      playerK_(event.players.size())
{
    rate();
}

void EventRatings::rate()
{
    basis_.clear();
    basis_.reserve(event_->players.size());
    for (const trf::Player &p : event_->players)
        basis_.push_back(playerBasis(p, options_.list, type_, options_.fileRatings));
    players_.assign(event_->players.size(), {});
    gamesCountedInEvent_ = 0;
    for (std::size_t index = 0; index < players_.size(); ++index) {
        const trf::Player &p = player(index);
        const PlayerBasis &b = basis_[index];
        PlayerFigures &f = players_[index];
        f.fideRated = onFideList(b.fideRating);
        PerformanceCalculation performance(f.fideRated         ? PlayerRating::Rated
                                           : b.fideRating == 0 ? PlayerRating::Unrated
                                                               : PlayerRating::OffFideList);
        for (const CountedGame &game : countedGames(index, Counting::Fide))
            performance.addGame(game.opponentRating, game.halves);
        f.performance = performance.finish();
        std::optional<RatingCalculation> average;
        if (b.rating != 0)
            average.emplace(b.rating);
        for (const CountedGame &game : countedGames(index)) {
            ++f.games;
            f.halves += game.halves;
            if (average) // our method reads the texts the window gives it
                average->addGame(game.opponentRating, game.halves);
            // A game between two rated players counts for both: count it
            // once, from the lower starting rank.
            if (b.rating == 0 || p.startingRank < game.opponent)
                ++gamesCountedInEvent_;
        }
        if (average && f.games > 0)
            f.averageMethod = average->finish();
        computeFide(index);
    }
}

void EventRatings::computeFide(std::size_t index)
{
    const PlayerBasis &b = basis_[index];
    PlayerFigures &f = players_[index];
    f.fide.reset();
    if (!f.fideRated) {
        f.fideK = 0;
        return;
    }
    const std::optional<std::int32_t> k = playerK_[index] ? playerK_[index] : options_.everyone;
    FideCalculation calculation(b.fideRating, isJunior(event_->year(), b.birthYear), k, b.listedK);
    for (const CountedGame &game : countedGames(index, Counting::Fide))
        calculation.addGame(game.opponentRating, game.halves);
    f.fideK = calculation.k();
    f.fideKReason = calculation.kReason();
    if (calculation.games() > 0)
        f.fide = calculation.finish();
}

bool EventRatings::filledFromList(std::size_t index, ListField field) const
{
    for (const ListDifference &d : listDifferences(index))
        if (d.field == field && fillsBlank(d))
            return true;
    return false;
}

const ListDifference *EventRatings::ratingDifference(std::size_t index) const
{
    for (const ListDifference &d : listDifferences(index))
        if (d.field == ListField::Rating)
            return &d;
    return nullptr;
}

void EventRatings::setPlayerK(std::size_t index, std::optional<std::int32_t> k)
{
    playerK_[index] = k;
    computeFide(index);
}

void EventRatings::setList(const lists::PlayerList *list)
{
    options_.list = list;
    rate();
}

void EventRatings::setRatingType(std::optional<RatingType> type)
{
    options_.type = type;
    type_ = type.value_or(ratingTypeOf(*event_));
    rate();
}

void EventRatings::setFileRatings(bool fileRatings)
{
    options_.fileRatings = fileRatings;
    rate();
}

void EventRatings::setEveryoneK(std::optional<std::int32_t> k)
{
    options_.everyone = k;
    for (std::size_t index = 0; index < players_.size(); ++index)
        computeFide(index);
}

} // namespace xadrelo::event
