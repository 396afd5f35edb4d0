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
    None,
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

// An event's: its name (or "Torneio sem nome"), then its name, place, dates,
// rounds, players, games counted, chief arbiter, the list in force, and
// (in the files) the rating type and the list the ratings come from.
ReportHead eventHead(const EventRatings &ratings);

// A period's: "Período de rating" and its number of events, then its first
// day, every event by its tag (see periodEventText), its players and the
// list in force, and (in the files) the rating type and the ratings' list.
ReportHead periodHead(const RatingPeriod &period);

// The head's lines: the title, the facts of lines of their own, then the
// shared line, " · " between its facts.
std::vector<std::string> headLines(const ReportHead &head);

} // namespace xadrelo::event
