// xadrelo-calc --trf on tournament report files.

#include "tests/support/process.h"
#include "trf/tournament_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

using xadrelo::testing::runProcess;

// A six-player round robin (fixtures/round_robin.trf, CRLF endings, UTF-8
// names). Counted games are wins, draws and losses against rated opponents;
// player 4 is unrated, 2 beat 3 by forfeit in round 4, and in round 5
// player 3 had a full-point bye and player 6 a half-point bye.
//
// The expected ratings, worked out by hand from the six-byte values
// (T is a table value as stored: the 40-bit significand nearest to it):
//  1 João (2100, K 30): lost to 6, beat 2, drew 3 and 5; the draw with 4
//    does not count. n 4, W 2, A = 8400 / 4 = 2100, difference 0, P 0.5,
//    We 2 exactly: 2100, change 0.
//  2 Márcia (1950, K 30): drew 5 and 6, lost to 1. n 3, W 1,
//    A = 6300 / 3 = 2100, difference 150: the 0.70 band, stored as
//    0.7 - 0.2 / 2^40, so P = 0.3 + 0.2 / 2^40 (fits 40 bits exactly) and
//    We = 3P = 0.9 + 0.6 / 2^40, also exact. X = 1950 + 30 (1 - We)
//    = 1953 - 18 / 2^40: cut to 1952, not the 1953 of decimal arithmetic.
//  3 Luís (2250, K 15): beat 5, drew 1; the win over 4, the forfeit and the
//    bye do not count. n 2, W 1.5, A 1950, difference 300: the 0.85 band,
//    stored as 0.85 + 0.4 / 2^40 = P; We = 1.7 + 0.8 / 2^40 (exact).
//    X = 2250 + 15 (1.5 - We) = 2247 - 12 / 2^40: 2246, not 2247.
//  4 Zé: unrated, so no new rating; 5 games against rated players,
//    1.5 points (beat 5, drew 1, lost to 3, 6 and 2).
//  5 Ana (1800, K 45): drew 2 and 1, lost to 3 and 6. n 4, W 1,
//    A = 8700 / 4 = 2175, difference 375: the 0.91 band, stored as
//    0.91 - 0.4 / 2^40, P = store(0.09 + 0.4 / 2^40) = 0.09000000000014552;
//    We = store(4P) = 0.3600000000005821. X = 1800 + 45 (1 - We)
//    = 1828.79999999997: 1828.
//  6 Cláudio (2400, K 10): beat 1 and 5, drew 2. n 3, W 2.5,
//    A = 5850 / 3 = 1950, difference 450: the 0.94 band, stored a little
//    below 0.94; We = store(3 x 0.9399999999995998) = 2.819999999999709.
//    X = 2400 + 10 (2.5 - We) = 2396.800000000003: 2396.
//
// The last three columns, performance rating Ra + dp(p) over the counted
// games, first rating and note:
//  1 A 8400 / 4 = 2100, p .50, dp 0: 2100.
//  2 A 2100, p 1/3 = .33, dp -125: 1975.
//  3 A 3900 / 2 = 1950, p .75, dp 193: 2143.
//  4 A 10500 / 5 = 2100, p .30, dp -149: 1951. First rating: with two draws
//    against 1800, 14100 / 7 = 2014.29 and p' 2.5 / 7 = .36, dp -102:
//    1912.29, so 1912.
//  5 A 2175, p .25, dp -193: 1982.
//  6 A 1950, p 2.5 / 3 = .83, dp 273: 2223.
const std::string kExpected = "nº inicial\tnome\trating anterior\tpartidas\tpontos contados\tnovo rating\tvariação"
                              "\tdesempenho\trating inicial\tobservação\n"
                              "1\tJoão Silva\t2100\t4\t2\t2100\t0"
                              "\t2100\t\tjogador com rating\n"
                              "2\tMárcia Gonçalves\t1950\t3\t1\t1952\t+2"
                              "\t1975\t\tjogador com rating\n"
                              "3\tLuís Araújo\t2250\t2\t1.5\t2246\t-4"
                              "\t2143\t\tjogador com rating\n"
                              "4\tZé Ninguém\t\t5\t1.5\t\t"
                              "\t1951\t1912\t\n"
                              "5\tAna Conceição\t1800\t4\t1\t1828\t+28"
                              "\t1982\t\tjogador com rating\n"
                              "6\tCláudio Brandão\t2400\t3\t2.5\t2396\t-4"
                              "\t2223\t\tjogador com rating\n";

std::string writeTemp(const std::string &name, const std::string &content)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// The same event as real writers write it: every file gives the same report,
// byte for byte and in UTF-8.
TEST(Trf, RoundRobinAsWritersWriteIt)
{
    const char *files[] = {
        "round_robin.trf",       // CRLF, UTF-8
        "cr_only.trf",           // CR alone ends each line
        "windows1252.trf",       // LF, names in Windows-1252
        "bom.trf",               // a byte order mark before the first player record
        "trimmed_lowercase.trf", // trailing blanks trimmed, result codes in lower case, a round paired but not played
        "trf2026.trf",           // comments, a column guide, national-rating records, TABs in header records
        "mixed_encoding.trf",    // UTF-8 with one record retyped in Windows-1252
        "junior_dates.trf",      // TABs after 042 and 052, birth dates as 31.12.2010 and after the event
    };
    for (const char *file : files) {
        const auto r = runProcess(XADRELO_CALC, {"--trf", std::string(FIXTURES) + file});
        EXPECT_EQ(r.exitCode, 0) << file << ": " << r.err;
        EXPECT_EQ(r.out, kExpected) << file;
        EXPECT_EQ(r.err, "") << file;
    }
}

TEST(Trf, ExplainFollowsEachRatedPlayer)
{
    const auto r = runProcess(XADRELO_CALC, {"--explain", "--trf", std::string(FIXTURES) + "round_robin.trf"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("2\tMárcia Gonçalves\t1950\t3\t1\t1952\t+2\t1975\t\tjogador com rating\n  n 3\n  W 1\n  S "
                         "6300\n  A 2100\n  D 150\n"
                         "  P 0.3000000000001819\n  We 0.9000000000005457\n  K 30\n  X 1952.9999999999836291\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("4\tZé Ninguém\t\t5\t1.5\t\t\t1951\t1912\t\n5\t"), std::string::npos) << r.out;
}

// A player record with its fields in their columns, padded byte by byte;
// rounds are 10-column blocks from column 90.
std::string playerLine(int rank, const std::string &name, const std::string &rating, const std::string &rounds)
{
    const auto right = [](const std::string &text, std::size_t width) {
        return std::string(width - text.size(), ' ') + text;
    };
    const std::string r = right(std::to_string(rank), 4);
    return "001 " + r + " m    " + name + std::string(33 - name.size(), ' ') + " " + right(rating, 4) + " BRA " +
           right(std::to_string(rank), 11) + " 1990/01/01  0.0 " + r + rounds;
}

// One byte per column in a Latin-1 file, UTF-8 in the report; a player with
// no counted game.
TEST(Trf, Latin1NamesAndNoCountedGames)
{
    const std::string line1 = playerLine(1, "Jo\xe3o", "2000", "     2 w =  0000 - H");
    const std::string line2 = playerLine(2, "Rui", "", "     1 b =");
    const auto r = runProcess(XADRELO_CALC, {"--trf", writeTemp("latin1.trf", line1 + "\n" + line2 + "\n")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Rui's draw with a 2000 is a performance of 2000, but one game gives no
    // first rating.
    EXPECT_EQ(r.out, "nº inicial\tnome\trating anterior\tpartidas\tpontos contados\tnovo rating\tvariação"
                     "\tdesempenho\trating inicial\tobservação\n"
                     "1\tJoão\t2000\t0\t0\t\t"
                     "\t\t\tjogador com rating\n"
                     "2\tRui\t\t1\t0.5\t\t"
                     "\t2000\t\tmenos de 5 partidas\n");
}

// By FIDE's rule: a junior (born 2008, event ending in 2026) gets K 40, a
// player born 2007 does not; an unrated player has no K; a rated player
// whose only game was against the unrated one has K but no new rating.
TEST(Trf, FideReportWithAJuniorAndAnUnratedPlayer)
{
    const auto player = [](int rank, const std::string &name, const std::string &rating, const std::string &born,
                           const std::string &rounds) {
        std::string line = playerLine(rank, name, rating, rounds);
        return line.replace(69, 10, born);
    };
    const std::string file = "012 Aberto\n042 2025/12/28\n052 2026/01/03\n" +
                             player(1, "Ana", "2000", "2008/05/17", "     2 w 1     3 b 1") + "\n" +
                             player(2, "Bia", "2100", "2007/01/01", "     1 b 0  0000 - H") + "\n" +
                             player(3, "Cid", "", "1990/01/01", "     4 b =     1 w 0") + "\n" +
                             player(4, "Duda", "1900", "1990      ", "     3 w =  0000 - H") + "\n";
    const auto r = runProcess(XADRELO_CALC, {"--fide", "--trf", writeTemp("fide.trf", file)});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Ana: beat 2100 (PD .36, dR +.64), K 40: +25.60 -> 2026; her win over Cid
    // does not count. Bia: lost to 2000 (PD .64, dR -.64), K 20: -12.80 -> 2087.
    // Cid, unrated, played two rated players. Duda played only Cid.
    // Performance: Ana 2100 + 800, Bia 2000 - 800, Cid 3900 / 2 = 1950 with
    // p .25 (dp -193).
    EXPECT_EQ(r.out, "nº inicial\tnome\trating anterior\tK\tpartidas\tpontos contados\tnovo rating\tvariação"
                     "\tdesempenho\trating inicial\tobservação\n"
                     "1\tAna\t2000\t40\t1\t1\t2026\t+25.60"
                     "\t2900\t\tjogador com rating\n"
                     "2\tBia\t2100\t20\t1\t0\t2087\t-12.80"
                     "\t1200\t\tjogador com rating\n"
                     "3\tCid\t\t\t2\t0.5\t\t"
                     "\t1757\t\tmenos de 5 partidas\n"
                     "4\tDuda\t1900\t20\t0\t0\t\t"
                     "\t\t\tjogador com rating\n");
}

TEST(Trf, MalformedFilesStopWithTheLineAndColumn)
{
    const std::string head = "012 Teste\r\n";
    const std::string a = "001    1 m    Ana                               2000 BRA           1 1990/01/01  1.0    1";
    const std::string b = "001    2 m    Bia                               1900 BRA           2 1990/01/01  0.0    2";
    const std::pair<std::string, std::string> cases[] = {
        {head + "001  1\r\n", "linha 2: registro de jogador curto demais para o número inicial (colunas 5 a 8)"},
        {head + "001 12345 m    Ana\r\n", "linha 2: o número inicial não cabe nas colunas 5 a 8: '12345'"},
        {head + "001   x1 m    Ana                               2000\r\n",
         "linha 2: o número inicial (colunas 5 a 8) não é um número: 'x1'"},
        {head + a + "     2 w 1\r\n" + "001    2 m    Bia                               19x0\r\n",
         "linha 3: o rating (colunas 49 a 52) não é um número: '19x0'"},
        {head + a + "     9 w 1\r\n" + b + "     1 b 0\r\n",
         "linha 2: o adversário 9 (colunas 92 a 95) não é um jogador do torneio"},
        {head + a + "     2 w 1\r\n" + b + "     1 b 0\r\n" + a + "\r\n",
         "linha 4: número inicial repetido (colunas 5 a 8): 1"},
        {head + a + "     x w 1\r\n", "linha 2: o adversário (colunas 92 a 95) não é um número: 'x'"},
        {head + a + "\t9 w 1\r\n", "linha 2: TAB na coluna 90: o registro de jogador usa colunas fixas"},
        {"001    1 m    Jo\xc3\xa3o\tSilva\n", "linha 1: TAB na coluna 19: o registro de jogador usa colunas fixas"},
        {"", "nenhum registro de jogador (001) no arquivo"},
        {head + "042 2026/12/01\r\nXXR 5\r\n", "nenhum registro de jogador (001) no arquivo"},
    };
    int i = 0;
    for (const auto &[content, message] : cases) {
        const std::string path = writeTemp("bad" + std::to_string(i++) + ".trf", content);
        const auto r = runProcess(XADRELO_CALC, {"--trf", path});
        EXPECT_EQ(r.exitCode, 1) << message;
        EXPECT_EQ(r.out, "") << message; // nothing half printed
        EXPECT_EQ(r.err, "xadrelo-calc: " + path + ": " + message + "\n");
    }
}

// Files edited by hand or cut short, each a line or two changed from the
// round robin: refused with the line and the columns, nothing printed.
TEST(Trf, VisiblyWrongFilesAreRefused)
{
    const std::pair<const char *, std::string> cases[] = {
        {"name_letter_added.trf", "linha 11: coluna 53 deveria estar em branco (o rating invade a federação?)"},
        {"name_letter_removed.trf", "linha 14: coluna 48 deveria estar em branco (o nome invade o rating?)"},
        {"contradicting_results.trf",
         "rodada 1: a linha 10 diz que 1 perdeu para 6, a linha 15 diz que 6 perdeu para 1"},
        {"cut_off.trf", "linha 14: o arquivo parece cortado nesta linha, a última: ela termina antes das outras, e há "
                        "adversários acima de 5, o maior número inicial"},
        {"unknown_result.trf", "linha 12: rodada 1: resultado desconhecido na coluna 99: '?'"},
        {"unknown_colour.trf", "linha 13: rodada 1: cor desconhecida na coluna 97: 'x'"},
        {"self_paired.trf", "linha 13: rodada 1: o jogador 4 está emparceirado consigo mesmo (colunas 92 a 95)"},
        {"rank_zero.trf", "linha 15: o número inicial (colunas 5 a 8) é 0; os números começam em 1"},
        {"utf16.trf", "o arquivo está em UTF-16; salve-o como UTF-8 ou Windows-1252"},
    };
    for (const auto &[file, message] : cases) {
        const std::string path = std::string(FIXTURES) + "faults/" + file;
        for (const char *mode : {"--explain", "--fide"}) {
            const auto r = runProcess(XADRELO_CALC, {mode, "--trf", path});
            EXPECT_EQ(r.exitCode, 1) << file;
            EXPECT_EQ(r.out, "") << file;
            EXPECT_EQ(r.err, "xadrelo-calc: " + path + ": " + message + "\n") << file;
        }
    }
}

// What real writers write that a strict reading refused, one fixture each
// (fixtures/writers, the writer named at its top): read, with the figures
// FIDE's rule gives.
//  off_list: 0951 and 0001 (a national list's ratings) and 4000 (a slip) make
//    their players FIDE-unrated: no K, no FIDE figures, and games against
//    them count for neither FIDE's rule nor the performance. Bia (1500) beat
//    Cid (1600), her only game against a listed rating: D -100, PD .36,
//    20 x .64 = +12.80, 1513; Cid the mirror, 1587. Ana's Rp over Bia (lost)
//    and Cid (drawn): Ra 1550, p .25, dp -193: 1357; Dan's over Cid (drawn)
//    and Bia (won): 1550 + 193 = 1743.
//  in_progress: round 3 paired, marked '*': nothing counts. Ana (2000) beat
//    Bia (D 100, .64) and lost to Cid (D 200, .76): 20 x (.36 - .76) = -8.00;
//    Bia 20 x (-.36 + .24) = -2.40, 1898; Cid 20 x (.36 + .76) = +22.40;
//    Dan 20 x (-.36 - .24) = -12.00.
//  byte_padded: 2105 beat 1980, D 125, PD .67: +6.60 each way.
//  one_sided_forfeit: the forfeit counts for neither; Ana (2000) beat Cid
//    (1800), D 200, PD .76: 20 x .24 = +4.80.
TEST(Trf, WhatRealWritersWriteIsRead)
{
    const std::string titles = "nº inicial\tnome\trating anterior\tK\tpartidas\tpontos contados\tnovo rating\tvariação"
                               "\tdesempenho\trating inicial\tobservação\n";
    const std::pair<const char *, std::string> cases[] = {
        {"off_list.trf", "1\tAna Murphy\t951\t\t2\t0.5\t\t\t1357\t\trating fora da lista da FIDE\n"
                         "2\tBia Byrne\t1500\t20\t1\t1\t1513\t+12.80\t2400\t\tjogador com rating\n"
                         "3\tCid Kelly\t1600\t20\t1\t0\t1587\t-12.80\t700\t\tjogador com rating\n"
                         "4\tDan Walsh\t4000\t\t2\t1.5\t\t\t1743\t\trating fora da lista da FIDE\n"
                         "5\tEli Ryan\t1\t\t0\t0\t\t\t\t\trating fora da lista da FIDE\n"},
        {"in_progress.trf", "1\tAna\t2000\t20\t2\t1\t1992\t-8.00\t1850\t\tjogador com rating\n"
                            "2\tBia\t1900\t20\t2\t1\t1898\t-2.40\t1850\t\tjogador com rating\n"
                            "3\tCid\t1800\t20\t2\t2\t1822\t+22.40\t2650\t\tjogador com rating\n"
                            "4\tDan\t1700\t20\t2\t0\t1688\t-12.00\t1050\t\tjogador com rating\n"
                            "5\tEva\t1650\t20\t0\t0\t\t\t\t\tjogador com rating\n"},
        {"byte_padded.trf", "1\tZufiria, Iñaki\t2105\t20\t1\t1\t2112\t+6.60\t2780\t\tjogador com rating\n"
                            "2\tMüller, Jürgen\t1980\t20\t1\t0\t1973\t-6.60\t1305\t\tjogador com rating\n"},
        {"one_sided_forfeit.trf", "1\tAna\t2000\t20\t1\t1\t2005\t+4.80\t2600\t\tjogador com rating\n"
                                  "2\tBia\t1900\t20\t0\t0\t\t\t\t\tjogador com rating\n"
                                  "3\tCid\t1800\t20\t1\t0\t1795\t-4.80\t1200\t\tjogador com rating\n"},
    };
    for (const auto &[file, players] : cases) {
        const auto r = runProcess(XADRELO_CALC, {"--fide", "--trf", std::string(FIXTURES) + "writers/" + file});
        EXPECT_EQ(r.exitCode, 0) << file << ": " << r.err;
        EXPECT_EQ(r.out, titles + players) << file;
    }
    // Our method still rates the ratings the file gives: Ana's 951 against
    // all three opponents.
    const auto average = runProcess(XADRELO_CALC, {"--trf", std::string(FIXTURES) + "writers/off_list.trf"});
    EXPECT_NE(average.out.find("\n1\tAna Murphy\t951\t3\t1.5\t"), std::string::npos) << average.out;
}

// The junior's K 40 from a year the file gives in any of its forms, and not
// from a birth year after the event.
TEST(Trf, JuniorFromEveryDateForm)
{
    const auto r = runProcess(XADRELO_CALC, {"--fide", "--trf", std::string(FIXTURES) + "junior_dates.trf"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Ana, born 31.12.2010, a junior in 2026: K 40 x +.39 = +15.60.
    EXPECT_NE(r.out.find("\n5\tAna Conceição\t1800\t40\t4\t1\t1816\t+15.60\t"), std::string::npos) << r.out;
    // Márcia, "born" 2030: not a junior, K 20 as in the plain file.
    EXPECT_NE(r.out.find("\n2\tMárcia Gonçalves\t1950\t20\t3\t1\t1948\t-1.60\t"), std::string::npos) << r.out;
}

// The report's last three columns (performance, first rating, note) are
// what --performance --batch answers for each player's games typed as
// fields: ratings as texts, an unrated opponent's left empty, the report's
// codes as results; byes and games reported unrated are no game to type.
TEST(Trf, PerformanceColumnsAreTheBatchsAnswers)
{
    for (const char *name : {"round_robin.trf", "cr_only.trf", "windows1252.trf", "swiss40.trf", "bom.trf",
                             "trimmed_lowercase.trf", "trf2026.trf"}) {
        std::ifstream file(std::string(FIXTURES) + name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const xadrelo::trf::Event event = xadrelo::trf::readTournamentReport(bytes);
        std::string batch;
        for (const xadrelo::trf::Player &player : event.players) {
            batch += player.rating ? std::to_string(player.rating) : "";
            for (const xadrelo::trf::Round &round : player.rounds) {
                if (round.opponent == 0 || std::string_view("1=0+-").find(round.result) == std::string_view::npos)
                    continue;
                const std::int32_t opponent = event.player(round.opponent)->rating;
                batch += '\t' + (opponent ? std::to_string(opponent) : "") + '\t' + round.result;
            }
            batch += '\n';
        }
        const auto answers = runProcess(XADRELO_CALC, {"--performance", "--batch"}, batch);
        ASSERT_EQ(answers.exitCode, 0) << name << answers.err;
        const auto report = runProcess(XADRELO_CALC, {"--trf", std::string(FIXTURES) + name});
        ASSERT_EQ(report.exitCode, 0) << name << report.err;
        std::istringstream lines(report.out), answer(answers.out);
        std::string line, expected;
        std::getline(lines, line); // the titles
        std::size_t players = 0;
        while (std::getline(lines, line) && std::getline(answer, expected)) {
            std::size_t at = line.size();
            for (int tabs = 0; tabs < 3; ++tabs)
                at = line.rfind('\t', at - 1);
            EXPECT_EQ(line.substr(at + 1), expected) << name;
            ++players;
        }
        EXPECT_EQ(players, event.players.size()) << name;
    }
}

TEST(Trf, UnreadableFileAndUsage)
{
    const auto missing = runProcess(XADRELO_CALC, {"--trf", "/nonexistent/event.trf"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "xadrelo-calc: /nonexistent/event.trf: arquivo ou diretório inexistente\n");
    EXPECT_EQ(runProcess(XADRELO_CALC, {"--trf"}).exitCode, 2);
    EXPECT_EQ(runProcess(XADRELO_CALC, {"--trf", std::string(FIXTURES) + "round_robin.trf", "2000"}).exitCode, 2);
    EXPECT_EQ(runProcess(XADRELO_CALC, {"--trf", std::string(FIXTURES) + "round_robin.trf", "--batch"}).exitCode, 2);
}

} // namespace
