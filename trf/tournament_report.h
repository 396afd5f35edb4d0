#pragma once

// FIDE tournament report files (TRF16, and the TRF-2026 files that keep its
// player records): the players of an event and their rounds, read as the
// pairing programs and federation exports really write them. Knows nothing of
// ratings beyond the number each record carries.

#include "fault/fault.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xadrelo::trf {

// Far above the largest real event (a few MiB for an open of thousands of
// players), so that a device file or a runaway file cannot exhaust memory.
inline constexpr std::size_t kMaxReportBytes = std::size_t(64) << 20;

// A file that cannot be read as a tournament report: the line (1-based; 0
// when the fault is the file's as a whole) and what is wrong. Told apart
// from other faults by the reader alone, which tries a record again in
// bytes.
class ReportError : public fault::Fault {
public:
    ReportError(std::int64_t line, const std::string &message) : fault::Fault(message, line) {}
    // A fault of two lines (a game the two players recorded differently):
    // the message names both, so it is not led by one.
    static ReportError unprefixed(std::int64_t line, const std::string &message)
    {
        return ReportError(line, message, LinesInReason{});
    }

private:
    ReportError(std::int64_t line, const std::string &message, LinesInReason tag) : fault::Fault(message, line, tag) {}
};

// One round of a player record. A round with no opponent (a bye, a round not
// played) has opponent 0.
struct Round {
    std::int32_t opponent = 0; // four columns: at most 9999
    char colour = ' ';         // 'W', 'B' or blank
    char result = 'Z';         // the result code in capitals; a blank one reads as 'Z', not played
};

// One player record (001). Texts are UTF-8, trimmed of blanks.
struct Player {
    std::int64_t line = 0; // where the record stands in the file
    std::int64_t startingRank = 0;
    std::string sex;
    std::string title;
    std::string name;
    std::int32_t rating = 0; // 0: unrated
    std::string federation;
    std::string fideNumber;
    std::string birthDate; // as written: "1990/01/01", "1990", ...
    std::string points;    // the file's own points for the event
    std::vector<Round> rounds;
    // The writer padded this record's columns in bytes, not characters
    // (see readTournamentReport): a field written back is padded alike.
    bool byteColumns = false;

    // The year of birth: the birth date's four-digit year, wherever it stands.
    std::optional<int> birthYear() const;
};

// A calendar date.
struct Date {
    int year = 0;
    int month = 0; // 1 to 12
    int day = 0;   // 1 to the month's last

    friend auto operator<=>(const Date &, const Date &) = default;
};

// A date as the writers of reports put it: YYYY/MM/DD (or with '-' or '.'
// between), DD/MM/YYYY, DD.MM.YYYY, DD-MM-YYYY, and with the month's English
// name ("May 10, 2020", "10 May 2020"); nullopt for any other text and for a
// day the calendar does not have.
std::optional<Date> parseDate(std::string_view text);

struct Event {
    std::string name;         // 012
    std::string place;        // 022
    std::string startDate;    // 042
    std::string endDate;      // 052
    std::string chiefArbiter; // 102, as written (arbiterOf reads it)
    // 112, one record each, as written; blank ones left out.
    std::vector<std::string> deputyArbiters;
    std::string federation;      // 032: the federation that registered the event
    std::string playerCount;     // 062, as written
    std::string type;            // 092: "Individual: Swiss-System", "Round robin", ...
    std::string plannedRounds;   // XXR: the rounds announced, as pairing programs write it
    std::string timeControl;     // 122, as written: "90'+30''", "15 min + 10 s"
    std::vector<Player> players; // in starting-rank order

    // The event's year: the first four-digit year of the end date, or else of
    // the start date.
    std::optional<int> year() const;
    // The first and last days, when their records say a date.
    std::optional<Date> start() const { return parseDate(startDate); }
    std::optional<Date> end() const { return parseDate(endDate); }
    // The number of rounds: the most any player record holds.
    std::size_t roundCount() const;
    // The player with that starting rank, or nullptr.
    const Player *player(std::int64_t startingRank) const;
};

// An arbiter as the 102 and 112 records name him: the name as written
// (with the title writers put before it: "IA Mikel Larreategi Arana"), and
// the FIDE ID the writer put after it, in parentheses ("(22232540)") or
// alone; empty when it gives none.
struct Arbiter {
    std::string name;
    std::string fideId;
};
Arbiter arbiterOf(std::string_view text);

// Reads a whole file. Lines end in LF, CRLF or CR alone; a UTF-8 byte order
// mark at the start is skipped. A line that is valid UTF-8 is read as UTF-8,
// any other as Windows-1252; columns count characters either way. Only 001
// lines are read as players (and 012, 022, 032, 042, 052, 062, 092, 102, 122
// and XXR for the event, 112 for its deputy arbiters); every other line is passed over. Raises ReportError
// for a file larger than maxBytes, in UTF-16, with no player record, with a
// malformed player record or round (fields out of their columns, unknown
// codes, a player paired with himself), or with a game its two players
// recorded differently.
Event readTournamentReport(std::string_view file, std::size_t maxBytes = kMaxReportBytes);

// The same for the file at path, for every front end that opens one: its
// faults, of reading it or of what it holds, name the file. A fault of what
// it holds names it as named says when given (the window says the file's
// name), else by path as given; raises fault::Fault.
Event readReportFile(const std::string &path, const std::optional<std::string> &named = std::nullopt);

} // namespace xadrelo::trf
