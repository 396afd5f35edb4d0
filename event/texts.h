#pragma once

// The words the program says of its figures, written once for both front
// ends (xadrelo-calc and the windows): the reasons the calculation returns as
// enumerations, the faults of typed fields, and the numbers it counts in
// hundredths and halves as people write them. The calculation itself says
// nothing in words.

#include "arith/fide_rating.h"
#include "arith/performance.h"
#include "event/fault_texts.h"
#include "event/list_differences.h"
#include "event/rating_type.h"
#include "fault/fault.h"
#include "lists/listed_player.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xadrelo::event {

// Why an unrated player gets no first rating, or why the one given is not
// the formula's value; empty for FirstRatingNote::None.
std::string_view firstRatingNoteText(FirstRatingNote note);

// Where a K of FIDE's rule comes from.
std::string_view kSourceText(FideKReason reason, std::int32_t k);
// Who typed a K the rule was given (FideKReason::Given): for this player
// alone (F2 in the event window), or for everyone.
std::string_view givenKText(bool forPlayer);

// A result text FIDE's rule refuses, quoted.
std::string invalidResultMessage(std::string_view quoted);

// A rating outside the range a FIDE list holds, quoting its text.
std::string offFideListMessage(bool opponent, std::string_view quoted);

// A whole number of hundredths with two decimals and a sign: "+4.00",
// "-18.40", "0.00".
std::string signedHundredthsText(std::int64_t hundredths);
// The same without a sign for what is never negative: "0.57", "1.00".
std::string hundredthsText(std::int64_t hundredths);
// Points counted in halves: "2", "1.5", "0.5".
std::string halfPointsText(std::int64_t halves);

// A field the file and the list disagree on: "rating", "ID FIDE".
std::string_view listFieldText(ListField field);

// What the list in force says where it differs from the file, field by
// field: "rating 2393; nome Aaberg, Anton"; empty without a difference.
std::string inListText(const std::vector<ListDifference> &differences);
// The same in a form that fits a narrow column: the list's values alone
// ("2393", "POR", "IM · 1972"), "fora da lista" for an ID it lacks, a
// name's field named ("nome"), since a name is too long for it.
std::string inListShortText(const std::vector<ListDifference> &differences);
// One difference as the file and the list have it, for the tooltip of the
// cell that shows the field.
std::string differenceText(const ListDifference &difference);

// How the event window marks a cell beyond its colour, so that it reads in
// black and white too: a value the list differs from, and a blank of the
// file the list filled.
inline constexpr std::string_view kDiffersSign = "≠";
inline constexpr std::string_view kFilledSign = "←";

// A list's month as a sentence says it: "dezembro de 2026".
std::string monthWords(lists::Month month);
// The same, short, as an axis or a table column says it: "dez 2026".
std::string monthAbbreviated(lists::Month month);

// The player's sex as a list says it, in words: "masculino", "feminino", or
// empty when the list does not say.
std::string sexWords(const lists::ListedPlayer &player);
// What a list's flag says of a player besides the sex: "ativo", "inativo",
// "ativa" or "inativa".
std::string activityWords(const lists::ListedPlayer &player);

// A rating type as a report names it: "padrão", "rápido", "blitz".
std::string_view ratingTypeText(RatingType type);

// The list the figures come from, named: "lista FIDE de abril de 2018";
// when the event or period starts in a later month, whose list is the one
// in force and was not imported, that too: "lista FIDE de abril de 2018 (a
// de junho de 2018 não foi importada)".
std::string listNameText(lists::Month list, lists::Month start);

// What the windows' head says of what the figures are rated from, with a
// list: the type (ratingTypeSentence), whose ratings, and the list named
// (listNameText), "do torneio" or "do período".
std::string ratingBasisText(lists::Month list, lists::Month start, RatingType type, bool fileRatings, bool period);
// The same, without a list: the type, to lead the window's words on why
// there is none ("Ritmo rápido. "); empty for standard, as most events are.
std::string ratingTypeSentence(RatingType type);

// What a report's head says the ratings come from: "da lista FIDE de abril
// de 2018" (listNameText's words), "do arquivo; K da lista FIDE de abril de
// 2018", or without a list "do arquivo".
std::string ratingsFactText(const lists::Month *list, lists::Month start, bool fileRatings);

// Why a player the file gives a FIDE ID is unrated by FIDE's rule: "ID
// FIDE 22204016 fora da lista FIDE de abril de 2018".
std::string offListText(std::string_view fideId, lists::Month list);

// Where the rating the figures read differs from the other source's, for
// --explain: "rating 2393 da lista FIDE (2390 no arquivo)", or with the
// file's ratings "rating 2390 do arquivo (2393 na lista FIDE)".
std::string ratingSourceText(const ListDifference &rating, bool fromList);

} // namespace xadrelo::event
