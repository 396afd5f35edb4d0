#pragma once

// Where a tournament file and the FIDE list in force disagree about a
// player: the one comparison xadrelo-calc --check-list prints and the event
// window marks. Plain C++; the words for the fields are in event/texts.

#include "event/rating_type.h"
#include "lists/listed_player.h"
#include "trf/tournament_report.h"

#include <optional>
#include <string>
#include <vector>

namespace xadrelo::event {

enum class ListField {
    FideId, // the list does not know the file's FIDE ID
    Rating,
    Name,
    Federation,
    Title,
    BirthYear,
};

struct ListDifference {
    ListField field;
    std::string inFile;
    std::string inList; // empty for an unknown FIDE ID
};

// Whether the file gives the player a FIDE ID: blank or zeros give none.
bool hasFideId(const trf::Player &player);

// The player the list holds under the file's FIDE ID: nullopt without an
// ID, for a text that is no ID, or for an ID the list does not hold.
std::optional<lists::ListedPlayer> listedPlayer(const trf::Player &player, const lists::PlayerList &list);

// The differences for one player, in the order of ListField; none for a
// player without a FIDE ID. The rating is the list's of the event's type.
// The second form takes what listedPlayer found, for a caller that asks the
// list more of the same player.
std::vector<ListDifference> listDifferences(const trf::Player &player, const lists::PlayerList &list,
                                            RatingType type = RatingType::Standard);
std::vector<ListDifference> listDifferences(const trf::Player &player, const std::optional<lists::ListedPlayer> &listed,
                                            RatingType type = RatingType::Standard);

// Whether the list fills a blank of the file there: a title, a federation
// or a birth year the file leaves out. Where the list's values stand (see
// playerBasis) this marks a cell the list filled rather than changed; with
// the file's ratings it is all the list gives besides its K.
bool fillsBlank(const ListDifference &difference);

} // namespace xadrelo::event
