#pragma once

// xadrelo-calc --fide --period: several tournament report files rated as one
// rating period.

#include "cli/event_report.h"
#include "event/rating_period.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xadrelo::cli {

// The period as TSV: a header, then one line per player of the period with
// the FIDE ID, name, rating, K, events, games and points counted, new rating
// and change with two decimals. With explain, each rated player's line is
// followed by every event's games and their sum of dR, then n, K, the sums,
// the change rounded once and the new rating.
void periodReport(const event::RatingPeriod &period, bool explain, const ReportWriter &write);

// Reads every file whole, then rates them as one period with the list in
// force at its start (see listInForce; the options' list is ignored) and
// writes the report: a file or a period refused raises fault::Fault before
// anything is written.
void periodReportOfFiles(const std::vector<std::string> &paths, event::RatingOptions options, bool explain,
                         const ReportWriter &write);

} // namespace xadrelo::cli
