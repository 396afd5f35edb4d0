// The figures of a whole event: which games count for each rule, and the
// figures every view of the event shows.

#include "event/event_ratings.h"
#include "event/report_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using xadrelo::event::EventRatings;
using xadrelo::event::PlayerFigures;

const char *const kFixtures[] = {"round_robin.trf", "cr_only.trf",           "windows1252.trf", "swiss40.trf",
                                 "bom.trf",         "trimmed_lowercase.trf", "trf2026.trf"};

xadrelo::trf::Event readFixture(const std::string &name)
{
    std::ifstream file(std::string(FIXTURES) + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return xadrelo::trf::readTournamentReport(bytes);
}

// Every player's games read as a user types them (the report's codes as
// result texts; byes and games reported unrated are no game to type), fed
// game by game to the performance calculation, give the library's figures:
// the library's decision of which games count agrees with the typed one on
// every player of every fixture.
TEST(EventRatings, AgreeWithTheGamesAsTypedOnEveryFixture)
{
    for (const char *name : kFixtures) {
        const xadrelo::trf::Event event = readFixture(name);
        const EventRatings ratings(event);
        for (std::size_t i = 0; i < event.players.size(); ++i) {
            const xadrelo::trf::Player &player = event.players[i];
            xadrelo::PerformanceCalculation typed(player.rating != 0);
            for (const xadrelo::trf::Round &round : player.rounds) {
                const std::optional<xadrelo::GameOutcome> outcome =
                    round.opponent == 0 ? std::nullopt
                                        : xadrelo::readResult(std::string_view(&round.result, 1),
                                                              xadrelo::ResultTexts::FideWithForfeits);
                if (!outcome)
                    continue;
                const std::int32_t opponent = event.player(round.opponent)->rating;
                if (xadrelo::countOf(*outcome, opponent != 0) == xadrelo::GameCount::Counts)
                    typed.addGame(opponent, xadrelo::halvesOf(*outcome));
            }
            EXPECT_EQ(ratings.figures(i).performance, typed.finish()) << name << ": " << player.name;
        }
    }
}

// The round robin: which rounds count, and the games counted over the event.
TEST(EventRatings, CountsPlayedGamesAgainstRatedOpponentsOnly)
{
    const xadrelo::trf::Event event = readFixture("round_robin.trf");
    const EventRatings ratings(event);
    using xadrelo::GameCount;
    // Luís: beat Zé (unrated), beat Ana, drew João, lost to Márcia by
    // forfeit, a full-point bye.
    const PlayerFigures &luis = ratings.figures(2);
    const GameCount expected[] = {GameCount::UnratedOpponent, GameCount::Counts, GameCount::Counts, GameCount::Forfeit,
                                  GameCount::NotPlayed};
    ASSERT_EQ(event.players[2].rounds.size(), std::size(expected));
    for (std::size_t r = 0; r < std::size(expected); ++r)
        EXPECT_EQ(ratings.count(2, r), expected[r]) << r;
    EXPECT_EQ(luis.games, 2);
    EXPECT_EQ(luis.halves, 3);
    const std::vector<xadrelo::event::CountedGame> counted = ratings.countedGames(2);
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_EQ(counted[0].opponentRating, 1800); // Ana, won
    EXPECT_EQ(counted[0].halves, 2);
    EXPECT_EQ(counted[1].opponentRating, 2100); // João, drawn
    EXPECT_EQ(counted[1].halves, 1);
    // 8 games between rated players and 5 of the unrated Zé's.
    EXPECT_EQ(ratings.gamesCountedInEvent(), 13);
    // Only rated players' counted games carry FIDE's figures.
    ASSERT_TRUE(ratings.fideGame(2, 1));
    EXPECT_EQ(ratings.fideGame(2, 1)->change, 8); // 2250 beat 1800: D counts as 400, PD .92
    EXPECT_FALSE(ratings.fideGame(2, 0));
    EXPECT_FALSE(ratings.fideGame(3, 0)); // Zé, unrated
    EXPECT_FALSE(ratings.figures(3).fide);
    EXPECT_FALSE(ratings.figures(3).averageMethod);
}

// A K for one player recomputes that player's FIDE figures alone; a K for
// everyone yields to it; the 700 rule still cuts it.
TEST(EventRatings, KPerPlayerAndForEveryone)
{
    const xadrelo::trf::Event event = readFixture("round_robin.trf");
    EventRatings ratings(event);
    // Márcia at K 20: sum of dR -0.08, change -1.60, 1948.
    ASSERT_TRUE(ratings.figures(1).fide);
    EXPECT_EQ(ratings.figures(1).fide->change, -160);
    EXPECT_EQ(ratings.figures(1).fide->newRating, 1948);
    const PlayerFigures before = ratings.figures(0);

    ratings.setPlayerK(1, 40);
    EXPECT_EQ(ratings.figures(1).fideK, 40);
    EXPECT_EQ(ratings.figures(1).fideKReason, xadrelo::FideKReason::Given);
    EXPECT_EQ(ratings.figures(1).fide->change, -320);
    EXPECT_EQ(ratings.figures(1).fide->newRating, 1947);
    EXPECT_EQ(ratings.figures(0).fide->change, before.fide->change);

    // Three games: 700 / 3 = 233.
    ratings.setPlayerK(1, 700);
    EXPECT_EQ(ratings.figures(1).fideK, 233);
    EXPECT_EQ(ratings.figures(1).fideKReason, xadrelo::FideKReason::Limited);
    EXPECT_EQ(ratings.figures(1).fide->change, -233 * 8);

    ratings.setEveryoneK(10);
    EXPECT_EQ(ratings.figures(0).fideK, 10);
    EXPECT_EQ(ratings.figures(1).fideK, 233);
    ratings.setPlayerK(1, std::nullopt);
    EXPECT_EQ(ratings.figures(1).fideK, 10);
    EXPECT_EQ(ratings.figures(1).fide->change, -80);
    ratings.setEveryoneK(std::nullopt);
    EXPECT_EQ(ratings.figures(1).fideK, 20);
    EXPECT_EQ(ratings.figures(1).fide->change, -160);
    // Our method and the performance never move with K.
    EXPECT_EQ(ratings.figures(0).averageMethod, before.averageMethod);
    EXPECT_EQ(ratings.figures(0).performance, before.performance);
}

// The event's dates as an arbiter reads them, whatever the file's form.
TEST(ReportTable, DatesAsDdMmYyyy)
{
    const struct {
        const char *start, *end, *text;
    } cases[] = {
        {"May 10, 2020", "May 10, 2020", "10/05/2020"}, // one day: once
        {"2025/12/28", "03.01.2026", "28/12/2025 a 03/01/2026"},
        {"2026/07/01", "", "01/07/2026"},
        {"", "2026/07/03", "03/07/2026"},
        {"", "", ""},
        {"primeiro sábado", "2026/07/03", "primeiro sábado a 03/07/2026"}, // as written when it does not read
    };
    for (const auto &c : cases) {
        xadrelo::trf::Event event;
        event.startDate = c.start;
        event.endDate = c.end;
        EXPECT_EQ(xadrelo::event::datesText(event), c.text) << c.start << " / " << c.end;
    }
}

TEST(ReportTable, TitlesAsArbitersWriteThem)
{
    const std::pair<const char *, const char *> cases[] = {
        {"g", "GM"},   {"m", "IM"},   {"f", "FM"},    {"c", "CM"}, {"wg", "WGM"},  {"wm", "WIM"},
        {"wf", "WFM"}, {"wc", "WCM"}, {"WIM", "WIM"}, {"", ""},    {"AGM", "AGM"},
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(xadrelo::event::titleText(code), text) << code;
}

} // namespace
