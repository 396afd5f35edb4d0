// Decoding and line ends of outside files.

#include "text/encoding.h"
#include "text/lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using xadrelo::text::decodeText;

TEST(Encoding, Utf8WhenValidAndWindows1252Otherwise)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Jo\xc3\xa3o", "João"},                         // UTF-8 stays
        {"\xEF\xBB\xBFJo\xc3\xa3o", "João"},             // its byte order mark goes
        {"Jo\xe3o \x80 \x93x\x94 \x9c", "João € “x” œ"}, // Windows-1252
        {"\x81\x8d", "\xc2\x81\xc2\x8d"},                // bytes Windows-1252 leaves undefined: the C1 controls
        {"Jo\xc3\xa3o e Jos\xe9", "JoÃ£o e José"},       // a line not UTF-8 as a whole: every byte is Windows-1252
        {"\xed\xa0\x80", "í\xc2\xa0€"},                  // an encoded surrogate is not UTF-8
        {"\xc0\xaf", "À¯"},                              // nor is an overlong form
        {"\xf4\x90\x80\x80", "ô\xc2\x90€€"},             // nor a code point above U+10FFFF
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(decodeText(bytes), text) << bytes;
}

// Each line in its own encoding, its end kept as it was.
TEST(Encoding, DecidedLineByLine)
{
    EXPECT_EQ(decodeText("M\xc3\xbcller\r\nJ\xfcrgen\rX\n"), "Müller\r\nJürgen\rX\n");
    EXPECT_EQ(decodeText("J\xfcrgen"), "Jürgen"); // a last line without an end
}

TEST(Lines, EndInLfCrlfOrCrAlone)
{
    const struct {
        std::string text;
        std::vector<std::string> lines;
        std::vector<std::string> endings;
    } cases[] = {
        {"", {}, {}},
        {"a", {"a"}, {""}},
        {"a\n", {"a"}, {"\n"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, {"\r\n", "\r", "\n", ""}},
        {"\r\r\n\n", {"", "", ""}, {"\r", "\r\n", "\n"}}, // CR then CRLF: two lines
        {"a\n\r", {"a", ""}, {"\n", "\r"}},               // LF then CR: two ends, not one
    };
    for (const auto &c : cases) {
        xadrelo::text::Lines lines(c.text);
        std::vector<std::string> got, endings;
        for (std::string_view line; lines.next(line);) {
            got.emplace_back(line);
            endings.emplace_back(lines.ending());
            EXPECT_EQ(lines.number(), static_cast<std::int64_t>(got.size()));
        }
        EXPECT_EQ(got, c.lines) << c.text;
        EXPECT_EQ(endings, c.endings) << c.text;
    }
}

} // namespace
