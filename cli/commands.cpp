/*
 * Decides which command the arguments ask for, refuses combinations that make no sense, and writes
 * the usage and help texts. All of it hangs on the constant table kCommands, with a row for each
 * Option: commandFor walks the rows by role, calls the check of the first one present and returns
 * that row for its caller, while usageText and helpText print strings from the same rows. A check
 * raises UsageError or returns with nothing changed. The run functions rely on these checks, so a
 * row's run belongs after commandFor has returned it.
 */
#include "cli/commands.h"

#include "cli/command_runs.h"
#include "cli/list_commands.h"
#include "cli/quoting.h"
#include "event/title_norms.h"
#include "lists/list_reader.h"

#include <algorithm>

#ifndef XADRELO_VERSION
// Used when the build defines no version of its own. A definition must be a string literal, since
// runVersion joins it to its neighbours at compile time.
#define XADRELO_VERSION "0"
#endif

namespace xadrelo::cli {

namespace {

// --month is read by the two list commands that ask for a month's list;
// --replace by the import alone.
void checkMonth(const Arguments &a)
{
    // Called from the list, norms and calculation checks alike, so a stray --month or --replace
    // stops the command instead of being ignored. Beside --trf, for example, --month fails this
    // first test whatever its value.
    if (a.has(Option::Month) && !a.has(Option::ImportList) && !a.has(Option::Player))
        throw UsageError{"--month só vale com --import-list ou --player"};
    // A month no FIDE list can be of would become the latest one --player
    // reads without --month.
    if (const lists::Month today = lists::currentMonth(); a.has(Option::Month) && !lists::listMonth(*a.month(), today))
        throw UsageError{"--month pede um mês " + lists::listMonthsText(today) + ": " +
                         quotedForMessage(a.value(Option::Month))};
    if (a.has(Option::Replace) && !a.has(Option::ImportList))
        throw UsageError{"--replace só vale com --import-list"};
}

// The list commands' names, as a sentence lists them.
std::string listCommandNames()
{
    // Taken from the table by role, so a list command added there appears in the message without a
    // change here.
    std::vector<std::string_view> names;
    for (const Command &c : commands())
        if (c.role == Role::ListCommand)
            names.push_back(c.name);
    std::string text;
    // The first name gets no separator, the last one gets \" e \" and those between get a comma.
    // The five list commands give \"--import-list, --player, --history, --check-list e
    // --corrected-trf\". Testing i == 0 first keeps a list of one name free of any separator.
    for (std::size_t i = 0; i < names.size(); ++i)
        text += std::string(i == 0 ? "" : i + 1 == names.size() ? " e " : ", ") + std::string(names[i]);
    return text;
}

// A list command stands alone. Not refused, and left unused: --k and
// --period.
void checkListCommand(const Arguments &a)
{
    // commandFor calls this for a list command that is present, so a count of one is the normal
    // case; --player with --history counts two and is refused.
    const auto listCommands = std::count_if(commands().begin(), commands().end(), [&](const Command &c) {
        return c.role == Role::ListCommand && a.has(c.option);
    });
    // The list commands take their text as the option's value, so a positional argument would have
    // no reader and is refused as well.
    if (listCommands > 1 || a.has(Option::Fide) || a.has(Option::Batch) || a.has(Option::Performance) ||
        a.has(Option::Explain) || a.has(Option::Trf) || a.has(Option::Norms) || a.has(Option::NormExemption) ||
        !a.positional.empty())
        throw UsageError{listCommandNames() + " não valem com outras opções"};
    // Comes last, so a mix of commands is reported before a misplaced setting. It still refuses
    // --month with --history, --check-list or --corrected-trf, which do not read it.
    checkMonth(a);
}

void checkHistory(const Arguments &a)
{
    checkListCommand(a);
    const std::string_view id = a.value(Option::History);
    // runHistory hands this text to std::stoll, which would throw on an empty text and read
    // \"12a\" as 12, so both are stopped here. Twelve digits reach at most 999999999999, well
    // inside a long long. The length is counted with leading zeros, so thirteen characters are
    // refused even when the number is small.
    if (id.empty() || id.size() > 12 || id.find_first_not_of("0123456789") != std::string_view::npos)
        throw UsageError{"--history pede um ID FIDE: " + quotedForMessage(id)};
}

// Reached from checkCalculation, which by then has refused --performance with --fide. Positional
// arguments are file names here, not ratings and results, so their number matters only in being
// above zero.
void checkPeriod(const Arguments &a)
{
    if (!a.has(Option::Fide)) // a rule of one event at a time has no period
        throw UsageError{"--period só vale com --fide: o método do adversário médio calcula um torneio por vez"};
    if (a.has(Option::Trf) || a.has(Option::Batch))
        throw UsageError{"--period não vale com --trf nem --batch"};
    if (a.positional.empty())
        throw UsageError{"--period pede ao menos um arquivo"};
}

// What an event is rated from: the file's ratings, or a rating type.
bool ratingsGiven(const Arguments &a)
{
    // Lets checkCalculation refuse these options when no tournament file is read: ratings typed as
    // arguments leave nothing to choose between.
    return a.has(Option::FileRatings) || a.has(Option::Standard) || a.has(Option::Rapid) || a.has(Option::Blitz);
}

// --norms reads the file --trf names, and takes no setting of a
// calculation.
void checkNorms(const Arguments &a)
{
    checkMonth(a);
    // Names what cannot go with --norms, so --explain, --file-ratings and --norm-exemption pass by
    // not being listed; a new option is accepted here until it is added. --trf is tested the other
    // way round: it must be present, because runNorms takes the file name from its value.
    if (a.has(Option::Fide) || a.has(Option::K) || a.has(Option::Performance) || a.has(Option::Batch) ||
        a.has(Option::Period) || a.has(Option::Standard) || a.has(Option::Rapid) || a.has(Option::Blitz) ||
        !a.positional.empty() || !a.has(Option::Trf))
        throw UsageError{"--norms pede --trf ARQUIVO e só vale com --norm-exemption, --file-ratings e --explain"};
}

// Every calculation's row has this one check: they refuse one another, so
// that which of them the lookup meets first makes no difference.
void checkCalculation(const Arguments &a)
{
    checkMonth(a);
    if (a.has(Option::NormExemption)) // --norms, which reads it, is looked up before the calculations
        throw UsageError{"--norm-exemption só vale com --norms"};
    if (a.has(Option::K) && !a.has(Option::Fide))
        throw UsageError{"--k só vale com --fide"};
    // The message names --k although the condition does not. --performance --k 20 has already
    // stopped at the test above for lack of --fide, and adding --fide brings it here, so the two
    // can never go together.
    if (a.has(Option::Performance) && (a.has(Option::Fide) || a.has(Option::Trf)))
        throw UsageError{"--performance não vale com --fide, --k nem --trf"};
    if (ratingsGiven(a) && !a.has(Option::Trf) && !a.has(Option::Period))
        throw UsageError{"--file-ratings, --rapid, --blitz e --standard só valem com --trf ou --period"};
    // Leaves before the tests below, which count positional arguments as ratings and results. Two
    // file names after --period would otherwise be taken for a last game without its result.
    if (a.has(Option::Period))
        return checkPeriod(a);
    const bool trf = a.has(Option::Trf);
    if (trf && a.has(Option::Batch))
        throw UsageError{"--trf não vale com --batch"};
    // Both modes take ratings from elsewhere, the file or standard input, so an argument such as
    // 1800 would go unread. The two were refused together just above, so the message can name the
    // one in use.
    if ((trf || a.has(Option::Batch)) && !a.positional.empty())
        throw UsageError{std::string(trf ? "--trf" : "--batch") + " não leva ratings nem resultados nos argumentos"};
    if (!trf && !a.has(Option::Batch)) {
        if (a.positional.empty())
            throw UsageError{"falta o rating do jogador"};
        // One rating plus two texts a game makes an odd count: 1, 3, 5. With four arguments the
        // loop in runRatings would take the pair at i = 1 and end at i = 3, dropping the last
        // opponent without a word, so an even count must not get past this point.
        if (a.positional.size() % 2 == 0) // a game with only one of its two texts
            throw UsageError{"a última partida tem o rating do adversário sem o resultado"};
    }
}

// The --help row has no check and its role is tried first, so help is given whatever other
// commands stand beside it. The parameter goes unused and is there to fit the run field of the
// table.
int runHelp(const Arguments &)
{
    writeOut(usageText() + "\n" + helpText());
    finishOutput();
    return 0;
}

int runVersion(const Arguments &)
{
    // Adjacent literals are joined by the compiler, so the version has to be a macro holding a
    // literal and could not be a variable in this expression.
    writeOut("xadrelo-calc " XADRELO_VERSION "\n");
    finishOutput();
    return 0;
}

// What the help says before the commands, between the list commands and the
// options, and after the options.
constexpr std::string_view kAbout = "Calcula o novo rating de um jogador de xadrez pelo método do adversário médio\n"
                                    "e da tabela de expectativa da FIDE, com os mesmos dígitos da janela do Xadrelo.\n";
constexpr std::string_view kListInForce =
    "  Com --trf e --period, a lista em vigor (a última importada de um mês até o\n"
    "  início do torneio, registro 042) decide: de cada jogador que ela tem pelo\n"
    "  ID FIDE vêm o rating, o K (ainda limitado a 700; --k vale sobre ele), o ano\n"
    "  de nascimento, o título e a federação, nas duas regras; um ID que ela não\n"
    "  tem deixa o jogador sem rating FIDE, com o motivo na observação (o método\n"
    "  do adversário médio fica com o rating do arquivo). Uma lista mais antiga\n"
    "  que o mês do início ainda vale, com um aviso na saída de erro. Sem lista,\n"
    "  nada muda.\n";
constexpr std::string_view kExitStatus = "Saída: 0 com sucesso, 1 em erro de cálculo, leitura ou escrita, 2 em uso\n"
                                         "incorreto (uma opção repetida também), 70 em erro interno; cada erro é uma\n"
                                         "linha na saída de erro.\n";

// One text shared by the rows of the three rating types, so their wording cannot drift apart.
constexpr std::string_view kOneRatingType = "--rapid, --blitz e --standard não valem juntas";

// A row's position must equal the value of its Option, because command() uses that value as an
// index. Fields may be left out: a row with no usage or help is skipped in that text, and one with
// no check is returned unchecked. Order also shows to the user, since commandFor takes the first
// row present within a role and both texts follow the table. A row with usageShares must come
// after one with a usage, whose line it continues.
constexpr Command kCommands[] = {
    {
        .option = Option::Ratings,
        .role = Role::Calculation,
        .check = checkCalculation,
        .run = runRatings,
        .usage = "[--fide [--k K]] [--explain] RATING [RATING_ADVERSÁRIO RESULTADO]...",
        .help = "  xadrelo-calc RATING [RATING_ADVERSÁRIO RESULTADO]...\n"
                "      RATING é o rating atual do jogador; cada partida são dois argumentos, o\n"
                "      rating do adversário e o resultado: \"1\" (vitória), \"1/2 - 1/2\" (empate)\n"
                "      ou \"0\" (derrota); qualquer outro texto, até o vazio, conta como vitória.\n"
                "      Escreve o novo rating.\n",
    },
    {
        .option = Option::Batch,
        .name = "--batch",
        .role = Role::Calculation,
        .check = checkCalculation,
        .run = runBatch,
        .usage = "[--fide [--k K]] [--explain] --batch < ARQUIVO",
        .help = "  xadrelo-calc --batch\n"
                "      Lê a entrada padrão linha a linha (linhas terminadas em LF, CRLF ou CR).\n"
                "      Cada linha tem campos separados por TAB: o rating do jogador e, para cada\n"
                "      partida, o rating do adversário e o resultado. Escreve uma linha por linha\n"
                "      lida: o novo rating, ou \"error: \" e a mensagem; as respostas saem antes\n"
                "      de esperar por mais entrada. Uma marca de ordem de bytes UTF-8 no início é\n"
                "      ignorada; um texto de mais de 200 bytes citado numa mensagem aparece pelo\n"
                "      começo e pelo fim, com \"…\" no meio e o seu tamanho; caracteres de\n"
                "      controle aparecem escapados (\\r, \\n, \\0, \\x1b).\n",
    },
    {
        .option = Option::Trf,
        .name = "--trf",
        .value = "o nome de um arquivo",
        .role = Role::Calculation,
        .check = checkCalculation,
        .run = runTrf,
        .usage = "[--fide [--k K]] [--explain] [RATINGS] --trf ARQUIVO.trf",
        .help = "  xadrelo-calc --trf ARQUIVO\n"
                "      Lê um relatório de torneio da FIDE (TRF16 ou TRF-2026; UTF-8 ou\n"
                "      Windows-1252; linhas terminadas em LF, CRLF ou CR) de até 64 MiB e escreve,\n"
                "      em TSV e UTF-8, o novo rating de cada jogador: número inicial, nome,\n"
                "      rating anterior, partidas e pontos contados, novo rating e variação.\n"
                "      Contam vitórias, empates e derrotas contra adversários com rating; W.O.,\n"
                "      byes e partidas sem rating não. Só os registros 001 são lidos.\n",
    },
    {
        .option = Option::Fide,
        .name = "--fide",
        .role = Role::Rule,
        .help = "  --fide\n"
                "      Em qualquer modo, calcula pela regra atual da FIDE, partida a partida\n"
                "      (Regulamento de Rating da FIDE em vigor desde 1º de março de 2024, 8.3,\n"
                "      com a regra dos 400 pontos em vigor desde 1º de outubro de 2025), em vez\n"
                "      do método do adversário médio. Cada diferença de rating acima de 400\n"
                "      conta como 400, salvo para jogador com 2650 ou mais; a expectativa PD vem\n"
                "      da mesma tabela; a variação é K x soma(pontos - PD), arredondada ao\n"
                "      inteiro mais próximo (meio ponto para longe do zero). K é 20 abaixo de\n"
                "      2400, 10 a partir de 2400, 40 para júnior (até o ano em que faz 18\n"
                "      anos, pela data de nascimento do TRF) abaixo de 2300; se partidas x K\n"
                "      passar de 700, K é o maior inteiro com partidas x K até 700. Ratings de\n"
                "      1000 a 3500, os de uma lista da FIDE. Resultados aceitos: \"1\", \"0\",\n"
                "      \"1/2 - 1/2\", \"=\", \"1/2\", \"½\", \"0.5\" e \"0,5\"; qualquer outro é um\n"
                "      erro. Com --trf, as colunas são número inicial, nome,\n"
                "      rating anterior, K, partidas e pontos contados, novo rating e variação\n"
                "      com duas casas.\n",
    },
    {
        .option = Option::Period,
        .name = "--period",
        .role = Role::Calculation,
        .check = checkCalculation,
        .run = runPeriod,
        .usage = "--fide [--k K] [--explain] [RATINGS] --period ARQUIVO.trf...",
        .help = "  --fide --period ARQUIVO.trf...\n"
                "      Os torneios de um período de rating, como a FIDE calcula um mês: por\n"
                "      jogador, a soma de pontos - PD em todas as partidas de todos os\n"
                "      torneios, vezes K, arredondada uma só vez; o limite de 700 conta todas\n"
                "      as partidas do período. Jogadores com o mesmo ID FIDE são a mesma\n"
                "      pessoa; sem ID, cada um fica com o seu torneio. Colunas: ID FIDE, nome,\n"
                "      rating anterior, K, torneios, partidas e pontos contados, novo rating\n"
                "      e variação com duas casas. Sem lista, o rating e o K vêm dos arquivos e\n"
                "      da regra:\n"
                "      um jogador com dois ratings ou dois anos de nascimento nos arquivos,\n"
                "      ou o mesmo torneio duas vezes, é um erro.\n",
    },
    {
        .option = Option::Performance,
        .name = "--performance",
        .role = Role::Rule,
        .usage = "--performance [--explain] [RATING [RATING_ADVERSÁRIO RESULTADO]... | --batch]",
        .help = "  --performance\n"
                "      Em vez do novo rating, o desempenho (Rp) e o rating inicial (Ru) pelas\n"
                "      regras da FIDE, com argumentos ou --batch, nos mesmos campos. Um rating\n"
                "      vazio é um jogador ou adversário sem rating. Resultados: os de --fide, e\n"
                "      \"+\" e \"-\" (W.O.). Contam só as partidas jogadas contra adversário com\n"
                "      rating. Rp = Ra + dp(p): Ra a média dos ratings dos adversários\n"
                "      arredondada (meio para cima), p os pontos por partida arredondados ao\n"
                "      centésimo (0,005 para cima), dp da tabela 8.1.1. Ru, só para jogador sem\n"
                "      rating: com dois empates contra adversários de 1800, a média mais dp(p),\n"
                "      arredondada; no máximo 2200. Sem Ru com zero pontos, menos de 5 partidas\n"
                "      ou abaixo de 1400. Escreve Rp, Ru e a observação, separados por TAB.\n"
                "      Com --trf, as três últimas colunas dão os mesmos valores.\n",
    },
    {
        .option = Option::Norms,
        .name = "--norms",
        .role = Role::Report,
        .check = checkNorms,
        .run = runNorms,
        .usage =
            "--norms --trf ARQUIVO.trf [--norm-exemption 1.4.3a|1.4.3b|1.4.3c|1.4.3d] [--file-ratings] [--explain]",
        .help = "  --norms --trf ARQUIVO [--norm-exemption 1.4.3a|1.4.3b|1.4.3c|1.4.3d]\n"
                "      As normas de GM, IM, WGM e WIM de cada jogador pelo Regulamento de\n"
                "      Títulos da FIDE (B.01, em vigor desde 1º de janeiro de 2024), em TSV:\n"
                "      uma linha por jogador e por norma que ainda pode ganhar (nenhuma de um\n"
                "      título que tem ou de um menor da mesma linha; WGM e WIM só para\n"
                "      mulheres), pelo número inicial e GM, IM, WGM, WIM. Colunas: número\n"
                "      inicial, nome, norma, partidas e pontos contados, Ra, Rp, norma (\"sim\"\n"
                "      ou \"não\"), valor em partidas, rodadas e falta (os critérios que\n"
                "      falham). Contam as partidas jogadas; W.O., byes, partidas sem rating e\n"
                "      adversários sem federação da FIDE (NON) não; um adversário sem\n"
                "      federação no arquivo nem na lista fica de fora, e a falta o diz\n"
                "      (\"federação desconhecida: 5 Silva\"). Sem rating, o adversário vale\n"
                "      1400; o de menor rating sobe ao piso da norma (GM 2200, IM 2050, WGM\n"
                "      2000, WIM 1850); Ra é arredondado (meio para cima) antes de\n"
                "      Rp = Ra + dp; a porcentagem de pontos é arredondada ao inteiro (meio\n"
                "      para cima) e os 35% valem sobre ela. Titulados: metade, sem contar CM\n"
                "      e WCM (1.4.5a); dos títulos da norma, um terço e no mínimo 3.\n"
                "      Federações: duas além da do jogador, no máximo 3/5 da dele e 2/3 de uma\n"
                "      só; FID conta para partidas, títulos e Ra, nunca como federação. Num\n"
                "      suíço vale a melhor escolha de rodadas: as primeiras (1.4.1e), sem\n"
                "      vitórias deixadas de fora (1.4.1f), a de maior valor em partidas,\n"
                "      depois a de menos rodadas deixadas de fora (\"1-9\", \"1-7,9\"); sem\n"
                "      nenhuma, os números de todas as partidas contadas. Round robin (lido\n"
                "      dos emparceiramentos ou do registro 092): todas as rodadas. Em 9\n"
                "      rodadas com um W.O. a favor ou um bye do emparceiramento (U), bastam 8\n"
                "      partidas; o W.O. a favor na última rodada que deixaria o jogador uma\n"
                "      partida abaixo do mínimo conta como derrota. Cada ponto acima do\n"
                "      exigido vale uma partida a mais; com mais de 13 rodadas, no máximo 13.\n"
                "      Com o torneio em andamento (rodadas \"*\", ou menos que o registro XXR\n"
                "      anuncia), a falta diz quantos pontos faltam nas rodadas restantes, os\n"
                "      adversários ainda não emparceirados pela média dos conhecidos.\n"
                "      Título, federação e rating vêm da lista em vigor onde ela tem o\n"
                "      jogador (1.4.6a), do arquivo com --file-ratings.\n"
                "      --norm-exemption tira os critérios de federação (1.4.3 e 1.4.4):\n"
                "      1.4.3a e 1.4.3b só aos jogadores da federação do torneio (registro\n"
                "      032), 1.4.3c a todos, 1.4.3d se o arquivo tiver ao menos 20 jogadores\n"
                "      com rating de fora dela, de 3 federações, 10 deles GM, IM, WGM ou WIM,\n"
                "      que faltaram a no máximo uma rodada (sem contar byes U). Com --explain,\n"
                "      cada linha é seguida do detalhe do certificado.\n",
    },
    {
        .option = Option::ImportList,
        .name = "--import-list",
        .value = "um argumento",
        .role = Role::ListCommand,
        .check = checkListCommand,
        .run = runImportList,
        .usage = "--import-list ARQUIVO [--month AAAA-MM] [--replace]",
        .help = "  --import-list ARQUIVO\n"
                "      Importa uma lista de rating da FIDE (combinada, com ou sem FOA; padrão,\n"
                "      rápido ou blitz, o tipo pelo nome do arquivo; a padrão de antes de julho\n"
                "      de 2012, com TitlFed e GamesBorn; ou XML), em zip ou não (de um zip, o\n"
                "      arquivo que é lista), para o banco de dados do Xadrelo em\n"
                "      $XDG_DATA_HOME/xadrelo (ou ~/.local/share/xadrelo). O mês vem do\n"
                "      cabeçalho ou do nome do arquivo (dec26); sem eles, --month AAAA-MM, de\n"
                "      1971-07 (a primeira lista da FIDE) ao mês seguinte ao de hoje. Um mês já\n"
                "      importado é recusado (a mensagem diz quantos jogadores ele tem);\n"
                "      --replace o substitui. Um valor que nenhuma lista da FIDE tem (rating\n"
                "      fora de 1000 a 3500, caractere de controle, ano de nascimento depois do\n"
                "      da lista ou antes de 1900, federação que não é de três letras\n"
                "      maiúsculas, sexo que não é M nem F, ID 0) recusa a lista inteira.\n",
    },
    {
        .option = Option::Player,
        .name = "--player",
        .value = "um nome ou um ID FIDE",
        .role = Role::ListCommand,
        .check = checkListCommand,
        .run = runPlayer,
        .usage = "--player TEXTO [--month AAAA-MM]",
        .help = "  --player TEXTO\n"
                "      Em TSV, os jogadores da última lista importada (ou da de --month): o do\n"
                "      ID FIDE, se TEXTO só tem dígitos; senão até 100 cujo nome tem palavras\n"
                "      que começam por cada palavra de TEXTO, sem diferença de maiúsculas nem\n"
                "      de acentos, do maior rating padrão ao menor. Apóstrofo e hífen unem\n"
                "      partes que também são palavras: \"avila\" e \"davila\" acham D'Ávila.\n",
    },
    {
        .option = Option::History,
        .name = "--history",
        .value = "um argumento",
        .role = Role::ListCommand,
        .check = checkHistory,
        .run = runHistory,
        .usage = "--history ID",
        .usageShares = true,
        .help = "  --history ID\n"
                "      Os ratings padrão, rápido e blitz do jogador em cada mês importado em\n"
                "      que a lista o tem.\n",
    },
    {
        .option = Option::CheckList,
        .name = "--check-list",
        .value = "um argumento",
        .role = Role::ListCommand,
        .check = checkListCommand,
        .run = runCheckList,
        .usage = "--check-list ARQUIVO.trf",
        .usageShares = true,
        .help = "  --check-list ARQUIVO.trf\n"
                "      As diferenças entre o torneio e a lista em vigor no seu início: rating,\n"
                "      nome (as letras, sem diferença de maiúsculas, acentos, espaços nem\n"
                "      pontuação), federação, título, ano de nascimento e IDs fora da lista.\n"
                "      Saída 0 sem diferenças, 1 com alguma.\n",
    },
    {
        .option = Option::CorrectedTrf,
        .name = "--corrected-trf",
        .value = "um argumento",
        .role = Role::ListCommand,
        .check = checkListCommand,
        .run = runCorrectedTrf,
        .usage = "--corrected-trf ARQUIVO.trf",
        .usageShares = true,
        .help = "  --corrected-trf ARQUIVO.trf\n"
                "      O arquivo de novo na saída padrão, com os valores da lista em vigor nos\n"
                "      registros 001 dos jogadores que ela tem: rating (do ritmo do torneio),\n"
                "      título e federação; o nome onde as letras diferem (não só maiúsculas,\n"
                "      acentos, espaços ou pontuação); o nascimento onde o arquivo o deixa em\n"
                "      branco. Todo o resto byte a byte como estava (codificação, fins de\n"
                "      linha, outros registros). Cada correção numa linha da saída de erro.\n",
    },
    {
        .option = Option::Month,
        .name = "--month",
        .value = "um mês AAAA-MM",
        .reads = [](std::string_view month) { return monthOption(month).has_value(); },
        .role = Role::Setting,
    },
    {
        // Told in --import-list's paragraph, the one command that reads it.
        .option = Option::Replace,
        .name = "--replace",
        .role = Role::Setting,
    },
    {
        // Told in --norms's paragraph, the one command that reads it.
        .option = Option::NormExemption,
        .name = "--norm-exemption",
        .value = "1.4.3a, 1.4.3b, 1.4.3c ou 1.4.3d",
        .reads = [](std::string_view exemption) { return event::normExemptionOf(exemption).has_value(); },
        .role = Role::Setting,
    },
    {
        .option = Option::K,
        .name = "--k",
        .value = "um número inteiro de 1 a 700",
        .reads = [](std::string_view k) { return kOption(k).has_value(); },
        .role = Role::Setting,
        .help = "  --k K       com --fide, o K de todos os jogadores (o limite de 700 ainda\n"
                "              vale): o arquivo não diz quem tem menos de 30 partidas com\n"
                "              rating (K 40) nem quem já teve 2400 (K 10 para sempre)\n",
    },
    {
        .option = Option::Explain,
        .name = "--explain",
        .role = Role::Setting,
        .help = "  --explain   depois de cada resultado, os valores do cálculo, um por linha:\n"
                "              n partidas, W pontos, S soma dos ratings, A rating médio dos\n"
                "              adversários, D diferença de rating, P expectativa por partida,\n"
                "              We expectativa total, K coeficiente e X o valor antes do corte\n",
    },
    {
        .option = Option::FileRatings,
        .name = "--file-ratings",
        .role = Role::Setting,
        .help = "  RATINGS, com --trf ou --period:\n"
                "  --file-ratings  os ratings do arquivo como estão; da lista, só o K e o\n"
                "              título, a federação e o nascimento que o arquivo deixa em\n"
                "              branco\n",
    },
    {
        // The three rating types' paragraph is --standard's.
        .option = Option::Standard,
        .name = "--standard",
        .role = Role::Setting,
        .excludes = kOneRatingType,
        .help = "  --standard, --rapid, --blitz  o ritmo do torneio, que escolhe a lista\n"
                "              (padrão, rápido ou blitz) e o seu K; sem elas, o ritmo vem do\n"
                "              registro 122 (minutos base + 60 x o incremento: 60 ou mais\n"
                "              padrão, mais de 10 rápido, até 10 blitz; padrão sem 122)\n",
    },
    {
        .option = Option::Rapid,
        .name = "--rapid",
        .role = Role::Setting,
        .excludes = kOneRatingType,
    },
    {
        .option = Option::Blitz,
        .name = "--blitz",
        .role = Role::Setting,
        .excludes = kOneRatingType,
    },
    {
        .option = Option::Help,
        .name = "--help",
        .alias = "-h",
        .role = Role::Answer,
        .run = runHelp,
        .help = "  -h, --help  mostra esta ajuda\n",
    },
    {
        .option = Option::Version,
        .name = "--version",
        .role = Role::Answer,
        .run = runVersion,
        .help = "  --version   mostra a versão\n",
    },
};

// Each option has its row, in the order of Option: a new option without one
// does not compile.
constexpr bool everyOptionInOrder()
{
    // The size is compared first, so the loop below never indexes past the table when a row is
    // lacking.
    if (std::size(kCommands) != kOptions)
        return false;
    // Two rows swapped, say --trf before --batch, would make command(Option::Batch) return the
    // --trf row; here the first of them already fails the comparison.
    for (std::size_t i = 0; i < kOptions; ++i)
        if (kCommands[i].option != static_cast<Option>(i))
            return false;
    return true;
}
// Turns both mistakes, a wrong number of rows and a wrong order, into a build error, which is what
// allows command() to index without a test.
static_assert(everyOptionInOrder(), "kCommands holds a row for each Option, in its order");

} // namespace

// The checks above need the table and the table needs the checks, so they reach it through this
// function, declared in the header, and not through kCommands, which is defined after them. The
// span views a constant with static storage, so it may be kept.
std::span<const Command> commands()
{
    return kCommands;
}

// A plain index, right because the static_assert ties each position to its Option. The value must
// be one of the enumeration's options; a number cast from elsewhere could read past the table.
const Command &command(Option option)
{
    return kCommands[static_cast<std::size_t>(option)];
}

// Roles are tried in order of precedence, and table order decides within a role. --help --trf x
// gives the --help row, with the rest unchecked; --norms --trf x meets Report before Calculation,
// so checkNorms judges it and checkCalculation does not. Options of the Rule and Setting roles
// choose no command: --fide alone falls through to the plain rating calculation. A bad combination
// leaves as the check's UsageError; otherwise the reference returned points into the constant
// table and stays valid.
const Command &commandFor(const Arguments &a)
{
    // --norms before --trf, whose file it reads.
    for (const Role role : {Role::Answer, Role::ListCommand, Role::Report, Role::Calculation})
        for (const Command &c : kCommands)
            if (c.role == role && a.has(c.option)) {
                // The --help and --version rows set no check, so the pointer is null for them.
                if (c.check != nullptr)
                    c.check(a);
                return c;
            }
    // Nothing named a command, so the arguments are taken as a rating and its games. With no
    // arguments at all, checkCalculation finds the rating missing, and an empty command line ends
    // as a usage error and not as help. This row sets a check, so it is called without a null
    // test.
    const Command &ratings = command(Option::Ratings);
    ratings.check(a);
    return ratings;
}

// Builds one line per way of calling the program, in table order, from the usage strings. Rows
// marked usageShares are joined to the line before them, which keeps short commands from taking a
// line each.
std::string usageText()
{
    std::string text;
    for (const Command &c : kCommands) {
        // Settings and --fide have no usage of their own; they appear inside the lines of the
        // commands that take them.
        if (c.usage.empty())
            continue;
        // Overwrites the newline that ended the previous row, so text must not be empty: the first
        // row with a usage, the plain rating one, may not be marked. The --player line, ending in
        // \"[--month AAAA-MM]\" and a newline, becomes \"[--month AAAA-MM] | --history ID\" and a
        // newline, and --check-list and --corrected-trf then extend the same line in turn.
        if (c.usageShares) {
            text.back() = ' '; // the line before goes on
            text += "| ";
        } else {
            // \"uso: \" is five characters wide and later lines start with five spaces, so the
            // program's name lines up in one column.
            text += text.empty() ? "uso: xadrelo-calc " : "     xadrelo-calc ";
        }
        // The closing newline is what the next sharing row replaces; ending a line with anything
        // else would make that row eat a character of the usage.
        text += std::string(c.usage) + "\n";
    }
    return text;
}

std::string helpText()
{
    // Joins the help of the rows whose role is listed. The order is the table's, not that of
    // roles: --fide, a Rule, prints between --trf and --period although Rule comes last in the
    // list passed. Rows without help, such as --month or --rapid, are passed over, being told in
    // another row's paragraph. after is added behind each paragraph, \"\\n\" for a blank line
    // between them and \"\" to run them together.
    const auto paragraphs = [](std::initializer_list<Role> roles, std::string_view after) {
        std::string text;
        for (const Command &c : kCommands)
            if (!c.help.empty() && std::find(roles.begin(), roles.end(), c.role) != roles.end())
                text += std::string(c.help) + std::string(after);
        return text;
    };
    // The order goes from the general to the particular: what is calculated, the commands and
    // rules, the list commands with the rule of the list in force that closes them, the options,
    // and the exit statuses. Usage lines are not included; runHelp puts them in front.
    return std::string(kAbout) + "\n" + paragraphs({Role::Calculation, Role::Report, Role::Rule}, "\n") +
           paragraphs({Role::ListCommand}, "") + std::string(kListInForce) + "\n" + "Opções:\n" +
           paragraphs({Role::Setting, Role::Answer}, "") + "\n" + std::string(kExitStatus);
}

} // namespace xadrelo::cli
