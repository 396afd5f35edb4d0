#pragma once

// The words of a player's name as a search compares them: what spaces, commas
// and periods separate, in lower case and without the accents of the Latin
// alphabets, so that "sao" finds "São" and "MULLER" finds "Müller".

#include <string>
#include <string_view>
#include <vector>

namespace xadrelo::lists {

// The text folded: ASCII letters in lower case, the accented Latin letters
// (U+00C0 to U+017F) as their base letters ("ß" as "ss", "æ" as "ae"); every
// other character as it is. Bytes that are not UTF-8 stay as they are.
std::string foldedText(std::string_view utf8);

// The folded words of a name or of a query, in order, without empty ones.
std::vector<std::string> nameWords(std::string_view utf8);

// Whether every query word begins some word of the name (both folded).
bool wordsMatch(const std::vector<std::string> &queryWords, const std::vector<std::string> &nameWords);

// A name's words as the database keeps them beside each word: one string,
// the words separated by single spaces (no folded word holds one).
std::string joinedWords(const std::vector<std::string> &nameWords);
// wordsMatch on a name's joined words.
bool wordsMatch(const std::vector<std::string> &queryWords, std::string_view joinedWords);

} // namespace xadrelo::lists
