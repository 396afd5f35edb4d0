// xadrelo-calc --fide --period on tournament report files.

#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using xadrelo::testing::runProcess;

// Binary mode keeps "\r\n" and "\n" as the test wrote them. The stream is a temporary that closes
// at the end of its statement, so the content is on disk before the path goes to a child process.
// A name used twice overwrites the earlier file.
std::string writeTemp(const std::string &name, const std::string &content)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// A player record with its FIDE ID; rounds as "     2 w 1" each.
std::string record(int rank, const std::string &name, const std::string &rating, const std::string &fideId,
                   const std::string &rounds)
{
    // Pads on the left to a fixed column width: "21" in 11 columns gets nine spaces. The text must
    // not be longer than the width, for the subtraction is unsigned and would wrap. The same holds
    // for a name over 33 characters below.
    const auto right = [](const std::string &text, std::size_t width) {
        return std::string(width - text.size(), ' ') + text;
    };
    // The number stands twice in the record, as the starting number and as the final rank after
    // the points.
    const std::string r = right(std::to_string(rank), 4);
    // The fields sit at fixed columns, so a space more or less here shifts all that follow. The
    // points stay 0.0 whatever the rounds say; the points the tests expect come from the results
    // in the rounds.
    return "001 " + r + " m    " + name + std::string(33 - name.size(), ' ') + " " + right(rating, 4) + " BRA " +
           right(fideId, 11) + " 1990/01/01  0.0 " + r + rounds + "\n";
}

// Splits the report into rows of cells, the header being row 0. The newline that ends the text
// opens no further row.
std::vector<std::vector<std::string>> tsvRows(const std::string &text)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        rows.emplace_back();
        std::size_t from = 0;
        // Each tab closes a cell, an empty one included, so "a", two tabs and "b" give three
        // cells.
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            rows.back().push_back(line.substr(from, tab - from));
        // What follows the last tab is a cell too, even when empty, so a row has one cell more
        // than it has tabs and the column indices hold.
        rows.back().push_back(line.substr(from));
    }
    return rows;
}

// A period of one event: the columns it shares with --fide --trf are the
// same to the byte, for every fixture, with the rule's K and with --k.
TEST(Period, OneEventIsItsFideReport)
{
    const char *const fixtures[] = {"round_robin.trf",
                                    "cr_only.trf",
                                    "windows1252.trf",
                                    "swiss40.trf",
                                    "bom.trf",
                                    "trimmed_lowercase.trf",
                                    "trf2026.trf",
                                    "junior_dates.trf",
                                    "mixed_encoding.trf",
                                    "writers/off_list.trf",
                                    "writers/in_progress.trf",
                                    "writers/byte_padded.trf",
                                    "writers/one_sided_forfeit.trf"};
    // name, rating, K, games, points, new rating, change: where each stands.
    const std::pair<std::size_t, std::size_t> shared[] = {{1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 6}, {6, 7}, {7, 8}};
    for (const char *fixture : fixtures) {
        // The empty list adds no option and leaves K to the rule. It is spelled out as a vector
        // because the loop takes the type of its elements from it.
        for (const std::vector<std::string> &k : {std::vector<std::string>{}, {"--k", "15"}}) {
            const std::string path = std::string(FIXTURES) + fixture;
            std::vector<std::string> trf = {"--fide", "--trf", path}, period = {"--fide", "--period", path};
            // The option goes after the path in both runs, so for --period the list of files has
            // to end where --k begins.
            trf.insert(trf.end(), k.begin(), k.end());
            period.insert(period.end(), k.begin(), k.end());
            const auto event = runProcess(XADRELO_CALC, trf);
            const auto one = runProcess(XADRELO_CALC, period);
            // These are ASSERTs because the rows of a failed run are not worth comparing; the
            // first one to fail ends the test, later fixtures included.
            ASSERT_EQ(event.exitCode, 0) << fixture << event.err;
            ASSERT_EQ(one.exitCode, 0) << fixture << one.err;
            const auto eventRows = tsvRows(event.out);
            const auto periodRows = tsvRows(one.out);
            // Rows are matched by position, so the counts must agree before any is indexed, and
            // the two reports must also list the players in the same order.
            ASSERT_EQ(periodRows.size(), eventRows.size()) << fixture;
            EXPECT_EQ(periodRows[0],
                      (std::vector<std::string>{"ID FIDE", "nome", "rating anterior", "K", "torneios", "partidas",
                                                "pontos contados", "novo rating", "variação"}));
            for (std::size_t row = 1; row < eventRows.size(); ++row) {
                // The width is held first, since the columns below are read up to index 8.
                ASSERT_EQ(periodRows[row].size(), 9u) << fixture << " row " << row;
                // The number of events is the period's own column. It stands at index 4 and pushes
                // those after it one place to the right, which is why games are 4 in the one
                // report and 5 in the other.
                EXPECT_EQ(periodRows[row][4], "1") << fixture << " row " << row;
                // Cells are compared as text, so the sign and decimals of the change must agree
                // too. Column 0 is left out of the pairs.
                for (const auto &[e, p] : shared)
                    EXPECT_EQ(periodRows[row][p], eventRows[row][e])
                        << fixture << " row " << row << " column " << eventRows[0][e];
            }
        }
    }
}

// Ana (2000) beats a 1905 in one event (D 95, PD .63: +.37) and a 1900 in
// the next (D 100, PD .64: +.36): +7.40 and +7.20 at K 20, +14.60 for the
// period, rounded once to +15 (each event alone rounds to +7). Her
// opponents played one event each.
TEST(Period, ExplainShowsEachEventThenTheRoundingOnce)
{
    const std::string a =
        writeTemp("period_a.trf", "012 Aberto A\n042 2026/12/05\n" + record(1, "Ana", "2000", "1", "     2 w 1") +
                                      record(2, "Bia", "1905", "2", "     1 b 0"));
    // Ana is number 2 here and number 1 in the first file, so it is her FIDE ID, 1, that joins the
    // two events. The first lines end in "\r\n" and the date is written day first, unlike the
    // first file; the expected report shows the event's name with no carriage return after it.
    const std::string b =
        writeTemp("period_b.trf", "012 Aberto B\r\n042 12/12/2026\r\n" + record(1, "Cid", "1900", "3", "     2 b 0") +
                                      record(2, "Ana", "2000", "1", "     1 w 1"));
    const auto r = runProcess(XADRELO_CALC, {"--fide", "--explain", "--period", a, b});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A player's games are numbered on through the events, so Ana's second event opens with
    // partida 2, while the subtotal starts again in each. Her dR is summed before K is applied:
    // 0.37 + 0.36 = 0.73, times 20 is 14.60. Bia and Cid score 0 against a PD of 0.37 and 0.36, so
    // their changes are -7.40 and -7.20, both rounded to -7.
    EXPECT_EQ(r.out, "ID FIDE\tnome\trating anterior\tK\ttorneios\tpartidas\tpontos contados\tnovo rating\tvariação\n"
                     "1\tAna\t2000\t20\t2\t2\t2\t2015\t+14.60\n"
                     "  torneio " +
                         a +
                         ": Aberto A\n"
                         "  partida 1: adversário 1905, D 95, PD 0.63, pontos 1, dR +0.37\n"
                         "  subtotal dR +0.37\n"
                         "  torneio " +
                         b +
                         ": Aberto B\n"
                         "  partida 2: adversário 1900, D 100, PD 0.64, pontos 1, dR +0.36\n"
                         "  subtotal dR +0.36\n"
                         "  n 2\n"
                         "  K 20 (rating abaixo de 2400)\n"
                         "  soma dR +0.73\n"
                         "  variação +14.60\n"
                         "  variação arredondada +15\n"
                         "  novo rating 2015\n"
                         "2\tBia\t1905\t20\t1\t1\t0\t1898\t-7.40\n"
                         "  torneio " +
                         a +
                         ": Aberto A\n"
                         "  partida 1: adversário 2000, D 95, PD 0.37, pontos 0, dR -0.37\n"
                         "  subtotal dR -0.37\n"
                         "  n 1\n"
                         "  K 20 (rating abaixo de 2400)\n"
                         "  soma dR -0.37\n"
                         "  variação -7.40\n"
                         "  variação arredondada -7\n"
                         "  novo rating 1898\n"
                         "3\tCid\t1900\t20\t1\t1\t0\t1893\t-7.20\n"
                         "  torneio " +
                         b +
                         ": Aberto B\n"
                         "  partida 1: adversário 2000, D 100, PD 0.36, pontos 0, dR -0.36\n"
                         "  subtotal dR -0.36\n"
                         "  n 1\n"
                         "  K 20 (rating abaixo de 2400)\n"
                         "  soma dR -0.36\n"
                         "  variação -7.20\n"
                         "  variação arredondada -7\n"
                         "  novo rating 1893\n");
    // Each event alone rounds Ana's change on its own: +7.
    const auto alone = runProcess(XADRELO_CALC, {"--fide", "--trf", a});
    // The newline in front ties the match to the start of a row. Had the period rounded event by
    // event, Ana would stand at 2000 + 7 + 7 = 2014 and not at 2015.
    EXPECT_NE(alone.out.find("\n1\tAna\t2000\t20\t1\t1\t2007\t+7.40\t"), std::string::npos) << alone.out;
}

// Every refusal is one line on standard error and nothing on standard output.
TEST(Period, RefusalsAreOneLine)
{
    const std::string roundRobin = std::string(FIXTURES) + "round_robin.trf";
    const std::string crOnly = std::string(FIXTURES) + "cr_only.trf";
    const std::string selfPaired = std::string(FIXTURES) + "faults/self_paired.trf";
    // The tail shared by both refusals of a repeated event, with the event's name and dates. One
    // case gives the same path twice and the other two different files, so a comparison of paths
    // alone would not pass both.
    const std::string sameEvent = "são o mesmo torneio: Torneio Aberto de Teste, 01/12/2026 a 05/12/2026\n";
    const std::string first =
        writeTemp("period_rated.trf", "012 Semana 1\n042 2026/12/01\n" + record(1, "Ana", "2000", "21", "     2 w 1") +
                                          record(2, "Bia", "1800", "22", "     1 b 0"));
    // Ana keeps her ID, 21, but has 2010 where the first file has 2000. Name and date differ from
    // the first file's, so the pair is not taken for one event, and Bia's rating agrees, which
    // leaves Ana as the one clash to report.
    const std::string other = writeTemp("period_rerated.trf", "012 Semana 2\n042 2026/12/08\n" +
                                                                  record(1, "Ana", "2010", "21", "     2 w 1") +
                                                                  record(2, "Bia", "1800", "22", "     1 b 0"));
    // Wrong use of the options ends with the pointer to --help and exit code 2. The refusals that
    // concern the files themselves have exit code 1 and no pointer.
    const auto wrongUse = [](const std::string &reason) {
        return "xadrelo-calc: " + reason + "; veja xadrelo-calc --help\n";
    };
    // The err field holds how standard error must begin. It is the full line with its newline in
    // all cases but the file the reader refuses, where it stops after the path.
    struct Case {
        const char *what;
        std::vector<std::string> arguments;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {"one file twice",
         {"--fide", "--period", roundRobin, roundRobin},
         1,
         "xadrelo-calc: " + roundRobin + " e " + roundRobin + " " + sameEvent},
        {"one event, other line ends",
         {"--fide", "--period", roundRobin, crOnly},
         1,
         "xadrelo-calc: " + roundRobin + " e " + crOnly + " " + sameEvent},
        {"two ratings of one player",
         {"--fide", "--period", first, other},
         1,
         "xadrelo-calc: ID FIDE 21 (Ana): rating 2000 em " + first + ", rating 2010 em " + other +
             "; os torneios de um período usam uma só lista\n"},
        {"a file the reader refuses",
         {"--fide", "--period", roundRobin, selfPaired},
         1,
         "xadrelo-calc: " + selfPaired + ": "},
        {"a missing file",
         {"--fide", "--period", roundRobin, "/nonexistent/x.trf"},
         1,
         "xadrelo-calc: /nonexistent/x.trf: arquivo ou diretório inexistente\n"},
        {"without --fide",
         {"--period", roundRobin},
         2,
         wrongUse("--period só vale com --fide: o método do adversário médio calcula um torneio por vez")},
        {"no file", {"--fide", "--period"}, 2, wrongUse("--period pede ao menos um arquivo")},
        {"with --trf",
         {"--fide", "--period", roundRobin, "--trf", roundRobin},
         2,
         wrongUse("--period não vale com --trf nem --batch")},
        {"twice", {"--fide", "--period", roundRobin, "--period", crOnly}, 2, wrongUse("--period repetida")},
    };
    for (const Case &c : cases) {
        const auto r = runProcess(XADRELO_CALC, c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        // Comparing as many characters as the case gives lets one table hold both full messages
        // and the open one. A shorter message gives a shorter substring and fails without
        // throwing.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.what;
        // Counting newlines holds the open case to one line as well, and shows that nothing such
        // as a second report follows the message.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    }
    // The reader's message is the one --trf gives.
    const auto trf = runProcess(XADRELO_CALC, {"--fide", "--trf", selfPaired});
    // This holds the rest of the message that the table leaves open. The faulty file comes second
    // in the period, yet the text must be the same as when it is read alone, with no word of the
    // file before it.
    EXPECT_EQ(runProcess(XADRELO_CALC, {"--fide", "--period", roundRobin, selfPaired}).err, trf.err);
}

} // namespace
