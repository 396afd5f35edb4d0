#pragma once

#include "trf/tournament_report.h"

#include <cstdint>
#include <optional>
#include <string>

namespace xadrelo::cli {

// The new rating of every player of an event, as TSV: a header, then one line
// per player in starting-rank order with the starting rank, name, old rating,
// games and points counted, new rating and change. Only wins, draws and
// losses against rated opponents count; forfeits, byes and unrated games do
// not. Unrated players, and rated players without a counted game, get empty
// new-rating and change fields. With explain, the figures of each
// calculation follow its player's line.
std::string ratingReport(const trf::Event &event, bool explain);

// The same event by FIDE's current rule: one line per player with the
// starting rank, name, old rating, K, games and points counted, new rating
// and change with two decimals. A player is a junior when the birth year and
// the event's year are both known and differ by 18 or less. givenK, when set,
// is every player's K. Unrated players get empty K, new-rating and change
// fields; rated players with no counted game, empty new-rating and change.
std::string fideReport(const trf::Event &event, bool explain, std::optional<std::int32_t> givenK);

// A text as one TSV field: TAB, CR and LF would break the row into columns or
// lines, so they become spaces.
std::string tsvField(std::string_view text);

} // namespace xadrelo::cli
