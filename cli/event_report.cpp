#include "cli/event_report.h"

#include "arith/fide_rating.h"
#include "arith/rating.h"
#include "cli/batch_stream.h"
#include "cli/explanations.h"
#include "event/report_table.h"
#include "event/texts.h"

#include <array>

namespace xadrelo::cli {

using event::halfPointsText;
using event::hundredthsText;
using event::signedHundredthsText;

std::string tsvCell(const event::Cell &cell)
{
    switch (cell.kind) {
    case event::CellKind::Empty:
        break;
    case event::CellKind::Whole:
        return wholeNumberText(cell.number);
    case event::CellKind::SignedWhole:
        return (cell.number > 0 ? "+" : "") + wholeNumberText(cell.number);
    case event::CellKind::Halves:
        return halfPointsText(cell.number);
    case event::CellKind::SignedHundredths:
        return signedHundredthsText(cell.number);
    case event::CellKind::Hundredths:
        return hundredthsText(cell.number);
    case event::CellKind::Text:
        return tsvField(cell.text);
    }
    return {};
}

std::string tsvField(std::string_view text)
{
    std::string field(text);
    for (char &c : field)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    return field;
}

std::string ratingSourceLine(const event::EventRatings &ratings, std::size_t row)
{
    const event::ListDifference *d = ratings.ratingDifference(row);
    return d != nullptr ? "  " + event::ratingSourceText(*d, ratings.basis(row).fromList) + '\n' : std::string();
}

void ratingReport(const event::EventRatings &ratings, bool explain, const ReportWriter &write)
{
    std::function<std::string(std::size_t)> explanation;
    if (explain)
        explanation = [&](std::size_t row) {
            const std::optional<RatingFigures> &figures = ratings.figures(row).averageMethod;
            return figures ? ratingSourceLine(ratings, row) + explainFigures(*figures) + '\n' : std::string();
        };
    tsvTable(event::ReportTable(ratings), event::kAverageTsvColumns, explanation, write);
}

void fideReport(const event::EventRatings &ratings, bool explain, const ReportWriter &write)
{
    std::function<std::string(std::size_t)> explanation;
    if (explain)
        explanation = [&](std::size_t row) {
            const std::optional<FideFigures> &figures = ratings.figures(row).fide;
            if (!figures)
                return std::string();
            std::string gameLines;
            std::int64_t number = 0;
            for (std::size_t round = 0; round < ratings.event().players[row].rounds.size(); ++round)
                if (const std::optional<FideGameFigures> game = ratings.fideGame(row, round))
                    gameLines += explainFideGame(++number, *game) + '\n';
            return ratingSourceLine(ratings, row) + explainFideFigures(*figures, gameLines) + '\n';
        };
    tsvTable(event::ReportTable(ratings), event::kFideTsvColumns, explanation, write);
}

} // namespace xadrelo::cli
