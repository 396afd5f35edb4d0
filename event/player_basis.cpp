#include "event/player_basis.h"

namespace xadrelo::event {

namespace {

const ListDifference *filling(const std::vector<ListDifference> &differences, ListField field)
{
    for (const ListDifference &d : differences)
        if (d.field == field && fillsBlank(d))
            return &d;
    return nullptr;
}

} // namespace

PlayerBasis playerBasis(const trf::Player &player, const lists::PlayerList *list, RatingType type, bool fileRatings)
{
    PlayerBasis basis;
    basis.rating = basis.fideRating = player.rating;
    basis.birthYear = player.birthYear();
    basis.title = player.title;
    basis.federation = player.federation;
    if (list == nullptr || !hasFideId(player))
        return basis;
    const std::optional<lists::ListedPlayer> listed = listedPlayer(player, *list);
    basis.differences = listDifferences(player, listed, type);
    if (!listed) {
        // An ID the list does not hold has no published rating: FIDE
        // rates him as a player new to its list, whatever the file printed.
        if (!fileRatings) {
            basis.fideRating = 0;
            basis.offList = true;
        }
        return basis;
    }
    // A rapid or blitz event is rated on that list, from its rating and the
    // K it publishes for it (RK, BK). Where it publishes none, the rule's K
    // serves every type: the rapid and blitz regulations in force from 1
    // October 2022 replaced "K = 20 for RAPID and BLITZ ratings for all
    // players" by the standard K (40 for a new player or a junior under 2300,
    // 20 under 2400, 10 once 2400 was reached), with the same limit: "If the
    // number of games (n) for a player on any list for a rating period
    // multiplied by K (as defined above) exceeds 700, then K shall be the
    // largest whole number such that K x n does not exceed 700."
    const std::optional<lists::ListedRating> &rating = listedRating(*listed, type);
    if (rating)
        basis.listedK = rating->k;
    if (fileRatings) {
        if (const ListDifference *d = filling(basis.differences, ListField::Title))
            basis.title = d->inList;
        if (const ListDifference *d = filling(basis.differences, ListField::Federation))
            basis.federation = d->inList;
        if (filling(basis.differences, ListField::BirthYear) != nullptr)
            basis.birthYear = listed->birthYear;
        return basis;
    }
    // FIDE rates from its own list: a rating the file misprints, or one
    // the list has since changed, is not what FIDE will rate from.
    basis.fromList = true;
    basis.rating = basis.fideRating = rating ? rating->rating : 0;
    basis.title = listed->title.empty() ? listed->womenTitle : listed->title;
    basis.federation = listed->federation;
    basis.birthYear = listed->birthYear;
    return basis;
}

} // namespace xadrelo::event
