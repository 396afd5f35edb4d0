#include "cli/norm_report.h"

#include "arith/rating.h"
#include "cli/failure.h"
#include "cli/list_commands.h"
#include "event/norm_certificate.h"
#include "event/norm_texts.h"
#include "event/texts.h"
#include "io/files.h"
#include "trf/tournament_report.h"

#include <memory>
#include <optional>

namespace xadrelo::cli {

namespace {

using event::NormCheck;

std::string optionalNumber(const std::optional<std::int64_t> &value)
{
    return value ? wholeNumberText(*value) : std::string();
}

// The certificate's detail of one check, two blanks before each line.
std::string explanation(const event::TitleNorms &norms, const trf::Event &event, std::size_t player, const NormCheck &c)
{
    std::string text;
    for (const event::NormGame &g : norms.games(player, c)) {
        text += "  rodada " + std::to_string(g.round + 1) + ": ";
        if (g.opponent) {
            const trf::Player &o = event.players[*g.opponent];
            text += std::to_string(o.startingRank) + " " + tsvField(o.name);
            if (const std::string_view title = event::fideTitleText(g.title); !title.empty())
                text += ", " + std::string(title);
            text += ", " + (g.unrated ? "sem rating (" + wholeNumberText(g.rating) + ")" : wholeNumberText(g.rating));
            text += ", " + (g.federation.empty() ? std::string("federação desconhecida") : tsvField(g.federation));
            text += ", ";
        }
        text += std::string(1, g.result) + ", " + std::string(event::normRoundText(g.status)) + '\n';
    }
    for (const event::CertificateLine &line : event::certificateLines(norms, c, tsvField))
        text += "  " + line.text + (line.met ? (*line.met ? ": sim" : ": não") : "") + '\n';
    return text;
}

} // namespace

void normReport(const event::TitleNorms &norms, bool explain, const ReportWriter &write)
{
    const trf::Event &event = norms.ratings().event();
    write("nº inicial\tnome\tnorma\tpartidas\tpontos\tRa\tRp\tnorma\tvalor em partidas\trodadas\tfalta\n");
    std::string out;
    for (std::size_t player = 0; player < event.players.size(); ++player) {
        out.clear();
        for (const event::Norm norm : norms.normsFor(player)) {
            const NormCheck c = norms.check(player, norm);
            out += std::to_string(event.players[player].startingRank) + '\t' + tsvField(event.players[player].name) +
                   '\t' + std::string(event::normCode(norm)) + '\t' + std::to_string(c.games) + '\t' +
                   event::halfPointsText(c.halves) + '\t' + optionalNumber(c.average) + '\t' +
                   optionalNumber(c.performance) + '\t' + (c.achieved ? "sim" : "não") + '\t' +
                   (c.achieved ? std::to_string(c.gamesValue) : std::string()) + '\t' +
                   event::keptRoundsText(c, norms.event().announcedRounds) + '\t' +
                   tsvField(event::normShortfallText(c, event)) + '\n';
            if (explain)
                out += explanation(norms, event, player, c);
        }
        if (!out.empty())
            write(out);
    }
}

void normReportOfFile(const std::string &path, event::NormExemption exemption, bool fileRatings, bool explain,
                      const ReportWriter &write)
{
    const trf::Event event = trf::readReportFile(path);
    // 1.4.6a: "The Rating List in effect at the start of the tournament
    // shall be used."
    const std::unique_ptr<lists::PlayerList> list = listInForce(event.start());
    // With --file-ratings the file's ratings stand, as in every other
    // figure of the event, for an arbiter who checks what he wrote.
    const event::EventRatings ratings(event, {std::nullopt, list.get(), std::nullopt, fileRatings});
    normReport(event::TitleNorms(ratings, exemption), explain, write);
}

} // namespace xadrelo::cli
