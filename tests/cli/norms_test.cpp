// xadrelo-calc --norms: the report of title norms from the shell, end to
// end. The figures themselves are worked by hand in the fixtures'
// comments (tests/fixtures/trf/norms) and held in tests/event.

#include "tests/support/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using xadrelo::testing::runProcess;

// Column 3 names the title sought and column 8, under the same word, tells whether the norm was
// made (sim or não). The tests below read rows in this order, so a column moved here moves in
// their expected rows too.
const std::string kHeader =
    "nº inicial\tnome\tnorma\tpartidas\tpontos\tRa\tRp\tnorma\tvalor em partidas\trodadas\tfalta\n";

// FIXTURES is joined to "norms/" with nothing between, so it has to end in a slash.
std::string fixture(const std::string &name)
{
    return std::string(FIXTURES) + "norms/" + name;
}

// The applicant's lines and their details only: every other player of
// these events has a game or two.
std::string applicantLines(const std::string &out)
{
    std::string lines;
    // The flag outlives the line that sets it: an indented detail line leaves it as it was, so
    // details go with the result line above them. The header starts with neither spaces nor "1"
    // and a tab, so it is dropped.
    bool applicant = false;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find('\n', at);
        // The + 1 keeps the newline, so the result compares to the byte. The text has to end in a
        // newline, as at moves on from the one just found.
        const std::string line = out.substr(at, end - at + 1);
        // The tab after the 1 keeps out starting numbers 10, 11 and so on.
        if (!line.starts_with("  "))
            applicant = line.starts_with("1\t");
        if (applicant)
            lines += line;
        at = end + 1;
    }
    return lines;
}

TEST(XadreloCalcNorms, reports_each_norm_of_each_player_as_tsv)
{
    const auto r = runProcess(XADRELO_CALC, {"--norms", "--trf", fixture("won_games_left_out.trf")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with(kHeader));
    // Each title is worked on its own set of games. The GM line leaves two wins out: 9 games and 7
    // points against the IM line's 11 and 9, which lifts Ra from 2334 to 2402. The rounds column,
    // 3-11, is filled for the GM line and empty for the IM one.
    EXPECT_EQ(applicantLines(r.out), "1\tAplicante, Ana\tGM\t9\t7\t2402\t2622\tsim\t9\t3-11\t\n"
                                     "1\tAplicante, Ana\tIM\t11\t9\t2334\t2596\tsim\t12\t\t\n");
    // Opponents who hold a title get no line for it nor for a lower one:
    // Alemao, Gert (GM) none, Alemao, Ivo (IM) only GM.
    EXPECT_EQ(r.out.find("\tAlemao, Gert\t"), std::string::npos);
    // This line has to be there, so that the missing IM line below speaks of his title and not of
    // his absence from the report.
    EXPECT_NE(r.out.find("\tAlemao, Ivo\tGM\t"), std::string::npos);
    EXPECT_EQ(r.out.find("\tAlemao, Ivo\tIM\t"), std::string::npos);
}

TEST(XadreloCalcNorms, an_exemption_lifts_the_federation_criteria)
{
    const auto plain = runProcess(XADRELO_CALC, {"--norms", "--trf", fixture("one_federation.trf")});
    // The comparison stops at the verdict; the columns after it are not held here.
    EXPECT_TRUE(applicantLines(plain.out).starts_with("1\tAplicante, Ana\tGM\t9\t7\t2402\t2622\tnão\t"));
    const auto exempt =
        runProcess(XADRELO_CALC, {"--norms", "--norm-exemption", "1.4.3a", "--trf", fixture("one_federation.trf")});
    // The figures up to Rp are those of the run without the exemption, 9, 7, 2402 and 2622: the
    // option turns the verdict and leaves the calculation as it was. The last column is empty,
    // with nothing wanting.
    EXPECT_EQ(applicantLines(exempt.out), "1\tAplicante, Ana\tGM\t9\t7\t2402\t2622\tsim\t9\t\t\n"
                                          "1\tAplicante, Ana\tIM\t9\t7\t2402\t2622\tsim\t10\t\t\n");
}

TEST(XadreloCalcNorms, explain_follows_each_line_with_the_certificate)
{
    const auto r = runProcess(XADRELO_CALC, {"--norms", "--explain", "--trf", fixture("last_round_forfeit.trf")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The GM line and its details come first, so the text is cut where the IM line starts and runs
    // to the end. Were that line missing, find would give npos and substr would throw, which fails
    // the test.
    const std::string im = applicantLines(r.out).substr(applicantLines(r.out).find("1\tAplicante, Ana\tIM"));
    // Five wins and three draws make 6.5. Round 9 has no game and adds nothing; the forfeit win of
    // round 10 adds a ninth game and a rating of 2300, but no point. So 21620 / 9 gives Ra 2402,
    // 6.5 / 9 gives 72% and dp 166, and 2402 + 166 is Rp 2568.
    EXPECT_EQ(im, "1\tAplicante, Ana\tIM\t9\t6.5\t2402\t2568\tsim\t10\t\t\n"
                  "  rodada 1: 2 Alemao, Gert, GM, 2500, GER, 1, conta\n"
                  "  rodada 2: 3 Frances, Guy, GM, 2480, FRA, 1, conta\n"
                  "  rodada 3: 4 Espanhol, Gil, GM, 2460, ESP, 1, conta\n"
                  "  rodada 4: 5 Alemao, Ivo, IM, 2420, GER, 1, conta\n"
                  "  rodada 5: 6 Frances, Ivan, IM, 2400, FRA, 1, conta\n"
                  "  rodada 6: 7 Brasileiro, Ian, IM, 2380, BRA, =, conta\n"
                  "  rodada 7: 8 Brasileiro, Fabio, FM, 2350, BRA, =, conta\n"
                  "  rodada 8: 9 Brasileiro, Fred, FM, 2330, BRA, =, conta\n"
                  "  rodada 9: H, não conta: sem partida\n"
                  "  rodada 10: 10 Argentino, Nico, 2300, ARG, +, W.O. na última rodada: conta como derrota (1.4.2c)\n"
                  "  partidas 9 (mínimo 9): sim\n"
                  "  federações além da do jogador 4 (mínimo 2): sim\n"
                  "  da federação do jogador 3 (máximo 5): sim\n"
                  "  de uma só federação 3 BRA (máximo 6): sim\n"
                  "  titulados 8 (mínimo 5): sim\n"
                  "  IM ou GM 6 (mínimo 3): sim\n"
                  "  soma dos ratings 21620\n"
                  "  Ra 2402 (mínimo 2230): sim\n"
                  "  pontos 6.5 em 9\n"
                  "  p 72% (mínimo 35%): sim\n"
                  "  dp 166\n"
                  "  Rp 2568 (mínimo 2450): sim\n"
                  "  valor em partidas 10\n");
}

TEST(XadreloCalcNorms, wrong_uses_are_refused_on_one_line)
{
    const std::string file = fixture("base.trf");
    // Each case pairs the arguments with the bare reason; the loop adds the program's name and the
    // pointer to --help. Where an exemption is unknown the reason ends with the value given, and
    // where the value is missing it ends at the list of choices.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--norms"}, "--norms pede --trf ARQUIVO e só vale com --norm-exemption, --file-ratings e --explain"},
        {{"--norms", "--fide", "--trf", file},
         "--norms pede --trf ARQUIVO e só vale com --norm-exemption, --file-ratings e --explain"},
        {{"--norm-exemption", "1.4.3a", "--trf", file}, "--norm-exemption só vale com --norms"},
        {{"--norms", "--norm-exemption", "1.4.3e", "--trf", file},
         "--norm-exemption pede 1.4.3a, 1.4.3b, 1.4.3c ou 1.4.3d: 1.4.3e"},
        {{"--norms", "--check-list", file},
         "--import-list, --player, --history, --check-list e --corrected-trf não valem com outras opções"},
        // --norms's rule comes before --k's, and --norm-exemption's before
        // any calculation's; the value is read, and refused, where it stands.
        {{"--norms", "--k", "20", "--trf", file},
         "--norms pede --trf ARQUIVO e só vale com --norm-exemption, --file-ratings e --explain"},
        {{"--k", "20", "--norm-exemption", "1.4.3a", "1500", "1600", "1"}, "--norm-exemption só vale com --norms"},
        {{"--norms", "--trf", file, "--norm-exemption"}, "--norm-exemption pede 1.4.3a, 1.4.3b, 1.4.3c ou 1.4.3d"},
        {{"--norms", "--trf", file, "--norms"}, "--norms repetida"},
        // Norms are of standard games: the type is not the user's to choose.
        {{"--norms", "--rapid", "--trf", file},
         "--norms pede --trf ARQUIVO e só vale com --norm-exemption, --file-ratings e --explain"},
    };
    for (const auto &[arguments, reason] : cases) {
        const auto r = runProcess(XADRELO_CALC, arguments);
        EXPECT_EQ(r.exitCode, 2) << reason;
        // Equality over the whole of standard error also holds the message to one line. These are
        // EXPECTs, so one failing case does not hide the next.
        EXPECT_EQ(r.err, "xadrelo-calc: " + reason + "; veja xadrelo-calc --help\n");
        EXPECT_EQ(r.out, "");
    }
}

} // namespace
