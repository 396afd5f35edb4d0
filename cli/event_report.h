#pragma once

#include "event/event_ratings.h"
#include "event/report_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace xadrelo::cli {

// Takes the report's text as it is made, a player's lines at a time.
using ReportWriter = std::function<void(std::string_view)>;

// For explain: where the rating a player is rated from differs between the
// file and the list in force, a line saying both; empty elsewhere.
std::string ratingSourceLine(const event::EventRatings &ratings, std::size_t row);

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

// A cell of a report table as TSV writes it: numbers with a decimal point,
// a text as one field.
std::string tsvCell(const event::Cell &cell);

// The titles, then each row of a report table as made, and what explanation
// (when set) adds after it: the report is never held whole.
template <typename Table, std::size_t N>
void tsvTable(const Table &table, const std::array<event::ReportColumn, N> &columns,
              const std::function<std::string(std::size_t)> &explanation, const ReportWriter &write)
{
    std::string out;
    for (const event::ReportColumn column : columns)
        out += std::string(event::titlesOf(column).tsv) + '\t';
    out.back() = '\n';
    write(out);
    for (std::size_t row = 0; row < table.rows(); ++row) {
        out.clear();
        for (const event::ReportColumn column : columns)
            out += tsvCell(table.cell(row, column)) + '\t';
        out.back() = '\n';
        if (explanation)
            out += explanation(row);
        write(out);
    }
}

// A text as one TSV field: TAB, CR and LF would break the row into columns or
// lines, so they become spaces.
std::string tsvField(std::string_view text);

} // namespace xadrelo::cli
