// xadrelo-calc: the new rating from the command line, or for every line of a
// TAB-separated batch on standard input.

#include "arith/errors.h"
#include "arith/rating.h"
#include "cli/batch.h"
#include "cli/trf.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifndef XADRELO_VERSION
#define XADRELO_VERSION "0"
#endif

namespace {

constexpr const char *kUsage = "uso: xadrelo-calc [--explain] RATING [RATING_ADVERSÁRIO RESULTADO]...\n"
                               "     xadrelo-calc [--explain] --batch < ARQUIVO\n"
                               "     xadrelo-calc [--explain] --trf ARQUIVO.trf\n";

constexpr const char *kHelp =
    "Calcula o novo rating de um jogador de xadrez pelo método do adversário médio\n"
    "e da tabela de expectativa da FIDE, com os mesmos dígitos da janela do Xadrelo.\n"
    "\n"
    "  xadrelo-calc RATING [RATING_ADVERSÁRIO RESULTADO]...\n"
    "      RATING é o rating atual do jogador; cada partida são dois argumentos, o\n"
    "      rating do adversário e o resultado: \"1\" (vitória), \"1/2 - 1/2\" (empate)\n"
    "      ou \"0\" (derrota); qualquer outro texto, até o vazio, conta como vitória.\n"
    "      Escreve o novo rating.\n"
    "\n"
    "  xadrelo-calc --batch\n"
    "      Lê a entrada padrão linha a linha. Cada linha tem campos separados por TAB:\n"
    "      o rating do jogador e, para cada partida, o rating do adversário e o\n"
    "      resultado. Escreve uma linha por linha lida: o novo rating, ou \"error: \"\n"
    "      e a mensagem.\n"
    "\n"
    "  xadrelo-calc --trf ARQUIVO\n"
    "      Lê um relatório de torneio da FIDE (TRF) e escreve, em TSV, o novo rating\n"
    "      de cada jogador: número inicial, nome, rating anterior, partidas e pontos\n"
    "      contados, novo rating e variação. Contam vitórias, empates e derrotas\n"
    "      contra adversários com rating; W.O., byes e partidas sem rating não.\n"
    "\n"
    "Opções:\n"
    "  --explain   depois de cada resultado, os valores do cálculo, um por linha:\n"
    "              n partidas, W pontos, S soma dos ratings, A rating médio dos\n"
    "              adversários, D diferença de rating, P expectativa por partida,\n"
    "              We expectativa total, K coeficiente e X o valor antes do corte\n"
    "  --help      mostra esta ajuda\n"
    "  --version   mostra a versão\n"
    "\n"
    "Saída: 0 com sucesso, 1 em erro de cálculo, leitura ou escrita, 2 em uso incorreto.\n";

// Failures outside the calculation: reading, writing, a malformed file.
class ProgramError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void write(std::string_view text)
{
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        throw ProgramError(std::string("erro de escrita: ") + std::strerror(errno));
}

void finishOutput()
{
    if (std::fflush(stdout) != 0)
        throw ProgramError(std::string("erro de escrita: ") + std::strerror(errno));
}

int usageError()
{
    std::fputs(kUsage, stderr);
    return 2;
}

int runSingle(const std::vector<std::string_view> &arguments, bool explain)
{
    std::vector<xadrelo::GameText> games;
    for (std::size_t i = 1; i + 1 < arguments.size(); i += 2)
        games.push_back({arguments[i], arguments[i + 1]});
    const xadrelo::RatingFigures figures = xadrelo::calculateRating(arguments[0], games);
    std::string out = xadrelo::wholeNumberText(figures.newRatingValue()) + "\n";
    if (explain)
        out += xadrelo::cli::explainFigures(figures) + "\n";
    write(out);
    finishOutput();
    return 0;
}

// Streams standard input: memory holds one chunk, the longest line and a
// little output, whatever the number of lines.
int runBatch(bool explain)
{
    std::vector<char> chunk(1 << 20);
    std::string partial; // a line that runs past the end of a chunk
    std::string out;
    xadrelo::cli::BatchLine scratch;
    const auto answer = [&](std::string_view line) {
        xadrelo::cli::answerBatchLine(line, explain, scratch, out);
        out += '\n';
    };

    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), stdin);
        if (got == 0) {
            if (std::ferror(stdin))
                throw ProgramError(std::string("erro de leitura: ") + std::strerror(errno));
            break;
        }
        const std::string_view data(chunk.data(), got);
        std::size_t start = 0;
        for (std::size_t newline; (newline = data.find('\n', start)) != std::string_view::npos; start = newline + 1) {
            if (partial.empty()) {
                answer(data.substr(start, newline - start));
            } else {
                partial.append(data.substr(start, newline - start));
                answer(partial);
                partial.clear();
            }
            if (out.size() >= (1 << 16)) {
                write(out);
                out.clear();
            }
        }
        partial.append(data.substr(start));
    }
    if (!partial.empty()) // a last line without its newline
        answer(partial);
    write(out);
    finishOutput();
    return 0;
}

// Reads the whole file, then answers for every player or for none.
int runTrf(const char *path, bool explain)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ProgramError(std::string(path) + ": " + std::strerror(errno));
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw ProgramError(std::string(path) + ": erro de leitura");
    std::string report;
    try {
        report = xadrelo::cli::trfReport(file, explain);
    } catch (const xadrelo::cli::TrfError &e) {
        throw ProgramError(std::string(path) + ": " + e.what());
    }
    write(report);
    finishOutput();
    return 0;
}

int run(int argc, char **argv)
{
    bool explain = false;
    bool batch = false;
    const char *trf = nullptr;
    std::vector<std::string_view> positional;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || !argument.starts_with("--")) {
            positional.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            std::fputs(kUsage, stdout);
            write(std::string("\n") + kHelp);
            finishOutput();
            return 0;
        } else if (argument == "--version") {
            write("xadrelo-calc " XADRELO_VERSION "\n");
            finishOutput();
            return 0;
        } else if (argument == "--explain") {
            explain = true;
        } else if (argument == "--batch") {
            batch = true;
        } else if (argument == "--trf") {
            if (++i == argc)
                return usageError();
            trf = argv[i];
        } else {
            std::fprintf(stderr, "xadrelo-calc: opção desconhecida: %.*s\n", static_cast<int>(argument.size()),
                         argument.data());
            return usageError();
        }
    }
    if (trf != nullptr)
        return positional.empty() && !batch ? runTrf(trf, explain) : usageError();
    if (batch)
        return positional.empty() ? runBatch(explain) : usageError();
    if (positional.size() % 2 == 0) // none, or a game with only one of its two texts
        return usageError();
    return runSingle(positional, explain);
}

} // namespace

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const xadrelo::CalculationError &e) {
        const std::string line = "xadrelo-calc: " + e.message() + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    } catch (const ProgramError &e) {
        std::fprintf(stderr, "xadrelo-calc: %s\n", e.what());
    }
    return 1;
}
