#pragma once

// Where a tournament file and the FIDE list in force disagree about a
// player: the one comparison xadrelo-calc --check-list prints and the event
// window marks. Plain C++; the words for the fields are in event/texts.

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

// The player the list holds under the file's FIDE ID: nullopt without an
// ID, for a text that is no ID, or for an ID the list does not hold.
std::optional<lists::ListedPlayer> listedPlayer(const trf::Player &player, const lists::PlayerList &list);

// The differences for one player, in the order of ListField; none for a
// player without a FIDE ID. The second form takes what listedPlayer found,
// for a caller that asks the list more of the same player.
std::vector<ListDifference> listDifferences(const trf::Player &player, const lists::PlayerList &list);
std::vector<ListDifference> listDifferences(const trf::Player &player,
                                            const std::optional<lists::ListedPlayer> &listed);

// Whether the list fills a blank of the file there: a title, a federation
// or a birth year the file leaves out is the list's, in the report and in
// the rule (a junior's K). A rating or a name the file gives stays the
// file's, whatever the list says: the file is what the arbiter sends.
bool fillsBlank(const ListDifference &difference);

} // namespace xadrelo::event
