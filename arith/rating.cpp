#include "arith/rating.h"

#include "arith/errors.h"

#include <algorithm>
#include <optional>

namespace xadrelo {

SixByteReal ResultScore(std::string_view result)
{
    if (result == "0")
        return {};
    if (result == "1/2 - 1/2")
        return SixByteReal::nearestHundredths(50);
    return SixByteReal::nearestHundredths(100);
}

SixByteReal ExpectedScore(std::int32_t playerRating, std::int32_t opponentRating)
{
    // Differences are taken in 64 bits: extreme ratings would wrap in 32.
    const std::int64_t a = playerRating;
    const std::int64_t b = opponentRating;
    const std::int64_t difference = b < a ? a - b : b - a;
    const auto band = std::find_if(ExpectationTable.begin(), ExpectationTable.end(),
                                   [difference](const ExpectationBand &x) { return difference <= x.highest; });
    const SixByteReal higher = band != ExpectationTable.end() ? band->score : ExpectationTable.back().score;
    if (a > b)
        return higher;
    return SixByteReal::store(Extended::fromInt(1) - higher.load());
}

std::int32_t KFactor(std::int32_t playerRating)
{
    if (playerRating <= 1900)
        return 45;
    if (playerRating <= 2200)
        return 30;
    if (playerRating <= 2350)
        return 15;
    return 10;
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::int32_t> tryParseWholeNumber(std::string_view text)
{
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos)
        return std::nullopt;

    std::uint64_t magnitude = 0;
    if (text[i] == '$') {
        if (++i == text.size())
            return std::nullopt;
        for (; i < text.size(); ++i) {
            const int digit = hexDigit(text[i]);
            if (digit < 0)
                return std::nullopt;
            magnitude = magnitude * 16 + static_cast<std::uint64_t>(digit);
            if (magnitude > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // All 32 bits may be used; the pattern is read as two's complement.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    }

    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+')
        ++i;
    if (i == text.size())
        return std::nullopt;
    const std::uint64_t limit = negative ? std::uint64_t(1) << 31 : (std::uint64_t(1) << 31) - 1;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude));
}

std::int32_t parseWholeNumber(std::string_view text)
{
    if (const std::optional<std::int32_t> value = tryParseWholeNumber(text))
        return *value;
    throw ConversionError(std::string(text));
}

std::string wholeNumberText(std::int64_t value)
{
    return std::to_string(value);
}

RatingCalculation::RatingCalculation(std::int32_t playerRating)
{
    f_.playerRating = playerRating;
    f_.k = KFactor(playerRating);
}

void RatingCalculation::addGame(std::int32_t opponentRating, std::string_view result)
{
    // W goes back to six bytes after every game, so the rounding of each
    // partial sum is part of the result. S is kept in 64 bits: the sum of
    // 32-bit ratings would wrap in 32.
    f_.points = SixByteReal::store(f_.points.load() + ResultScore(result).load());
    f_.ratingSum += opponentRating;
    ++f_.games;
}

RatingFigures RatingCalculation::finish() const
{
    if (f_.games == 0)
        throw CalculationError(std::string(kNoGamesMessage));
    RatingFigures f = f_;

    // The extended quotient of two exact integers, cut toward zero, is the
    // truncated exact quotient: the gap to the next whole number is far wider
    // than the rounding error. An average of 32-bit ratings fits 32 bits.
    const Extended n = Extended::fromInt(f.games);
    f.averageOpponent = static_cast<std::int32_t>((Extended::fromInt(f.ratingSum) / n).integerPart().toInt64());
    const std::int64_t a = f.playerRating;
    const std::int64_t b = f.averageOpponent;
    f.difference = a > b ? a - b : b - a;

    f.expectedPerGame = ExpectedScore(f.playerRating, f.averageOpponent);
    f.expectedTotal = SixByteReal::store(f.expectedPerGame.load() * n);

    // Subtraction, then multiplication by K, then addition of the old rating,
    // each rounded to 64 bits. The result is cut, not rounded, so a value a
    // hair below a whole number loses a point.
    f.unrounded = (f.points.load() - f.expectedTotal.load()) * Extended::fromInt(f.k) + Extended::fromInt(f.playerRating);
    f.newRating = SixByteReal::store(f.unrounded.integerPart());
    return f;
}

RatingFigures calculateRating(std::string_view playerRating, std::span<const GameText> games)
{
    RatingCalculation calculation(parseWholeNumber(playerRating));
    for (const GameText &game : games)
        calculation.addGame(parseWholeNumber(game.rating), game.result);
    return calculation.finish();
}

std::string CalculateNewRating(std::string_view playerRating, std::span<const GameText> games)
{
    return wholeNumberText(calculateRating(playerRating, games).newRatingValue());
}

} // namespace xadrelo
