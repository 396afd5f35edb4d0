#pragma once

// The two encodings outside files come in: UTF-8, and Windows-1252 from
// older programs and hand edits. A text that is valid UTF-8 is taken as
// UTF-8; any other byte string as Windows-1252, which gives every byte a
// character.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace xadrelo::text {

// The length of the valid UTF-8 sequence at text[i], or 0: no overlong
// forms, no surrogates, nothing above U+10FFFF.
std::size_t utf8Length(std::string_view text, std::size_t i);

bool validUtf8(std::string_view text);

bool ascii(std::string_view text);

// Windows-1252 bytes appended as UTF-8.
void appendWindows1252(std::string &out, std::string_view bytes);

// Valid UTF-8 as Windows-1252, for writing back into a file of that
// encoding; nullopt when a character has no byte there. The inverse of
// appendWindows1252 on every text it makes.
std::optional<std::string> toWindows1252(std::string_view utf8);

// Whether a file's first bytes are UTF-16, which neither of our encodings
// reads: its byte order mark, or a NUL beside every ASCII character.
bool looksLikeUtf16(std::string_view start);

// The text without a UTF-8 byte order mark at its start.
std::string_view withoutByteOrderMark(std::string_view text);

// The bytes as UTF-8: a byte order mark dropped, each line that is not valid
// UTF-8 decoded as Windows-1252, so that one name retyped in Windows-1252 in
// a UTF-8 file moves no other line. Line ends stay as they were.
std::string decodeText(std::string_view bytes);

} // namespace xadrelo::text
