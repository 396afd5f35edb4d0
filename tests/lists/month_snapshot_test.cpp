// A month's blocks give back every entry written into them, whatever its
// figures; what a list makes of a month's record; and the index's numbers
// ordering as the answer.

#include "lists/database_schema.h"
#include "lists/month_snapshot.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace {

using namespace xadrelo::lists;

std::int32_t randomFigure(std::mt19937_64 &random)
{
    constexpr std::int32_t kExtremes[] = {0,
                                          1,
                                          -1,
                                          63,
                                          64,
                                          -64,
                                          -65,
                                          3500,
                                          std::numeric_limits<std::int32_t>::max(),
                                          std::numeric_limits<std::int32_t>::min()};
    return random() % 4 == 0 ? kExtremes[random() % std::size(kExtremes)] : static_cast<std::int32_t>(random() % 4000);
}

std::optional<ListedRating> randomRating(std::mt19937_64 &random)
{
    if (random() % 3 == 0)
        return std::nullopt;
    ListedRating r{randomFigure(random), randomFigure(random), std::nullopt};
    if (random() % 2 == 0)
        r.k = randomFigure(random);
    return r;
}

TEST(MonthSnapshot, BlocksGiveBackEveryEntryWrittenIntoThem)
{
    std::mt19937_64 random(20261218);
    for (int round = 0; round < 20000; ++round) {
        const std::int64_t edition = 1 + static_cast<std::int64_t>(random() % kLastEdition);
        std::vector<MonthEntry> written;
        std::int64_t id = random() % 2 == 0 ? 1 : static_cast<std::int64_t>(random() % 999999999999);
        const int count = 1 + static_cast<int>(random() % kBlockPlayers);
        for (int i = 0; i < count && id <= 999999999999; ++i) {
            // Identities mostly of one edition, as a month's are.
            const std::int64_t identity =
                random() % 4 == 0 ? 1 + static_cast<std::int64_t>(random() % static_cast<std::uint64_t>(edition))
                                  : (written.empty() ? edition : written.back().identityEdition);
            MonthEntry e{id, identity, randomRating(random), randomRating(random), randomRating(random)};
            // Mostly filed in the index under the rating itself.
            e.indexed = random() % 3 == 0 ? randomFigure(random) : sortRating(e.standard);
            written.push_back(e);
            id += 1 + (random() % 8 == 0 ? static_cast<std::int64_t>(random() % 100000000) : 0);
        }
        std::string block;
        for (std::size_t i = 0; i < written.size(); ++i)
            appendEntry(block, written[0].id, i == 0 ? nullptr : &written[i - 1], written[i], edition);
        BlockReader reader(block, written[0].id, edition);
        std::vector<MonthEntry> read;
        for (MonthEntry e; reader.next(e);)
            read.push_back(e);
        ASSERT_FALSE(reader.damaged());
        ASSERT_EQ(read, written) << "round " << round;
    }
}

TEST(MonthSnapshot, DamagedBlocksAreSaidSo)
{
    std::string block;
    const MonthEntry a{100, 3, ListedRating{2000, 5, 20}, std::nullopt, std::nullopt, 1990},
        b{107, 5, std::nullopt, ListedRating{1800, 0, std::nullopt}, std::nullopt};
    appendEntry(block, 100, nullptr, a, 5);
    appendEntry(block, 100, &a, b, 5);
    const struct {
        const char *what;
        std::string bytes;
        std::int64_t edition;
    } cases[] = {
        {"cut in the middle of a figure", block.substr(0, block.size() - 1), 5},
        {"cut after an ID", block.substr(0, 1), 5},
        {"an identity before the first edition", block, 1},
        {"a gap of nothing to the index's rating", std::string("\x00\x80\x00\x00", 4), 5},
        {"a gap to the index's rating cut off", std::string("\x00\x80\x00", 3), 5},
        {"a K without its rating", std::string("\x00\x08\x00", 3), 5},
        {"the first entry's identity said to be the one before's", std::string("\x00\x40", 2), 5},
        {"an ID repeated", block + std::string("\x00\x40", 2), 5},
        {"a varint that never ends", std::string(12, '\xFF'), 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        BlockReader reader(c.bytes, 100, c.edition);
        MonthEntry e;
        while (reader.next(e)) {
        }
        EXPECT_TRUE(reader.damaged());
    }
}

ListedPlayer player(std::int32_t standard, std::int32_t rapid = 0, const char *name = "Silva, Ana")
{
    ListedPlayer p;
    p.fideId = 7;
    p.name = name;
    if (standard != 0)
        p.standard = ListedRating{standard, 0, 20};
    if (rapid != 0)
        p.rapid = ListedRating{rapid, 0, 20};
    return p;
}

TEST(MonthSnapshot, WhatAListMakesOfTheMonthsRecord)
{
    const ListContents all{}, rapidOnly{RatingType::Rapid};
    const ListedPlayer held = player(2000, 1800);
    const struct {
        const char *what;
        std::optional<ListedPlayer> listed;
        const ListedPlayer *held;
        ListContents contents;
        std::optional<ListedPlayer> record;
    } cases[] = {
        {"a combined list says all", player(2010), &held, all, player(2010)},
        {"a combined list without him: not in the month", std::nullopt, &held, all, std::nullopt},
        {"a rapid list keeps the standard rating", player(0, 1850), &held, rapidOnly, player(2000, 1850)},
        {"a rapid list without him clears his rapid rating only", std::nullopt, &held, rapidOnly, player(2000)},
        {"a rapid list of a new month gives the rapid rating only", player(0, 1800), nullptr, rapidOnly,
         player(0, 1800)},
        {"a rapid list without him, of a new month", std::nullopt, nullptr, rapidOnly, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(monthRecord(c.listed ? &*c.listed : nullptr, c.held, c.contents), c.record);
    }
}

TEST(MonthSnapshot, IndexNumbersOrderAsTheAnswerWithinTheirEdition)
{
    // Within an edition, the higher rating first, then the ID; the answer's
    // rank is the same whatever the edition.
    EXPECT_LT(searchKey(2010, 9, 1), searchKey(2000, 7, 1));
    EXPECT_LT(searchKey(2000, 7, 1), searchKey(2000, 8, 1));
    EXPECT_LT(searchKey(1000, 999999999999, 1), searchKey(0, 1, 1));
    EXPECT_LT(searchKey(0, 999999999999, 1), searchKey(3500, 1, 2));
    EXPECT_EQ(answerRank(searchKey(2000, 7, 1)), answerRank(searchKey(2000, 7, kLastEdition)));
    EXPECT_LT(answerRank(searchKey(2010, 9, kLastEdition)), answerRank(searchKey(2000, 7, 1)));
    EXPECT_GT(searchKey(0, 999999999999, kLastEdition), 0);
    EXPECT_EQ(idOfSearchKey(searchKey(2850, 999999999999, kLastEdition)), 999999999999);
    EXPECT_EQ(ratingOfSearchKey(searchKey(2850, 999999999999, kLastEdition)), 2850);
    EXPECT_EQ(ratingOfSearchKey(searchKey(0, 1, 1)), 0);
    EXPECT_EQ(editionOfSearchKey(searchKey(0, 999999999999, kLastEdition)), kLastEdition);
}

} // namespace
