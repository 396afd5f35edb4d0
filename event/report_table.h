#pragma once

// The report of an event: one row per player in starting-rank order, and
// every column any view of it shows, with its titles and its values. The
// window's table, xadrelo-calc's TSV, the CSV, the spreadsheet and the PDF
// are views of it: each picks its columns and formats the values its own way
// (a decimal comma on screen, a point in files), so a column is written once.
// Values are asked for a cell at a time, never held: an event of thousands of
// players would otherwise keep a second copy of its figures.

#include "event/event_ratings.h"
#include "event/rating_period.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xadrelo::event {

enum class ReportColumn {
    Number,
    Name,
    Title,
    Federation,
    Rating,
    Games,  // counted by our method
    Points, // their points
    Performance,
    NewRating, // our method
    Change,
    FideK, // FIDE's current rule
    FideGames,
    FidePoints,
    FideChange,
    FideNewRating,
    FirstRating,
    Note, // why there is no first rating, or why it was cut
    // What a rating officer asks for beside the figures.
    FideId,
    BirthYear,
    FileScore,       // the tournament score as the file gives it
    AverageOpponent, // Ra, over the games FIDE's rule counts
    Expected,        // the sum of PD over them
    KSource,         // where the K comes from
    Observation,     // the note, only where it gives a reason
    Events,          // the events of a period the player played (1 in an event's report)
    InList,          // what the list in force says where it differs from the file
    FideRating,      // the rating FIDE's rule reads: none for an ID the list lacks
    Norms,           // the title norms made, or the nearest (event::normsCellText)
    Count,
};

inline constexpr std::size_t kReportColumns = static_cast<std::size_t>(ReportColumn::Count);

// What a cell holds; each view formats it.
enum class CellKind {
    Empty,
    Whole,            // 2403
    SignedWhole,      // +2, -4, 0
    Halves,           // points in halves: 3 is 1.5
    SignedHundredths, // +12.80 as 1280
    Hundredths,       // 1.40 as 140
    Text,             // UTF-8
};

struct Cell {
    CellKind kind = CellKind::Empty;
    std::int64_t number = 0;
    std::string_view text; // for Text: lives as long as the event

    friend bool operator==(const Cell &, const Cell &) = default;
};

struct ColumnTitles {
    std::string_view screen;  // in the window, on two lines where the rule must be told apart
    std::string_view file;    // in the CSV, the spreadsheet and the PDF, on one line
    std::string_view tsv;     // in xadrelo-calc's reports
    std::string_view tooltip; // what the column holds, for the window
    bool numeric;
};

const ColumnTitles &titlesOf(ReportColumn column);

class ReportTable {
public:
    // ratings must outlive the table; the table follows its K changes,
    // and its list's once told (listChanged).
    explicit ReportTable(const EventRatings &ratings);
    // The ratings are read from another list (EventRatings::setList).
    void listChanged();
    // Each player's norms (event::normsCellText), once they are counted: the
    // Norms column is empty until then.
    void setNormTexts(std::vector<std::string> texts) { norms_ = std::move(texts); }

    const EventRatings &ratings() const { return *ratings_; }
    std::size_t rows() const { return ratings_->players().size(); }
    Cell cell(std::size_t row, ReportColumn column) const;
    // Whether a view shows the column: InList only with a list in force,
    // so that a report without one stays as it was.
    bool shows(ReportColumn column) const;

private:
    const EventRatings *ratings_;
    std::vector<std::string> inList_; // InList's text per row, with a list
    // Why FIDE's rule has a player unrated whom the file rates, per row
    // with a list: the Note and the Observation lead with it.
    std::vector<std::string> offList_, note_, observation_;
    std::vector<std::string> norms_;
};

// A column of a period's report: one of the report's for the whole period,
// or, with an event, the games (FideGames) or points (FidePoints) FIDE's rule
// counts in that event alone.
struct PeriodColumn {
    ReportColumn column;
    std::optional<std::size_t> event; // among the period's events

    friend bool operator==(const PeriodColumn &, const PeriodColumn &) = default;
};

// A period column's titles, as ColumnTitles gives a report column's: an
// event's own columns name the event by its tag.
struct PeriodColumnTitles {
    std::string screen;
    std::string file;
    std::string tooltip;
    bool numeric;
};

// The report of a rating period: one row per player of the period, in the
// order the events first name them. The columns of FIDE's rule read the
// period's figures, the player's the first event he played; a column of one
// event alone (our method, the performance) is empty.
class PeriodReportTable {
public:
    // period must outlive the table.
    explicit PeriodReportTable(const RatingPeriod &period);

    const RatingPeriod &period() const { return *period_; }
    std::size_t rows() const { return period_->players().size(); }
    // Where the file and the list in force disagree about the player, as
    // his first event's figures read him (none without a list).
    const std::vector<ListDifference> &listDifferences(std::size_t row) const;
    // Whether a view shows the column: InList only with a list in force.
    bool shows(ReportColumn column) const;
    Cell cell(std::size_t row, ReportColumn column) const;
    // An event's column is empty for a player who did not play there.
    Cell cell(std::size_t row, PeriodColumn column) const;
    PeriodColumnTitles titles(PeriodColumn column) const;

private:
    const RatingPeriod *period_;
    std::vector<std::string> inList_; // InList's text per row, with a list
};

// The period's columns in the window: the player, each event's games and
// points, then the period's; in its files the same with what a rating
// officer checks besides (birth year, K's source, expected points). Both
// end on InList, which a view shows only where the table does (shows).
std::vector<PeriodColumn> periodWindowColumns(std::size_t events);
std::vector<PeriodColumn> periodFileColumns(std::size_t events);

// How a period's reports name an event in a column's title: T1, T2, ... in
// the period's order, each spelled out once above the table.
std::string eventTag(std::size_t event);

// A title as arbiters write it: GM, IM, FM, CM, WGM, WIM, WFM and WCM for
// the report format's g, m, f, c, wg, wm, wf and wc (an "m" alone would read
// as masculino); any other text as written.
std::string_view titleText(std::string_view title);

// A day as dd/mm/aaaa.
std::string dayText(const trf::Date &day);

// The event's dates as dd/mm/aaaa: one date for an event of one day, or for
// one date given, else "first a last"; a date that does not read stays as
// written; empty without dates.
std::string datesText(const trf::Event &event);

// One event of a period: its name, or how the user named its file; on one
// line with its place and dates.
std::string periodEventName(const RatingPeriod &period, std::size_t event);
std::string periodEventText(const RatingPeriod &period, std::size_t event);

// The columns of the window's reports (the CSV, the spreadsheet, the PDF
// and the printout), in their order; those ReportTable::shows.
inline constexpr std::array kFileColumns = {
    ReportColumn::Number,      ReportColumn::Name,        ReportColumn::FideId,
    ReportColumn::Title,       ReportColumn::Federation,  ReportColumn::BirthYear,
    ReportColumn::Rating,      ReportColumn::FileScore,   ReportColumn::Games,
    ReportColumn::Points,      ReportColumn::Performance, ReportColumn::NewRating,
    ReportColumn::Change,      ReportColumn::FideK,       ReportColumn::KSource,
    ReportColumn::FideGames,   ReportColumn::FidePoints,  ReportColumn::AverageOpponent,
    ReportColumn::Expected,    ReportColumn::FideChange,  ReportColumn::FideNewRating,
    ReportColumn::FirstRating, ReportColumn::Observation, ReportColumn::InList,
};

// The event window's columns, in their order on screen: the report's, less
// FIDE's rule's own counts (the same as ours on every list rating) and the
// note (the first rating's tooltip); those ReportTable::shows.
inline constexpr std::array kWindowColumns = {
    ReportColumn::Number,        ReportColumn::Name,        ReportColumn::Title,  ReportColumn::Federation,
    ReportColumn::Rating,        ReportColumn::Games,       ReportColumn::Points, ReportColumn::Performance,
    ReportColumn::NewRating,     ReportColumn::Change,      ReportColumn::FideK,  ReportColumn::FideChange,
    ReportColumn::FideNewRating, ReportColumn::FirstRating, ReportColumn::Norms,  ReportColumn::InList,
};
// The list's column comes and goes with the list: last, so that it moves no
// other (the window gives the K's column its editor, and hides a rule's
// columns, by their places).
static_assert(kWindowColumns.back() == ReportColumn::InList);

// xadrelo-calc's reports: our method's, and FIDE's rule's.
inline constexpr std::array kAverageTsvColumns = {
    ReportColumn::Number,      ReportColumn::Name,      ReportColumn::Rating, ReportColumn::Games,
    ReportColumn::Points,      ReportColumn::NewRating, ReportColumn::Change, ReportColumn::Performance,
    ReportColumn::FirstRating, ReportColumn::Note,
};
inline constexpr std::array kFideTsvColumns = {
    ReportColumn::Number,      ReportColumn::Name,        ReportColumn::FideRating,    ReportColumn::FideK,
    ReportColumn::FideGames,   ReportColumn::FidePoints,  ReportColumn::FideNewRating, ReportColumn::FideChange,
    ReportColumn::Performance, ReportColumn::FirstRating, ReportColumn::Note,
};
// A period's, with FIDE's rule: the columns it shares with the event's are
// the same, to the byte, for a period of one event.
inline constexpr std::array kPeriodTsvColumns = {
    ReportColumn::FideId,     ReportColumn::Name,          ReportColumn::Rating,
    ReportColumn::FideK,      ReportColumn::Events,        ReportColumn::FideGames,
    ReportColumn::FidePoints, ReportColumn::FideNewRating, ReportColumn::FideChange,
};

} // namespace xadrelo::event
