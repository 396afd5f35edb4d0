// The words both front ends say of figures and faults.

#include "event/texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

using namespace xadrelo::event;

TEST(Texts, NumbersAsPeopleWriteThem)
{
    const std::pair<std::int64_t, const char *> signedCases[] = {
        {400, "+4.00"}, {-1840, "-18.40"}, {0, "0.00"}, {5, "+0.05"}, {-5, "-0.05"}, {123456, "+1234.56"},
    };
    for (const auto &[hundredths, text] : signedCases)
        EXPECT_EQ(signedHundredthsText(hundredths), text);
    EXPECT_EQ(hundredthsText(57), "0.57");
    EXPECT_EQ(hundredthsText(100), "1.00");
    EXPECT_EQ(halfPointsText(0), "0");
    EXPECT_EQ(halfPointsText(3), "1.5");
    EXPECT_EQ(halfPointsText(1), "0.5");
}

TEST(Texts, FaultsQuoteWhatWasTyped)
{
    EXPECT_EQ(invalidResultMessage("x"), "resultado inválido: 'x'");
    EXPECT_EQ(offFideListMessage(true, "999"), "rating do adversário fora da lista da FIDE (1000 a 3500): 999");
    EXPECT_EQ(offFideListMessage(false, "4000"), "rating do jogador fora da lista da FIDE (1000 a 3500): 4000");
    EXPECT_EQ(kSourceText(xadrelo::FideKReason::Rating, 20), "rating abaixo de 2400");
    EXPECT_EQ(kSourceText(xadrelo::FideKReason::Rating, 10), "rating 2400 ou mais");
    EXPECT_EQ(firstRatingNoteText(xadrelo::FirstRatingNote::None), "");
}

// What the list has where it differs, and a cell's tooltip: a value the
// list leaves blank, a title by its code in the file, a blank the list fills.
TEST(Texts, WhatTheListSaysWhereItDiffers)
{
    EXPECT_EQ(inListText({}), "");
    EXPECT_EQ(inListText({{ListField::Rating, "2390", ""}, {ListField::Title, "m", ""}}), "sem rating; sem título");
    EXPECT_EQ(inListText({{ListField::FideId, "17O1991", ""}}), "ID FIDE 17O1991 fora da lista");
    EXPECT_EQ(differenceText({ListField::Title, "m", "GM"}), "No arquivo: IM; na lista em vigor: GM");
    EXPECT_EQ(differenceText({ListField::Rating, "", "2393"}), "No arquivo: em branco; na lista em vigor: 2393");
    EXPECT_EQ(differenceText({ListField::Federation, "", "SWE"}), "Em branco no arquivo: da lista em vigor");
}

TEST(Texts, ListMonthsInWords)
{
    EXPECT_EQ(monthWords({2026, 12}), "dezembro de 2026");
    EXPECT_EQ(monthWords({2027, 1}), "janeiro de 2027");
    EXPECT_EQ(monthWords({2026, 3}), "março de 2026");
    EXPECT_EQ(monthAbbreviated({2026, 12}), "dez 2026");
    EXPECT_EQ(monthAbbreviated({2027, 1}), "jan 2027");
}

// Older lists have no sex column: the flag's "w" is all that says a woman.
TEST(Texts, SexAndActivityInWords)
{
    struct Case {
        const char *sex, *flag, *sexWords, *activityWords;
    };
    for (const Case &c : {Case{"M", "", "masculino", "ativo"}, Case{"M", "i", "masculino", "inativo"},
                          Case{"F", "wi", "feminino", "inativa"}, Case{"F", "w", "feminino", "ativa"},
                          Case{"", "wi", "feminino", "inativa"}, Case{"", "w", "feminino", "ativa"},
                          Case{"", "i", "", "inativo"}, Case{"", "", "", "ativo"}}) {
        xadrelo::lists::ListedPlayer p;
        p.sex = c.sex;
        p.flag = c.flag;
        EXPECT_EQ(sexWords(p), c.sexWords) << c.sex << "/" << c.flag;
        EXPECT_EQ(activityWords(p), c.activityWords) << c.sex << "/" << c.flag;
    }
}

} // namespace
