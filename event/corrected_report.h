#pragma once

// A tournament file corrected by the list in force: what FIDE takes is the
// file, so the arbiter sends it with the list's values where the list holds
// the player. Which values change is playerBasis's decision and the
// differences it finds; writing them keeps every other byte of the file
// (trf::withPlayerFields).

#include "event/list_differences.h"
#include "event/rating_type.h"
#include "lists/listed_player.h"
#include "trf/tournament_report.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xadrelo::event {

struct TrfCorrection {
    std::int64_t startingRank = 0;
    std::int64_t line = 0; // the player record's
    ListField field = ListField::Rating;
    std::string inFile; // as the file says it ("1750", "g"); empty: blank
    std::string inList; // as the record will say it; empty: blank
};

// For every player the list holds by his FIDE ID, in the file's order: the
// rating of the event's type, the title and the federation where the list's
// differ; the name where its letters differ (case, accents, spaces and
// punctuation aside, as --check-list compares); the birth year where the
// file leaves it blank. A player the list lacks, or without an ID, keeps
// his record.
std::vector<TrfCorrection> trfCorrections(const trf::Event &event, const lists::PlayerList &list, RatingType type);

// The file (as read into event) with the corrections written in. Raises
// trf::ReportError for a value the record's columns or its encoding cannot
// hold.
std::string correctedReport(std::string_view file, const trf::Event &event,
                            const std::vector<TrfCorrection> &corrections);

// One line for the user: "001 nº 12: rating 1750 → 1760", a blank as
// "em branco".
std::string correctionText(const TrfCorrection &correction);

} // namespace xadrelo::event
