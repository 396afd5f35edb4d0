// An event's rating type as its time control (the report's 122 record) says,
// written as arbiters write it.

#include "event/rating_type.h"

#include <gtest/gtest.h>

namespace {

using xadrelo::event::RatingType;
using xadrelo::event::ratingTypeOfTimeControl;

TEST(RatingType, TheMinutesForSixtyMovesDecide)
{
    const struct {
        const char *text;
        std::optional<RatingType> type;
    } cases[] = {
        {"90'+30''", RatingType::Standard},
        {"40/90+30+30", RatingType::Standard},
        {"90 min/40 lances + 30 min + 30 s", RatingType::Standard},
        {"G/60", RatingType::Standard}, // 60 minutes is no longer rapid
        {"2h", RatingType::Standard},
        {"59", RatingType::Rapid},
        {"50 min + 10 s", RatingType::Standard}, // 50 + 10: 60
        {"49+10", RatingType::Rapid},
        {"15 min + 10 s", RatingType::Rapid},
        {"15'+10\"", RatingType::Rapid},
        {"10+1", RatingType::Rapid}, // 10 + 1: more than 10
        {"10", RatingType::Blitz},
        {"5+5", RatingType::Blitz},
        {"3'+2''", RatingType::Blitz},
        {"180s", RatingType::Blitz},
        {"", std::nullopt},
        {"Rápido", std::nullopt},
        {"0", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ratingTypeOfTimeControl(c.text), c.type) << c.text;

    xadrelo::trf::Event event;
    EXPECT_EQ(xadrelo::event::ratingTypeOf(event), RatingType::Standard); // no 122: standard
    event.timeControl = "3+2";
    EXPECT_EQ(xadrelo::event::ratingTypeOf(event), RatingType::Blitz);
}

} // namespace
