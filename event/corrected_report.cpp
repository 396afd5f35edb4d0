#include "event/corrected_report.h"

#include "event/player_basis.h"
#include "event/texts.h"
#include "trf/player_fields.h"

namespace xadrelo::event {

namespace {

trf::PlayerField recordField(ListField field)
{
    switch (field) {
    case ListField::Title:
        return trf::PlayerField::Title;
    case ListField::Name:
        return trf::PlayerField::Name;
    case ListField::Federation:
        return trf::PlayerField::Federation;
    case ListField::BirthYear:
        return trf::PlayerField::BirthDate;
    case ListField::Rating:
    case ListField::FideId: // never corrected: it is how the list finds him
        break;
    }
    return trf::PlayerField::Rating;
}

// Whether the record takes the list's value there.
bool corrects(const ListDifference &d)
{
    switch (d.field) {
    case ListField::FideId:
        return false;
    case ListField::Name:
        return !d.inList.empty(); // a list without the name says nothing of it
    case ListField::BirthYear:
        return d.inFile.empty(); // a date the file gives may be the truer one
    case ListField::Rating:
    case ListField::Title:
    case ListField::Federation:
        return true;
    }
    return false;
}

} // namespace

std::vector<TrfCorrection> trfCorrections(const trf::Event &event, const lists::PlayerList &list, RatingType type)
{
    std::vector<TrfCorrection> corrections;
    for (const trf::Player &player : event.players) {
        const PlayerBasis basis = playerBasis(player, &list, type, false);
        if (!basis.fromList)
            continue;
        for (const ListDifference &d : basis.differences)
            if (corrects(d))
                corrections.push_back({player.startingRank, player.line, d.field, d.inFile, d.inList});
    }
    return corrections;
}

std::string correctedReport(std::string_view file, const trf::Event &event,
                            const std::vector<TrfCorrection> &corrections)
{
    std::vector<trf::FieldWrite> writes;
    writes.reserve(corrections.size());
    for (const TrfCorrection &c : corrections)
        writes.push_back({c.line, recordField(c.field), c.inList});
    return trf::withPlayerFields(file, event, writes);
}

std::string correctionText(const TrfCorrection &correction)
{
    const auto value = [](const std::string &text) { return text.empty() ? std::string("em branco") : text; };
    return "001 nº " + std::to_string(correction.startingRank) + ": " + std::string(listFieldText(correction.field)) +
           " " + value(correction.inFile) + " → " + value(correction.inList);
}

} // namespace xadrelo::event
