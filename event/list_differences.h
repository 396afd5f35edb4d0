#pragma once

// Where a tournament file and the FIDE list in force disagree about a
// player: the one comparison xadrelo-calc --check-list prints and the event
// window marks. Plain C++; the words for the fields are in event/texts.

#include "lists/listed_player.h"
#include "trf/tournament_report.h"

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

// The differences for one player, in the order of ListField; none for a
// player without a FIDE ID.
std::vector<ListDifference> listDifferences(const trf::Player &player, const lists::PlayerList &list);

} // namespace xadrelo::event
