// What a report says above its table: the head's lines (the window's and the
// printed page's) and the facts the CSV and the spreadsheet write, all read
// from the one list of facts the event library makes.

#include "event/report_head.h"

#include "lists/rating_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using xadrelo::event::ReportHead;
using Facts = std::vector<std::pair<std::string, std::string>>;

const std::string kFideRule = "Regulamento de Rating da FIDE em vigor desde 1º de março de 2024, com a regra dos 400 "
                              "pontos em vigor desde 1º de outubro de 2025";
const std::string kEventRules = kFideRule + "; método do adversário médio";

xadrelo::trf::Event readFixture(const std::string &name)
{
    std::ifstream file(std::string(FIXTURES) + name, std::ios::binary);
    return xadrelo::trf::readTournamentReport(
        std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
}

// The facts above a file's table, as label and value.
Facts fileFacts(const ReportHead &head)
{
    Facts facts;
    for (const xadrelo::event::ReportFact &fact : head.facts)
        if (fact.inFiles)
            facts.emplace_back(fact.label, fact.value);
    return facts;
}

TEST(ReportHead, AnEventsHeadAndFileFactsLeaveOutWhatTheFileLeavesBlank)
{
    const struct {
        const char *what;
        void (*change)(xadrelo::trf::Event &);
        std::vector<std::string> lines;
        Facts files;
    } cases[] = {
        {"every fact",
         [](xadrelo::trf::Event &e) {
             e.timeControl = "90 min + 30 s";
             e.chiefArbiter = "IA Mikel Larreategi Arana (22232540)";
             e.deputyArbiters = {"FA Ana Souza 2101234", "NA Rui Lima"};
         },
         {"Torneio Aberto de Teste", "árbitro principal IA Mikel Larreategi Arana (ID FIDE 22232540)",
          "árbitros adjuntos FA Ana Souza (ID FIDE 2101234); NA Rui Lima",
          "São Paulo · federação BRA · 01/12/2026 a 05/12/2026 · 5 rodadas · controle de tempo 90 min + 30 s · ritmo "
          "padrão · 6 jogadores · 13 partidas com rating contadas"},
         {{"Torneio", "Torneio Aberto de Teste"},
          {"Local", "São Paulo"},
          {"Federação", "BRA"},
          {"Datas", "01/12/2026 a 05/12/2026"},
          {"Rodadas", "5"},
          {"Controle de tempo", "90 min + 30 s"},
          {"Ritmo", "padrão"},
          {"Árbitro principal", "IA Mikel Larreategi Arana (ID FIDE 22232540)"},
          {"Árbitros adjuntos", "FA Ana Souza (ID FIDE 2101234); NA Rui Lima"},
          {"Regras", kEventRules}}},
        {"blanks",
         [](xadrelo::trf::Event &e) {
             e.name.clear();
             e.place.clear();
             e.federation.clear();
             e.startDate.clear();
             e.endDate.clear();
             e.chiefArbiter.clear();
         },
         {"Torneio sem nome", "5 rodadas · ritmo padrão · 6 jogadores · 13 partidas com rating contadas"},
         {{"Rodadas", "5"}, {"Ritmo", "padrão"}, {"Regras", kEventRules}}},
        {"one round, one game, one deputy",
         [](xadrelo::trf::Event &e) {
             // The first round alone, in which João (1) and Cláudio (6) are
             // the only rated players to meet: the other pairs are unrated.
             for (xadrelo::trf::Player &p : e.players)
                 p.rounds.resize(1);
             for (const std::size_t unrated : {1, 2, 4})
                 e.players[unrated].rating = 0;
             e.deputyArbiters = {"Rui Lima"};
         },
         {"Torneio Aberto de Teste", "árbitro principal Árbitro Principal", "árbitro adjunto Rui Lima",
          "São Paulo · federação BRA · 01/12/2026 a 05/12/2026 · 1 rodada · ritmo padrão · 6 jogadores · 1 partida "
          "com rating contada"},
         {{"Torneio", "Torneio Aberto de Teste"},
          {"Local", "São Paulo"},
          {"Federação", "BRA"},
          {"Datas", "01/12/2026 a 05/12/2026"},
          {"Rodadas", "1"},
          {"Ritmo", "padrão"},
          {"Árbitro principal", "Árbitro Principal"},
          {"Árbitro adjunto", "Rui Lima"},
          {"Regras", kEventRules}}},
    };
    for (const auto &c : cases) {
        xadrelo::trf::Event event = readFixture("round_robin.trf");
        c.change(event);
        const xadrelo::event::EventRatings ratings(event);
        const ReportHead head = xadrelo::event::eventHead(ratings);
        EXPECT_EQ(xadrelo::event::headLines(head), c.lines) << c.what;
        EXPECT_EQ(fileFacts(head), c.files) << c.what;
    }
}

TEST(ReportHead, APeriodNamesEachEventOnALineOfItsOwn)
{
    xadrelo::trf::Event first = readFixture("round_robin.trf");
    xadrelo::trf::Event second = readFixture("swiss40.trf");
    second.name.clear(); // named by its file instead
    second.startDate.clear();
    second.endDate.clear();
    const xadrelo::event::RatingPeriod period({{&first, "rr.trf"}, {&second, "suíço.trf"}});
    const ReportHead head = xadrelo::event::periodHead(period);
    const std::string players = std::to_string(period.players().size()) + " jogadores";
    EXPECT_EQ(xadrelo::event::headLines(head),
              (std::vector<std::string>{
                  "Período de rating: 2 torneios", "T1: Torneio Aberto de Teste · São Paulo · 01/12/2026 a 05/12/2026",
                  "T2: suíço.trf · " + second.place, "início em 01/12/2026 · ritmo padrão · " + players}));
    EXPECT_EQ(fileFacts(head), (Facts{{"Início do período", "01/12/2026"},
                                      {"Torneio T1", "Torneio Aberto de Teste · São Paulo · 01/12/2026 a 05/12/2026"},
                                      {"Torneio T2", "suíço.trf · " + second.place},
                                      {"Árbitros T1", "Árbitro Principal"},
                                      {"Árbitros T2", "Árbitro Principal"},
                                      {"Ritmo", "padrão"},
                                      {"Regra", kFideRule}}));
    // What the window's head leaves out, the printed page says.
    const std::vector<std::string> printed = xadrelo::event::printedLines(head);
    EXPECT_EQ(std::vector<std::string>(printed.begin() + 4, printed.end()),
              (std::vector<std::string>{"Árbitros T1: Árbitro Principal", "Árbitros T2: Árbitro Principal",
                                        "Regra: " + kFideRule}));
}

// The list the figures come from is a fact of the report; the head does not
// show it (the window says it in words of its own); the files and the
// printed page name it, with the month in force when it is missing, and
// say where the ratings come from.
TEST(ReportHead, TheListInForceIsNamedInTheFilesNotInTheHead)
{
    const std::string folder = ::testing::TempDir() + "report_head";
    std::filesystem::remove_all(folder);
    xadrelo::lists::RatingDatabase database(folder + "/listas.sqlite");
    database.importList(LIST_FIXTURES "players_list.txt", xadrelo::lists::Month{2026, 11});
    const xadrelo::lists::DatabaseList list(database, xadrelo::lists::Month{2026, 11});
    const xadrelo::trf::Event event = readFixture("round_robin.trf"); // from December 2026
    const xadrelo::event::EventRatings without(event);
    const xadrelo::event::EventRatings with(event, {std::nullopt, &list});

    const ReportHead head = xadrelo::event::eventHead(with);
    const ReportHead plain = xadrelo::event::eventHead(without);
    EXPECT_EQ(xadrelo::event::headLines(head), xadrelo::event::headLines(plain));
    Facts files = fileFacts(plain);
    files.pop_back(); // the rules come last
    files.emplace_back("Lista FIDE", "novembro de 2026 (a de dezembro de 2026 não foi importada)");
    files.emplace_back("Ratings", "da lista FIDE de novembro de 2026 (a de dezembro de 2026 não foi importada)");
    files.emplace_back("Regras", kEventRules);
    EXPECT_EQ(fileFacts(head), files);
    const std::vector<std::string> printed = xadrelo::event::printedLines(head);
    EXPECT_EQ(printed.back(), "Regras: " + kEventRules);
    EXPECT_EQ(printed[printed.size() - 3], "Lista FIDE: novembro de 2026 (a de dezembro de 2026 não foi importada)");
}

} // namespace
