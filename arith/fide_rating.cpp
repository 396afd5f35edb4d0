#include "arith/fide_rating.h"

#include "arith/errors.h"
#include "arith/rating.h"

#include <algorithm>

namespace xadrelo {

namespace {

constexpr std::int32_t kJuniorRatingBelow = 2300;
constexpr std::int32_t kLowerKRatingFrom = 2400;
constexpr std::int32_t kNoCapRatingFrom = 2650;
constexpr std::int64_t kDifferenceCap = 400;
constexpr std::int64_t kMaxGamesTimesK = 700;

} // namespace

std::optional<int> fideResultHalves(std::string_view text)
{
    if (text == "1")
        return 2;
    if (text == "0")
        return 0;
    for (const std::string_view draw : {"1/2 - 1/2", "=", "1/2", "\xC2\xBD", "0.5", "0,5"})
        if (text == draw)
            return 1;
    return std::nullopt;
}

std::string invalidResultMessage(std::string_view quoted)
{
    return "resultado inválido: '" + std::string(quoted) + "'";
}

std::string offFideListMessage(bool opponent, std::string_view quoted)
{
    return std::string(opponent ? "rating do adversário" : "rating do jogador") + " fora da lista da FIDE (" +
           std::to_string(kFideLowestRating) + " a " + std::to_string(kFideHighestRating) + "): " + std::string(quoted);
}

std::int64_t fideCountedDifference(std::int32_t playerRating, std::int32_t opponentRating)
{
    const std::int64_t a = playerRating;
    const std::int64_t b = opponentRating;
    const std::int64_t difference = a > b ? a - b : b - a;
    return playerRating >= kNoCapRatingFrom ? difference : std::min(difference, kDifferenceCap);
}

std::int32_t fideExpectedHundredths(std::int32_t playerRating, std::int32_t opponentRating)
{
    const std::int64_t difference = fideCountedDifference(playerRating, opponentRating);
    const auto band = std::find_if(ExpectationTable.begin(), ExpectationTable.end(),
                                   [difference](const ExpectationBand &x) { return difference <= x.highest; });
    const std::int32_t higher = band != ExpectationTable.end() ? band->hundredths : ExpectationTable.back().hundredths;
    return playerRating > opponentRating ? higher : 100 - higher;
}

FideCalculation::FideCalculation(std::int32_t playerRating, bool junior, std::optional<std::int32_t> givenK,
                                 std::optional<std::int32_t> listedK)
    : junior_(junior), givenK_(givenK), listedK_(listedK)
{
    f_.playerRating = playerRating;
}

FideGameFigures fideGameFigures(std::int32_t playerRating, std::int32_t opponentRating, int halves)
{
    FideGameFigures g;
    g.opponentRating = opponentRating;
    g.difference = fideCountedDifference(playerRating, opponentRating);
    g.expected = fideExpectedHundredths(playerRating, opponentRating);
    g.halves = halves;
    g.change = halves * 50 - g.expected;
    return g;
}

FideGameFigures FideCalculation::addGame(std::int32_t opponentRating, int halves)
{
    const FideGameFigures g = fideGameFigures(f_.playerRating, opponentRating, halves);
    f_.sum += g.change;
    f_.halves += halves;
    ++f_.games;
    return g;
}

std::int32_t FideCalculation::unlimitedK() const
{
    if (givenK_)
        return *givenK_;
    // Rating Regulations 8.3.3: "K = 40 for a player new to the rating list
    // until they have completed events with at least 30 games", "K = 10 once
    // a player's published rating has reached 2400 and remains at that level
    // subsequently, even if the rating drops below 2400": the list's K says
    // both; the 700 rule still applies to it.
    if (listedK_)
        return *listedK_;
    if (junior_ && f_.playerRating < kJuniorRatingBelow)
        return 40;
    return f_.playerRating < kLowerKRatingFrom ? 20 : 10;
}

bool FideCalculation::limited() const
{
    return f_.games * unlimitedK() > kMaxGamesTimesK;
}

FideKReason FideCalculation::kReason() const
{
    if (limited())
        return FideKReason::Limited;
    if (givenK_)
        return FideKReason::Given;
    if (listedK_)
        return FideKReason::Listed;
    return unlimitedK() == 40 ? FideKReason::Junior : FideKReason::Rating;
}

std::int32_t FideCalculation::k() const
{
    // The largest whole K with games x K <= 700.
    return limited() ? static_cast<std::int32_t>(kMaxGamesTimesK / f_.games) : unlimitedK();
}

FideFigures FideCalculation::finish() const
{
    if (f_.games == 0)
        throw CalculationError(std::string(kNoGamesMessage));
    FideFigures f = f_;
    f.k = k();
    f.kReason = kReason();
    f.change = f.k * f.sum;
    // The change is rounded to the nearest whole number, a half away from zero.
    const std::int64_t magnitude = (f.change < 0 ? -f.change : f.change) + 50;
    f.newRating = f.playerRating + (f.change < 0 ? -(magnitude / 100) : magnitude / 100);
    return f;
}

std::string hundredthsText(std::int64_t hundredths)
{
    const std::int64_t cents = hundredths % 100;
    return std::to_string(hundredths / 100) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

std::string signedHundredthsText(std::int64_t hundredths)
{
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    // Appended rather than prepended: GCC 12 at -O3 misreads a C string
    // added before a temporary string as an overlapping copy (-Wrestrict).
    std::string text = hundredths > 0 ? "+" : hundredths < 0 ? "-" : "";
    text += hundredthsText(magnitude);
    return text;
}

std::string halfPointsText(std::int64_t halves)
{
    return std::to_string(halves / 2) + (halves % 2 != 0 ? ".5" : "");
}

} // namespace xadrelo
