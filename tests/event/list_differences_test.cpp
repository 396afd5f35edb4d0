// Where a tournament file and the list in force disagree, field by field,
// against a real database imported from the list fixtures.

#include "event/event_ratings.h"
#include "event/list_differences.h"
#include "event/texts.h"
#include "lists/rating_database.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace xadrelo;

// Aaberg, Anton as the list has him: IM, SWE, 2393, born 1972.
trf::Player aaberg()
{
    trf::Player p;
    p.startingRank = 1;
    p.name = "Aaberg, Anton";
    p.title = "m"; // the report's code for IM
    p.rating = 2393;
    p.federation = "SWE";
    p.fideNumber = "1701991";
    p.birthDate = "1972/03/04";
    return p;
}

TEST(ListDifferences, EachFieldTheFileAndTheListDisagreeOn)
{
    const std::string folder = ::testing::TempDir() + "list_differences";
    std::filesystem::remove_all(folder);
    lists::RatingDatabase database(folder + "/listas.sqlite");
    database.importList(LIST_FIXTURES "players_list.txt", lists::Month{2026, 12});
    const lists::DatabaseList list(database, lists::Month{2026, 12});

    const struct {
        const char *what;
        void (*change)(trf::Player &);
        std::string expected; // "field|file|list" each, joined by ';'
    } cases[] = {
        {"the same", [](trf::Player &) {}, ""},
        {"title written out", [](trf::Player &p) { p.title = "IM"; }, ""},
        {"no FIDE ID", [](trf::Player &p) { p.fideNumber.clear(); }, ""},
        {"unknown ID", [](trf::Player &p) { p.fideNumber = "99999"; }, "ID FIDE|99999|"},
        {"not an ID", [](trf::Player &p) { p.fideNumber = "17O1991"; }, "ID FIDE|17O1991|"},
        {"rating", [](trf::Player &p) { p.rating = 2390; }, "rating|2390|2393"},
        {"unrated in the file", [](trf::Player &p) { p.rating = 0; }, "rating||2393"},
        // Names compared by their letters: case, accents, spaces and
        // punctuation aside.
        {"name written otherwise", [](trf::Player &p) { p.name = "AABERG,Antón"; }, ""},
        {"name with a typographic apostrophe", [](trf::Player &p) { p.name = "Aaberg’ Anton"; }, ""},
        {"name", [](trf::Player &p) { p.name = "Åberg, Anton"; }, "nome|Åberg, Anton|Aaberg, Anton"},
        {"name's words in another order", [](trf::Player &p) { p.name = "Anton Aaberg"; },
         "nome|Anton Aaberg|Aaberg, Anton"},
        {"federation and title",
         [](trf::Player &p) {
             p.federation = "NOR";
             p.title = "g";
         },
         "federação|NOR|SWE;título|g|IM"},
        {"birth year", [](trf::Player &p) { p.birthDate = "1973"; }, "ano de nascimento|1973|1972"},
        {"birth year left blank", [](trf::Player &p) { p.birthDate.clear(); }, "ano de nascimento||1972"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        trf::Player player = aaberg();
        c.change(player);
        std::string got;
        for (const event::ListDifference &d : event::listDifferences(player, list))
            got +=
                (got.empty() ? "" : ";") + std::string(event::listFieldText(d.field)) + "|" + d.inFile + "|" + d.inList;
        EXPECT_EQ(got, c.expected);
    }
}

// The list fills the title, federation and birth year a file leaves blank;
// what the file gives, even against the list, stays the file's.
// The list's values stand where it holds the player; with the file's
// ratings asked for, it only fills the file's blanks.
TEST(ListDifferences, TheListDecidesUnlessTheFilesRatingsAreAsked)
{
    const std::string folder = ::testing::TempDir() + "list_fills";
    std::filesystem::remove_all(folder);
    lists::RatingDatabase database(folder + "/listas.sqlite");
    database.importList(LIST_FIXTURES "players_list.txt", lists::Month{2026, 12});
    const lists::DatabaseList list(database, lists::Month{2026, 12});

    trf::Event event;
    event.players = {aaberg(), aaberg()};
    trf::Player &blank = event.players[0];
    blank.title.clear();
    blank.federation.clear();
    blank.birthDate.clear();
    trf::Player &given = event.players[1];
    given.startingRank = 2;
    given.title = "g";
    given.federation = "NOR";
    given.birthDate = "1973";
    for (const bool fileRatings : {false, true}) {
        SCOPED_TRACE(fileRatings ? "the file's ratings" : "the list's");
        const event::EventRatings ratings(event, {std::nullopt, &list, std::nullopt, fileRatings});
        EXPECT_EQ(ratings.title(0), "IM");
        EXPECT_EQ(ratings.federation(0), "SWE");
        EXPECT_EQ(ratings.birthYear(0), 1972);
        for (const event::ListField field :
             {event::ListField::Title, event::ListField::Federation, event::ListField::BirthYear})
            EXPECT_TRUE(ratings.filledFromList(0, field));
        EXPECT_EQ(ratings.title(1), fileRatings ? "g" : "IM");
        EXPECT_EQ(ratings.federation(1), fileRatings ? "NOR" : "SWE");
        EXPECT_EQ(ratings.birthYear(1), fileRatings ? 1973 : 1972);
        EXPECT_FALSE(ratings.filledFromList(1, event::ListField::BirthYear));
        EXPECT_EQ(ratings.listDifferences(1).size(), 3u);
    }

    // Without a list the file is all there is.
    const event::EventRatings alone(event);
    EXPECT_EQ(alone.title(0), "");
    EXPECT_EQ(alone.birthYear(0), std::nullopt);
    EXPECT_TRUE(alone.listDifferences(0).empty());
}

} // namespace
