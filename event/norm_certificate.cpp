#include "event/norm_certificate.h"

#include "arith/rating.h"
#include "event/norm_texts.h"
#include "event/report_table.h"
#include "event/texts.h"

#include <algorithm>

namespace xadrelo::event {

namespace {

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string resultText(char result)
{
    switch (result) {
    case '=':
        return "½";
    case '+':
        return "+ (W.O.)";
    case '-':
        return "- (W.O.)";
    default:
        return std::string(1, result);
    }
}

std::string sexText(std::string_view sex)
{
    if (sex == "w" || sex == "W" || sex == "f" || sex == "F")
        return "feminino";
    if (sex == "m" || sex == "M")
        return "masculino";
    return {};
}

std::string plainName(std::string_view name)
{
    return std::string(name);
}

} // namespace

std::vector<CertificateLine> certificateLines(const TitleNorms &norms, const NormCheck &c,
                                              const std::function<std::string(std::string_view)> &name)
{
    const trf::Event &event = norms.ratings().event();
    const auto met = [&](NormCriterion criterion) { return std::optional<bool>(!c.failsCriterion(criterion)); };
    std::vector<CertificateLine> lines;
    lines.push_back({"partidas " + std::to_string(c.games) + " (mínimo " + std::to_string(c.minimumGames) +
                         (c.nineRoundAllowance ? ", 1.4.1c" : "") + ")",
                     met(NormCriterion::Games)});
    if (c.federationExempt) {
        lines.push_back({"federações: isento (" + std::string(normExemptionText(norms.exemption())) + ")", {}});
    } else {
        lines.push_back({"federações além da do jogador " + std::to_string(c.foreignFederations) + " (mínimo 2)",
                         met(NormCriterion::ForeignFederations)});
        lines.push_back({"da federação do jogador " + std::to_string(c.ownFederation) + " (máximo " +
                             std::to_string(c.ownFederationMaximum) + ")",
                         met(NormCriterion::OwnFederation)});
        lines.push_back({"de uma só federação " + std::to_string(c.oneFederation) +
                             (c.oneFederationCode.empty() ? std::string() : " " + c.oneFederationCode) + " (máximo " +
                             std::to_string(c.oneFederationMaximum) + ")",
                         met(NormCriterion::OneFederation)});
    }
    lines.push_back(
        {"titulados " + std::to_string(c.titleHolders) + " (mínimo " + std::to_string(c.titleHoldersMinimum) + ")",
         met(NormCriterion::TitleHolders)});
    lines.push_back({std::string(normTitlesText(c.norm)) + " " + std::to_string(c.normTitled) + " (mínimo " +
                         std::to_string(c.normTitledMinimum) + ")",
                     met(NormCriterion::NormTitles)});
    if (c.raised) {
        const trf::Player &raised = event.players[c.raised->opponent];
        lines.push_back({"piso " + std::to_string(numbersOf(c.norm).floor) + ": " +
                             std::to_string(raised.startingRank) + " " + name(raised.name) + ", de " +
                             wholeNumberText(c.raised->from),
                         {}});
    }
    if (c.average) {
        lines.push_back({"soma dos ratings " + wholeNumberText(c.ratingSum), {}});
        lines.push_back(
            {"Ra " + wholeNumberText(*c.average) + " (mínimo " + std::to_string(numbersOf(c.norm).average) + ")",
             met(NormCriterion::Average)});
        lines.push_back({"pontos " + halfPointsText(c.halves) + " em " + std::to_string(c.games), {}});
        lines.push_back({"p " + std::to_string(*c.percent) + "% (mínimo 35%" +
                             (c.percentOnlyRounded ? ", atingido só pelo arredondamento" : "") + ")",
                         met(NormCriterion::Score)});
        lines.push_back({"dp " + wholeNumberText(*c.dp), {}});
        lines.push_back({"Rp " + wholeNumberText(*c.performance) + " (mínimo " +
                             std::to_string(numbersOf(c.norm).performance) + ")",
                         met(NormCriterion::Performance)});
    }
    if (c.achieved)
        lines.push_back({"valor em partidas " + std::to_string(c.gamesValue), {}});
    return lines;
}

NormCertificate normCertificate(const TitleNorms &norms, std::size_t player, const NormCheck &c)
{
    const EventRatings &ratings = norms.ratings();
    const trf::Event &event = ratings.event();
    const trf::Player &p = event.players[player];
    const NormEvent &e = norms.event();
    NormCertificate out;
    out.norm = c.norm;
    out.achieved = c.achieved;
    out.heading = "Certificado de norma de " + std::string(normCode(c.norm));

    std::string rounds = std::to_string(e.announcedRounds);
    if (e.inProgress())
        rounds += " (" + std::to_string(e.playedRounds) + " jogadas)";
    std::string type = trimmed(event.type);
    if (e.roundRobin) {
        const std::string_view kind = e.doubleRoundRobin ? "round robin duplo" : "round robin";
        type = type.empty() ? std::string(kind) : type + " (" + std::string(kind) + ")";
    }
    const lists::PlayerList *list = ratings.list();
    out.event = {
        {"Torneio", event.name},
        {"Local", event.place},
        {"Federação", trimmed(event.federation)},
        {"Datas", datesText(event)},
        {"Rodadas", rounds},
        {"Tipo", type},
        {"Lista usada", list != nullptr && !ratings.fileRatings() ? "lista FIDE de " + monthWords(list->month())
                                                                  : std::string("ratings do arquivo")},
    };
    if (norms.exemption() != NormExemption::None)
        out.event.push_back({"Isenção", std::string(normExemptionText(norms.exemption()))});

    const std::int32_t rating = normRating(ratings, player);
    out.player = {
        {"Nome", p.name},
        {"ID FIDE", trimmed(p.fideNumber)},
        {"Federação", std::string(ratings.federation(player))},
        {"Título", std::string(titleText(ratings.title(player)))},
        {"Sexo", sexText(trimmed(p.sex))},
        {"Rating", rating != 0 ? wholeNumberText(rating) : std::string("sem rating")},
    };

    for (const NormGame &g : norms.games(player, c)) {
        CertificateRound row;
        row.round = std::to_string(g.round + 1);
        if (g.opponent) {
            const trf::Player &o = event.players[*g.opponent];
            row.opponent = std::to_string(o.startingRank) + " " + o.name;
            row.fideId = trimmed(o.fideNumber);
            row.title = std::string(fideTitleText(g.title));
            row.rating = g.unrated ? "sem rating (" + wholeNumberText(g.rating) + ")" : wholeNumberText(g.rating);
            row.federation = g.federation.empty() ? std::string("desconhecida") : g.federation;
        }
        row.result = resultText(g.result);
        row.status = std::string(normRoundText(g.status));
        row.counted = g.status == NormRound::Counted || g.status == NormRound::LastRoundForfeit;
        out.rounds.push_back(std::move(row));
    }

    out.lines = certificateLines(norms, c, plainName);
    for (const NormCriterion criterion : {NormCriterion::PlayerFederation, NormCriterion::DoubleRoundRobin})
        if (c.failsCriterion(criterion))
            out.lines.push_back({criterionText(c, criterion), false});

    out.verdict = "Norma de " + std::string(normCode(c.norm)) + ": ";
    if (c.achieved) {
        out.verdict += "sim, valor em partidas " + std::to_string(c.gamesValue);
        if (const std::string kept = keptRoundsText(c, e.announcedRounds); !kept.empty())
            out.verdict += ", rodadas " + kept;
    } else {
        out.verdict += "não";
        if (const std::string lacking = normShortfallText(c, event); !lacking.empty())
            out.verdict += " — " + lacking;
    }
    return out;
}

std::string halfPointWords(std::int64_t halves)
{
    const std::int64_t whole = halves / 2;
    std::string text = whole == 0 && halves % 2 != 0 ? std::string() : std::to_string(whole);
    if (halves % 2 != 0)
        text += "½";
    return text + (halves < 4 ? " ponto" : " pontos");
}

std::string normsCellText(const std::vector<NormCheck> &checks)
{
    // The highest norm made of each line: a GM norm is an IM norm too.
    const auto made = [&](Norm norm) {
        return std::any_of(checks.begin(), checks.end(),
                           [norm](const NormCheck &c) { return c.norm == norm && c.achieved; });
    };
    std::string text;
    for (const NormCheck &c : checks) {
        if (!c.achieved || (c.norm == Norm::IM && made(Norm::GM)) || (c.norm == Norm::WIM && made(Norm::WGM)))
            continue;
        if (!text.empty())
            text += ", ";
        text += normCode(c.norm);
    }
    // While the event runs, the highest norm not made yet that the rounds
    // left can still give.
    for (const NormCheck &c : checks)
        if (!c.achieved && c.need && c.need->halves)
            return (text.empty() ? text : text + "; ") + std::string(normCode(c.norm)) + ": " + needText(*c.need);
    if (!text.empty())
        return text;
    const NormCheck *nearest = nullptr;
    std::int64_t fewest = 0;
    for (const NormCheck &c : checks)
        if (const std::optional<std::int64_t> lacking = halvesShort(c); lacking && (!nearest || *lacking < fewest)) {
            nearest = &c;
            fewest = *lacking;
        }
    if (nearest == nullptr)
        return {};
    return std::string(normCode(nearest->norm)) + ": falta " + halfPointWords(fewest);
}

bool normInReach(const std::vector<NormCheck> &checks)
{
    return std::any_of(checks.begin(), checks.end(),
                       [](const NormCheck &c) { return c.achieved || (c.need && c.need->halves); });
}

} // namespace xadrelo::event
