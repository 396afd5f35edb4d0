#include "cli/list_commands.h"

#include "cli/quoting.h"
#include "event/corrected_report.h"
#include "event/list_differences.h"
#include "event/texts.h"
#include "fault/fault.h"
#include "io/files.h"
#include "lists/list_reader.h"
#include "lists/name_words.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace xadrelo::cli {

namespace {

std::string optionalText(const std::optional<std::int32_t> &value)
{
    return value ? std::to_string(*value) : std::string();
}

void ratingFields(std::string &line, const std::optional<lists::ListedRating> &rating)
{
    // An unrated type: its games and K mean nothing either.
    if (!rating) {
        line += "\t\t\t";
        return;
    }
    line +=
        '\t' + std::to_string(rating->rating) + '\t' + std::to_string(rating->games) + '\t' + optionalText(rating->k);
}

std::string playerLine(const lists::ListedPlayer &p)
{
    std::string line = std::to_string(p.fideId);
    for (const std::string *text : {&p.name, &p.federation, &p.sex, &p.title, &p.womenTitle, &p.otherTitles})
        line += '\t' + tsvField(*text);
    ratingFields(line, p.standard);
    ratingFields(line, p.rapid);
    ratingFields(line, p.blitz);
    line += '\t' + optionalText(p.birthYear) + '\t' + tsvField(p.flag) + '\n';
    return line;
}

// The count on the terminal moves on every so many players: often enough to
// show the import going, seldom enough to cost nothing.
constexpr std::int64_t kCountEvery = 65536;

lists::Month monthToAsk(const lists::RatingDatabase &db, std::optional<lists::Month> month)
{
    const std::vector<lists::Month> months = db.months();
    if (months.empty())
        throw fault::Fault("nenhuma lista de rating importada; importe uma com --import-list ARQUIVO");
    if (!month)
        return months.back();
    if (std::find(months.begin(), months.end(), *month) == months.end())
        throw fault::Fault("a lista de " + lists::monthText(*month) + " não foi importada");
    return *month;
}

} // namespace

std::optional<lists::Month> monthOption(std::string_view text)
{
    return lists::parseMonth(text);
}

void importList(const std::string &path, std::optional<lists::Month> month, bool replace, const ReportWriter &write)
{
    const bool terminal = isatty(STDERR_FILENO) == 1;
    // A refused list is told by its path; a list without its month, how to
    // give it here; a month held, how to replace it.
    const lists::ImportSummary summary = [&] {
        try {
            lists::RatingDatabase db(lists::RatingDatabase::defaultPath());
            return db.importList(
                path, month,
                [&](const lists::ImportProgress &progress) {
                    if (!terminal || progress.players % kCountEvery != 0)
                        return;
                    std::fprintf(stderr, "\r%lld jogadores lidos…", static_cast<long long>(progress.players));
                    std::fflush(stderr);
                },
                replace ? lists::WhenHeld::Replace : lists::WhenHeld::Refuse);
        } catch (const lists::ListError &e) {
            throw fault::Fault(lists::refusalText(path, e));
        } catch (const lists::MonthUnknown &e) {
            throw fault::Fault(path + ": " + e.message() + "; diga-o com --month AAAA-MM");
        } catch (const lists::MonthHeld &held) {
            if (terminal)
                std::fputs("\r\033[K", stderr);
            throw fault::Fault(path + ": a lista de " + lists::monthText(held.month()) + " já foi importada, com " +
                               std::to_string(held.players()) + " jogadores; para substituí-la, use --replace");
        }
    }();
    if (terminal)
        std::fputs("\r\033[K", stderr);
    std::string kind = "padrão, rápido e blitz";
    if (summary.contents.only)
        kind = *summary.contents.only == lists::RatingType::Standard ? "padrão"
               : *summary.contents.only == lists::RatingType::Rapid  ? "rápido"
                                                                     : "blitz";
    write(std::to_string(summary.players) + (summary.players == 1 ? " jogador lido" : " jogadores lidos") +
          "; lista de " + lists::monthText(summary.month) + " (" + kind + ")\n");
}

void playerLines(std::string_view text, std::optional<lists::Month> month, const ReportWriter &write)
{
    if (!lists::isFideIdText(text) && lists::queryWords(text).empty())
        throw fault::Fault("--player \"" + quotedForMessage(text) + "\"" +
                           ": nada a procurar (só espaços e pontuação); diga um nome ou um ID FIDE");
    const lists::RatingDatabase db(lists::RatingDatabase::defaultPath());
    const lists::Month asked = monthToAsk(db, month);
    write("ID FIDE\tnome\tfederação\tsexo\ttítulo\ttítulo feminino\toutros títulos\trating padrão\tpartidas"
          "\tK\trating rápido\tpartidas\tK\trating blitz\tpartidas\tK\tano de nascimento\tmarca\n");
    for (const lists::ListedPlayer &p : db.lookup(text, asked))
        write(playerLine(p));
}

void historyLines(std::int64_t fideId, const ReportWriter &write)
{
    const lists::RatingDatabase db(lists::RatingDatabase::defaultPath());
    if (db.months().empty())
        throw fault::Fault("nenhuma lista de rating importada; importe uma com --import-list ARQUIVO");
    write("mês\tpadrão\trápido\tblitz\n");
    for (const lists::HistoryEntry &e : db.history(fideId)) {
        // A month without a rating may be one the player is not in: such a
        // month is left out, an unrated one kept.
        if (!e.standard && !e.rapid && !e.blitz && !db.find(fideId, e.month))
            continue;
        write(lists::monthText(e.month) + '\t' + optionalText(e.standard) + '\t' + optionalText(e.rapid) + '\t' +
              optionalText(e.blitz) + '\n');
    }
}

std::unique_ptr<lists::PlayerList> listInForce(const std::optional<trf::Date> &day)
{
    if (!day)
        return nullptr;
    const lists::Month start{day->year, day->month};
    std::unique_ptr<lists::PlayerList> list = lists::listInForce(start);
    // The list of the start's month is the one in force: an older one
    // rates, but the user is told which, and that his is missing.
    if (list && list->month() < start) {
        const std::string note = "xadrelo-calc: aviso: " + event::listNameText(list->month(), start) + "\n";
        std::fputs(note.c_str(), stderr);
    }
    return list;
}

namespace {

// The list a command comparing a file with it needs: a fault, in one line,
// without one.
std::unique_ptr<lists::PlayerList> neededList(const std::string &trfPath, const trf::Event &event)
{
    std::unique_ptr<lists::PlayerList> list = listInForce(event.start());
    if (!event.start())
        throw fault::Fault(trfPath + ": o arquivo não diz a data de início do torneio (registro 042), que escolhe "
                                     "a lista em vigor");
    if (!list)
        throw fault::Fault("nenhuma lista de rating importada de um mês até o início do torneio (" + event.startDate +
                           ")");
    return list;
}

} // namespace

bool checkList(const std::string &trfPath, const trf::Event &event, const ReportWriter &write)
{
    const std::unique_ptr<lists::PlayerList> list = neededList(trfPath, event);
    write("nº inicial\tnome\tcampo\tno arquivo\tna lista\n");
    bool none = true;
    for (const trf::Player &player : event.players) {
        for (const xadrelo::event::ListDifference &d :
             xadrelo::event::listDifferences(player, *list, xadrelo::event::ratingTypeOf(event))) {
            none = false;
            // An ID the list lacks has nothing in the list to show.
            const std::string inList =
                d.field == xadrelo::event::ListField::FideId ? "fora da lista" : tsvField(d.inList);
            write(std::to_string(player.startingRank) + '\t' + tsvField(player.name) + '\t' +
                  std::string(xadrelo::event::listFieldText(d.field)) + '\t' + tsvField(d.inFile) + '\t' + inList +
                  '\n');
        }
    }
    return none;
}

void correctedTrf(const std::string &trfPath, const ReportWriter &write, const ReportWriter &tell)
{
    const std::string bytes = io::readWholeFile(trfPath, trf::kMaxReportBytes);
    try {
        const trf::Event tournament = trf::readTournamentReport(bytes);
        const std::unique_ptr<lists::PlayerList> list = neededList(trfPath, tournament);
        const std::vector<xadrelo::event::TrfCorrection> corrections =
            xadrelo::event::trfCorrections(tournament, *list, xadrelo::event::ratingTypeOf(tournament));
        // Made whole before a byte goes out: a value that does not fit
        // leaves no half-written file behind.
        const std::string corrected = xadrelo::event::correctedReport(bytes, tournament, corrections);
        write(corrected);
        for (const xadrelo::event::TrfCorrection &c : corrections)
            tell(xadrelo::event::correctionText(c) + "\n");
    } catch (trf::ReportError &e) {
        e.nameFile(trfPath);
        throw;
    }
}

} // namespace xadrelo::cli
