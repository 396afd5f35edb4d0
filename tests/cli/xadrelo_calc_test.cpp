// xadrelo-calc run as a user would run it.

#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using xadrelo::testing::runProcess;

struct Case {
    const char *what;
    std::vector<std::string> arguments;
    std::string input;
    int exitCode;
    std::string out;
    std::string err; // a prefix of standard error
};

void expectRun(const Case &c)
{
    const auto r = runProcess(XADRELO_CALC, c.arguments, c.input);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.what << "\nstderr: " << r.err;
    if (c.err.empty()) {
        EXPECT_EQ(r.err, "") << c.what;
    }
}

// A wrong use: one line, the reason and where to look.
std::string wrongUse(const std::string &reason)
{
    return "xadrelo-calc: " + reason + "; veja xadrelo-calc --help\n";
}

TEST(XadreloCalc, Arguments)
{
    const Case cases[] = {
        {"stored 0.60 makes it 2403", {"2400", "2331", "1"}, "", 0, "2403\n", ""},
        {"draw text and two games", {"1800", "1900", "1", "1700", "0"}, "", 0, "1800\n", ""},
        {"empty result is a win", {"2000", "2000", ""}, "", 0, "2015\n", ""},
        {"result with a space is a win", {"2000", "2000", " 0"}, "", 0, "2015\n", ""},
        {"draw", {"1200", "1573", "1/2 - 1/2"}, "", 0, "1217\n", ""},
        {"negative ratings are not options", {"-100", "-50", "1"}, "", 0, "-74\n", ""},
        {"-- ends the options", {"--", "2000", "2000", "0"}, "", 0, "1985\n", ""},
        {"player not a number", {"abc", "2000", "1"}, "", 1, "", "xadrelo-calc: 'abc' is not a valid integer value\n"},
        {"trailing space", {"2000 ", "2000", "1"}, "", 1, "", "xadrelo-calc: '2000 ' is not a valid integer value\n"},
        {"empty opponent",
         {"2000", "2000", "1", "", "1"},
         "",
         1,
         "",
         "xadrelo-calc: '' is not a valid integer value\n"},
        {"format characters stay text",
         {"%s%n%x", "1", "1"},
         "",
         1,
         "",
         "xadrelo-calc: '%s%n%x' is not a valid integer value\n"},
        {"no games", {"2000"}, "", 1, "", "xadrelo-calc: Insira ao menos uma partida\n"},
        {"odd game arguments",
         {"2000", "1900"},
         "",
         2,
         "",
         wrongUse("a última partida tem o rating do adversário sem o resultado")},
        {"nothing at all", {}, "", 2, "", wrongUse("falta o rating do jogador")},
        {"unknown option", {"--frobnicate", "2000"}, "", 2, "", wrongUse("opção desconhecida: --frobnicate")},
        {"one dash is an option too", {"-k", "40", "2000"}, "", 2, "", wrongUse("opção desconhecida: -k")},
        {"control characters shown escaped",
         {std::string("--a\x1b[2J\r\nb")},
         "",
         2,
         "",
         wrongUse("opção desconhecida: --a\\x1b[2J\\r\\nb")},
        {"batch takes no arguments",
         {"--batch", "2000"},
         "",
         2,
         "",
         wrongUse("--batch não leva ratings nem resultados nos argumentos")},
        {"a repeated option is a question",
         {"--explain", "--explain", "2000", "2000", "1"},
         "",
         2,
         "",
         wrongUse("--explain repetida")},
        {"version", {"--version"}, "", 0, "xadrelo-calc " XADRELO_VERSION "\n", ""},
    };
    for (const Case &c : cases)
        expectRun(c);
}

TEST(XadreloCalc, HelpIsPortuguese)
{
    const auto r = runProcess(XADRELO_CALC, {"--help"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Calcula o novo rating"), std::string::npos);
    EXPECT_NE(r.out.find("--batch"), std::string::npos);
    EXPECT_NE(r.out.find("--explain"), std::string::npos);
}

// The manual page keeps up with the help: every option the help names is in it.
TEST(XadreloCalc, ManualPageNamesEveryOptionOfTheHelp)
{
    std::ifstream file(MANUAL_PAGE);
    std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(page.empty());
    for (std::size_t at; (at = page.find("\\-")) != std::string::npos;)
        page.replace(at, 2, "-");
    const std::string help = runProcess(XADRELO_CALC, {"--help"}).out;
    // An option: one or two dashes and letters, at the start of a word.
    int seen = 0;
    for (std::size_t at = 0; (at = help.find('-', at)) != std::string::npos;) {
        const bool wordStart = at == 0 || std::string(" \n[,|").find(help[at - 1]) != std::string::npos;
        std::size_t end = at + (help.compare(at, 2, "--") == 0 ? 2 : 1);
        const std::size_t letters = end;
        while (end < help.size() && help[end] >= 'a' && help[end] <= 'z')
            ++end;
        if (wordStart && end > letters) {
            const std::string name = help.substr(at, end - at);
            EXPECT_NE(page.find(name), std::string::npos) << name;
            ++seen;
        }
        at = end;
    }
    EXPECT_GE(seen, 8); // --fide --k --explain --batch --trf -h --help --version at least
}

TEST(XadreloCalc, ExplainPrintsEveryFigureExactly)
{
    expectRun({"one win at the 0.60 band",
               {"--explain", "2400", "2331", "1"},
               "",
               0,
               "2403\n  n 1\n  W 1\n  S 2331\n  A 2331\n  D 69\n  P 0.6000000000003638\n  We 0.6000000000003638\n"
               "  K 10\n  X 2403.999999999996362\n",
               ""});
    expectRun({"weaker side of the 0.60 band",
               {"2000", "2069", "1", "--explain"},
               "",
               0,
               "2018\n  n 1\n  W 1\n  S 2069\n  A 2069\n  D 69\n  P 0.3999999999996362\n  We 0.3999999999996362\n"
               "  K 30\n  X 2018.0000000000109139\n",
               ""});
}

TEST(XadreloCalc, Batch)
{
    const Case cases[] = {
        {"one line per line, in order", {"--batch"}, "2400\t2331\t1\n2000\t2069\t1\n", 0, "2403\n2018\n", ""},
        {"CRLF endings", {"--batch"}, "2400\t2331\t1\r\n2400\t2331\t0\r\n", 0, "2403\n2393\n", ""},
        {"a CR alone ends a line, CRLF is one end",
         {"--batch"},
         "2000\t1900\t1\r2000\t1900\t0\r\n2000\t1900\t0\r",
         0,
         "2010\n1980\n1980\n",
         ""},
        {"last line without newline", {"--batch"}, "2000\t2000\t0", 0, "1985\n", ""},
        {"empty results: middle and end", {"--batch"}, "2000\t2000\t\t2000\t1\n2000\t2000\t\n", 0, "2030\n2015\n", ""},
        {"player alone", {"--batch"}, "2000\n", 0, "error: Insira ao menos uma partida\n", ""},
        {"empty line", {"--batch"}, "\n", 0, "error: '' is not a valid integer value\n", ""},
        {"odd game fields",
         {"--batch"},
         "2000\t1900\n2000\t1900\t1\t1800\n",
         0,
         "error: número ímpar de campos de partida\nerror: número ímpar de campos de partida\n",
         ""},
        {"errors do not stop the batch",
         {"--batch"},
         "abc\t1\t1\n2000\t\t1\n2400\t2331\t1\n",
         0,
         "error: 'abc' is not a valid integer value\nerror: '' is not a valid integer value\n2403\n",
         ""},
        {"a NUL byte is shown escaped",
         {"--batch"},
         std::string("2000\t12\0\t1\n", 10),
         0,
         "error: '12\\0' is not a valid integer value\n",
         ""},
        {"spaces are part of the fields", {"--batch"}, " 2000\t2000\t1/2 - 1/2\n", 0, "2000\n", ""},
        {"no input, no output", {"--batch"}, "", 0, "", ""},
        {"explain after each result",
         {"--batch", "--explain"},
         "2000\t2000\t1/2 - 1/2\nx\n",
         0,
         "2000\n  n 1\n  W 0.5\n  S 2000\n  A 2000\n  D 0\n  P 0.5\n  We 0.5\n  K 30\n  X 2000\n"
         "error: 'x' is not a valid integer value\n",
         ""},
    };
    for (const Case &c : cases)
        expectRun(c);
}

TEST(XadreloCalc, FideRuleInEveryMode)
{
    const Case cases[] = {
        {"a win at D 69", {"--fide", "2400", "2331", "1"}, "", 0, "2404\n", ""},
        {"every draw text",
         {"--fide", "2000", "2000", "=", "2000", "1/2", "2000", "½", "2000", "0.5", "2000", "0,5"},
         "",
         0,
         "2000\n",
         ""},
        {"a typo is an error, not a win",
         {"--fide", "2000", "2000", "1 "},
         "",
         1,
         "",
         "xadrelo-calc: resultado inválido: '1 '\n"},
        {"a game's rating before its result",
         {"--fide", "2000", "x", "y"},
         "",
         1,
         "",
         "xadrelo-calc: 'x' is not a valid integer value\n"},
        {"no games", {"--fide", "2000"}, "", 1, "", "xadrelo-calc: Insira ao menos uma partida\n"},
        // A rating no FIDE list holds is refused, not rated as if it were
        // one; our method takes any whole number.
        {"an opponent rated 0",
         {"--fide", "2000", "0", "1"},
         "",
         1,
         "",
         "xadrelo-calc: rating do adversário fora da lista da FIDE (1000 a 3500): 0\n"},
        {"a player rated 999",
         {"--fide", "999", "2000", "1"},
         "",
         1,
         "",
         "xadrelo-calc: rating do jogador fora da lista da FIDE (1000 a 3500): 999\n"},
        // +.92 (D counts as 400) and -.50: 20 x .42 = +8.40.
        {"the list's ends", {"--fide", "1000", "3500", "1", "1000", "0"}, "", 0, "1008\n", ""},
        {"our method keeps 0", {"2000", "0", "1"}, "", 0, "2000\n", ""},
        {"batch: the range per line",
         {"--fide", "--batch"},
         "2000\t3501\t1\n$3E8\t1000\t=\n2000\t0\tx\n",
         0,
         "error: rating do adversário fora da lista da FIDE (1000 a 3500): 3501\n1000\n"
         "error: rating do adversário fora da lista da FIDE (1000 a 3500): 0\n",
         ""},
        {"--k", {"--fide", "--k", "40", "2500", "2500", "0"}, "", 0, "2480\n", ""},
        {"--k out of range",
         {"--fide", "--k", "0", "2500", "2500", "0"},
         "",
         2,
         "",
         wrongUse("--k pede um número inteiro de 1 a 700: 0")},
        {"--k without its value", {"--fide", "--k"}, "", 2, "", wrongUse("--k pede um número inteiro de 1 a 700")},
        {"--k twice", {"--fide", "--k", "20", "--k", "40", "2500", "2500", "0"}, "", 2, "", wrongUse("--k repetida")},
        {"--k without --fide", {"--k", "40", "2500", "2500", "0"}, "", 2, "", wrongUse("--k só vale com --fide")},
        {"batch: one answer per line, errors in field order",
         {"--fide", "--batch"},
         "2400\t2331\t1\r\n2000\t2000\tx\t1\tz\nx\t1\t1\n2000\t2000\t1\tq\t=\n2000\t1\n2000\n",
         0,
         "2404\nerror: resultado inválido: 'x'\nerror: 'x' is not a valid integer value\n"
         "error: 'q' is not a valid integer value\nerror: número ímpar de campos de partida\n"
         "error: Insira ao menos uma partida\n",
         ""},
        {"explain: every game, then the sums",
         {"--fide", "--explain", "2000", "2500", "0", "1500", "½"},
         "",
         0,
         "1990\n  partida 1: adversário 2500, D 400, PD 0.08, pontos 0, dR -0.08\n"
         "  partida 2: adversário 1500, D 400, PD 0.92, pontos 0.5, dR -0.42\n  n 2\n  K 20 (rating abaixo de 2400)\n"
         "  soma dR -0.50\n  variação -10.00\n  novo rating 1990\n",
         ""},
    };
    for (const Case &c : cases)
        expectRun(c);
}

// The performance and first rating from fields. The hand-worked figures are
// in the library's tests; here, the fields: empty ratings, forfeits and
// unrated opponents mixed in, and the errors.
TEST(XadreloCalc, PerformanceInEveryMode)
{
    // An unrated player: 5 counted games with 3 points against opponents
    // summing to 9507 (Rp 1901 + 72, Ru 1922); a forfeit won, a forfeit lost
    // and a win over an unrated opponent do not count.
    const std::vector<std::string> published = {"1850", "1", "1900", "+", "1900", "0",   "1901", "1",
                                                "",     "1", "1906", "=", "1950", "1/2", "2400", "-"};
    std::vector<std::string> arguments = {"--performance", ""};
    arguments.insert(arguments.end(), published.begin(), published.end());
    std::string line;
    for (const std::string &field : published)
        line += '\t' + field;
    std::vector<std::string> explain = arguments;
    explain.insert(explain.begin(), "--explain");
    const Case cases[] = {
        {"unrated player, forfeits and an unrated opponent left out", arguments, "", 0, "1973\t1922\t\n", ""},
        {"explain", explain, "", 0,
         "1973\t1922\t\n  n 5\n  pontos 3\n  soma dos ratings 9507\n  Ra 1901\n  p 0.60\n  dp 72\n  Rp 1973\n"
         "  com dois empates contra 1800: n 7, pontos 4, soma dos ratings 13107\n  Ra' 13107 / 7\n  p' 0.57\n"
         "  dp' 50\n  Ru antes dos limites 1922\n",
         ""},
        {"a rated player has no first rating",
         {"--performance", "2000", "2100", "1"},
         "",
         0,
         "2900\t\tjogador com rating\n",
         ""},
        {"no counted game", {"--performance", "", "", "1", "1900", "+"}, "", 0, "\t\tmenos de 5 partidas\n", ""},
        {"counted games, no point", {"--performance", "", "1900", "0"}, "", 0, "1100\t\tzero pontos\n", ""},
        {"a bad result", {"--performance", "", "1900", "1 "}, "", 1, "", "xadrelo-calc: resultado inválido: '1 '\n"},
        {"a bad rating",
         {"--performance", "x", "1900", "1"},
         "",
         1,
         "",
         "xadrelo-calc: 'x' is not a valid integer value\n"},
        {"not with --fide",
         {"--performance", "--fide", "2000", "2000", "1"},
         "",
         2,
         "",
         wrongUse("--performance não vale com --fide, --k nem --trf")},
        {"\"-\" is a result, not an option",
         {"--performance", "", "1900", "-"},
         "",
         0,
         "\t\tmenos de 5 partidas\n",
         ""},
        {"batch: one answer per line, errors in field order",
         {"--performance", "--batch"},
         line + "\r\n2000\t2000\tx\t1\tz\n\t\t1\ty\t1\n2000\t1\n\n2000\n",
         0,
         "1973\t1922\t\nerror: resultado inválido: 'x'\nerror: 'y' is not a valid integer value\n"
         "error: número ímpar de campos de partida\n\t\tmenos de 5 partidas\n\t\tjogador com rating\n",
         ""},
    };
    for (const Case &c : cases)
        expectRun(c);
}

// 100,000 games on one line, across several read chunks, then a short line.
TEST(XadreloCalc, BatchLongLine)
{
    std::string line = "1800";
    for (int i = 0; i < 100'000; ++i)
        line += i % 2 == 0 ? "\t1900\t1" : "\t1700\t0";
    const auto r = runProcess(XADRELO_CALC, {"--batch", "--explain"}, line + "\n2400\t2331\t1\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "1800\n  n 100000\n  W 50000\n  S 180000000\n  A 1800\n  D 0\n  P 0.5\n  We 50000\n  K 45\n"
                     "  X 1800\n2403\n  n 1\n  W 1\n  S 2331\n  A 2331\n  D 69\n  P 0.6000000000003638\n"
                     "  We 0.6000000000003638\n  K 10\n  X 2403.999999999996362\n");
}

// What a careless user or a broken pipe feeds the calculator: each case a
// shell command around the built program, its exit status and its standard
// error, whole. Large inputs are small stand-ins: a sparse file past the size
// bound, a memory limit below what a list of games would take.
std::string repeated(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

TEST(XadreloCalc, HostileInput)
{
    const std::string calc = XADRELO_CALC;
    const std::string dir = ::testing::TempDir() + "hostile";
    const std::string nul(1'000'000, '\0');
    struct Hostile {
        const char *what;
        std::string script; // run by bash, with $CALC the program and $DIR a fresh folder
        std::string input;
        int exitCode;
        std::string out;
        std::string err;
    };
    const Hostile cases[] = {
        {"a directory as the event", "$CALC --trf \"$DIR\"", "", 1, "", "xadrelo-calc: " + dir + ": é um diretório\n"},
        {"a path through a file", "$CALC --trf /dev/null/x.trf", "", 1, "",
         "xadrelo-calc: /dev/null/x.trf: um componente do caminho não é um diretório\n"},
        {"a file past the size bound", "truncate -s 65M \"$DIR/big.trf\" && $CALC --trf \"$DIR/big.trf\"", "", 1, "",
         "xadrelo-calc: " + dir + "/big.trf: o arquivo passa de 64 MiB, o limite de um relatório de torneio\n"},
        {"an endless device", "$CALC --trf /dev/zero", "", 1, "",
         "xadrelo-calc: /dev/zero: o arquivo passa de 64 MiB, o limite de um relatório de torneio\n"},
        {"standard input a directory", "$CALC --batch < /", "", 1, "",
         "xadrelo-calc: entrada padrão: erro de leitura depois da linha 0: é um diretório\n"},
        {"standard output closed", "$CALC 2400 2331 1 >&-", "", 1, "",
         "xadrelo-calc: saída padrão: erro de escrita: descritor de arquivo inválido (fechado?)\n"},
        {"standard output full", "$CALC --batch > /dev/full", "2000\t2000\t1\n", 1, "",
         "xadrelo-calc: saída padrão: erro de escrita: não há espaço no dispositivo\n"},
        {"the reader closes the pipe: a quiet death by SIGPIPE, as cat's",
         "yes '2400\t2331\t1' | head -n 300000 | $CALC --batch | head -n 1; exit ${PIPESTATUS[2]}", "", 141, "2403\n",
         ""},
        {"the same with SIGPIPE ignored: a quiet failure",
         "trap '' PIPE; yes '2400\t2331\t1' 2>/dev/null | head -n 300000 2>/dev/null | $CALC --batch | head -n 1; "
         "exit ${PIPESTATUS[2]}",
         "", 1, "2403\n", ""},
        {"a byte order mark before the batch", "$CALC --batch",
         "\xEF\xBB\xBF"
         "2400\t2331\t1\r\n",
         0, "2403\n", ""},
        {"a million NUL bytes in one field: quoted by its ends, escaped", "$CALC --batch", "2000\t" + nul + "\t1\n", 0,
         "error: '" + repeated("\\0", 100) + "…" + repeated("\\0", 100) +
             "' is not a valid integer value (um texto de 1000000 bytes)\n",
         ""},
        {"20 million TABs in a line, with far less memory than a list of their games",
         "head -c 20000000 /dev/zero | tr '\\0' '\\t' > \"$DIR/tabs\" && echo >> \"$DIR/tabs\" && "
         "(ulimit -v ${LIMIT_KB:-unlimited}; $CALC --batch < \"$DIR/tabs\")",
         "", 0, "error: '' is not a valid integer value\n", ""},
        // Memory does not grow with a line: 60 MB of games, then 1,000 lines
        // and 60 MB of NULs, each in 40 MB of address space.
        {"a line of 60 MB of games in 40 MB",
         "(printf 2000; yes $'\\t1900\\t1' | head -c 60000000 | tr -d '\\n'; echo) | "
         "(ulimit -v ${SMALL_KB:-unlimited}; $CALC --fide --batch)",
         "", 0, "2000\n", ""},
        {"1,000 answers, then 60 MB of NULs: every answer and the line's error",
         "(yes $'2000\\t1900\\t1' | head -n 1000; head -c 60000000 /dev/zero) | "
         "(ulimit -v ${SMALL_KB:-unlimited}; $CALC --batch) > \"$DIR/out\"; head -n 1000 \"$DIR/out\" | uniq -c | "
         "sed 's/^ *//'; tail -n +1001 \"$DIR/out\" | cut -c 1-14; wc -l < \"$DIR/out\"",
         "", 0, "1000 2010\nerror: '\\0\\0\\0\n1001\n", ""},
        {"-h is --help", "$CALC -h | head -n 1", "", 0,
         "uso: xadrelo-calc [--fide [--k K]] [--explain] RATING [RATING_ADVERSÁRIO RESULTADO]...\n", ""},
    };
    for (const Hostile &c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Sanitizers reserve terabytes of address space: no limit on it there.
        const std::string limit = XADRELO_SANITIZED ? "" : "LIMIT_KB=250000 SMALL_KB=40000 ";
        const auto r =
            runProcess("/bin/bash", {"-c", limit + "CALC=" + calc + " DIR=" + dir + "; " + c.script}, c.input);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
