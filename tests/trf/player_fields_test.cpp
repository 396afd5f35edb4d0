// Writing fields back into player records: each in its columns, aligned as
// the format has it, and not one other byte of the file changed.

#include "trf/player_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xadrelo::trf::FieldWrite;
using xadrelo::trf::PlayerField;
using xadrelo::trf::readTournamentReport;
using xadrelo::trf::ReportError;
using xadrelo::trf::withPlayerFields;

const std::string kAna =
    "001    1 wWIM Ana Souza                         2210 BRA     2101234 2008/05/17  1.5    1     2 w +";
const std::string kBia = "001    2 m    Bia                               1900 POR           2";

// A byte order mark, every kind of line end, a record no reader knows, a
// trimmed record, and no end after the last line.
std::string file(const std::string &ana, const std::string &bia)
{
    return "\xEF\xBB\xBF"
           "012 Aberto\r042 2026/12/10\r\n" +
           ana + "\r\n###  comentário\n" + bia + "\nZZZ 1 extensão";
}

std::string written(const std::string &in, const std::vector<FieldWrite> &writes)
{
    return withPlayerFields(in, readTournamentReport(in), writes);
}

TEST(PlayerFields, EachFieldInItsColumnsAndEveryOtherByteKept)
{
    const struct {
        PlayerField field;
        std::string value;
        std::string ana; // the record after
    } cases[] = {
        {PlayerField::Rating, "1760",
         "001    1 wWIM Ana Souza                         1760 BRA     2101234 2008/05/17  1.5    1     2 w +"},
        {PlayerField::Rating, "980",
         "001    1 wWIM Ana Souza                          980 BRA     2101234 2008/05/17  1.5    1     2 w +"},
        {PlayerField::Rating, "",
         "001    1 wWIM Ana Souza                              BRA     2101234 2008/05/17  1.5    1     2 w +"},
        {PlayerField::Title, "IM",
         "001    1 w IM Ana Souza                         2210 BRA     2101234 2008/05/17  1.5    1     2 w +"},
        {PlayerField::Title, "",
         "001    1 w    Ana Souza                         2210 BRA     2101234 2008/05/17  1.5    1     2 w +"},
        {PlayerField::Name, "Souza, Ana Maria",
         "001    1 wWIM Souza, Ana Maria                  2210 BRA     2101234 2008/05/17  1.5    1     2 w +"},
        {PlayerField::Name, "Souza, Ana Maria de Oliveira Lima", // all 33 columns
         "001    1 wWIM Souza, Ana Maria de Oliveira Lima 2210 BRA     2101234 2008/05/17  1.5    1     2 w +"},
        {PlayerField::Name, "Müller, Jürgen", // two letters of two bytes, each one column
         "001    1 wWIM Müller, Jürgen                    2210 BRA     2101234 2008/05/17  1.5    1     2 w +"},
        {PlayerField::Federation, "POR",
         "001    1 wWIM Ana Souza                         2210 POR     2101234 2008/05/17  1.5    1     2 w +"},
        {PlayerField::BirthDate, "2008",
         "001    1 wWIM Ana Souza                         2210 BRA     2101234 2008        1.5    1     2 w +"},
    };
    const std::string in = file(kAna, kBia);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ana);
        const std::string out = written(in, {{3, c.field, c.value}});
        EXPECT_EQ(out, file(c.ana, kBia));
        readTournamentReport(out); // still a file our reader takes whole
    }
}

TEST(PlayerFields, ATrimmedRecordIsPaddedUpToTheField)
{
    EXPECT_EQ(written(file(kAna, kBia), {{5, PlayerField::BirthDate, "1990"}, {5, PlayerField::Rating, "1905"}}),
              file(kAna, "001    2 m    Bia                               1905 POR           2 1990      "));
}

TEST(PlayerFields, EachLineKeepsItsEncodingAndItsWritersColumns)
{
    // A Windows-1252 file: the name written in Windows-1252, and so is an
    // ASCII record of the same file.
    const std::string ana1252 =
        "001    1 wWIM Ana Ara\xFAjo                        2210 BRA     2101234 2008/05/17  1.5    1     2 w +";
    EXPECT_EQ(written(file(ana1252, kBia), {{5, PlayerField::Name, "Bia Gonçalves"}}),
              file(ana1252, "001    2 m    Bia Gon\xE7"
                            "alves                     1900 POR           2"));
    // A writer that padded in bytes: the name written back padded in bytes.
    const std::string byBytes =
        "001    1 wWIM Müller, Jürgen                  2210 BRA     2101234 2008/05/17  1.5    1     2 w +";
    const std::string in = file(byBytes, kBia);
    ASSERT_TRUE(readTournamentReport(in).players[0].byteColumns);
    EXPECT_EQ(written(in, {{3, PlayerField::Name, "Müller, Jörg"}}),
              file("001    1 wWIM Müller, Jörg                    2210 BRA     2101234 2008/05/17  1.5    1     2 w +",
                   kBia));
}

TEST(PlayerFields, AValueThatDoesNotFitIsAFaultNeverAShiftedRecord)
{
    const std::string ana1252 =
        "001    1 wWIM Ana Ara\xFAjo                        2210 BRA     2101234 2008/05/17  1.5    1     2 w +";
    const struct {
        std::string in;
        FieldWrite write;
        std::string message;
    } cases[] = {
        {file(kAna, kBia),
         {3, PlayerField::Name, "Souza, Ana Maria de Oliveira Limas"},
         "linha 3: o nome 'Souza, Ana Maria de Oliveira Limas' não cabe nas colunas 15 a 47"},
        {file(kAna, kBia), {3, PlayerField::Rating, "10000"}, "linha 3: o rating '10000' não cabe nas colunas 49 a 52"},
        {file(ana1252, kBia),
         {3, PlayerField::Name, "Łukasz"},
         "linha 3: o nome 'Łukasz' tem um caractere que o Windows-1252 do arquivo não escreve"},
        {file(kAna, kBia),
         {2, PlayerField::Rating, "1"},
         "linha 2: a linha não é um registro de jogador (001) do "
         "arquivo lido"},
    };
    for (const auto &c : cases) {
        try {
            written(c.in, {c.write});
            ADD_FAILURE() << c.message;
        } catch (const ReportError &e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

} // namespace
