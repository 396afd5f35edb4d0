// The whole-number conversion fed in pieces, as a batch streams past.

#include "arith/rating.h"
#include "arith/whole_number.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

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
        xadrelo::WholeNumberReader reader;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t piece = 1 + random() % 4;
            reader.add(std::string_view(text).substr(at, piece));
            at += piece;
        }
        ASSERT_EQ(reader.value(), xadrelo::tryParseWholeNumber(text)) << "'" << text << "'";
    }
}

} // namespace
