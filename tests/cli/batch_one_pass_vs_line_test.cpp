// The batch as xadrelo-calc reads it (one pass per line, the fast
// calculation) held to answerBatchLine applied line by line: generated files
// of valid and malformed lines, compared byte for byte, by our method and
// with --performance.

#include "cli/batch.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

class LineMaker {
public:
    explicit LineMaker(std::uint64_t seed) : engine_(seed) {}

    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(engine_() % n); }

    std::string rating(int around)
    {
        const std::uint32_t kind = below(100);
        if (kind < 85)
            return std::to_string(around + static_cast<int>(below(1601)) - 800);
        const char *odd[] = {"",          " 1800",      "+1800",        "-1800",       "$7D0",        "$7d0",
                             "$FFFFFFFF", "2147483647", "2147483648",   "-2147483648", "99999999999", "18x0",
                             "1800 ",     "1800\r",     "\xef\xbc\x91", "$",           "-",           "0002000",
                             "  "};
        const std::size_t i = below(std::size(odd) + 1);
        return i < std::size(odd) ? std::string(odd[i])
                                  : std::string("18\0"
                                                "00",
                                                5);
    }

    std::string result()
    {
        const char *results[] = {"1",        "0",  "1/2 - 1/2", "1", "0", "1/2 - 1/2", "",    "1/2",     "0 ",
                                 "\xc2\xbd", "00", "+",         "-", "=", "0.5",       "0,5", "1/2-1/2", "++"};
        return results[below(std::size(results))];
    }

    std::string line()
    {
        const std::uint32_t kind = below(100);
        if (kind == 0)
            return "";
        const int around = static_cast<int>(800 + below(2200));
        std::string text = rating(around);
        const std::uint32_t games = kind < 60 ? 1 + below(3) : kind < 98 ? below(40) : below(3000);
        for (std::uint32_t g = 0; g < games; ++g) {
            text += '\t';
            text += rating(around);
            text += '\t';
            text += result();
        }
        if (below(20) == 0)
            text += '\t'; // odd fields
        if (below(10) == 0)
            text += '\r';
        return text;
    }

private:
    std::mt19937_64 engine_;
};

// The answers line by line, as answerBatchStream promises them: lines end
// in LF, CRLF or a CR alone.
std::string lineByLine(std::string_view input, const xadrelo::cli::BatchOptions &options)
{
    if (input.starts_with("\xEF\xBB\xBF"))
        input.remove_prefix(3);
    std::string out;
    std::string line;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] != '\r' && input[i] != '\n') {
            line += input[i];
            continue;
        }
        if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n')
            ++i;
        xadrelo::cli::answerBatchLine(line, options, out);
        out += '\n';
        line.clear();
    }
    if (!line.empty()) {
        xadrelo::cli::answerBatchLine(line, options, out);
        out += '\n';
    }
    return out;
}

std::string streamed(const std::string &input, const xadrelo::cli::BatchOptions &options,
                     std::size_t chunkSize = std::size_t(1) << 20)
{
    std::FILE *in = fmemopen(const_cast<char *>(input.data()), input.size(), "r");
    EXPECT_NE(in, nullptr);
    std::string out;
    xadrelo::cli::answerBatchStream(
        in, options, [&](std::string_view text) { out += text; }, {}, chunkSize);
    std::fclose(in);
    return out;
}

void expectSameBytes(const std::string &got, const std::string &want, const std::string &what)
{
    if (got == want)
        return;
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    FAIL() << what << " differs at byte " << at << ":\n  line by line " << want.substr(at, 80) << "\n  streamed     "
           << got.substr(at, 80);
}

// By our method and with --performance, each with its own one-pass reader.
class BatchOnePassVsLineByLine : public ::testing::TestWithParam<bool> {};

TEST_P(BatchOnePassVsLineByLine, GeneratedFilesGiveTheSameBytes)
{
    xadrelo::cli::BatchOptions options;
    options.performance = GetParam();
    LineMaker maker(20261215);
    for (int file = 0; file < 200; ++file) {
        std::string input = file % 7 == 0 ? "\xEF\xBB\xBF" : "";
        for (std::uint32_t i = 0, lines = 1 + maker.below(2000); i < lines; ++i) {
            input += maker.line();
            input += '\n';
        }
        if (file % 50 == 1) {
            // A line longer than a read chunk, valid, and one with an error at its end.
            std::string longLine = "2000";
            while (longLine.size() < (std::size_t(3) << 20))
                longLine += "\t1999\t1/2 - 1/2\t2105\t1";
            input += longLine + "\n" + longLine + "\t18x0\t1\n";
        }
        if (file % 3 == 0)
            input.pop_back(); // a last line without its newline
        const std::string want = lineByLine(input, options);
        expectSameBytes(streamed(input, options), want, "file " + std::to_string(file));
    }
}

// Lines that run past a read chunk are answered field by field as they
// stream past: held to the answers of whole lines, in every mode, with
// chunks so small that almost every line and many fields cross them.
struct Mode {
    const char *name;
    xadrelo::cli::BatchOptions options;
};

class BatchStreamedVsLineByLine : public ::testing::TestWithParam<Mode> {};

TEST_P(BatchStreamedVsLineByLine, LinesAcrossChunksGiveTheSameBytes)
{
    const xadrelo::cli::BatchOptions options = GetParam().options;
    LineMaker maker(20261216);
    for (int file = 0; file < 60; ++file) {
        std::string input = file % 7 == 0 ? "\xEF\xBB\xBF" : "";
        for (std::uint32_t i = 0, lines = 1 + maker.below(300); i < lines; ++i) {
            input += maker.line();
            input += file % 5 == 0 ? "\r\n" : file % 5 == 1 ? "\r" : "\n";
        }
        if (file % 10 == 3) {
            // Fields longer than all a field keeps: a rating of leading
            // spaces and zeros that converts, one of NULs that does not, a
            // result of 3,000 bytes.
            input += std::string(1000, ' ') + std::string(2000, '0') + "2000\t" + std::string(700, ' ') + "1900\t" +
                     "começo" + std::string(3000, 'x') + "çfim\n";
            input += "2000\t" + std::string(5000, '\0') + "fim\t1\n";
            input += "2000\t1900\t1\t1" + std::string(4000, '7') + "8\t0\n";
        }
        if (file % 3 == 0)
            input.pop_back(); // a last line without its end
        const std::string want = lineByLine(input, options);
        for (const std::size_t chunk : {std::size_t(3) + file % 7, std::size_t(64), std::size_t(1) << 20})
            expectSameBytes(streamed(input, options, chunk), want,
                            "file " + std::to_string(file) + " in chunks of " + std::to_string(chunk));
    }
}

xadrelo::cli::BatchOptions modeOptions(bool explain, bool fide, bool performance)
{
    xadrelo::cli::BatchOptions o;
    o.explain = explain;
    o.fide = fide;
    o.performance = performance;
    return o;
}

INSTANTIATE_TEST_SUITE_P(Modes, BatchStreamedVsLineByLine,
                         ::testing::Values(Mode{"Average", modeOptions(false, false, false)},
                                           Mode{"AverageExplain", modeOptions(true, false, false)},
                                           Mode{"Fide", modeOptions(false, true, false)},
                                           Mode{"FideExplain", modeOptions(true, true, false)},
                                           Mode{"Performance", modeOptions(false, false, true)},
                                           Mode{"PerformanceExplain", modeOptions(true, false, true)}),
                         [](const ::testing::TestParamInfo<Mode> &info) { return info.param.name; });

// The conversion read a piece at a time gives what it gives on the whole
// text, wherever the pieces are cut: a million texts of the characters that
// matter, and the edges of the range.
TEST(WholeNumberReader, EqualsTheWholeConversionWhereverCut)
{
    std::mt19937_64 random(7);
    const std::string alphabet = "  0123456789$+-aAfFgx\t";
    std::vector<std::string> texts = {"",
                                      " ",
                                      "$",
                                      "-",
                                      "+",
                                      "2147483647",
                                      "2147483648",
                                      "-2147483648",
                                      "-2147483649",
                                      "$FFFFFFFF",
                                      "$100000000",
                                      "$0000000000000007d0",
                                      "000000000000002000",
                                      "  -0",
                                      "+-1",
                                      "$-1",
                                      "1 ",
                                      " 1"};
    for (int i = 0; i < 1000000; ++i) {
        std::string text;
        for (std::size_t n = random() % 14; n > 0; --n)
            text += alphabet[random() % alphabet.size()];
        texts.push_back(std::move(text));
    }
    for (const std::string &text : texts) {
        xadrelo::cli::WholeNumberReader reader;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t piece = 1 + random() % 4;
            reader.add(std::string_view(text).substr(at, piece));
            at += piece;
        }
        ASSERT_EQ(reader.value(), xadrelo::tryParseWholeNumber(text)) << "'" << text << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, BatchOnePassVsLineByLine, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "Performance" : "Average";
                         });

} // namespace
