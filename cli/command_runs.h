#pragma once

// What each command of xadrelo-calc's table does (see commands.h): each
// reads its arguments, writes to standard output and returns the exit
// status; a failure raises the error its message is.

#include "cli/commands.h"

#include <string_view>

namespace xadrelo::cli {

// Standard output, written as the answers are made. A reader that closed the
// pipe raises QuietFailure; any other fault, a fault::Fault.
void writeOut(std::string_view text);
void finishOutput();

int runRatings(const Arguments &arguments);
int runBatch(const Arguments &arguments);
int runTrf(const Arguments &arguments);
int runPeriod(const Arguments &arguments);
int runNorms(const Arguments &arguments);
int runImportList(const Arguments &arguments);
int runPlayer(const Arguments &arguments);
int runHistory(const Arguments &arguments);
// 0 when the list in force and the file agree, 1 when they differ.
int runCheckList(const Arguments &arguments);
int runCorrectedTrf(const Arguments &arguments);

} // namespace xadrelo::cli
