#pragma once

// Which of FIDE's three lists rates an event: standard, rapid or blitz, as
// its time control says, unless the user says otherwise.

#include "lists/listed_player.h"
#include "trf/tournament_report.h"

#include <optional>
#include <string_view>

namespace xadrelo::event {

enum class RatingType {
    Standard,
    Rapid,
    Blitz,
};

// The type a time control (a report's 122 record, as written: "90'+30''",
// "15 min + 10 s", "3+2", "40/90+30+30") makes an event: by its minutes for
// 60 moves, the base plus 60 times the increment. nullopt for a text that
// gives no base time.
std::optional<RatingType> ratingTypeOfTimeControl(std::string_view text);

// An event's type: its time control's, standard when it gives none that
// reads.
RatingType ratingTypeOf(const trf::Event &event);

// The player's rating of that type on the list, when he has one.
const std::optional<lists::ListedRating> &listedRating(const lists::ListedPlayer &player, RatingType type);

} // namespace xadrelo::event
