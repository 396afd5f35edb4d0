#pragma once

// What every figure of an event reads of a player (the rating, the K his
// list publishes, the birth year, title and federation), decided once from
// the tournament file and the FIDE list in force. The event's figures, a
// rating period's, every report and both front ends read this decision and
// make none of their own.

#include "event/list_differences.h"
#include "event/rating_type.h"
#include "lists/listed_player.h"
#include "trf/tournament_report.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xadrelo::event {

// How an event (or a period) is rated.
struct RatingOptions {
    // A constructor rather than an aggregate, so that callers give only the
    // leading fields they need.
    RatingOptions(std::optional<std::int32_t> everyoneK = std::nullopt, const lists::PlayerList *inForce = nullptr,
                  std::optional<RatingType> ratingType = std::nullopt, bool fromFile = false)
        : everyone(everyoneK), list(inForce), type(ratingType), fileRatings(fromFile)
    {
    }

    // FIDE's K for everyone, which wins over the list's and the rule's.
    std::optional<std::int32_t> everyone;
    // The list in force at the start (nullptr: none; the file alone).
    const lists::PlayerList *list;
    // The list and rule of that type; nullopt: the event's time control's.
    std::optional<RatingType> type;
    // The file's ratings as written, where the arbiter asks for them: the
    // list then gives only its K and what the file leaves blank.
    bool fileRatings;
};

struct PlayerBasis {
    // Our method's rating: the list's where it holds the player, else the
    // file's; 0 unrated.
    std::int32_t rating = 0;
    // FIDE's rule's, the performance's and the first rating's: the same,
    // but 0 for a FIDE ID the list lacks.
    std::int32_t fideRating = 0;
    // The list in force lacks the file's FIDE ID, so FIDE's rule has him
    // unrated whatever the file says.
    bool offList = false;
    // The list holds the player and its values stand (not --file-ratings).
    bool fromList = false;
    std::optional<std::int32_t> listedK; // of the rating type
    std::optional<int> birthYear;
    std::string title; // as the file or the list writes it
    std::string federation;
    // Where the file and the list disagree (none without a list).
    std::vector<ListDifference> differences;
};

// The one decision: with a list, a player it holds by his FIDE ID takes the
// list's rating of the type, its K, birth year, title and federation (a
// blank of the list's too: it is what FIDE knows of him); a player whose ID it lacks is FIDE-unrated,
// our method keeping his file's rating; a player without an ID keeps the
// file's. With fileRatings, or without a list, the file's values stand and
// the list gives its K and fills the file's blanks (fillsBlank).
PlayerBasis playerBasis(const trf::Player &player, const lists::PlayerList *list, RatingType type, bool fileRatings);

} // namespace xadrelo::event
