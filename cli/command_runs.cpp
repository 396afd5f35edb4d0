/*
 * Carries out a command whose arguments have already been checked: it turns options into the
 * settings of a calculation or report, which sends its text to writeOut as it goes. Every run
 * flushes with finishOutput before returning its status, so a write error still waiting in the
 * stdio buffer becomes a failure and not a false success. The runs index positional arguments and
 * convert digits without testing them, so the check of the command's row has to come first.
 */
#include "cli/command_runs.h"

#include "cli/batch_stream.h"
#include "cli/event_report.h"
#include "cli/failure.h"
#include "cli/list_commands.h"
#include "cli/norm_report.h"
#include "cli/period_report.h"
#include "fault/fault.h"
#include "io/files.h"
#include "trf/tournament_report.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace xadrelo::cli {

namespace {

constexpr const char *kStdout = "saída padrão";
constexpr const char *kStdin = "entrada padrão";

// error is errno as the failed call left it; callers pass it at once, before building the message
// can change it.
[[noreturn]] void writeFailed(int error)
{
    if (error == EPIPE) // the reader has gone, as head does once it has its lines
        throw QuietFailure();
    throw fault::Fault(std::string(kStdout) + ": erro de escrita: " + io::systemFault(error));
}

} // namespace

void writeOut(std::string_view text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        writeFailed(errno);
}

void finishOutput()
{
    // Text that fwrite accepted may still sit in the buffer, so a full disk can first show at this
    // flush.
    if (std::fflush(stdout) != 0)
        writeFailed(errno);
}

// One question given as arguments, answered by the rule chosen as a batch
// line is; a fault is the calculation's error.
int runRatings(const Arguments &a)
{
    const std::vector<std::string_view> &arguments = a.positional;
    // The alternative held here follows the rule and gathers state: the player goes in first, then
    // the games, and answer is called only when no fault was found.
    RuleFields fields = fieldsFor(a.batchOptions());
    const auto fault = [&] {
        std::optional<std::string> error =
            std::visit([&](auto &f) { return f.player(BatchField::of(arguments[0])); }, fields);
        // Games are pairs after the player's rating: five arguments give i = 1 and i = 3. The
        // first error ends the loop, so later games are not read.
        for (std::size_t i = 1; !error && i + 1 < arguments.size(); i += 2)
            error = std::visit(
                [&](auto &f) { return f.game(BatchField::of(arguments[i]), BatchField::of(arguments[i + 1])); },
                fields);
        return error ? error : std::visit([](const auto &f) { return f.unanswerable(); }, fields);
    }();
    if (fault)
        throw fault::Fault(*fault);
    writeOut(std::visit([](const auto &f) { return f.answer(); }, fields) + "\n");
    finishOutput();
    return 0;
}

int runBatch(const Arguments &a)
{
    try {
        answerBatchStream(stdin, a.batchOptions(), writeOut, finishOutput);
    } catch (const BatchReadError &e) {
        // Answers made before the failed read are pushed out first, so they reach the reader ahead
        // of the error.
        finishOutput();
        throw fault::Fault(std::string(kStdin) + ": erro de leitura depois da linha " +
                           std::to_string(e.linesAnswered) + ": " + io::systemFault(e.error));
    }
    finishOutput();
    return 0;
}

// Reads the whole event, then answers for every player or for none.
int runTrf(const Arguments &a)
{
    const BatchOptions options = a.batchOptions();
    const std::string path(a.value(Option::Trf));
    const trf::Event event = trf::readReportFile(path); // the file's bytes go before the figures are made
    // Both rules rate from the list in force, if any (playerBasis).
    const std::unique_ptr<lists::PlayerList> list = listInForce(event.start());
    // rating borrows the list through a plain pointer, null when no list applies; the unique_ptr
    // above keeps it alive until the report is written.
    event::RatingOptions rating = a.ratingOptions();
    rating.list = list.get();
    const event::EventRatings ratings(event, rating);
    if (options.rule == Rule::Fide)
        fideReport(ratings, options.explain, writeOut);
    else
        ratingReport(ratings, options.explain, writeOut);
    finishOutput();
    return 0;
}

int runPeriod(const Arguments &a)
{
    periodReportOfFiles({a.positional.begin(), a.positional.end()}, a.ratingOptions(), a.has(Option::Explain),
                        writeOut);
    finishOutput();
    return 0;
}

int runNorms(const Arguments &a)
{
    normReportOfFile(std::string(a.value(Option::Trf)), a.normExemption(), a.has(Option::FileRatings),
                     a.has(Option::Explain), writeOut);
    finishOutput();
    return 0;
}

int runImportList(const Arguments &a)
{
    importList(std::string(a.value(Option::ImportList)), a.month(), a.has(Option::Replace), writeOut);
    finishOutput();
    return 0;
}

int runPlayer(const Arguments &a)
{
    playerLines(a.value(Option::Player), a.month(), writeOut);
    finishOutput();
    return 0;
}

int runHistory(const Arguments &a)
{
    // At most twelve digits (see its check): no overflow.
    historyLines(std::stoll(std::string(a.value(Option::History))), writeOut);
    finishOutput();
    return 0;
}

int runCheckList(const Arguments &a)
{
    const std::string path(a.value(Option::CheckList));
    const trf::Event event = trf::readReportFile(path);
    const bool none = checkList(path, event, writeOut);
    finishOutput();
    return none ? 0 : 1;
}

int runCorrectedTrf(const Arguments &a)
{
    // Corrections go to standard error, so standard output carries the file's text alone and can
    // be redirected to a new file.
    correctedTrf(std::string(a.value(Option::CorrectedTrf)), writeOut,
                 [](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stderr); });
    finishOutput();
    return 0;
}

} // namespace xadrelo::cli
