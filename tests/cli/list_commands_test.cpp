// xadrelo-calc's rating-list commands, run as a user runs them, with the
// database in a temporary XDG_DATA_HOME.

#include "tests/support/damaged_database.h"
#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using xadrelo::testing::runProcess;

const std::string kLists = LIST_FIXTURES;

// Each test with a database of its own, where the program looks for it.
class ListCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        data_ = std::filesystem::path(::testing::TempDir()) /
                ("xdg_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(data_);
        setenv("XDG_DATA_HOME", data_.c_str(), 1);
    }
    void TearDown() override { unsetenv("XDG_DATA_HOME"); }

    static xadrelo::testing::ProcessResult calc(const std::vector<std::string> &arguments)
    {
        return runProcess(XADRELO_CALC, arguments);
    }
    std::string databasePath() const { return (data_ / "xadrelo" / "listas-fide.sqlite").string(); }

    std::filesystem::path data_;
};

std::string writeTemp(const std::string &name, const std::string &content)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string trfLine(int rank, const char *title, const char *name, int rating, const char *fed, const char *id,
                    const char *birth, const char *points, const char *rounds)
{
    char line[300];
    std::snprintf(line, sizeof line, "001 %4d m%3s %-33s %4d %3s %11s %10s %4s %4d%s\r\n", rank, title, name, rating,
                  fed, id, birth, points, rank, rounds);
    return line;
}

// Four players, two rounds, from 2026/12/10: two on the fixtures' list (K 40
// and K 10 there, 20 by the rule alone), one with an ID the list does not
// know, one with the list's name spelt otherwise and a different rating.
std::string eventFile(const std::string &start)
{
    return "012 Aberto de Teste\r\n042 " + start + "\r\n052 2026/12/12\r\n" +
           trfLine(1, "", "A E M, Doshtagir", 1840, "BAN", "10207538", "1974", "1.0", "     2 w 1     3 w 0") +
           trfLine(2, " IM", "Åberg, Anton", 2390, "SWE", "1701991", "1972/01/01", "1.0", "     1 b 0     4 w 1") +
           trfLine(3, "", "Silva, Ana", 2000, "BRA", "99999", "1990", "1.5", "     4 b =     1 b 1") +
           trfLine(4, "", "Souza, Rui", 1900, "BRA", "", "1991", "0.5", "     3 w =     2 b 0");
}

// The K column of --fide --trf, player by player.
std::vector<std::string> kColumn(const std::string &report)
{
    std::vector<std::string> ks;
    std::istringstream lines(report);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 4; ++i)
            std::getline(fields, field, '\t');
        ks.push_back(field);
    }
    return ks;
}

TEST_F(ListCommands, ImportThenAskByIdNameAndHistory)
{
    const auto first = calc({"--import-list", kLists + "players_list_foa.txt", "--month", "2026-11"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "5 jogadores lidos; lista de 2026-11 (padrão, rápido e blitz)\n");
    EXPECT_EQ(first.err, ""); // no count: standard error is not a terminal
    EXPECT_EQ(calc({"--import-list", kLists + "standard_dec26frl.txt"}).out,
              "5 jogadores lidos; lista de 2026-12 (padrão)\n");

    const std::string header = "ID FIDE\tnome\tfederação\tsexo\ttítulo\ttítulo feminino\toutros títulos\trating "
                               "padrão\tpartidas\tK\trating rápido\tpartidas\tK\trating blitz\tpartidas\tK\tano de "
                               "nascimento\tmarca\n";
    const auto byId = calc({"--player", "10207538", "--month", "2026-11"});
    EXPECT_EQ(byId.exitCode, 0) << byId.err;
    EXPECT_EQ(byId.out,
              header + "10207538\tA E M, Doshtagir\tBAN\tM\t\t\t\t1840\t0\t40\t1836\t0\t20\t1860\t0\t20\t1974\t\n");
    // The latest month by default: December has the standard list only.
    EXPECT_EQ(calc({"--player", "josé árb"}).out,
              header + "12345678\tÁrbitro, José\tBRA\tM\tFM\t\tIA,FT,IO,FST,DI,NI\t2205\t9\t20\t\t\t\t\t\t\t1980\ti\n");
    EXPECT_EQ(calc({"--player", "7704658"}).out, header + "7704658\t\tTTO\tM\t\t\t\t\t\t\t\t\t\t\t\t\t\t\n");
    EXPECT_EQ(calc({"--player", "1"}).out, header);
    EXPECT_EQ(calc({"--history", "10207538"}).out,
              "mês\tpadrão\trápido\tblitz\n2026-11\t1840\t1836\t1860\n2026-12\t1840\t\t\n");

    // March 2011, in the layout of its time: standard, its month in its name.
    EXPECT_EQ(calc({"--import-list", kLists + "mar11frl_excerpt.txt"}).out,
              "12 jogadores lidos; lista de 2011-03 (padrão)\n");
    EXPECT_EQ(calc({"--history", "10207538"}).out,
              "mês\tpadrão\trápido\tblitz\n2011-03\t1864\t\t\n2026-11\t1840\t1836\t1860\n2026-12\t1840\t\t\n");
    // Not in March 2011: that month left out; unrated in the others, which
    // hold him.
    EXPECT_EQ(calc({"--history", "7704658"}).out, "mês\tpadrão\trápido\tblitz\n2026-11\t\t\t\n2026-12\t\t\t\n");
    EXPECT_EQ(calc({"--history", "99"}).out, "mês\tpadrão\trápido\tblitz\n");

    std::ifstream in(kLists + "players_list_foa.txt", std::ios::binary);
    const std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string one =
        writeTemp("one_players_list_foa.txt", list.substr(0, list.find("\r\n", list.find("\r\n") + 2) + 2));
    EXPECT_EQ(calc({"--import-list", one, "--month", "2026-10"}).out,
              "1 jogador lido; lista de 2026-10 (padrão, rápido e blitz)\n");
}

// The month after today's: the latest a list can be of.
std::string nextMonthText()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int year = local.tm_year + 1900 + (local.tm_mon == 11 ? 1 : 0);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d", year, local.tm_mon == 11 ? 1 : local.tm_mon + 2);
    return text;
}

TEST_F(ListCommands, FaultsAreOneLine)
{
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    } cases[] = {
        {{"--player", "silva"},
         1,
         "xadrelo-calc: nenhuma lista de rating importada; importe uma com --import-list ARQUIVO\n"},
        {{"--import-list", kLists + "players_list_foa.txt"},
         1,
         "xadrelo-calc: " + kLists +
             "players_list_foa.txt: o arquivo não diz de que mês é a lista; diga-o com --month AAAA-MM\n"},
        {{"--import-list", kLists + "standard_dec26frl.txt", "--month", "2026-10"},
         1,
         "xadrelo-calc: " + kLists + "standard_dec26frl.txt: o arquivo é a lista de 2026-12, não de 2026-10\n"},
        {{"--import-list", kLists + "absent.txt", "--month", "2026-10"},
         1,
         "xadrelo-calc: " + kLists + "absent.txt: arquivo ou diretório inexistente\n"},
        {{"--month", "2026-1", "--player", "x"},
         2,
         "xadrelo-calc: --month pede um mês AAAA-MM: 2026-1; veja xadrelo-calc --help\n"},
        {{"--month", "9999-12", "--player", "x"},
         2,
         "xadrelo-calc: --month pede um mês de 1971-07 (a primeira lista da FIDE) a " + nextMonthText() +
             ": 9999-12; veja xadrelo-calc --help\n"},
        {{"--month", "1970-01", "--import-list", kLists + "players_list_foa.txt"},
         2,
         "xadrelo-calc: --month pede um mês de 1971-07 (a primeira lista da FIDE) a " + nextMonthText() +
             ": 1970-01; veja xadrelo-calc --help\n"},
        {{"--month", "2026-01", "--history", "1"},
         2,
         "xadrelo-calc: --month só vale com --import-list ou --player; veja xadrelo-calc --help\n"},
        {{"--player", "x", "--fide"},
         2,
         "xadrelo-calc: --import-list, --player, --history, --check-list e --corrected-trf não valem com outras "
         "opções; veja "
         "xadrelo-calc --help\n"},
        {{"--history", "12a"}, 2, "xadrelo-calc: --history pede um ID FIDE: 12a; veja xadrelo-calc --help\n"},
        {{"--history", "12345678901234567890"},
         2,
         "xadrelo-calc: --history pede um ID FIDE: 12345678901234567890; veja xadrelo-calc --help\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        const auto result = calc(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
    }
    // A cut list: its line, and nothing imported.
    std::ifstream in(kLists + "players_list_foa.txt", std::ios::binary);
    std::string list((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = writeTemp("cut_players_list_foa.txt", list.substr(0, list.size() - 40));
    const auto refused = calc({"--import-list", cut, "--month", "2026-12"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "xadrelo-calc: " + cut +
                  ": linha 6: o arquivo parece cortado: a última linha termina antes do ano de nascimento\n");
    EXPECT_EQ(calc({"--player", "a"}).err,
              "xadrelo-calc: nenhuma lista de rating importada; importe uma com --import-list ARQUIVO\n");
}

// A month already held: refused in one line naming it and its players, the
// database unchanged, unless --replace.
TEST_F(ListCommands, MonthHeldIsReplacedOnlyWithReplace)
{
    const std::string list = kLists + "players_list_foa.txt";
    ASSERT_EQ(calc({"--import-list", list, "--month", "2026-11"}).exitCode, 0);
    const std::string other = writeTemp("other_players_list.txt", [] {
        std::ifstream in(kLists + "players_list_foa.txt", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2); // the header and one player
    }());
    const auto refused = calc({"--import-list", other, "--month", "2026-11"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "xadrelo-calc: " + other +
                               ": a lista de 2026-11 já foi importada, com 5 jogadores; para substituí-la, use "
                               "--replace\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(calc({"--player", "1701991"}).out.find("Aaberg"), std::string::npos);
    const auto replaced = calc({"--import-list", other, "--month", "2026-11", "--replace"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(replaced.out, "1 jogador lido; lista de 2026-11 (padrão, rápido e blitz)\n");
    EXPECT_EQ(calc({"--player", "1701991"}).out.find("Aaberg"), std::string::npos);
    const auto misplaced = calc({"--player", "a", "--replace"});
    EXPECT_EQ(misplaced.exitCode, 2);
    EXPECT_EQ(misplaced.err, "xadrelo-calc: --replace só vale com --import-list; veja xadrelo-calc --help\n");
}

// Parts joined by an apostrophe or a hyphen are words, and so is the joined
// form; a query of punctuation only has nothing to look for.
TEST_F(ListCommands, PlayerFindsThePartsOfJoinedNames)
{
    const std::string list = writeTemp("joined_players_list_foa.txt", [] {
        std::ifstream in(kLists + "players_list_foa.txt", std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "Aaberg, Anton        "; // as wide as the name it becomes
        return text.replace(text.find(from), from.size(), "O'Brien-Aaberg, Anton");
    }());
    ASSERT_EQ(calc({"--import-list", list, "--month", "2026-11"}).exitCode, 0);
    for (const char *query : {"brien", "obrien", "o'brien anton", "aaberg", "obrienaaberg"}) {
        SCOPED_TRACE(query);
        EXPECT_NE(calc({"--player", query}).out.find("1701991\tO'Brien-Aaberg, Anton"), std::string::npos);
    }
    for (const char *query : {"'", " - , "}) {
        const auto nothing = calc({"--player", query});
        EXPECT_EQ(nothing.exitCode, 1);
        EXPECT_EQ(nothing.err, "xadrelo-calc: --player \"" + std::string(query) +
                                   "\": nada a procurar (só espaços e pontuação); diga um nome ou um ID FIDE\n");
        EXPECT_EQ(nothing.out, "");
    }
}

TEST_F(ListCommands, DamagedDatabaseIsOneLineAndTheRestStillRuns)
{
    std::filesystem::create_directories(std::filesystem::path(databasePath()).parent_path());
    writeTemp("garbage", std::string(4096, 'x'));
    std::filesystem::copy_file(::testing::TempDir() + "garbage", databasePath());
    const auto result = calc({"--player", "silva"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "xadrelo-calc: " + databasePath() +
                              ": o banco de dados das listas está danificado; apague o arquivo e importe as listas de "
                              "novo\n");
    EXPECT_EQ(calc({"2000", "2100", "1"}).exitCode, 0);
}

// A database damaged after it was written opens and names its months: the
// fault is met only when a player is asked for, in the middle of a command
// that has read its files. Every command still says the one line of a
// damaged database, and nothing else, with status 1 (--check-list has
// written its header when the first player is asked for; --corrected-trf
// nothing).
TEST_F(ListCommands, DatabaseDamagedPastItsMonthsIsTheSameOneLine)
{
    ASSERT_EQ(calc({"--import-list", kLists + "players_list_foa.txt", "--month", "2026-12"}).exitCode, 0);
    xadrelo::testing::damagePlayersOf(databasePath());
    const std::string trf = writeTemp("damaged_list.trf", eventFile("2026/12/10"));
    const std::string damaged = "xadrelo-calc: " + databasePath() +
                                ": o banco de dados das listas está danificado; apague o arquivo e importe as listas "
                                "de novo\n";
    const struct {
        std::vector<std::string> arguments;
        std::string out;
    } cases[] = {
        {{"--fide", "--trf", trf}, ""},
        {{"--fide", "--explain", "--trf", trf}, ""},
        {{"--trf", trf}, ""}, // our method too rates from the list in force
        {{"--fide", "--period", trf}, ""},
        {{"--fide", "--k", "30", "--period", trf}, ""},
        {{"--check-list", trf}, "nº inicial\tnome\tcampo\tno arquivo\tna lista\n"},
        {{"--corrected-trf", trf}, ""}, // not a byte of a file half corrected
        {{"--history", "10207538"}, "mês\tpadrão\trápido\tblitz\n"},
        {{"--player", "10207538"},
         "ID FIDE\tnome\tfederação\tsexo\ttítulo\ttítulo feminino\toutros títulos\trating "
         "padrão\tpartidas\tK\trating rápido\tpartidas\tK\trating blitz\tpartidas\tK\tano de "
         "nascimento\tmarca\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + c.arguments[1]);
        const auto result = calc(c.arguments);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, damaged);
        EXPECT_EQ(result.out, c.out);
    }
    // A calculation of no event needs no list, and is not held up by it.
    EXPECT_EQ(calc({"--fide", "2000", "2100", "1"}).exitCode, 0);
}

TEST_F(ListCommands, FideKFromTheListInForce)
{
    const std::string trf = writeTemp("list_k.trf", eventFile("2026/12/10"));
    const auto without = calc({"--fide", "--trf", trf});
    ASSERT_EQ(without.exitCode, 0) << without.err;
    EXPECT_EQ(kColumn(without.out), (std::vector<std::string>{"20", "20", "20", "20"}));

    // A list of a month after the event's start is not in force: byte for
    // byte the same report.
    calc({"--import-list", kLists + "players_list_foa.txt", "--month", "2027-01"});
    EXPECT_EQ(calc({"--fide", "--trf", trf}).out, without.out);

    // December's list is: its standard K, 40 for the first, 10 for the second,
    // whatever their ratings say; Silva's ID (99999) it does not hold, so
    // FIDE's rule has him unrated; Souza, without an ID, keeps the rule's K.
    calc({"--import-list", kLists + "players_list_foa.txt", "--month", "2026-12"});
    const auto listed = calc({"--fide", "--trf", trf});
    EXPECT_EQ(kColumn(listed.out), (std::vector<std::string>{"40", "10", "", "20"}));
    // The start date in the other orders writers use picks the same list.
    EXPECT_EQ(calc({"--fide", "--trf", writeTemp("list_k_dmy.trf", eventFile("10/12/2026"))}).out, listed.out);
    EXPECT_EQ(calc({"--fide", "--trf", writeTemp("list_k_dots.trf", eventFile("10.12.2026"))}).out, listed.out);
    // An earlier start: November has no list, nothing changes.
    EXPECT_EQ(calc({"--fide", "--trf", writeTemp("list_k_nov.trf", eventFile("2026/11/30"))}).out, without.out);
    // --k still wins.
    const auto given = calc({"--fide", "--k", "15", "--trf", trf});
    EXPECT_EQ(kColumn(given.out), (std::vector<std::string>{"15", "15", "", "15"}));
    const auto explained = calc({"--fide", "--explain", "--trf", trf});
    EXPECT_NE(explained.out.find("(da lista em vigor)"), std::string::npos);

    // That event as a rating period is rated from the same list, the same
    // way (K is the period's fourth column).
    const auto period = calc({"--fide", "--period", trf});
    ASSERT_EQ(period.exitCode, 0) << period.err;
    std::istringstream lines(period.out);
    std::string line;
    std::getline(lines, line); // the titles
    std::vector<std::string> periodK;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 4; ++i)
            std::getline(fields, field, '\t');
        periodK.push_back(field);
    }
    EXPECT_EQ(periodK, (std::vector<std::string>{"40", "10", "", "20"}));
}

// A round robin of four from 2026/12/10: Doshtagir (1830 in the file; the
// list's 1840 at K 40, rapid 1836 at K 20) beats Aaberg (2390; the list's
// 2393, no rapid rating), draws Silva (an ID no list holds) and loses to
// Árbitro (2205; rapid 2150).
std::string roundRobin(const std::string &timeControl = "")
{
    return "012 Aberto de Teste\r\n042 2026/12/10\r\n052 2026/12/12\r\n" +
           (timeControl.empty() ? "" : "122 " + timeControl + "\r\n") +
           trfLine(1, "", "A E M, Doshtagir", 1830, "BAN", "10207538", "1974", "1.5",
                   "     2 w 1     3 b =     4 w 0") +
           trfLine(2, " IM", "Aaberg, Anton", 2390, "SWE", "1701991", "1972", "1.5", "     1 b 0     4 w =     3 b 1") +
           trfLine(3, "", "Silva, Ana", 2000, "BRA", "22204016", "1990", "1.5", "     4 w 1     1 w =     2 w 0") +
           trfLine(4, "", "Árbitro, José", 2205, "BRA", "12345678", "1980", "1.5", "     3 b 0     2 b =     1 b 1");
}

// A report's line of the player with that starting rank (or FIDE ID), split.
std::vector<std::string> fieldsOf(const std::string &report, const std::string &first)
{
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line))
        if (line.substr(0, line.find('\t')) == first) {
            std::vector<std::string> fields;
            std::size_t from = 0;
            for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
                fields.push_back(line.substr(from, tab - from));
            fields.push_back(line.substr(from)); // the last, empty or not
            return fields;
        }
    return {};
}

std::string joined(const std::vector<std::string> &fields, std::initializer_list<std::size_t> at)
{
    std::string text;
    for (const std::size_t i : at)
        text += (i < fields.size() ? fields[i] : "?") + "|";
    return text.substr(0, text.size() - 1);
}

// One event, every way it can be rated, one answer each: the same in
// --fide --trf (FIDE's rating, K, games, points, new rating, change, then
// the note), in --fide --period of the one file, and our method's rating
// in --trf.
TEST_F(ListCommands, OneEventOneAnswerWhateverRatesIt)
{
    const std::string standard = writeTemp("rr.trf", roundRobin());
    const std::string rapid = writeTemp("rr_rapid.trf", roundRobin("15 min + 10 s"));
    const std::string stale =
        "xadrelo-calc: aviso: lista FIDE de novembro de 2026 (a de dezembro de 2026 não foi importada)\n";
    const struct {
        const char *what;
        std::vector<std::string> months; // imported from the fixtures' combined list
        std::string file;
        std::vector<std::string> options;
        int rank;
        std::string fide; // rating|K|games|points|new rating|change|note
        std::string ours; // our method's old rating
        std::string err;
    } cases[] = {
        {"no list", {}, standard, {}, 1, "1830|20|3|1.5|1851|+21.00|jogador com rating", "1830", ""},
        {"the list in force", {"2026-12"}, standard, {}, 1, "1840|40|2|1|1873|+32.80|jogador com rating", "1840", ""},
        {"a stale list", {"2026-11"}, standard, {}, 1, "1840|40|2|1|1873|+32.80|jogador com rating", "1840", stale},
        {"an ID the list lacks",
         {"2026-12"},
         standard,
         {},
         3,
         "||3|1.5|||ID FIDE 22204016 fora da lista FIDE de dezembro de 2026; menos de 5 partidas",
         "2000",
         ""},
        {"rapid by the time control",
         {"2026-12"},
         rapid,
         {},
         1,
         "1836|20|1|0|1833|-2.80|jogador com rating",
         "1836",
         ""},
        {"rapid asked for",
         {"2026-12"},
         standard,
         {"--rapid"},
         1,
         "1836|20|1|0|1833|-2.80|jogador com rating",
         "1836",
         ""},
        {"standard asked for",
         {"2026-12"},
         rapid,
         {"--standard"},
         1,
         "1840|40|2|1|1873|+32.80|jogador com rating",
         "1840",
         ""},
        {"the file's ratings",
         {"2026-12"},
         standard,
         {"--file-ratings"},
         1,
         "1830|40|3|1.5|1872|+42.00|jogador com rating",
         "1830",
         ""},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setenv("XDG_DATA_HOME", (data_ / std::to_string(++n)).c_str(), 1);
        for (const std::string &month : c.months)
            ASSERT_EQ(calc({"--import-list", kLists + "players_list_foa.txt", "--month", month}).exitCode, 0);
        const auto run = [&](const std::vector<std::string> &mode) {
            std::vector<std::string> arguments = c.options;
            arguments.insert(arguments.end(), mode.begin(), mode.end());
            arguments.push_back(c.file);
            const auto result = calc(arguments);
            EXPECT_EQ(result.exitCode, 0) << result.err;
            EXPECT_EQ(result.err, c.err);
            return result.out;
        };
        const std::string rank = std::to_string(c.rank);
        EXPECT_EQ(joined(fieldsOf(run({"--fide", "--trf"}), rank), {2, 3, 4, 5, 6, 7, 10}), c.fide);
        // The period names a player by his FIDE ID.
        const char *const ids[] = {"", "10207538", "1701991", "22204016", "12345678"};
        const std::vector<std::string> period = fieldsOf(run({"--fide", "--period"}), ids[c.rank]);
        EXPECT_EQ(joined(period, {2, 3, 5, 6, 7, 8}), c.fide.substr(0, c.fide.rfind('|')));
        EXPECT_EQ(joined(fieldsOf(run({"--trf"}), rank), {2}), c.ours);
    }
}

TEST_F(ListCommands, CheckListShowsEveryDifference)
{
    const std::string trf = writeTemp("check.trf", eventFile("2026/12/10"));
    const auto noList = calc({"--check-list", trf});
    EXPECT_EQ(noList.exitCode, 1);
    EXPECT_EQ(noList.err,
              "xadrelo-calc: nenhuma lista de rating importada de um mês até o início do torneio (2026/12/10)\n");

    calc({"--import-list", kLists + "players_list_foa.txt", "--month", "2026-12"});
    const auto result = calc({"--check-list", trf});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.out, "nº inicial\tnome\tcampo\tno arquivo\tna lista\n"
                          "2\tÅberg, Anton\trating\t2390\t2393\n"
                          "2\tÅberg, Anton\tnome\tÅberg, Anton\tAaberg, Anton\n"
                          "3\tSilva, Ana\tID FIDE\t99999\tfora da lista\n");
    EXPECT_EQ(result.err, "");

    // The name's letters as the list's, in other case and spacing: the same.
    std::string fixed = eventFile("2026/12/10");
    fixed.replace(fixed.find("Åberg, Anton"), std::string("Åberg, Anton").size(), "AABERG,Anton ");
    fixed.replace(fixed.find("2390"), 4, "2393");
    fixed.replace(fixed.find("99999"), 5, "     ");
    const auto clean = calc({"--check-list", writeTemp("check_clean.trf", fixed)});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_EQ(clean.out, "nº inicial\tnome\tcampo\tno arquivo\tna lista\n");
}

// One line of a standard list in the layout of FIDE's monthly text files.
std::string listLine(const char *id, const char *name, const char *fed, const char *title, int rating)
{
    char line[200];
    std::snprintf(line, sizeof line, "%-15s%-61s%-4s%-4s%-5s%-5s%-15s%-4s%-6d%-4d%-3d%-6s\r\n", id, name, fed, "M",
                  title, "", "", "", rating, 0, 10, "1990");
    return line;
}

// Norms read the list in force as every FIDE figure: base.trf gives Ana a GM
// norm on its own ratings (Ra 21620 / 9 -> 2402, 78 %, dp 220, Rp 2622).
// November's list has Gert at 2290, not 2500, and lacks Nico's ID, so that
// he is unrated (1400) and the one raised to the GM floor: 2290 + 2480 +
// 2460 + 2420 + 2400 + 2380 + 2350 + 2330 + 2200 = 21310, Ra 21310 / 9 =
// 2367.8 -> 2368, under 2380, and Rp 2368 + 220 = 2588: no GM norm.
TEST_F(ListCommands, NormsTakeTheRatingsOfTheListInForce)
{
    const std::string trf = std::string(TRF_FIXTURES) + "norms/base.trf";
    const std::string applicant = "1\tAplicante, Ana\t";
    const auto byFile = calc({"--norms", "--trf", trf});
    EXPECT_NE(byFile.out.find(applicant + "GM\t9\t7\t2402\t2622\tsim\t9\t\t\n"), std::string::npos) << byFile.out;

    std::string list = "ID Number      Name                                                         Fed Sex Tit  WTit "
                       "OTit           FOA NOV26 Gms K  B-day Flag\r\n";
    list += listLine("2000001", "Aplicante, Ana", "BRA", "FM", 2350);
    list += listLine("2000002", "Alemao, Gert", "GER", "GM", 2290);
    list += listLine("2000003", "Frances, Guy", "FRA", "GM", 2480);
    list += listLine("2000004", "Espanhol, Gil", "ESP", "GM", 2460);
    list += listLine("2000005", "Alemao, Ivo", "GER", "IM", 2420);
    list += listLine("2000006", "Frances, Ivan", "FRA", "IM", 2400);
    list += listLine("2000007", "Brasileiro, Ian", "BRA", "IM", 2380);
    list += listLine("2000008", "Brasileiro, Fabio", "BRA", "FM", 2350);
    list += listLine("2000009", "Brasileiro, Fred", "BRA", "FM", 2330);
    const auto imported = calc({"--import-list", writeTemp("standard_nov26frl.txt", list), "--month", "2026-11"});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;

    const auto byList = calc({"--norms", "--explain", "--trf", trf});
    EXPECT_EQ(byList.exitCode, 0) << byList.err;
    EXPECT_NE(byList.out.find(applicant + "GM\t9\t7\t2368\t2588\tnão\t\t\tRa 2368, mínimo 2380; Rp 2588, mínimo "
                                          "2600\n"),
              std::string::npos)
        << byList.out;
    EXPECT_NE(byList.out.find("  rodada 1: 2 Alemao, Gert, GM, 2290, GER, 1, conta\n"), std::string::npos);
    EXPECT_NE(byList.out.find("  rodada 9: 10 Argentino, Nico, sem rating (1400), ARG, =, conta\n"
                              "  partidas 9 (mínimo 9): sim\n"),
              std::string::npos);
    EXPECT_NE(byList.out.find("  piso 2200: 10 Argentino, Nico, de 1400\n"), std::string::npos);

    // --file-ratings: the file's ratings stand, Gert's 2500 with them.
    const auto asWritten = calc({"--norms", "--file-ratings", "--explain", "--trf", trf});
    EXPECT_EQ(asWritten.exitCode, 0) << asWritten.err;
    EXPECT_NE(asWritten.out.find("  rodada 1: 2 Alemao, Gert, GM, 2500, GER, 1, conta\n"), std::string::npos)
        << asWritten.out;
}

// The same lines ended by CR alone, as old Mac writers end them.
std::string withCrEnds(std::string text)
{
    for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; ++at)
        text.erase(at + 1, 1);
    return text;
}

// The file's text in Windows-1252, as older writers save it: every
// character of these files is Latin-1.
std::string windows1252(const std::string &utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        out += c < 0x80 ? static_cast<char>(c)
                        : static_cast<char>(((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    }
    return out;
}

// Every figure of --fide --trf but the name, the one thing the corrected
// file may say otherwise.
std::string figuresOf(const std::string &report)
{
    std::string figures;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t nameStart = line.find('\t') + 1;
        figures += line.substr(0, nameStart) + line.substr(line.find('\t', nameStart)) + '\n';
    }
    return figures;
}

TEST_F(ListCommands, CorrectedTrfTakesTheListsValuesAndKeepsEveryOtherByte)
{
    // Round 1: 1-2 and 3-4; round 2: 1-3 and 2-4. Player 2's name differs
    // from the list's in case and accents only, and his title is the code
    // of the list's; player 4's ID is not on the list.
    // Padded in characters, as most writers pad.
    const std::string aberg = "Åberg, Anton" + std::string(21, ' ');
    const std::string original =
        "012 Aberto Corrigido\r\n042 2026/12/10\r\n102 Fulano de Tal\r\nXYZ um registro desconhecido\r\n" +
        trfLine(1, "", "A E M, Doshtagir", 1830, "BAN", "10207538", "", "2.0", "     2 w 1     3 b 1") +
        trfLine(2, "  f", "ARBITRO, Jose", 2205, "BRA", "12345678", "1980", "0.5", "     1 b 0     4 w =") +
        trfLine(3, " IM", aberg.c_str(), 2390, "BRA", "1701991", "1972/01/01", "1.0", "     4 w 1     1 w 0") +
        trfLine(4, "", "Silva, Ana", 2000, "BRA", "99999", "1990", "0.5", "     3 b 0     2 b =");
    const std::string expected =
        "012 Aberto Corrigido\r\n042 2026/12/10\r\n102 Fulano de Tal\r\nXYZ um registro desconhecido\r\n" +
        trfLine(1, "", "A E M, Doshtagir", 1840, "BAN", "10207538", "1974      ", "2.0", "     2 w 1     3 b 1") +
        trfLine(2, "  f", "ARBITRO, Jose", 2205, "BRA", "12345678", "1980", "0.5", "     1 b 0     4 w =") +
        trfLine(3, " IM", "Aaberg, Anton", 2393, "SWE", "1701991", "1972/01/01", "1.0", "     4 w 1     1 w 0") +
        trfLine(4, "", "Silva, Ana", 2000, "BRA", "99999", "1990", "0.5", "     3 b 0     2 b =");
    const std::string told = "001 nº 1: rating 1830 → 1840\n"
                             "001 nº 1: ano de nascimento em branco → 1974\n"
                             "001 nº 3: rating 2390 → 2393\n"
                             "001 nº 3: nome Åberg, Anton → Aaberg, Anton\n"
                             "001 nº 3: federação BRA → SWE\n";
    const std::string path = writeTemp("to_correct.trf", original);
    const auto noList = calc({"--corrected-trf", path});
    EXPECT_EQ(noList.exitCode, 1);
    EXPECT_EQ(noList.out, "");
    EXPECT_EQ(noList.err,
              "xadrelo-calc: nenhuma lista de rating importada de um mês até o início do torneio (2026/12/10)\n");

    ASSERT_EQ(calc({"--import-list", kLists + "players_list_foa.txt", "--month", "2026-12"}).exitCode, 0);
    const struct {
        const char *what;
        std::string original, expected;
    } cases[] = {
        {"UTF-8, CRLF", original, expected},
        {"Windows-1252, CR", windows1252(withCrEnds(original)), windows1252(withCrEnds(expected))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string in = writeTemp("to_correct.trf", c.original);
        const auto corrected = calc({"--corrected-trf", in});
        EXPECT_EQ(corrected.exitCode, 0) << corrected.err;
        EXPECT_EQ(corrected.out, c.expected);
        EXPECT_EQ(corrected.err, told);

        // Read back, the corrected file gives the figures the original
        // gives with the same list.
        const std::string out = writeTemp("corrected.trf", corrected.out);
        EXPECT_EQ(figuresOf(calc({"--fide", "--trf", out}).out), figuresOf(calc({"--fide", "--trf", in}).out));
        EXPECT_EQ(figuresOf(calc({"--trf", out}).out), figuresOf(calc({"--trf", in}).out));

        // Nothing left to correct: the same bytes, and not a word.
        const auto again = calc({"--corrected-trf", out});
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(again.out, corrected.out);
        EXPECT_EQ(again.err, "");
    }
}

} // namespace
