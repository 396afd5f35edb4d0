#include "cli/batch.h"

#include "arith/decimal_text.h"
#include "arith/errors.h"

namespace xadrelo::cli {

void splitBatchLine(std::string_view line, BatchLine &out)
{
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    out.games.clear();
    out.oddGameFields = false;

    std::size_t tab = line.find('\t');
    out.player = line.substr(0, tab);
    while (tab != std::string_view::npos) {
        const std::size_t ratingStart = tab + 1;
        const std::size_t ratingEnd = line.find('\t', ratingStart);
        if (ratingEnd == std::string_view::npos) {
            out.oddGameFields = true;
            return;
        }
        tab = line.find('\t', ratingEnd + 1);
        const std::size_t resultEnd = tab == std::string_view::npos ? line.size() : tab;
        out.games.push_back({line.substr(ratingStart, ratingEnd - ratingStart),
                             line.substr(ratingEnd + 1, resultEnd - ratingEnd - 1)});
    }
}

std::string explainFigures(const RatingFigures &f)
{
    // Six-byte values are exactly doubles: 53 bits print them exactly.
    const auto sixBytes = [](const SixByteReal &x) { return shortestDecimal(x.load(), 53); };
    std::string text;
    text += "  n " + std::to_string(f.games) + "\n";
    text += "  W " + sixBytes(f.points) + "\n";
    text += "  S " + std::to_string(f.ratingSum) + "\n";
    text += "  A " + std::to_string(f.averageOpponent) + "\n";
    text += "  D " + std::to_string(f.difference) + "\n";
    text += "  P " + sixBytes(f.expectedPerGame) + "\n";
    text += "  We " + sixBytes(f.expectedTotal) + "\n";
    text += "  K " + std::to_string(f.k) + "\n";
    text += "  X " + shortestDecimal(f.unrounded, 64);
    return text;
}

void answerBatchLine(std::string_view line, bool explain, BatchLine &scratch, std::string &out)
{
    splitBatchLine(line, scratch);
    if (scratch.oddGameFields) {
        out += "error: número ímpar de campos de partida";
        return;
    }
    try {
        const RatingFigures figures = calculateRating(scratch.player, scratch.games);
        out += wholeNumberText(figures.newRatingValue());
        if (explain) {
            out += '\n';
            out += explainFigures(figures);
        }
    } catch (const CalculationError &e) {
        // An answer for this line; the batch goes on with the next.
        out += "error: ";
        out += e.message();
    }
}

} // namespace xadrelo::cli
