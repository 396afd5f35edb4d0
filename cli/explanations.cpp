#include "cli/explanations.h"

#include "arith/decimal_text.h"
#include "event/texts.h"

namespace xadrelo::cli {

using event::firstRatingNoteText;
using event::halfPointsText;
using event::hundredthsText;
using event::kSourceText;
using event::signedHundredthsText;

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

namespace {

// Where K came from; "--k" for the option that gave it.
std::string kReasonText(const FideFigures &f)
{
    return std::string(f.kReason == FideKReason::Given ? "--k" : kSourceText(f.kReason, f.k));
}

} // namespace

std::string explainPerformance(const PerformanceFigures &f)
{
    std::string text = "  n " + std::to_string(f.games) + "\n  pontos " + halfPointsText(f.halves);
    if (f.performance) {
        text += "\n  soma dos ratings " + std::to_string(f.ratingSum);
        text += "\n  Ra " + wholeNumberText(*f.averageOpponent);
        text += "\n  p " + hundredthsText(*f.percent);
        text += "\n  dp " + wholeNumberText(*f.dp);
        text += "\n  Rp " + wholeNumberText(*f.performance);
    }
    if (f.hypotheticalGamesAdded) {
        text += "\n  com dois empates contra 1800: n " + std::to_string(f.firstRatingGames) + ", pontos " +
                halfPointsText(f.firstRatingHalves) + ", soma dos ratings " + std::to_string(f.firstRatingSum);
        text += "\n  Ra' " + std::to_string(f.firstRatingSum) + " / " + std::to_string(f.firstRatingGames);
        text += "\n  p' " + hundredthsText(f.firstRatingPercent);
        text += "\n  dp' " + wholeNumberText(f.firstRatingDp);
        text += "\n  Ru antes dos limites " + wholeNumberText(f.firstRatingUnlimited);
    }
    return text;
}

std::string explainFideGame(std::int64_t number, const FideGameFigures &g)
{
    const std::string pd = hundredthsText(g.expected);
    return "  partida " + std::to_string(number) + ": adversário " + std::to_string(g.opponentRating) + ", D " +
           std::to_string(g.difference) + ", PD " + pd + ", pontos " + halfPointsText(g.halves) + ", dR " +
           signedHundredthsText(g.change);
}

std::string explainFideFigures(const FideFigures &f, const std::string &gameLines)
{
    return gameLines + explainFideSums(f) + "  novo rating " + wholeNumberText(f.newRating);
}

std::string explainFideSums(const FideFigures &f)
{
    std::string text = "  n " + std::to_string(f.games) + "\n";
    text += "  K " + std::to_string(f.k) + " (" + kReasonText(f) + ")\n";
    text += "  soma dR " + signedHundredthsText(f.sum) + "\n";
    text += "  variação " + signedHundredthsText(f.change) + "\n";
    return text;
}
} // namespace xadrelo::cli
