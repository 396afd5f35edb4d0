#pragma once

// What a report says above its table, made once here for every view: the
// window's head, the printed page (and the PDF), the CSV and the spreadsheet.
// A title, then the facts of the event or period, each a label and a value
// ("Local", "Rio de Janeiro"). Each fact says which views show it
// (ReportFact::head, ReportFact::inFiles): a view showing one more fact is a
// change of that fact's entry, and every view showing every fact a change of
// those two fields.

#include "event/event_ratings.h"
#include "event/rating_period.h"

#include <string>
#include <vector>

namespace xadrelo::event {

// Where the head (the window's, the printed page's) says a fact.
enum class HeadPlace {
    None,       // not in the window's head; the printed page says it as "Label: value"
    Title,      // the title says it
    OwnLine,    // its phrase on a line of its own, under the title
    SharedLine, // its phrase on the last line, with the others so placed
};

struct ReportFact {
    std::string label;  // "Rodadas"
    std::string value;  // "9"; a fact the file leaves blank is not made
    std::string phrase; // as the head says it: "9 rodadas"
    HeadPlace head = HeadPlace::None;
    bool inFiles = false; // above the table of the CSV and the spreadsheet, as label and value
};

struct ReportHead {
    std::string title; // the head's first line, in larger type
    std::vector<ReportFact> facts;
};

// An event's: its name (or "Torneio sem nome"), then its name, place,
// federation (032), dates, rounds, time control (122), rating type, players,
// games counted, chief arbiter and deputies (with the FIDE IDs the file
// gives), the list in force (with the month missing, if it is), where the
// ratings come from and the rules.
ReportHead eventHead(const EventRatings &ratings);

// A period's: "Período de rating" and its number of events, then its first
// day, every event by its tag (see periodEventText) and its arbiters, its
// players, the rating type, the list in force, the ratings' list and the
// rule.
ReportHead periodHead(const RatingPeriod &period);

// The head's lines: the title, the facts of lines of their own, then the
// shared line, " · " between its facts.
std::vector<std::string> headLines(const ReportHead &head);

// The printed page's (and the PDF's): the head's lines, then every other
// fact the files have, "Label: value" a line, so that the page says all a
// CSV says.
std::vector<std::string> printedLines(const ReportHead &head);

} // namespace xadrelo::event
