// The result texts each rule accepts, and the half points they are worth.

#include "arith/results.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using xadrelo::GameOutcome;
using xadrelo::readResult;
using xadrelo::ResultTexts;

constexpr std::optional<GameOutcome> kRefused;
constexpr GameOutcome W = GameOutcome::Win, D = GameOutcome::Draw, L = GameOutcome::Loss;

// One text, read by the average-opponent method's list, by FIDE's rule and by
// FIDE's rule with forfeits.
struct Case {
    const char *text;
    GameOutcome method;
    std::optional<GameOutcome> fide, withForfeits;
};

const Case kCases[] = {
    {"1", W, W, W},
    {"0", L, L, L},
    {"1/2 - 1/2", D, D, D},
    {"=", W, D, D},
    {"1/2", W, D, D},
    {"\xC2\xBD", W, D, D}, // ½ in UTF-8
    {"0.5", W, D, D},
    {"0,5", W, D, D},
    {"+", W, kRefused, GameOutcome::ForfeitWin},
    {"-", W, kRefused, GameOutcome::ForfeitLoss},
    // Compared whole and byte for byte: anything else is a win to the
    // method and refused by FIDE's rule, where a typo must not pass.
    {"", W, kRefused, kRefused},
    {" 0", W, kRefused, kRefused},
    {"0 ", W, kRefused, kRefused},
    {"00", W, kRefused, kRefused},
    {"1/2-1/2", W, kRefused, kRefused},
    {"1/2 - 1/2 ", W, kRefused, kRefused},
    {"1/2 - 1/3", W, kRefused, kRefused},
    {"0.50", W, kRefused, kRefused},
    {"\xBD", W, kRefused, kRefused}, // ½ in Windows-1252: not UTF-8
    {"++", W, kRefused, kRefused},
    {"w", W, kRefused, kRefused},
    {"D", W, kRefused, kRefused},
};

TEST(Results, EachRuleReadsItsTexts)
{
    for (const Case &c : kCases) {
        const std::string_view text = c.text;
        EXPECT_EQ(readResult(text, ResultTexts::AverageOpponentMethod), c.method) << '"' << text << '"';
        EXPECT_EQ(readResult(text, ResultTexts::Fide), c.fide) << '"' << text << '"';
        EXPECT_EQ(readResult(text, ResultTexts::FideWithForfeits), c.withForfeits) << '"' << text << '"';
        // The window's UTF-16 texts read alike (the ASCII ones: ½ is one
        // character there).
        if (text.find('\xC2') == std::string_view::npos && text.find('\xBD') == std::string_view::npos) {
            const std::u16string wide(text.begin(), text.end());
            EXPECT_EQ(readResult(std::u16string_view(wide), ResultTexts::AverageOpponentMethod), c.method) << text;
            EXPECT_EQ(readResult(std::u16string_view(wide), ResultTexts::FideWithForfeits), c.withForfeits) << text;
        }
    }
    EXPECT_EQ(readResult(std::u16string_view(u"\u00BD"), ResultTexts::Fide), D);
    EXPECT_EQ(readResult(std::u16string_view(u"\u00BD"), ResultTexts::AverageOpponentMethod), W);
}

TEST(Results, HalfPointsAndTheWindowsTexts)
{
    EXPECT_EQ(xadrelo::halvesOf(W), 2);
    EXPECT_EQ(xadrelo::halvesOf(D), 1);
    EXPECT_EQ(xadrelo::halvesOf(L), 0);
    // A forfeit or a round without a game is no rated game: no points.
    for (GameOutcome none :
         {GameOutcome::ForfeitWin, GameOutcome::ForfeitLoss, GameOutcome::NotRated, GameOutcome::NotPlayed})
        EXPECT_EQ(xadrelo::halvesOf(none), 0);
    // The text the window's list offers for each score reads back to it.
    for (int halves = 0; halves <= 2; ++halves)
        EXPECT_EQ(xadrelo::averageMethodHalves(xadrelo::resultTextOfHalves(halves)), halves);
}

} // namespace
