// The database of rating lists: a real SQLite file in a temporary folder,
// fed real list files (see list_reader_test.cpp for the fixtures' players).

#include "lists/list_reader.h"
#include "lists/name_words.h"
#include "lists/rating_database.h"
#include "tests/lists/list_files.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <thread>

namespace {

using namespace xadrelo::lists;
using xadrelo::testing::fixture;
using xadrelo::testing::freshFolder;
using xadrelo::testing::readFixture;
using xadrelo::testing::writeFile;

constexpr Month kDecember{2026, 12};

std::vector<std::int64_t> ids(const std::vector<ListedPlayer> &players)
{
    std::vector<std::int64_t> out;
    for (const ListedPlayer &p : players)
        out.push_back(p.fideId);
    return out;
}

// Every player of the list, read one by one.
std::vector<ListedPlayer> everyoneIn(const std::string &list)
{
    std::vector<ListedPlayer> everyone;
    readList(
        list, [](const ListHeader &) {}, [&](const ListedPlayer &p, std::int64_t) { everyone.push_back(p); });
    return everyone;
}

std::vector<ListedPlayer> fixturePlayers()
{
    return everyoneIn(fixture("players_list_foa.txt"));
}

// Everything the database answers of a month: every player by ID, and a few
// searches.
std::string answers(const RatingDatabase &db, Month month)
{
    std::string out;
    for (const ListedPlayer &p : fixturePlayers()) {
        const std::optional<ListedPlayer> found = db.find(p.fideId, month);
        out += std::to_string(p.fideId) + (found ? " " + found->name : " -");
        if (found && found->standard)
            out += " " + std::to_string(found->standard->rating);
        out += "\n";
    }
    for (const char *query : {"a", "aab", "jose", "ARBITRO j.", "kumar"}) {
        out += std::string(query) + ":";
        for (const std::int64_t id : ids(db.search(query, month)))
            out += " " + std::to_string(id);
        out += "\n";
    }
    return out;
}

TEST(RatingDatabase, ImportedListAnswersByIdAndName)
{
    const std::string path = freshFolder("db_import") + "/listas.sqlite";
    RatingDatabase db(path);
    EXPECT_TRUE(db.months().empty());
    EXPECT_EQ(db.find(5031605, kDecember), std::nullopt); // no file yet: nothing, and none made
    EXPECT_FALSE(std::filesystem::exists(path));

    const ImportSummary summary = db.importList(fixture("players_list_foa.txt"), kDecember);
    EXPECT_EQ(summary.players, 5);
    EXPECT_EQ(summary.month, kDecember);
    EXPECT_EQ(db.months(), std::vector<Month>{kDecember});

    const std::vector<ListedPlayer> players = fixturePlayers();
    for (const ListedPlayer &p : players)
        EXPECT_EQ(db.find(p.fideId, kDecember), p);
    EXPECT_EQ(db.find(5031605, Month{2026, 11}), std::nullopt);
    EXPECT_EQ(db.find(1, kDecember), std::nullopt);

    // Highest standard rating first, unrated last, then by ID; the player
    // with no name is found by none.
    EXPECT_EQ(ids(db.search("a", kDecember)), (std::vector<std::int64_t>{1701991, 12345678, 5031605, 10207538}));
    EXPECT_EQ(ids(db.search("Aab", kDecember)), std::vector<std::int64_t>{1701991});
    // Accents and case folded; commas and periods separate words; every
    // word must begin a word of the name.
    EXPECT_EQ(ids(db.search("jose ARBITRO", kDecember)), std::vector<std::int64_t>{12345678});
    EXPECT_EQ(ids(db.search("árbitro,josé.", kDecember)), std::vector<std::int64_t>{12345678});
    EXPECT_EQ(ids(db.search("a.e.m", kDecember)), std::vector<std::int64_t>{10207538});
    EXPECT_TRUE(db.search("jose aaberg", kDecember).empty());
    EXPECT_TRUE(db.search("bitro", kDecember).empty()); // inside a word, not its start
    EXPECT_TRUE(db.search(" , . ", kDecember).empty());
    EXPECT_EQ(db.search("a", kDecember, 2).size(), 2u);

    // Another program reading the same file sees the same.
    RatingDatabase reader(path);
    EXPECT_EQ(answers(reader, kDecember), answers(db, kDecember));
}

TEST(RatingDatabase, SingleTypeListsOfAMonthAddUpToItsCombinedList)
{
    RatingDatabase combined(freshFolder("db_combined") + "/l.sqlite");
    combined.importList(fixture("players_list_foa.txt"), kDecember);
    RatingDatabase singles(freshFolder("db_singles") + "/l.sqlite");
    for (const char *name : {"rapid_dec26frl.txt", "blitz_dec26frl.txt", "standard_dec26frl.txt"}) {
        const ImportSummary summary = singles.importList(fixture(name), std::nullopt);
        EXPECT_EQ(summary.month, kDecember);
        EXPECT_TRUE(summary.contents.only.has_value());
    }
    RatingDatabase xml(freshFolder("db_xml") + "/l.sqlite");
    xml.importList(fixture("players_list_xml.xml"), kDecember);
    RatingDatabase old(freshFolder("db_old") + "/l.sqlite");
    old.importList(fixture("players_list.txt"), kDecember);

    for (const ListedPlayer &p : fixturePlayers()) {
        EXPECT_EQ(singles.find(p.fideId, kDecember), p);
        EXPECT_EQ(xml.find(p.fideId, kDecember), p);
        EXPECT_EQ(old.find(p.fideId, kDecember), p);
    }
    EXPECT_EQ(answers(singles, kDecember), answers(combined, kDecember));
    EXPECT_EQ(answers(xml, kDecember), answers(combined, kDecember));
    EXPECT_EQ(answers(old, kDecember), answers(combined, kDecember));
}

// The fixture's list with a player's standard rating changed.
std::string withRating(const std::string &list, const std::string &from, const std::string &to)
{
    std::string changed = list;
    changed.replace(changed.find(from), from.size(), to);
    return changed;
}

TEST(RatingDatabase, MonthsSideBySideAndReimportReplacesAMonth)
{
    const std::string folder = freshFolder("db_months");
    RatingDatabase db(folder + "/l.sqlite");
    const std::string list = readFixture("players_list_foa.txt");
    const std::string changed = writeFile(folder + "/changed.txt", withRating(list, "2393", "2401"));
    // Months imported out of order, one month changed in the middle.
    for (const int month : {1, 2, 3, 5, 6})
        db.importList(fixture("players_list_foa.txt"), Month{2026, month});
    db.importList(changed, Month{2026, 4});
    db.importList(fixture("players_list_foa.txt"), Month{2026, 7});

    const auto standardHistory = [&](std::int64_t id) {
        std::string out;
        for (const HistoryEntry &e : db.history(id))
            out += monthText(e.month).substr(5) + "=" + (e.standard ? std::to_string(*e.standard) : "") + " ";
        return out;
    };
    EXPECT_EQ(standardHistory(1701991), "01=2393 02=2393 03=2393 04=2401 05=2393 06=2393 07=2393 ");
    EXPECT_EQ(standardHistory(5031605), "01=2014 02=2014 03=2014 04=2014 05=2014 06=2014 07=2014 ");
    EXPECT_EQ(standardHistory(7704658), "01= 02= 03= 04= 05= 06= 07= ");
    EXPECT_EQ(standardHistory(99), "01= 02= 03= 04= 05= 06= 07= ");
    const std::vector<HistoryEntry> history = db.history(10207538);
    ASSERT_EQ(history.size(), 7u);
    EXPECT_EQ(history[3].rapid, 1836);
    EXPECT_EQ(history[3].blitz, 1860);

    // The same month again, as it was: April as its neighbours.
    db.importList(fixture("players_list_foa.txt"), Month{2026, 4});
    EXPECT_EQ(standardHistory(1701991), "01=2393 02=2393 03=2393 04=2393 05=2393 06=2393 07=2393 ");
    // A month in the middle changed, and a player gone from it.
    std::string without = list;
    const std::size_t at = without.find("5031605");
    without.erase(at, without.find('\n', at) + 1 - at);
    db.importList(writeFile(folder + "/without.txt", withRating(without, "2393", "2390")), Month{2026, 2});
    EXPECT_EQ(standardHistory(1701991), "01=2393 02=2390 03=2393 04=2393 05=2393 06=2393 07=2393 ");
    EXPECT_EQ(standardHistory(5031605), "01=2014 02= 03=2014 04=2014 05=2014 06=2014 07=2014 ");
    EXPECT_EQ(ids(db.search("akshaya", Month{2026, 2})), std::vector<std::int64_t>{});
    EXPECT_EQ(ids(db.search("akshaya", Month{2026, 3})), std::vector<std::int64_t>{5031605});
    // The search orders by the month's own ratings.
    EXPECT_EQ(db.search("aaberg", Month{2026, 2}).at(0).standard->rating, 2390);

    EXPECT_EQ(db.monthInForce(Month{2026, 5}), (Month{2026, 5}));
    EXPECT_EQ(db.monthInForce(Month{2027, 3}), (Month{2026, 7}));
    EXPECT_EQ(db.monthInForce(Month{2025, 12}), std::nullopt);
}

TEST(RatingDatabase, AMonthThatChangesNothingRepeatsNoNameNorIndex)
{
    const std::string folder = freshFolder("db_twelve");
    const std::string list = writeFile(folder + "/players_list_foa.txt", xadrelo::testing::madeUpList(3000));
    const auto fileSize = [&](const std::string &path) {
        // The WAL is folded into the file when the last connection closes.
        return std::filesystem::file_size(path);
    };
    {
        RatingDatabase one(folder + "/one.sqlite");
        one.importList(list, Month{2026, 1});
    }
    {
        RatingDatabase twelve(folder + "/twelve.sqlite");
        for (int month = 1; month <= 12; ++month)
            twelve.importList(list, Month{2026, month});
        EXPECT_EQ(twelve.history(100000 + 17).size(), 12u);
    }
    // Each month after the first writes its ratings and no identity or entry
    // of the index again: a few bytes a player, not a month's file.
    EXPECT_LE(fileSize(folder + "/twelve.sqlite"), fileSize(folder + "/one.sqlite") * (8 + 11) / 8);
}

// What a search must answer, by a plain scan: every player of the list whose
// name has the query's words, the highest standard rating first, then by
// ID, at most limit.
std::vector<std::int64_t> plainScan(const std::vector<ListedPlayer> &everyone, const std::string &text,
                                    std::size_t limit)
{
    const std::vector<std::string> query = queryWords(text);
    std::vector<ListedPlayer> found;
    for (const ListedPlayer &p : everyone)
        if (wordsMatch(query, nameWords(p.name)))
            found.push_back(p);
    std::stable_sort(found.begin(), found.end(), [](const ListedPlayer &a, const ListedPlayer &b) {
        const std::int32_t ra = a.standard ? a.standard->rating : 0, rb = b.standard ? b.standard->rating : 0;
        return ra != rb ? ra > rb : a.fideId < b.fideId;
    });
    found.resize(std::min(found.size(), limit));
    return ids(found);
}

// A search answers as the plain scan does, alike for a prefix few names
// share and for one thousands do, which the database walks in that order
// instead of sorting.
void expectSearchesAsAPlainScan(const RatingDatabase &db, const std::string &list, Month month, const char *stage)
{
    const std::vector<ListedPlayer> everyone = everyoneIn(list);
    for (const char *query : {"j", "jo", "jogador", "jogador1", "jogador59", "nome5", "nome5 jo", "jo nome96",
                              "jogador1234 nome70", "nome1 nome1", "jogador12 j", "n", "xy", "nome5 xy"})
        EXPECT_EQ(ids(db.search(query, month)), plainScan(everyone, query, 100)) << stage << ": " << query;
}

TEST(RatingDatabase, SearchesAnswerAsAPlainScanDoes)
{
    const std::string folder = freshFolder("db_search");
    const std::string december = writeFile(folder + "/players_list_foa.txt", xadrelo::testing::madeUpList(6000));
    const std::string january = writeFile(folder + "/january.txt", xadrelo::testing::madeUpList(6000, 10000000, 3));
    RatingDatabase db(folder + "/l.sqlite");
    db.importList(december, kDecember);
    expectSearchesAsAPlainScan(db, december, kDecember, "one month");
    db.importList(january, Month{2027, 1});
    expectSearchesAsAPlainScan(db, december, kDecember, "two months, December's");
    expectSearchesAsAPlainScan(db, january, Month{2027, 1}, "two months, January's");
}

// Months whose ratings move a few points, as most of FIDE's do, file no name
// in the index again: each adds its blocks only, and a search still answers
// in the month's order, not the index's.
TEST(RatingDatabase, RatingsThatMoveLittleFileNoNameAgain)
{
    const std::string folder = freshFolder("db_lag");
    const std::string first = writeFile(folder + "/players_list_foa.txt", xadrelo::testing::madeUpList(3000));
    {
        RatingDatabase one(folder + "/one.sqlite");
        one.importList(first, Month{2026, 1});
    }
    const int shifts[] = {0, 20, -20, 35, -35, 40, -40, 10, 30, -5, 25, 15};
    {
        RatingDatabase twelve(folder + "/twelve.sqlite");
        for (int month = 1; month <= 12; ++month)
            twelve.importList(writeFile(folder + "/list" + std::to_string(month) + ".txt",
                                        xadrelo::testing::madeUpList(3000, 100000, shifts[month - 1])),
                              Month{2026, month});
        expectSearchesAsAPlainScan(twelve, folder + "/list12.txt", Month{2026, 12}, "the twelfth month");
        expectSearchesAsAPlainScan(twelve, folder + "/list6.txt", Month{2026, 6}, "the sixth month");
    }
    // The WAL is folded into the file when the last connection closes.
    EXPECT_LE(std::filesystem::file_size(folder + "/twelve.sqlite"),
              std::filesystem::file_size(folder + "/one.sqlite") * (8 + 11) / 8);
}

// Months imported in any order, replaced, with players who leave and come
// back, change names and go back to earlier ratings: every month answers
// every ID and every search as its own list says, whatever came before or
// after it.
TEST(RatingDatabase, RandomImportsAnswerAsEachMonthsListSays)
{
    const std::string folder = freshFolder("db_random");
    RatingDatabase db(folder + "/l.sqlite");
    std::mt19937 random(1812);
    const char *names[] = {"Silva, Ana", "Silva-Souza, Ana", "Costa, Bia", "D'Avila, Ana", "Souza, Beatriz"};
    // Ratings a few points apart, which the index may file under one of
    // them, and far apart, which it may not.
    const int ratings[] = {0, 1500, 1510, 1530, 1545, 1580, 2000, 2000, 2390};
    std::map<int, std::string> lists; // month (1 to 8 of 2026) → its list's path
    for (int import = 0; import < 30; ++import) {
        const int month = 1 + static_cast<int>(random() % 8);
        std::vector<xadrelo::testing::MadePlayer> players;
        for (std::int64_t id = 1000; id < 1060; ++id)
            if (random() % 5 != 0)
                players.push_back({id, names[(id + (random() % 4 == 0 ? import : 0)) % std::size(names)],
                                   ratings[random() % std::size(ratings)]});
        const std::string path = folder + "/list" + std::to_string(import) + ".txt";
        writeFile(path, xadrelo::testing::listOf(players));
        db.importList(path, Month{2026, month});
        lists[month] = path;
        for (const auto &[held, list] : lists) {
            SCOPED_TRACE("import " + std::to_string(import) + ", month " + std::to_string(held));
            const std::vector<ListedPlayer> everyone = everyoneIn(list);
            for (std::int64_t id = 1000; id < 1060; ++id) {
                const auto listed = std::find_if(everyone.begin(), everyone.end(),
                                                 [&](const ListedPlayer &p) { return p.fideId == id; });
                const std::optional<ListedPlayer> found = db.find(id, Month{2026, held});
                ASSERT_EQ(found.has_value(), listed != everyone.end()) << id;
                if (found) {
                    ASSERT_EQ(*found, *listed);
                }
            }
            for (const char *query : {"ana", "silva", "souza", "avila", "b", "a s"})
                for (const std::size_t limit : {std::size_t{1}, std::size_t{5}, std::size_t{100}})
                    ASSERT_EQ(ids(db.search(query, Month{2026, held}, limit)), plainScan(everyone, query, limit))
                        << query << ", limit " << limit;
        }
    }
}

// A file an earlier version wrote, whose index of names took three times the
// list: every command says in one line what it is and how to import again,
// and the file stays as it was.
TEST(RatingDatabase, FileOfAnEarlierFormSaysHowToImportAgain)
{
    const std::string path = freshFolder("db_earlier") + "/l.sqlite";
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE lists(month INTEGER PRIMARY KEY, standard INTEGER NOT NULL, "
                           "rapid INTEGER NOT NULL, blitz INTEGER NOT NULL); INSERT INTO lists VALUES(202612, 1, 1, 1);"
                           "PRAGMA user_version=1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    const auto before = std::filesystem::file_size(path);
    const std::string expected = path + ": o banco de dados das listas é de uma versão antiga do Xadrelo; apague o "
                                        "arquivo e importe as listas de novo";
    const auto message = [](const auto &body) {
        try {
            body();
        } catch (const DatabaseError &e) {
            return e.message();
        }
        return std::string("(no error)");
    };
    EXPECT_EQ(message([&] { RatingDatabase db(path); }), expected);
    EXPECT_EQ(message([&] { RatingDatabase(path).importList(fixture("players_list_foa.txt"), kDecember); }), expected);
    EXPECT_EQ(std::filesystem::file_size(path), before);
}

std::string errorOfImport(RatingDatabase &db, const std::string &path, std::optional<Month> month)
{
    try {
        db.importList(path, month);
    } catch (const ListError &e) {
        return e.message();
    } catch (const DatabaseError &e) {
        return e.message();
    } catch (const MonthUnknown &e) {
        return e.what();
    }
    return "(no error)";
}

// The index of names numbers its entries by import, in 11 bits: the import
// after the last number is refused, the lists as they were.
TEST(RatingDatabase, ImportBeyondTheLastNumberIsRefusedWhole)
{
    const std::string path = freshFolder("db_editions") + "/l.sqlite";
    RatingDatabase db(path);
    db.importList(fixture("players_list_foa.txt"), kDecember);
    {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO editions VALUES(2046)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    db.importList(fixture("players_list_foa.txt"), Month{2027, 1});
    EXPECT_EQ(errorOfImport(db, fixture("players_list_foa.txt"), Month{2027, 2}),
              path + ": o banco de dados das listas chegou ao máximo de 2047 importações; apague o arquivo e importe "
                     "as listas de novo");
    EXPECT_EQ(db.months(), (std::vector<Month>{kDecember, Month{2027, 1}}));
    EXPECT_EQ(answers(db, Month{2027, 1}), answers(db, kDecember));
}

// The last edition's range of the index ends at the index's last number: its
// entries are found as any edition's.
TEST(RatingDatabase, TheLastEditionsEntriesAreFound)
{
    const std::string folder = freshFolder("db_last_edition");
    const std::string list = writeFile(folder + "/list.txt", xadrelo::testing::madeUpList(300));
    RatingDatabase db(folder + "/l.sqlite");
    db.importList(writeFile(folder + "/first.txt", xadrelo::testing::madeUpList(300, 100000, 7)), kDecember);
    {
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open((folder + "/l.sqlite").c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO editions VALUES(2046)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    db.importList(list, Month{2027, 1}); // the 2047th, with ratings of its own
    expectSearchesAsAPlainScan(db, list, Month{2027, 1}, "the last edition");
}

TEST(RatingDatabase, RefusedListImportsNothing)
{
    const std::string folder = freshFolder("db_refused");
    RatingDatabase db(folder + "/l.sqlite");
    db.importList(fixture("players_list_foa.txt"), Month{2026, 11});
    const std::string before = answers(db, Month{2026, 11});

    const std::string list = readFixture("players_list_foa.txt");
    const std::string repeated =
        list + list.substr(list.find("\r\n") + 2, list.find("\r\n", list.find("\r\n") + 2) - list.find("\r\n"));
    const std::string cut = list.substr(0, list.size() - 30);
    const struct {
        const char *what;
        std::string bytes;
        std::optional<Month> month;
        std::string message;
    } cases[] = {
        {"repeated ID", repeated, kDecember, "linha 7: ID da FIDE repetido na lista: 10207538"},
        {"repeated ID over an earlier month", repeated, Month{2026, 11},
         "linha 7: ID da FIDE repetido na lista: 10207538"},
        {"cut", cut, Month{2026, 11},
         "linha 6: o arquivo parece cortado: a última linha termina antes do ano de nascimento"},
        {"no month", list, std::nullopt, "o arquivo não diz de que mês é a lista"},
        {"header only", list.substr(0, list.find("\r\n") + 2), kDecember, "a lista não tem nenhum jogador"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOfImport(db, writeFile(folder + "/players_list_foa.txt", c.bytes), c.month), c.message);
        EXPECT_EQ(db.months(), std::vector<Month>{(Month{2026, 11})});
        EXPECT_EQ(answers(db, Month{2026, 11}), before);
    }
    // A month given that the file contradicts.
    EXPECT_EQ(errorOfImport(db, fixture("standard_dec26frl.txt"), Month{2026, 11}),
              "o arquivo é a lista de 2026-12, não de 2026-11");
}

// A month held is refused unless the import may replace it, naming the month
// and its players, the database unchanged; what a window asks first.
TEST(RatingDatabase, MonthHeldIsRefusedUnlessReplaced)
{
    const std::string folder = freshFolder("db_held");
    RatingDatabase db(folder + "/l.sqlite");
    EXPECT_EQ(db.playersIn(kDecember), std::nullopt);
    db.importList(fixture("players_list_foa.txt"), kDecember, {}, WhenHeld::Refuse);
    EXPECT_EQ(db.playersIn(kDecember), 5);
    EXPECT_EQ(db.playersIn(Month{2026, 11}), std::nullopt);
    const std::string before = answers(db, kDecember);
    const std::string other = writeFile(folder + "/other_foa.txt", xadrelo::testing::madeUpList(140));
    try {
        db.importList(other, kDecember, {}, WhenHeld::Refuse);
        ADD_FAILURE() << "no refusal";
    } catch (const MonthHeld &held) {
        EXPECT_EQ(held.month(), kDecember);
        EXPECT_EQ(held.players(), 5);
    }
    EXPECT_EQ(answers(db, kDecember), before);
    // The ratings a single-type list adds to a month are not held yet; the
    // standard ones are.
    RatingDatabase singles(folder + "/singles.sqlite");
    singles.importList(fixture("standard_dec26frl.txt"), std::nullopt, {}, WhenHeld::Refuse);
    singles.importList(fixture("rapid_dec26frl.txt"), std::nullopt, {}, WhenHeld::Refuse);
    EXPECT_THROW(singles.importList(fixture("players_list_foa.txt"), kDecember, {}, WhenHeld::Refuse), MonthHeld);
    EXPECT_THROW(singles.importList(fixture("standard_dec26frl.txt"), std::nullopt, {}, WhenHeld::Refuse), MonthHeld);
    // Replaced: the other list's 140 players.
    db.importList(other, kDecember, {}, WhenHeld::Replace);
    EXPECT_EQ(db.playersIn(kDecember), 140);
    EXPECT_EQ(db.find(5031605, kDecember), std::nullopt);
}

// A database another user owns, or in a read-only home: every reading answers
// as the owner's does, though the file's folder takes no log beside it; an
// import says the file cannot be written.
TEST(RatingDatabase, ReadOnlyDatabaseAnswersEveryReading)
{
    const std::string folder = freshFolder("db_read_only");
    const std::string path = folder + "/l.sqlite";
    {
        RatingDatabase db(path);
        db.importList(fixture("players_list_foa.txt"), Month{2026, 11});
        db.importList(fixture("players_list_foa.txt"), kDecember);
    }
    std::string expected;
    {
        // Closed before the reader opens: no log nor its index is left beside
        // the file, and the reader's folder takes none.
        const RatingDatabase owner(path);
        expected = answers(owner, kDecember) + "months " + std::to_string(owner.months().size()) + ", history " +
                   std::to_string(owner.history(1701991).size()) + "\n" + path +
                   ": o banco de dados das listas só pode ser lido (o arquivo ou a pasta não aceita gravação); a "
                   "lista não foi importada";
    }
    ASSERT_FALSE(std::filesystem::exists(path + "-shm"));
    const auto asReader = [&] {
        const RatingDatabase db(path);
        std::string said = answers(db, kDecember) + "months " + std::to_string(db.months().size()) + ", history " +
                           std::to_string(db.history(1701991).size()) + "\n";
        try {
            RatingDatabase(path).importList(fixture("players_list_foa.txt"), Month{2027, 1});
        } catch (const DatabaseError &e) {
            said += e.message();
        }
        return said;
    };
    // Root writes whatever the modes say: the reading is another user's.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    std::string said;
    if (geteuid() != 0) {
        said = asReader();
    } else {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            std::string text = "(could not become another user)";
            if (setgid(65534) == 0 && setuid(65534) == 0) {
                try {
                    text = asReader();
                } catch (const std::exception &e) {
                    text = e.what();
                }
            }
            const ssize_t written = write(channel[1], text.data(), text.size());
            _exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
        }
        close(channel[1]);
        char buffer[4096];
        for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, static_cast<std::size_t>(n));
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    EXPECT_EQ(said, expected);
    EXPECT_EQ(RatingDatabase(path).months().size(), 2u);
}

TEST(RatingDatabase, DamagedFileNamesItselfAndHowToRebuild)
{
    const std::string path = freshFolder("db_damaged") + "/l.sqlite";
    writeFile(path, std::string(8192, 'x'));
    const std::string expected =
        path + ": o banco de dados das listas está danificado; apague o arquivo e importe as listas de novo";
    try {
        RatingDatabase db(path);
        db.months();
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError &e) {
        EXPECT_EQ(e.message(), expected);
    }
    // Deleting it, as the message says, is all it takes.
    std::filesystem::remove(path);
    RatingDatabase db(path);
    db.importList(fixture("players_list_foa.txt"), kDecember);
    EXPECT_EQ(db.find(5031605, kDecember)->name, "A, Akshaya");
}

TEST(RatingDatabase, SecondImporterSaysAnotherIsRunning)
{
    const std::string path = freshFolder("db_busy") + "/l.sqlite";
    RatingDatabase db(path);
    db.importList(fixture("players_list_foa.txt"), Month{2026, 11});
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Readers go on beside a writer.
    EXPECT_EQ(db.find(5031605, Month{2026, 11})->name, "A, Akshaya");
    EXPECT_EQ(errorOfImport(db, fixture("players_list_foa.txt"), kDecember),
              path + ": outra importação de lista está em andamento; tente de novo quando ela terminar");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    db.importList(fixture("players_list_foa.txt"), kDecember);
    EXPECT_EQ(db.months().size(), 2u);
}

// A database holding November's small list, and December's large list to
// import over it and stop midway: what the database answered before.
struct StoppedImport {
    explicit StoppedImport(const std::string &folder)
        : path(folder + "/l.sqlite"),
          big(writeFile(folder + "/players_list_foa.txt", xadrelo::testing::madeUpList(100000, 100000, 7))),
          small(writeFile(folder + "/small_foa.txt", xadrelo::testing::madeUpList(2000)))
    {
        RatingDatabase db(path);
        db.importList(small, Month{2026, 11});
        before = answers(db, Month{2026, 11}) + answers(db, kDecember);
    }

    std::string path, big, small, before;
};

// A child importing a large list is killed at several moments; each time the
// database answers exactly as before.
TEST(RatingDatabase, KilledImportLeavesTheDatabaseAsBefore)
{
    const std::string folder = freshFolder("db_kill");
    const StoppedImport stopped(folder);
    const std::string &path = stopped.path, &big = stopped.big, &small = stopped.small, &before = stopped.before;
    int killedMidway = 0;
    for (const int delayMs : {30, 120, 300, 600}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                RatingDatabase db(path);
                db.importList(big, kDecember);
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status));
            ++killedMidway;
            RatingDatabase db(path);
            EXPECT_EQ(db.months(), std::vector<Month>{(Month{2026, 11})}) << "killed after " << delayMs << " ms";
            EXPECT_EQ(answers(db, Month{2026, 11}) + answers(db, kDecember), before);
            EXPECT_EQ(db.find(100000 + 5, Month{2026, 11})->standard->rating, 1405);
            EXPECT_EQ(db.find(100000 + 5000, Month{2026, 11}), std::nullopt);
        }
    }
    EXPECT_GT(killedMidway, 0) << "every import ended before its kill: the list is too small to test this";
    // And an import after the kills completes.
    RatingDatabase db(path);
    db.importList(small, kDecember);
    EXPECT_EQ(db.months(), (std::vector<Month>{Month{2026, 11}, kDecember}));
    EXPECT_EQ(db.find(100000 + 5, kDecember)->standard->rating, 1405);
}

// A disk that fills up midway through an import: a limit on the size of the
// files the importing process writes refuses its writes past it, as a full
// disk refuses them. The import says so, and the lists stay as they were.
TEST(RatingDatabase, FullDiskLeavesTheOldDataWhole)
{
    const std::string folder = freshFolder("db_full");
    const StoppedImport stopped(folder);
    const std::string &path = stopped.path, &big = stopped.big, &before = stopped.before;
    const std::string said = folder + "/said.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // a refused write, not the end of the process
        // Not a whole number of pages: the write that reaches the limit is
        // cut short, as on a disk with that much room left.
        const rlim_t room = 3 * 1024 * 1024 + 100;
        const rlimit limit{room, room};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(5);
        try {
            RatingDatabase db(path);
            db.importList(big, kDecember);
        } catch (const DatabaseError &e) {
            std::FILE *out = std::fopen(said.c_str(), "w");
            if (out != nullptr) {
                std::fputs(e.message().c_str(), out);
                std::fclose(out);
            }
            _exit(2);
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 2) << "the import did not fail on the full disk as a database's fault";
    // The fault as the database's, on one line naming it. (A full disk's
    // ENOSPC gets its own words; the limit's EFBIG reads as a write error.)
    std::ifstream saidFile(said);
    const std::string message((std::istreambuf_iterator<char>(saidFile)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(message.starts_with(path + ": ")) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    {
        RatingDatabase db(path);
        EXPECT_EQ(db.months(), std::vector<Month>{(Month{2026, 11})});
        EXPECT_EQ(answers(db, Month{2026, 11}) + answers(db, kDecember), before);
    }
    // With room again, the same import completes.
    RatingDatabase db(path);
    db.importList(big, kDecember);
    EXPECT_EQ(db.months(), (std::vector<Month>{Month{2026, 11}, kDecember}));
    EXPECT_EQ(db.find(100000 + 5000, kDecember)->standard->rating, 1400 + 5000 % 1300 + 7);
}

// An import its progress stops (the window's Cancelar) leaves the database
// answering as before: over a month it held and for a new one, text, zip and
// XML alike, stopped early, at the last player or once writing.
TEST(RatingDatabase, ImportStoppedByItsProgressLeavesTheDatabaseAsItWas)
{
    const std::string folder = freshFolder("db_stopped");
    RatingDatabase db(folder + "/l.sqlite");
    const std::string small = writeFile(folder + "/small_foa.txt", xadrelo::testing::madeUpList(2000));
    db.importList(small, Month{2026, 11});
    const auto state = [&] { return answers(db, Month{2026, 11}) + answers(db, kDecember); };
    const std::string before = state();
    const std::string other = xadrelo::testing::madeUpList(3000, 100000, 9);
    const std::string text = writeFile(folder + "/players_list_foa.txt", other);
    const std::string zip =
        writeFile(folder + "/players_list.zip", xadrelo::testing::zipped("players_list_foa.txt", other));
    struct Stop {};
    const std::pair<std::string, std::int64_t> lists[] = {
        {text, 3000}, {zip, 3000}, {fixture("players_list_xml.xml"), 5}};
    for (const auto &[list, players] : lists) {
        for (const Month month : {Month{2026, 11}, kDecember}) {
            // Stopped while reading, or once writing (stopAt 0).
            for (const std::int64_t stopAt : {std::int64_t(1), std::int64_t(2), players, std::int64_t(0)}) {
                SCOPED_TRACE(list + " into " + monthText(month) + ", stopped at " + std::to_string(stopAt));
                std::int64_t told = 0;
                EXPECT_THROW(db.importList(list, month,
                                           [&](const ImportProgress &p) {
                                               told = p.players;
                                               if (stopAt == 0 ? p.written > 0 : p.players == stopAt)
                                                   throw Stop{};
                                           }),
                             Stop);
                EXPECT_EQ(told, stopAt == 0 ? players : stopAt);
                EXPECT_EQ(db.months(), std::vector<Month>{(Month{2026, 11})});
                EXPECT_EQ(db.find(100000 + 5, Month{2026, 11})->standard->rating, 1405);
                EXPECT_EQ(state(), before);
            }
        }
    }
    // The same database imports afterwards.
    db.importList(text, kDecember);
    EXPECT_EQ(db.months(), (std::vector<Month>{Month{2026, 11}, kDecember}));
}

// The progress counts every player once, in order, and the list's bytes up
// to its whole size: the file's, or a zipped list's unpacked.
TEST(RatingDatabase, ImportProgressCountsPlayersAndTheListsBytes)
{
    const std::string folder = freshFolder("db_progress");
    // More than one read of the file (a mebibyte each).
    const std::string list = xadrelo::testing::madeUpList(9000);
    ASSERT_GT(list.size(), std::size_t(1) << 20);
    const struct {
        const char *what;
        std::string path;
    } cases[] = {
        {"text", writeFile(folder + "/players_list_foa.txt", list)},
        {"zip", writeFile(folder + "/players_list.zip", xadrelo::testing::zipped("players_list_foa.txt", list))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RatingDatabase db(folder + "/" + c.what + ".sqlite");
        std::vector<ImportProgress> told, writing;
        const ImportSummary summary = db.importList(
            c.path, kDecember, [&](const ImportProgress &p) { (p.written == 0 ? told : writing).push_back(p); });
        ASSERT_EQ(told.size(), 9000u);
        // Then the writing, told now and then up to every player.
        ASSERT_FALSE(writing.empty());
        for (std::size_t i = 1; i < writing.size(); ++i)
            EXPECT_GE(writing[i].written, writing[i - 1].written);
        EXPECT_EQ(writing.back().written, 9000);
        EXPECT_EQ(writing.back().players, 9000);
        std::set<std::uint64_t> reads;
        for (std::size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].players, static_cast<std::int64_t>(i + 1));
            EXPECT_EQ(told[i].bytesTotal, list.size());
            if (i > 0) {
                EXPECT_GE(told[i].bytesRead, told[i - 1].bytesRead);
            }
            reads.insert(told[i].bytesRead);
        }
        EXPECT_GT(reads.size(), 1u); // it moved while the players were read
        EXPECT_LT(told.front().bytesRead, list.size());
        EXPECT_EQ(told.back().bytesRead, list.size());
        EXPECT_EQ(summary.players, 9000);
    }
}

// The search reads the index of names in the answer's order and stops at its
// limit: at every limit, for words every name has and words few have, it
// answers as every player of the list read and filtered one by one would,
// in the same order.
TEST(RatingDatabase, SearchAtEveryLimitAnswersAsTheWholeListRead)
{
    const std::string folder = freshFolder("db_search_paths");
    // Ratings repeat every 1300 players: ties broken by FIDE ID.
    const std::string list = writeFile(folder + "/players_list_foa.txt", xadrelo::testing::madeUpList(12000));
    RatingDatabase db(folder + "/listas.sqlite");
    db.importList(list, kDecember);
    const std::vector<ListedPlayer> everyone = everyoneIn(list);
    // "jog" begins every first word; "nome1" about a tenth of the second
    // words; "nome96 jogador119" few; "jogador99999" nobody, from a common
    // prefix.
    for (const char *text : {"jog", "jogador1", "nome1", "nome96 jogador119", "jog nome3", "jogador99999", "nom jog"})
        for (const std::size_t limit : {std::size_t{1}, std::size_t{10}, std::size_t{100}, std::size_t{20000}}) {
            SCOPED_TRACE(std::string(text) + ", limit " + std::to_string(limit));
            EXPECT_EQ(ids(db.search(text, kDecember, limit)), plainScan(everyone, text, limit));
        }
}

} // namespace
