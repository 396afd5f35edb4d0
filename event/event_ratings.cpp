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

std::int32_t EventRatings::opponentRating(std::size_t index, std::size_t round) const
{
    const trf::Round &r = player(index).rounds[round];
    return r.opponent == 0 ? 0 : event_->player(r.opponent)->rating;
}

GameCount EventRatings::count(std::size_t index, std::size_t round, Counting counting) const
{
    const std::int32_t rating = opponentRating(index, round);
    // An unrated opponent's 0 would wreck every average; a rating no FIDE
    // list holds (a 0951 of a national list, a 4000 typed by mistake) would
    // give FIDE figures no list could publish, a new rating of -1 among them.
    return countOf(outcome(index, round), counting == Counting::Fide ? onFideList(rating) : rating != 0);
}

std::optional<FideGameFigures> EventRatings::fideGame(std::size_t index, std::size_t round) const
{
    if (!players_[index].fideRated || count(index, round, Counting::Fide) != GameCount::Counts)
        return std::nullopt;
    return fideGameFigures(player(index).rating, opponentRating(index, round), halvesOf(outcome(index, round)));
}

std::vector<CountedGame> EventRatings::countedGames(std::size_t index, Counting counting) const
{
    std::vector<CountedGame> games;
    for (std::size_t round = 0; round < player(index).rounds.size(); ++round)
        if (count(index, round, counting) == GameCount::Counts)
            games.push_back(
                {player(index).rounds[round].opponent, opponentRating(index, round), halvesOf(outcome(index, round))});
    return games;
}

EventRatings::EventRatings(const trf::Event &event, KOptions options)
    : event_(&event), options_(options), playerK_(event.players.size()), listedK_(event.players.size()),
      birthYears_(event.players.size()), players_(event.players.size())
{
    readList();
    for (std::size_t index = 0; index < event.players.size(); ++index) {
        const trf::Player &p = event.players[index];
        PlayerFigures &f = players_[index];
        f.fideRated = onFideList(p.rating);
        PerformanceCalculation performance(f.fideRated     ? PlayerRating::Rated
                                           : p.rating == 0 ? PlayerRating::Unrated
                                                           : PlayerRating::OffFideList);
        for (const CountedGame &game : countedGames(index, Counting::Fide))
            performance.addGame(game.opponentRating, game.halves);
        f.performance = performance.finish();
        std::optional<RatingCalculation> average;
        if (p.rating != 0)
            average.emplace(p.rating);
        for (const CountedGame &game : countedGames(index)) {
            ++f.games;
            f.halves += game.halves;
            if (average) // our method reads the texts the window gives it
                average->addGame(game.opponentRating, game.halves);
            // A game between two rated players counts for both: count it
            // once, from the lower starting rank.
            if (p.rating == 0 || p.startingRank < game.opponent)
                ++gamesCountedInEvent_;
        }
        if (average && f.games > 0)
            f.averageMethod = average->finish();
        computeFide(index);
    }
}

void EventRatings::computeFide(std::size_t index)
{
    const trf::Player &p = player(index);
    PlayerFigures &f = players_[index];
    f.fide.reset();
    if (!f.fideRated) {
        f.fideK = 0;
        return;
    }
    const std::optional<std::int32_t> k = playerK_[index] ? playerK_[index] : options_.everyone;
    FideCalculation calculation(p.rating, isJunior(event_->year(), birthYears_[index]), k, listedK_[index]);
    for (const CountedGame &game : countedGames(index, Counting::Fide))
        calculation.addGame(game.opponentRating, game.halves);
    f.fideK = calculation.k();
    f.fideKReason = calculation.kReason();
    if (calculation.games() > 0)
        f.fide = calculation.finish();
}

const std::vector<ListDifference> &EventRatings::listDifferences(std::size_t index) const
{
    static const std::vector<ListDifference> none;
    return differences_.empty() ? none : differences_[index];
}

namespace {

const ListDifference *filling(const std::vector<ListDifference> &differences, ListField field)
{
    for (const ListDifference &d : differences)
        if (d.field == field && fillsBlank(d))
            return &d;
    return nullptr;
}

} // namespace

bool EventRatings::filledFromList(std::size_t index, ListField field) const
{
    return filling(listDifferences(index), field) != nullptr;
}

std::string_view EventRatings::title(std::size_t index) const
{
    const ListDifference *d = filling(listDifferences(index), ListField::Title);
    return d != nullptr ? std::string_view(d->inList) : std::string_view(player(index).title);
}

std::string_view EventRatings::federation(std::size_t index) const
{
    const ListDifference *d = filling(listDifferences(index), ListField::Federation);
    return d != nullptr ? std::string_view(d->inList) : std::string_view(player(index).federation);
}

void EventRatings::setPlayerK(std::size_t index, std::optional<std::int32_t> k)
{
    playerK_[index] = k;
    computeFide(index);
}

void EventRatings::readList()
{
    differences_.assign(options_.list != nullptr ? players_.size() : 0, {});
    for (std::size_t index = 0; index < players_.size(); ++index) {
        const trf::Player &p = player(index);
        listedK_[index].reset();
        birthYears_[index] = p.birthYear();
        if (options_.list != nullptr && !p.fideNumber.empty()) {
            const std::optional<lists::ListedPlayer> listed = listedPlayer(p, *options_.list);
            if (listed && listed->standard)
                listedK_[index] = listed->standard->k;
            differences_[index] = event::listDifferences(p, listed);
            if (filledFromList(index, ListField::BirthYear))
                birthYears_[index] = listed->birthYear;
        }
    }
}

void EventRatings::setList(const lists::PlayerList *list)
{
    options_.list = list;
    readList();
    for (std::size_t index = 0; index < players_.size(); ++index)
        computeFide(index);
}

void EventRatings::setEveryoneK(std::optional<std::int32_t> k)
{
    options_.everyone = k;
    for (std::size_t index = 0; index < players_.size(); ++index)
        computeFide(index);
}

} // namespace xadrelo::event
