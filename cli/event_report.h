#pragma once

#include "event/event_ratings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace xadrelo::cli {

// Takes the report's text as it is made, a player's lines at a time.
using ReportWriter = std::function<void(std::string_view)>;

// The new rating of every player of an event, as TSV: a header, then one line
// per player in starting-rank order with the starting rank, name, old rating,
// games and points counted, new rating and change, then the performance
// rating, the first rating and its note. Unrated players, and rated players
// without a counted game, get empty new-rating and change fields. With
// explain, the figures of each calculation follow its player's line.
void ratingReport(const event::EventRatings &ratings, bool explain, const ReportWriter &write);

// The same event by FIDE's current rule: one line per player with the
// starting rank, name, old rating, K, games and points counted, new rating
// and change with two decimals, then the same last three columns. Unrated
// players get empty K, new-rating and change fields; rated players with no
// counted game, empty new-rating and change.
void fideReport(const event::EventRatings &ratings, bool explain, const ReportWriter &write);

// A text as one TSV field: TAB, CR and LF would break the row into columns or
// lines, so they become spaces.
std::string tsvField(std::string_view text);

} // namespace xadrelo::cli
