/*
 * Turns the event code's enums, counts, months and list differences into the Portuguese wording
 * its users read. The functions keep no state between calls except constant strings built on first
 * use. Those that return a string_view hand out literals or these static strings, so the view
 * stays valid after the call; the rest build a new string. Longer sentences are put together from
 * small helpers: whatever names a list's month goes through monthWords, and the difference texts
 * share fieldValue.
 */
#include "event/texts.h"

#include "event/report_table.h"

namespace xadrelo::event {

std::string_view firstRatingNoteText(FirstRatingNote note)
{
    // The rule's numbers as the rule holds them, written once: a batch
    // line's answer takes its note without building a text.
    static const std::string tooFewGames = "menos de " + std::to_string(kFirstRatingMinimumGames) + " partidas";
    static const std::string belowFloor = "abaixo de " + std::to_string(kFirstRatingFloor);
    static const std::string capped = "limitado a " + std::to_string(kFirstRatingCap);
    switch (note) {
    case FirstRatingNote::Rated:
        return "jogador com rating";
    case FirstRatingNote::ZeroPoints:
        return "zero pontos";
    case FirstRatingNote::TooFewGames:
        return tooFewGames;
    case FirstRatingNote::BelowFloor:
        return belowFloor;
    case FirstRatingNote::Capped:
        return capped;
    case FirstRatingNote::OffFideList:
        return "rating fora da lista da FIDE";
    case FirstRatingNote::None:
        break;
    }
    // None has no wording, so a caller can take an empty text as nothing to report.
    return "";
}

// Only the Rating reason reads k; under every other reason the answer is the same whatever k is.
std::string_view kSourceText(FideKReason reason, std::int32_t k)
{
    static const std::string junior = "júnior com rating abaixo de " + std::to_string(kFideJuniorBelow);
    static const std::string limited = "limitado: partidas x K até " + std::to_string(kFideMaxGamesTimesK);
    static const std::string below = "rating abaixo de " + std::to_string(kFideLowerKFrom);
    static const std::string from = "rating " + std::to_string(kFideLowerKFrom) + " ou mais";
    switch (reason) {
    case FideKReason::Junior:
        return junior;
    case FideKReason::Given:
        return "dado pelo usuário";
    case FideKReason::Listed:
        return "da lista em vigor";
    case FideKReason::Limited:
        return limited;
    case FideKReason::Rating:
        break;
    }
    // The K alone tells the side of the threshold: kFideK means below kFideLowerKFrom, and any
    // other value reads as at or above it.
    return k == kFideK ? below : from;
}

std::string_view givenKText(bool forPlayer)
{
    return forPlayer ? "digitado para o jogador (F2)" : "o K para todos";
}

std::string invalidResultMessage(std::string_view quoted)
{
    return "resultado inválido: '" + std::string(quoted) + "'";
}

std::string offFideListMessage(bool opponent, std::string_view quoted)
{
    // Unlike invalidResultMessage, no quotation marks are added here: the text goes in exactly as
    // passed.
    return std::string(opponent ? "rating do adversário" : "rating do jogador") + " fora da lista da FIDE (" +
           std::to_string(kFideLowestRating) + " a " + std::to_string(kFideHighestRating) + "): " + std::string(quoted);
}

// Takes zero or more: / and % both keep a minus sign, which would end up inside the decimals.
// Negative values go through signedHundredthsText.
std::string hundredthsText(std::int64_t hundredths)
{
    // The remainder loses its leading zero as a number, so it is put back: 105 gives 1 and 5,
    // written "1.05"; 1280 gives "12.80".
    const std::int64_t cents = hundredths % 100;
    return std::to_string(hundredths / 100) + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

std::string signedHundredthsText(std::int64_t hundredths)
{
    // The sign is written apart from the digits, so -480 becomes "-" and "4.80". Zero takes no
    // sign and reads "0.00".
    const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
    // Appended rather than prepended: GCC 12 at -O3 misreads a C string
    // added before a temporary string as an overlapping copy (-Wrestrict).
    std::string text = hundredths > 0 ? "+" : hundredths < 0 ? "-" : "";
    text += hundredthsText(magnitude);
    return text;
}

std::string halfPointsText(std::int64_t halves)
{
    // 3 halves give "1.5" and 4 give "2", with no decimal on whole points. Meant for zero or more:
    // -1 would lose its sign, since -1 / 2 is 0.
    return std::to_string(halves / 2) + (halves % 2 != 0 ? ".5" : "");
}

std::string_view listFieldText(ListField field)
{
    switch (field) {
    case ListField::FideId:
        return "ID FIDE";
    case ListField::Rating:
        return "rating";
    case ListField::Name:
        return "nome";
    case ListField::Federation:
        return "federação";
    case ListField::Title:
        return "título";
    case ListField::BirthYear:
        break;
    }
    return "ano de nascimento";
}

namespace {

// A field's value as the report shows it: titles as arbiters write them.
std::string fieldValue(ListField field, const std::string &value)
{
    // titleText returns a view, so the title is copied into a string of its own that does not
    // depend on value.
    return field == ListField::Title ? std::string(titleText(value)) : value;
}

} // namespace

std::string inListText(const std::vector<ListDifference> &differences)
{
    std::string text;
    for (const ListDifference &d : differences) {
        if (!text.empty())
            text += "; ";
        // An ID difference has no list value to show, so this case comes before the empty test,
        // which would otherwise word it as "sem ID FIDE".
        if (d.field == ListField::FideId)
            text += "ID FIDE " + d.inFile + " fora da lista";
        else if (d.inList.empty())
            text += "sem " + std::string(listFieldText(d.field));
        else
            text += std::string(listFieldText(d.field)) + " " + fieldValue(d.field, d.inList);
    }
    return text;
}

// The compact form of inListText: values stand without their field's name, and a differing name is
// only mentioned as "nome", its text left out.
std::string inListShortText(const std::vector<ListDifference> &differences)
{
    std::string text;
    for (const ListDifference &d : differences) {
        if (!text.empty())
            text += " · ";
        if (d.field == ListField::FideId)
            text += "fora da lista";
        else if (d.inList.empty())
            text += "sem " + std::string(listFieldText(d.field));
        else if (d.field == ListField::Name)
            text += listFieldText(d.field);
        else
            text += fieldValue(d.field, d.inList);
    }
    return text;
}

std::string differenceText(const ListDifference &difference)
{
    if (difference.field == ListField::FideId)
        return "A lista em vigor não tem o ID FIDE " + difference.inFile;
    // Tested before the general sentence, so that a blank the list fills reads as filled in rather
    // than as a disagreement.
    if (fillsBlank(difference))
        return "Em branco no arquivo: da lista em vigor";
    const auto value = [&](const std::string &v) { return v.empty() ? "em branco" : fieldValue(difference.field, v); };
    return "No arquivo: " + value(difference.inFile) + "; na lista em vigor: " + value(difference.inList);
}

namespace {

constexpr std::string_view kMonths[] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                        "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};

// A month outside the calendar, as stored: never dropped, never a wrong name.
std::string monthNumbers(lists::Month month)
{
    return std::to_string(month.year) + "-" + std::to_string(month.month);
}

} // namespace

std::string monthWords(lists::Month month)
{
    // kMonths is indexed from month - 1, so this check must come first: month 0 or 13 would read
    // outside the array.
    if (month.month < 1 || month.month > 12)
        return monthNumbers(month);
    return std::string(kMonths[month.month - 1]) + " de " + std::to_string(month.year);
}

std::string monthAbbreviated(lists::Month month)
{
    // The same guard as in monthWords. The cut below counts bytes, which is right even for
    // "março": its two-byte ç comes after "mar".
    if (month.month < 1 || month.month > 12)
        return monthNumbers(month);
    // Every month's usual abbreviation is its name's first three letters.
    return std::string(kMonths[month.month - 1].substr(0, 3)) + " " + std::to_string(month.year);
}

namespace {

// The list's flag: "w" marks a woman, "i" an inactive player. Older lists
// have no sex column and say a woman by the flag alone.
bool isWoman(const lists::ListedPlayer &player)
{
    // A sex that is filled in decides by itself; the flag is read only when it is empty. The flag
    // is searched rather than compared because it can hold both marks, as in "wi".
    return player.sex == "F" || (player.sex.empty() && player.flag.find('w') != std::string::npos);
}

} // namespace

std::string sexWords(const lists::ListedPlayer &player)
{
    if (isWoman(player))
        return "feminino";
    // Stays empty when neither the sex nor the flag settles it, rather than guessing.
    return player.sex == "M" ? "masculino" : "";
}

std::string activityWords(const lists::ListedPlayer &player)
{
    const bool inactive = player.flag.find('i') != std::string::npos;
    if (isWoman(player))
        return inactive ? "inativa" : "ativa";
    // A player of unknown sex also gets the masculine form, though sexWords says nothing for him.
    return inactive ? "inativo" : "ativo";
}

std::string_view ratingTypeText(RatingType type)
{
    switch (type) {
    case RatingType::Rapid:
        return "rápido";
    case RatingType::Blitz:
        return "blitz";
    case RatingType::Standard:
        break;
    }
    return "padrão";
}

std::string listNameText(lists::Month list, lists::Month start)
{
    std::string text = "lista FIDE de " + monthWords(list);
    // An older list is standing in for the one of the starting month, so the text says which is
    // absent. With list March 2024 and start April 2024: "lista FIDE de março de 2024 (a de abril
    // de 2024 não foi importada)".
    if (list < start)
        text += " (a de " + monthWords(start) + " não foi importada)";
    return text;
}

std::string ratingTypeSentence(RatingType type)
{
    // Ends in a space so that it can be put straight before another sentence; the standard type
    // adds nothing.
    return type == RatingType::Standard ? std::string() : "Ritmo " + std::string(ratingTypeText(type)) + ". ";
}

std::string ratingBasisText(lists::Month list, lists::Month start, RatingType type, bool fileRatings, bool period)
{
    std::string text = ratingTypeSentence(type);
    text += fileRatings ? "Ratings do arquivo; K da FIDE e o que o arquivo deixa em branco pela "
                        : "Ratings, K, título, federação e nascimento pela ";
    text += listNameText(list, start);
    // The opposite of the test in listNameText: the sentence either says that the starting month's
    // list is absent or calls the list the one in force, never both.
    if (!(list < start))
        text += period ? ", a lista em vigor no início do período" : ", a lista em vigor no início do torneio";
    return text + ".";
}

std::string ratingsFactText(const lists::Month *list, lists::Month start, bool fileRatings)
{
    // Without a list, start and fileRatings play no part. The pointer is followed only after this
    // check.
    if (list == nullptr)
        return "do arquivo";
    return (fileRatings ? "do arquivo; K da " : "da ") + listNameText(*list, start);
}

std::string offListText(std::string_view fideId, lists::Month list)
{
    return "ID FIDE " + std::string(fideId) + " fora da lista FIDE de " + monthWords(list);
}

// The rating used comes first and the other source's follows in brackets. With 2105 in the list
// and 2090 in the file, fromList gives "rating 2105 da lista FIDE (2090 no arquivo)"; an empty
// side reads "sem rating".
std::string ratingSourceText(const ListDifference &rating, bool fromList)
{
    const auto value = [](const std::string &v) { return v.empty() ? std::string("sem rating") : "rating " + v; };
    if (fromList)
        return value(rating.inList) + " da lista FIDE (" + (rating.inFile.empty() ? "sem rating" : rating.inFile) +
               " no arquivo)";
    return value(rating.inFile) + " do arquivo (" + (rating.inList.empty() ? "sem rating" : rating.inList) +
           " na lista FIDE)";
}

} // namespace xadrelo::event
