#include "lists/name_words.h"

#include "text/encoding.h"

#include <algorithm>
#include <array>

namespace xadrelo::lists {

namespace {

// U+00C0 to U+017F folded, two characters at most ("ss", "ae", "oe", "th",
// "ij"); an empty entry is a character that stays as it is (×, ÷).
constexpr std::array<const char *, 0x180 - 0xC0> kLatinFolds = {
    // U+00C0
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "ae",
    "c",
    "e",
    "e",
    "e",
    "e",
    "i",
    "i",
    "i",
    "i",
    // U+00D0
    "d",
    "n",
    "o",
    "o",
    "o",
    "o",
    "o",
    "",
    "o",
    "u",
    "u",
    "u",
    "u",
    "y",
    "th",
    "ss",
    // U+00E0
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "ae",
    "c",
    "e",
    "e",
    "e",
    "e",
    "i",
    "i",
    "i",
    "i",
    // U+00F0
    "d",
    "n",
    "o",
    "o",
    "o",
    "o",
    "o",
    "",
    "o",
    "u",
    "u",
    "u",
    "u",
    "y",
    "th",
    "y",
    // U+0100
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "c",
    "c",
    "c",
    "c",
    "c",
    "c",
    "c",
    "c",
    "d",
    "d",
    // U+0110
    "d",
    "d",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "g",
    "g",
    "g",
    "g",
    // U+0120
    "g",
    "g",
    "g",
    "g",
    "h",
    "h",
    "h",
    "h",
    "i",
    "i",
    "i",
    "i",
    "i",
    "i",
    "i",
    "i",
    // U+0130
    "i",
    "i",
    "ij",
    "ij",
    "j",
    "j",
    "k",
    "k",
    "k",
    "l",
    "l",
    "l",
    "l",
    "l",
    "l",
    "l",
    // U+0140
    "l",
    "l",
    "l",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "o",
    "o",
    "o",
    "o",
    // U+0150
    "o",
    "o",
    "oe",
    "oe",
    "r",
    "r",
    "r",
    "r",
    "r",
    "r",
    "s",
    "s",
    "s",
    "s",
    "s",
    "s",
    // U+0160
    "s",
    "s",
    "t",
    "t",
    "t",
    "t",
    "t",
    "t",
    "u",
    "u",
    "u",
    "u",
    "u",
    "u",
    "u",
    "u",
    // U+0170
    "u",
    "u",
    "u",
    "u",
    "w",
    "w",
    "y",
    "y",
    "y",
    "z",
    "z",
    "z",
    "z",
    "z",
    "z",
    "s",
};

bool separator(char c)
{
    return c == ' ' || c == ',' || c == '.';
}

} // namespace

std::string foldedText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x80) {
            out += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : static_cast<char>(byte);
            ++i;
            continue;
        }
        const std::size_t length = text::utf8Length(utf8, i);
        if (length == 2) {
            const unsigned code = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            if (code >= 0xC0 && code < 0x180 && *kLatinFolds[code - 0xC0] != '\0') {
                out += kLatinFolds[code - 0xC0];
                i += 2;
                continue;
            }
        }
        const std::size_t step = length == 0 ? 1 : length;
        out.append(utf8.substr(i, step));
        i += step;
    }
    return out;
}

std::vector<std::string> nameWords(std::string_view utf8)
{
    const std::string folded = foldedText(utf8);
    std::vector<std::string> words;
    for (std::size_t i = 0; i < folded.size();) {
        while (i < folded.size() && separator(folded[i]))
            ++i;
        std::size_t end = i;
        while (end < folded.size() && !separator(folded[end]))
            ++end;
        if (end > i)
            words.push_back(folded.substr(i, end - i));
        i = end;
    }
    return words;
}

bool wordsMatch(const std::vector<std::string> &queryWords, const std::vector<std::string> &nameWords)
{
    return std::all_of(queryWords.begin(), queryWords.end(), [&](const std::string &query) {
        return std::any_of(nameWords.begin(), nameWords.end(),
                           [&](const std::string &word) { return word.starts_with(query); });
    });
}

std::string joinedWords(const std::vector<std::string> &nameWords)
{
    std::string joined;
    for (const std::string &word : nameWords) {
        if (!joined.empty())
            joined += ' ';
        joined += word;
    }
    return joined;
}

bool wordsMatch(const std::vector<std::string> &queryWords, std::string_view joinedWords)
{
    return std::all_of(queryWords.begin(), queryWords.end(), [&](const std::string &query) {
        for (std::size_t at = 0; at <= joinedWords.size();) {
            if (joinedWords.substr(at).starts_with(query))
                return true;
            const std::size_t space = joinedWords.find(' ', at);
            if (space == std::string_view::npos)
                return false;
            at = space + 1;
        }
        return false;
    });
}

} // namespace xadrelo::lists
