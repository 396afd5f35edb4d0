// Reading tournament report files into events.

#include "trf/tournament_report.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using xadrelo::trf::Event;
using xadrelo::trf::readTournamentReport;
using xadrelo::trf::ReportError;

// Two players, every field filled; the second record trimmed after a round
// paired but not played, with lower-case codes.
const std::string kHeader = "012 Aberto de Inverno\r\n022 Porto Alegre \r\n042 2025/12/28\r\n052 03.01.2026\r\n";
const std::string kAna =
    "001    1 fWIM Ana Souza                         2210 BRA     2101234 2008/05/17  1.5    1     2 w w  0000 - H";
const std::string kBia =
    "001    2 m    Bia                               1900 POR           2 1990        0.0    2     1 b l     1 w";

TEST(TournamentReport, ReadsEveryFieldOfARecordAndTheHeader)
{
    const Event e = readTournamentReport(kHeader + kAna + "\r\n" + kBia + "\r\n");
    EXPECT_EQ(e.name, "Aberto de Inverno");
    EXPECT_EQ(e.place, "Porto Alegre");
    EXPECT_EQ(e.roundCount(), 2u);
    EXPECT_EQ(e.startDate, "2025/12/28");
    EXPECT_EQ(e.endDate, "03.01.2026");
    EXPECT_EQ(e.year(), 2026); // the end date's year, wherever it stands in the date
    ASSERT_EQ(e.players.size(), 2u);

    const auto &ana = e.players[0];
    EXPECT_EQ(ana.line, 5);
    EXPECT_EQ(ana.startingRank, 1);
    EXPECT_EQ(ana.sex, "f");
    EXPECT_EQ(ana.title, "WIM");
    EXPECT_EQ(ana.name, "Ana Souza");
    EXPECT_EQ(ana.rating, 2210);
    EXPECT_EQ(ana.federation, "BRA");
    EXPECT_EQ(ana.fideNumber, "2101234");
    EXPECT_EQ(ana.birthDate, "2008/05/17");
    EXPECT_EQ(ana.birthYear(), 2008);
    EXPECT_EQ(ana.points, "1.5");
    ASSERT_EQ(ana.rounds.size(), 2u);
    EXPECT_EQ(ana.rounds[0].opponent, 2);
    EXPECT_EQ(ana.rounds[0].colour, 'W');
    EXPECT_EQ(ana.rounds[0].result, 'W'); // a win not rated, written in lower case
    EXPECT_EQ(ana.rounds[1].opponent, 0); // a half-point bye
    EXPECT_EQ(ana.rounds[1].result, 'H');

    const auto &bia = e.players[1];
    EXPECT_EQ(bia.title, "");
    EXPECT_EQ(bia.birthYear(), 1990);
    ASSERT_EQ(bia.rounds.size(), 2u);
    EXPECT_EQ(bia.rounds[0].result, 'L');
    EXPECT_EQ(bia.rounds[1].opponent, 1);
    EXPECT_EQ(bia.rounds[1].colour, 'W');
    EXPECT_EQ(bia.rounds[1].result, 'Z'); // trimmed away: not played
    EXPECT_EQ(e.player(2), &bia);
    EXPECT_EQ(e.player(3), nullptr);
}

TEST(TournamentReport, YearAndBirthYearOnlyWhenWritten)
{
    Event e;
    e.startDate = "2024/07/01";
    EXPECT_EQ(e.year(), 2024);
    e.endDate = "7 de julho";
    EXPECT_EQ(e.year(), 2024); // no year in the end date: the start date's
    e.startDate = "";
    EXPECT_EQ(e.year(), std::nullopt);
    xadrelo::trf::Player p;
    for (const char *date : {"", "19", "31.12.10", "199x/01/01"}) {
        p.birthDate = date;
        EXPECT_EQ(p.birthYear(), std::nullopt) << date;
    }
    // The four-digit year wherever the writer put it.
    for (const char *date : {"2010/12/31", "31.12.2010", "31/12/2010", "2010", "  2010-12-31"}) {
        p.birthDate = date;
        EXPECT_EQ(p.birthYear(), 2010) << date;
    }
}

TEST(TournamentReport, DatesInEveryFormWritersUse)
{
    using xadrelo::trf::Date;
    const std::pair<const char *, std::optional<Date>> cases[] = {
        {"2020/05/10", Date{2020, 5, 10}},
        {"2020-05-10", Date{2020, 5, 10}},
        {"2020.5.1", Date{2020, 5, 1}},
        {"10/05/2020", Date{2020, 5, 10}},
        {"10.05.2020", Date{2020, 5, 10}},
        {" 10-05-2020 ", Date{2020, 5, 10}},
        {"May 10, 2020", Date{2020, 5, 10}},
        {"10 May 2020", Date{2020, 5, 10}},
        {"10 sept 2020", Date{2020, 9, 10}},
        {"2024/02/29", Date{2024, 2, 29}},
        {"2023/02/29", std::nullopt}, // no leap day that year
        {"2020/13/01", std::nullopt},
        {"10/05/20", std::nullopt},
        {"2020", std::nullopt},
        {"10 de maio de 2020", std::nullopt},
        {"", std::nullopt},
        {"Ma 10, 2020", std::nullopt},
    };
    for (const auto &[text, date] : cases)
        EXPECT_EQ(xadrelo::trf::parseDate(text), date) << text;
}

// Lines end in LF, CRLF or CR alone, mixed; line numbers count them all.
TEST(TournamentReport, MixedLineEndingsAndRecordsOfOtherKinds)
{
    const std::string file =
        "012 X\r\r\n### comentário\n" + kAna + "\r" + "BRA    3 m    Cid" + "\n" + kBia + "\r\nXXR 2\tdois";
    const Event e = readTournamentReport(file);
    ASSERT_EQ(e.players.size(), 2u);
    EXPECT_EQ(e.players[0].line, 4);
    EXPECT_EQ(e.players[1].line, 6);
    try {
        readTournamentReport("012 X\r\r\n\n" + kAna + "\r" + kBia.substr(0, 50) + "x1\n");
        FAIL() << "no error";
    } catch (const ReportError &error) {
        EXPECT_EQ(error.line(), 5);
        EXPECT_EQ(error.message(), "linha 5: o rating (colunas 49 a 52) não é um número: '19x1'");
    }
}

// The arbiters as pairing programs write them: a title before the name, the
// FIDE ID after it in parentheses or alone, or neither; an empty 112 as
// some write one when there is no deputy.
TEST(TournamentReport, ArbitersWithTheirFideIdsWhereWritten)
{
    const Event e = readTournamentReport("102 IA Mikel Larreategi Arana (22232540)\r\n112 \r\n112\r\n"
                                         "112 FA Van der Berg, Jan 1234567\r\n112 NA Rui Lima\r\n" +
                                         kAna + "\r\n" + kBia + "\r\n");
    EXPECT_EQ(e.chiefArbiter, "IA Mikel Larreategi Arana (22232540)");
    EXPECT_EQ(e.deputyArbiters, (std::vector<std::string>{"FA Van der Berg, Jan 1234567", "NA Rui Lima"}));

    const struct {
        const char *written;
        const char *name;
        const char *fideId;
    } cases[] = {
        {"IA Mikel Larreategi Arana (22232540)", "IA Mikel Larreategi Arana", "22232540"},
        {"IA Van der Berg, Jan ( 1234567 )", "IA Van der Berg, Jan", "1234567"},
        {"FA Van der Berg, Jan 1234567", "FA Van der Berg, Jan", "1234567"},
        {"IA Nikolay Todorov", "IA Nikolay Todorov", ""},
        {"Ana Souza (BRA)", "Ana Souza (BRA)", ""}, // a federation, not an ID
        {"João Silva 2º", "João Silva 2º", ""},     // no number of an ID
        {"Rui Lima 123", "Rui Lima 123", ""},       // too short for one
        {"(22232540)", "(22232540)", ""},           // an ID without a name names no one
    };
    for (const auto &c : cases) {
        const xadrelo::trf::Arbiter arbiter = xadrelo::trf::arbiterOf(c.written);
        EXPECT_EQ(arbiter.name, c.name) << c.written;
        EXPECT_EQ(arbiter.fideId, c.fideId) << c.written;
    }
}

TEST(TournamentReport, FileFaults)
{
    const auto message = [](const std::string &file, std::size_t maxBytes) {
        try {
            readTournamentReport(file, maxBytes);
        } catch (const ReportError &e) {
            EXPECT_EQ(e.line(), 0);
            return e.message();
        }
        return std::string("no error");
    };
    const std::string one = kAna.substr(0, 60) + "\n";
    EXPECT_EQ(message(one, one.size()), "no error");
    EXPECT_EQ(message(one + " ", one.size()), "o arquivo passa de 61 bytes, o limite de um relatório de torneio");
    EXPECT_EQ(message(kHeader, 1000), "nenhum registro de jogador (001) no arquivo");
    EXPECT_EQ(message(std::string("\xFF\xFE"
                                  "0\0"
                                  "0\0"
                                  "1\0",
                                  8),
                      1000),
              "o arquivo está em UTF-16; salve-o como UTF-8 ou Windows-1252");
    EXPECT_EQ(message(std::string("0\0"
                                  "0\0"
                                  "1\0"
                                  " \0"
                                  " \0"
                                  " \0"
                                  "1\0"
                                  " \0",
                                  16),
                      1000),
              "o arquivo está em UTF-16; salve-o como UTF-8 ou Windows-1252"); // without its byte order mark
}

// One line of a record, two lines of a game, and where the message sends
// the user.
TEST(TournamentReport, RecordsAndGamesThatCannotBeRight)
{
    // Two players who drew each other in round 1, as the fields stand.
    const std::string a = "001    1 m    Ana                               2000 BRA           1 1990/01/01  0.5    1";
    const std::string b = "001    2 m    Bia                               1900 BRA           2 1990/01/01  0.5    2";
    const struct {
        std::string file;
        std::int64_t line;
        std::string message;
    } cases[] = {
        {a + "     2 w =\n" + b + "     1 b =\n", 0, "no error"},
        {a + "     2 w =\n" + b + "     1 b =  0000 - Z\n", 0, "no error"}, // a round more, not played
        {"001       m    Ana\n", 1, "linha 1: o número inicial (colunas 5 a 8) está em branco"},
        {"001    0 m    Ana\n", 1, "linha 1: o número inicial (colunas 5 a 8) é 0; os números começam em 1"},
        {a.substr(0, 46) + "xx" + a.substr(48) + "\n", 1,
         "linha 1: coluna 48 deveria estar em branco (o nome invade o rating?)"},
        {a.substr(0, 52) + "0" + a.substr(53) + "\n", 1,
         "linha 1: coluna 53 deveria estar em branco (o rating invade a federação?)"},
        {a + "      2 w =\n", 1, "linha 1: coluna 96 deveria estar em branco (rodada 1 fora das suas colunas?)"},
        {a + " 12345 w =\n", 1, "linha 1: coluna 91 deveria estar em branco (rodada 1 fora das suas colunas?)"},
        {a + "     2 w =\n" + b + "     1 x =\n", 2, "linha 2: rodada 1: cor desconhecida na coluna 97: 'x'"},
        {a + "     2 w ?\n" + b + "     1 b =\n", 1, "linha 1: rodada 1: resultado desconhecido na coluna 99: '?'"},
        // "*": paired, not played yet; nothing to compare unless the other
        // side says the game was played.
        {a + "     2 w *\n" + b + "     1 b *\n", 0, "no error"},
        {a + "  0000 - *\n" + b + "  0000 - *\n", 0, "no error"},
        {a + "     2 w *\n" + b + "     1 b =\n", 1,
         "rodada 1: a linha 2 diz que 2 empatou com 1, a linha 1 diz que 1 ainda não jogou com 2"},
        // A forfeit written by one side only: never rated, so read; a game
        // played written by one side only stays refused (below).
        {a + "     2 w +\n" + b + "  0000 - H\n", 0, "no error"},
        {a + "     2 w -\n" + b + "\n", 0, "no error"},
        {a + "     2 w +\n" + b + "     3 b 1\n" +
             "001    3 m    Cid                               1800 BRA           3 1990/01/01  0.0    3     2 w 0\n",
         1, "rodada 1: a linha 1 diz que 1 venceu 2 por W.O., a linha 2 diz que 2 jogou com 3"},
        // Blanks and TABs after the last field are padding; a TAB inside the
        // record is not.
        {a + "     2 w =\t\n" + b + "     1 b =   \t  \n", 0, "no error"},
        {a + "\t  2 w =\n", 1, "linha 1: TAB na coluna 90: o registro de jogador usa colunas fixas"},
        {a + "     1 w =\n", 1, "linha 1: rodada 1: o jogador 1 está emparceirado consigo mesmo (colunas 92 a 95)"},
        {a + "     2 w 1\n" + b + "     1 b 1\n", 1,
         "rodada 1: a linha 1 diz que 1 venceu 2, a linha 2 diz que 2 venceu 1"},
        {a + "     2 w +\n" + b + "     1 b =\n", 1,
         "rodada 1: a linha 1 diz que 1 venceu 2 por W.O., a linha 2 diz que 2 empatou com 1"},
        {a + "     2 w -\n" + b + "     1 b -\n", 0, "no error"}, // both forfeited
        {a + "     2 w =\n" + b + "     1 w =\n", 1, "rodada 1: as linhas 1 e 2 dão as brancas a 1 e a 2"},
        {a + "     2 w =\n" + b + "\n", 1,
         "rodada 1: a linha 1 diz que 1 empatou com 2, a linha 2 não dá partida de 2 nessa rodada"},
        {a + "     2 w =\n" + b + "     1 b =\n" +
             "001    3 m    Cid                               1800 BRA           3 1990/01/01  0.0    3     2 b 0\n",
         2, "rodada 1: a linha 3 diz que 3 perdeu para 2, a linha 2 diz que 2 jogou com 1"},
        // A download cut short: the last record ends early, and players
        // above the last one are named.
        {a + "     2 w =     3 b 1\n" + b + "     1 b", 2,
         "linha 2: o arquivo parece cortado nesta linha, a última: ela termina antes das outras, e há adversários "
         "acima de 2, o maior número inicial"},
    };
    for (const auto &c : cases) {
        std::string message = "no error";
        std::int64_t line = 0;
        try {
            readTournamentReport(c.file);
        } catch (const ReportError &e) {
            message = e.message();
            line = e.line();
        }
        EXPECT_EQ(message, c.message) << c.file;
        EXPECT_EQ(line, c.line) << c.file;
    }
}

// Writers that pad to a byte count (PHP's str_pad, C's printf) put every
// field after a UTF-8 name one column left per extra byte: such a record is
// read in bytes when only bytes put its fields in their columns.
TEST(TournamentReport, Utf8RecordsPaddedByBytes)
{
    const std::string name = "Zufiria, Iñaki"; // 14 characters, 15 bytes
    const auto record = [&](std::size_t blanks) {
        return "001    1 m    " + name + std::string(blanks, ' ') + kAna.substr(47);
    };
    const std::string inBytes = record(47 - 14 - name.size());
    const std::string inCharacters = record(47 - 14 - 14);
    for (const std::string &line : {inBytes, inCharacters}) {
        const Event e = readTournamentReport(line + "\n" + kBia + "\n");
        EXPECT_EQ(e.players[0].name, name);
        EXPECT_EQ(e.players[0].rating, 2210);
        EXPECT_EQ(e.players[0].fideNumber, "2101234");
        EXPECT_EQ(e.players[0].rounds[0].opponent, 2);
    }
    // The same bytes in Windows-1252 count one column each: nothing to undo.
    const std::string latin = "001    1 m    Zufiria, I\xf1"
                              "aki" +
                              std::string(19, ' ') + kAna.substr(47);
    EXPECT_EQ(readTournamentReport(latin + "\n" + kBia + "\n").players[0].rating, 2210);
    // Read neither way: the fault is told in the format's own columns.
    try {
        readTournamentReport(record(47 - 14 - name.size() - 1) + "\n" + kBia + "\n");
        FAIL() << "no error";
    } catch (const ReportError &error) {
        EXPECT_EQ(error.message(), "linha 1: coluna 48 deveria estar em branco (o nome invade o rating?)");
    }
}

// Blanks after the last round are padding, not a round more.
TEST(TournamentReport, TrailingBlanksAddNoRound)
{
    const Event e = readTournamentReport(kAna + std::string(25, ' ') + "\t\r\n" + kBia + "          \r\n");
    EXPECT_EQ(e.roundCount(), 2u);
    EXPECT_EQ(e.players[1].rounds.size(), 2u);
}

// Each line in its own encoding: one name retyped in Windows-1252 in a
// UTF-8 file moves no other line's columns.
TEST(TournamentReport, EncodingIsDecidedLineByLine)
{
    const std::string utf8 = "001    1 m    Müller                            2000 BRA";
    const std::string latin = "001    2 m    J\xfcrgen                            1608 GER";
    const Event e = readTournamentReport(utf8 + "\n" + latin + "\n");
    EXPECT_EQ(e.players[0].name, "Müller");
    EXPECT_EQ(e.players[0].rating, 2000);
    EXPECT_EQ(e.players[1].name, "Jürgen");
    EXPECT_EQ(e.players[1].rating, 1608);
}

} // namespace
