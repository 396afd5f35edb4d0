#pragma once

// xadrelo-calc's commands on FIDE's rating lists: importing a list into the
// program's database, asking it for a player or a player's history, checking
// a tournament file against the list in force, and that list for --fide.

#include "cli/event_report.h"
#include "lists/rating_database.h"
#include "trf/tournament_report.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace xadrelo::cli {

// "AAAA-MM" as --month takes it, or nullopt.
std::optional<lists::Month> monthOption(std::string_view text);

// Each command reads the database at lists::RatingDatabase::defaultPath()
// and raises fault::Fault with the whole line to show.

// Imports the list, with a count on err while it reads when err is a
// terminal; writes the players read and the month. A month already held is
// refused, naming it and its players, unless replace.
void importList(const std::string &path, std::optional<lists::Month> month, bool replace, const ReportWriter &write);

// A header, then a TSV line per player of the month's list (the latest
// imported when none is given): the player with that FIDE ID when text is
// all digits, else those whose names every word of text begins a word of.
void playerLines(std::string_view text, std::optional<lists::Month> month, const ReportWriter &write);

// A header, then each imported month with the player's three ratings.
void historyLines(std::int64_t fideId, const ReportWriter &write);

// The differences between an event's players and the list in force; false
// when there are some.
bool checkList(const std::string &trfPath, const trf::Event &event, const ReportWriter &write);

// The file written again to write with the list in force's values in its
// player records (event::trfCorrections), each correction a line to tell.
// Refused, as checkList is, without a list in force.
void correctedTrf(const std::string &trfPath, const ReportWriter &write, const ReportWriter &tell);

// The list in force on a day (an event's or a period's first): the latest
// imported list of a month not after it. nullptr without one: no list early
// enough, or no day known. A list older than the day's month still rates,
// with a warning naming it, and the month missing, on standard error.
std::unique_ptr<lists::PlayerList> listInForce(const std::optional<trf::Date> &day);

} // namespace xadrelo::cli
