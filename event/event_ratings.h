#pragma once

// The rating figures of a whole event read from a tournament report: for
// every player, each round with whether it counts, and the figures of our
// method, of FIDE's current rule, the performance rating and the first-rating
// estimate. Plain C++ with no text formatting, shared by xadrelo-calc and the
// event window, so that both show the same figures.

#include "arith/fide_rating.h"
#include "arith/performance.h"
#include "arith/rating.h"
#include "event/list_differences.h"
#include "event/player_basis.h"
#include "lists/listed_player.h"
#include "trf/tournament_report.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace xadrelo::event {

// A counted game: a result over the board against a rated opponent.
struct CountedGame {
    std::int64_t opponent = 0; // starting rank
    std::int32_t opponentRating = 0;
    int halves = 0;
};

// Whose games: our method rates every rating the file gives (a national
// rating among them); FIDE's rule and the performance only those a FIDE list
// can hold, so a rating off the list makes its player FIDE-unrated there.
enum class Counting {
    AverageOpponentMethod,
    Fide,
};

// A player's figures. How each round counts, and FIDE's figures for each
// game, are not kept but asked for (EventRatings::count, fideGame): an event
// of thousands of players and hundreds of rounds would need several times
// its file's size to keep them.
struct PlayerFigures {
    std::int64_t games = 0;  // counted by our method
    std::int64_t halves = 0; // the counted games' points, in halves

    // Whether FIDE's rule rates the player: a rating a FIDE list can hold.
    bool fideRated = false;

    // Our method, for a rated player with a counted game.
    std::optional<RatingFigures> averageMethod;

    // FIDE's rule, for a FIDE-rated player: K always, the figures with a
    // counted game.
    std::int32_t fideK = 0;
    FideKReason fideKReason = FideKReason::Rating;
    std::optional<FideFigures> fide;

    // Over the games FIDE's rule counts.
    PerformanceFigures performance;
};

// The one decision of a report's result codes: how the round ended.
GameOutcome outcomeOf(char resultCode);

// A player is a junior when the birth year and the event's year are both
// known and the event's year is at most 18 after the birth year.
bool isJunior(std::optional<int> eventYear, std::optional<int> birthYear);

class EventRatings {
public:
    // The event, and the options' list, must outlive this. Every rating,
    // K, birth year, title and federation the figures read is the player's
    // basis (playerBasis).
    EventRatings(const trf::Event &event, RatingOptions options = {});

    const trf::Event &event() const { return *event_; }
    const std::vector<PlayerFigures> &players() const { return players_; }
    const PlayerFigures &figures(std::size_t index) const { return players_[index]; }

    // How round (0-based) of a player ended and whether it counts: the one
    // decision of which games count.
    GameOutcome outcome(std::size_t player, std::size_t round) const;
    GameCount count(std::size_t player, std::size_t round, Counting counting = Counting::AverageOpponentMethod) const;
    // FIDE's figures for a round that counts, of a FIDE-rated player.
    std::optional<FideGameFigures> fideGame(std::size_t player, std::size_t round) const;
    // A player's counted games, in round order.
    std::vector<CountedGame> countedGames(std::size_t player,
                                          Counting counting = Counting::AverageOpponentMethod) const;
    // The games that count by our method for at least one of their players,
    // each once.
    std::int64_t gamesCountedInEvent() const { return gamesCountedInEvent_; }

    // A K for one player (nullopt: back to the rule's or everyone's), and
    // for everyone; each recomputes only FIDE's figures it changes.
    void setPlayerK(std::size_t index, std::optional<std::int32_t> k);
    std::optional<std::int32_t> playerK(std::size_t index) const { return playerK_[index]; }
    void setEveryoneK(std::optional<std::int32_t> k);
    std::optional<std::int32_t> everyoneK() const { return options_.everyone; }
    // Another list in force (one imported meanwhile; nullptr: none), which
    // must outlive this; another type, or the file's ratings or not: every
    // figure again.
    void setList(const lists::PlayerList *list);
    void setRatingType(std::optional<RatingType> type);
    void setFileRatings(bool fileRatings);

    // The list in force the event is held against, or nullptr.
    const lists::PlayerList *list() const { return options_.list; }
    // The list and rule of this type rate the event.
    RatingType ratingType() const { return type_; }
    // Whether the type is the user's, not the time control's.
    bool ratingTypeGiven() const { return options_.type.has_value(); }
    bool fileRatings() const { return options_.fileRatings; }

    // What the figures read of the player (playerBasis).
    const PlayerBasis &basis(std::size_t index) const { return basis_[index]; }
    // Where the file and the list disagree about a player, as
    // event::listDifferences finds (none without a list).
    const std::vector<ListDifference> &listDifferences(std::size_t index) const { return basis_[index].differences; }
    // Our method's rating and FIDE's (0 unrated); they differ only for an
    // ID the list lacks.
    std::int32_t rating(std::size_t index) const { return basis_[index].rating; }
    std::int32_t fideRating(std::size_t index) const { return basis_[index].fideRating; }
    // The player's title (as the file or the list writes it), federation
    // and birth year as the figures read them. FIDE's rule reads this birth
    // year.
    std::string_view title(std::size_t index) const { return basis_[index].title; }
    std::string_view federation(std::size_t index) const { return basis_[index].federation; }
    std::optional<int> birthYear(std::size_t index) const { return basis_[index].birthYear; }
    // Whether that field of the player is the list's, filling a blank.
    bool filledFromList(std::size_t index, ListField field) const;
    // The rating difference between the file and the list, if any.
    const ListDifference *ratingDifference(std::size_t index) const;

private:
    // Every player's basis, then every figure from it.
    void rate();
    void computeFide(std::size_t index);
    const trf::Player &player(std::size_t index) const { return event_->players[index]; }
    std::int32_t opponentRating(std::size_t player, std::size_t round, Counting counting) const;

    const trf::Event *event_;
    RatingOptions options_;
    RatingType type_;
    std::vector<std::optional<std::int32_t>> playerK_;
    std::vector<PlayerBasis> basis_;
    std::vector<PlayerFigures> players_;
    std::int64_t gamesCountedInEvent_ = 0;
};

} // namespace xadrelo::event
