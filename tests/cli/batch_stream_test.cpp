// The batch stream and the last guard of the program, driven in-process where
// a real failure cannot be made from outside: a read that fails part-way, a
// bug that escapes as an exception.

#include "cli/batch.h"
#include "cli/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// A stream that yields its text in pieces of at most 5 bytes, then fails with EIO.
struct FailingSource {
    std::string text;
    std::size_t at = 0;
};

ssize_t readThenFail(void *cookie, char *buffer, std::size_t size)
{
    auto *source = static_cast<FailingSource *>(cookie);
    if (source->at == source->text.size()) {
        errno = EIO;
        return -1;
    }
    const std::size_t n = std::min({size, std::size_t(5), source->text.size() - source->at});
    source->text.copy(buffer, n, source->at);
    source->at += n;
    return static_cast<ssize_t>(n);
}

TEST(BatchStream, AReadFailureComesAfterEveryAnswerComputedBeforeIt)
{
    FailingSource source{"2400\t2331\t1\n2000\t2069\t1\n2400\t23"};
    std::FILE *in = fopencookie(&source, "r", {readThenFail, nullptr, nullptr, nullptr});
    ASSERT_NE(in, nullptr);
    std::string out;
    try {
        xadrelo::cli::answerBatchStream(in, {}, [&](std::string_view text) { out += text; });
        ADD_FAILURE() << "no read error";
    } catch (const xadrelo::cli::BatchReadError &e) {
        EXPECT_EQ(e.linesAnswered, 2);
        EXPECT_EQ(e.error, EIO);
    }
    EXPECT_EQ(out, "2403\n2018\n"); // the cut line is not answered
    std::fclose(in);
}

std::string guarded(const std::function<int()> &body, int expectedStatus)
{
    std::FILE *err = std::tmpfile();
    EXPECT_EQ(xadrelo::cli::runGuarded("xadrelo-calc", body, err), expectedStatus);
    std::rewind(err);
    std::string text;
    for (int c; (c = std::fgetc(err)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(err);
    return text;
}

TEST(RunGuarded, EveryEscapeEndsInOneLineAndAStatus)
{
    EXPECT_EQ(guarded([] { return 0; }, 0), "");
    EXPECT_EQ(guarded([]() -> int { throw xadrelo::cli::ProgramError("x.trf: é um diretório"); }, 1),
              "xadrelo-calc: x.trf: é um diretório\n");
    EXPECT_EQ(guarded([]() -> int { throw xadrelo::cli::QuietFailure(); }, 1), "");
    EXPECT_EQ(guarded([]() -> int { throw std::logic_error("índice fora do lugar"); }, 70),
              "xadrelo-calc: erro interno: índice fora do lugar\n");
    EXPECT_EQ(guarded([]() -> int { throw 42; }, 70), "xadrelo-calc: erro interno: exceção desconhecida\n");
}

} // namespace
