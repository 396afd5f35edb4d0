#pragma once

// xadrelo-calc --norms: every player of an event checked for the GM, IM, WGM
// and WIM norms of FIDE's Title Regulations, as TSV.

#include "cli/event_report.h"
#include "event/title_norms.h"

#include <string>

namespace xadrelo::cli {

// A header, then one line per player and per norm he could still gain, in
// starting-rank order and GM, IM, WGM, WIM: starting rank, name, norm, games
// and points counted, Ra, Rp, "sim" or "não", the games value, the rounds
// kept and what is lacking (see event::normShortfallText). With explain,
// each line is followed by the certificate's detail: every round, each
// criterion with its verdict, the opponent raised to the floor, Ra, points,
// percentage, dp, Rp and the games value.
void normReport(const event::TitleNorms &norms, bool explain, const ReportWriter &write);

// Reads the file whole, holds it against the list in force at its start
// (see listInForce) and writes the report; a refused file raises its
// fault, naming the file, before anything is written.
void normReportOfFile(const std::string &path, event::NormExemption exemption, bool fileRatings, bool explain,
                      const ReportWriter &write);

} // namespace xadrelo::cli
