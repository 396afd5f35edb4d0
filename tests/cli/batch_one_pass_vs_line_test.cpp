// The batch as xadrelo-calc reads it (one pass per line, the fast
// calculation) held to answerBatchLine applied line by line: generated files
// of valid and malformed lines, compared byte for byte, by our method and
// with --performance.

#include "cli/batch_stream.h"
#include "cli/explanations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

    // A line of the shape nearly every batch line has, read by the quickest
    // path: ratings of four digits, one game or a few, "1", "0", a draw or
    // nothing for a result. Half of them then have a byte changed, added or
    // dropped, most often one next to a digit's range or a field's edge, so
    // that every way out of that path is taken.
    std::string shortLine()
    {
        std::string text = fourDigits();
        for (std::uint32_t g = 0, games = below(4) == 0 ? below(26) : 1; g < games; ++g) {
            text += '\t';
            text += fourDigits();
            text += '\t';
            text += shortResult();
        }
        for (std::uint32_t n = below(2) == 0 ? 1 + below(2) : 0; n > 0 && !text.empty(); --n) {
            static constexpr char kBytes[] = {'0', '9', '/',  ':',    ' ',    '\t',   '\r',   '\n',   '$',    '+',
                                              '-', 'x', '\0', '\x06', '\x36', '\x3f', '\x40', '\xfa', '\xff', '\xf9'};
            const std::size_t at = below(static_cast<std::uint32_t>(text.size()));
            const char byte = kBytes[below(std::size(kBytes))];
            switch (below(3)) {
            case 0:
                text[at] = byte;
                break;
            case 1:
                text.insert(at, 1, byte);
                break;
            default:
                text.erase(at, 1);
            }
        }
        return text;
    }

private:
    // Mostly ratings as they are; also leading zeros, the extremes of four
    // digits (whose answers have fewer or more digits, or a sign), and
    // fields of three and five digits beside them.
    std::string fourDigits()
    {
        const std::uint32_t kind = below(20);
        char text[16];
        if (kind < 16)
            std::snprintf(text, sizeof text, "%u", 1000 + below(2000));
        else if (kind < 18)
            std::snprintf(text, sizeof text, "%04u", below(10000));
        else if (kind == 18)
            return below(2) == 0 ? "0000" : "9999";
        else if (below(2) == 0)
            std::snprintf(text, sizeof text, "%03u", below(1000));
        else
            std::snprintf(text, sizeof text, "%05u", below(100000));
        return text;
    }

    std::string shortResult()
    {
        const char *results[] = {"1",         "0",        "1/2 - 1/2",  "",   "1", "0",
                                 "1/2 - 1/2", "1/2 - 1/", "1/2 - 1/2 ", "0 ", "00"};
        return results[below(std::size(results))];
    }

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
    options.rule = GetParam() ? xadrelo::Rule::Performance : xadrelo::Rule::AverageOpponentMethod;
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

// How many short lines ShortLinesGiveTheSameBytes reads:
// XADRELO_DIFFERENTIAL_LINES, two million by default.
std::int64_t shortLineCount()
{
    const char *text = std::getenv("XADRELO_DIFFERENTIAL_LINES");
    return text != nullptr ? std::atoll(text) : 2'000'000;
}

// The lines nearly every batch is made of, and those a byte away from them,
// millions of them, in files of many lines (each file ends without its line
// end, once, so that a last line is read by the same path).
TEST_P(BatchOnePassVsLineByLine, ShortLinesGiveTheSameBytes)
{
    xadrelo::cli::BatchOptions options;
    options.rule = GetParam() ? xadrelo::Rule::Performance : xadrelo::Rule::AverageOpponentMethod;
    LineMaker maker(20261217);
    const std::int64_t lines = shortLineCount();
    constexpr std::int64_t kFileLines = 100'000;
    for (std::int64_t done = 0; done < lines; done += kFileLines) {
        std::string input;
        for (std::int64_t i = done; i < std::min(lines, done + kFileLines); ++i) {
            input += maker.shortLine();
            input += '\n';
        }
        input.pop_back();
        expectSameBytes(streamed(input, options), lineByLine(input, options),
                        "short lines from " + std::to_string(done));
        if (HasFailure())
            return;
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
    o.rule = performance ? xadrelo::Rule::Performance
             : fide      ? xadrelo::Rule::Fide
                         : xadrelo::Rule::AverageOpponentMethod;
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

INSTANTIATE_TEST_SUITE_P(Methods, BatchOnePassVsLineByLine, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             return info.param ? "Performance" : "Average";
                         });

} // namespace
