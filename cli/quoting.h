#pragma once

// How a message quotes what the user gave: control characters escaped so
// that it stays one line, a runaway text shortened by its ends, and the
// messages for a field that does not read.

#include "arith/rating.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xadrelo::cli {

// The text with every control character written as an escape (\r, \n, \t,
// \0, \x1b...), so that a message quoting it stays one line on a terminal
// and cannot move its cursor.
std::string escapedControls(std::string_view text);

// A text as a message quotes it: whole up to kQuoteLimit bytes; a longer one
// (a runaway field of a batch) by its start and end around "…", so that an
// answer stays readable and small whatever the input; control characters
// escaped, so that it stays one line.
inline constexpr std::size_t kQuoteLimit = 200;
std::string quotedForMessage(std::string_view text);

// A field of a batch line as its answer needs it: its text while short; a
// longer one (a runaway field that runs across reads) by its first and last
// bytes, its length and the whole number it converts to, so that memory does
// not grow with it. Every result text is short: a long field is none.
struct BatchField {
    static constexpr std::size_t kKept = 256; // bytes kept at each end; more than a quote shows
    std::string_view head;                    // the whole text when whole()
    std::string_view tail;
    std::size_t size = 0;
    std::optional<std::int32_t> number;

    bool whole() const { return head.size() == size; }
    static BatchField of(std::string_view text) { return {text, text, text.size(), tryParseWholeNumber(text)}; }
};

// The message for a rating text that is not a whole number, quoting it as
// above and saying how long a shortened text was.
std::string conversionFailure(const BatchField &field);
std::string conversionFailure(std::string_view text);
// The same for a result text FIDE's rule refuses.
std::string invalidResultFailure(const BatchField &field);
std::string invalidResultFailure(std::string_view text);
// The same for a rating no FIDE list holds, the player's or an opponent's.
std::string offFideListFailure(const BatchField &field, bool opponent);

} // namespace xadrelo::cli
