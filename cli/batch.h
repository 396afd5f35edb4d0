#pragma once

#include "arith/fide_rating.h"
#include "arith/performance.h"
#include "arith/rating.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace xadrelo::cli {

// The figures of a calculation, one per line, each indented by two spaces.
std::string explainFigures(const RatingFigures &figures);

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

// How a batch answers: by our method, by FIDE's current rule with an
// optional K for every player, or with the performance and first rating.
struct BatchOptions {
    bool explain = false;
    bool fide = false;
    std::optional<std::int32_t> givenK;
    bool performance = false;
};

// The fields of a question by FIDE's rule, read one at a time: ratings a
// FIDE list can hold and the results the rule knows. Each read returns the
// message for a bad field, or nullopt.
class FideFields {
public:
    FideFields(std::optional<std::int32_t> givenK, bool explain) : givenK_(givenK), explain_(explain) {}
    std::optional<std::string> player(const BatchField &rating);
    std::optional<std::string> game(const BatchField &rating, const BatchField &result);
    std::optional<std::string> player(std::string_view rating) { return player(BatchField::of(rating)); }
    std::optional<std::string> game(std::string_view rating, std::string_view result)
    {
        return game(BatchField::of(rating), BatchField::of(result));
    }
    std::int64_t games() const { return calculation_ ? calculation_->games() : 0; }
    // The new rating; with explain, the figures follow, one per line. At
    // least one game must have been read.
    std::string answer() const;

private:
    std::optional<std::int32_t> givenK_;
    bool explain_;
    std::optional<FideCalculation> calculation_;
    std::string gameLines_;
};

// The fields of a performance question, read one at a time: an empty rating
// is an unrated player or opponent, and a game against an unrated opponent
// or a forfeit ("+", "-") is read but does not count. Each read returns the
// message for a bad field, or nullopt.
class PerformanceFields {
public:
    std::optional<std::string> player(const BatchField &rating);
    std::optional<std::string> game(const BatchField &rating, const BatchField &result);
    std::optional<std::string> player(std::string_view rating) { return player(BatchField::of(rating)); }
    std::optional<std::string> game(std::string_view rating, std::string_view result)
    {
        return game(BatchField::of(rating), BatchField::of(result));
    }
    // "Rp<TAB>Ru<TAB>note", each empty when absent; with explain, the
    // figures follow, one per line.
    std::string answer(bool explain) const;

private:
    PerformanceCalculation calculation_{false};
};

// The figures of a performance, one per line, each indented by two spaces.
std::string explainPerformance(const PerformanceFigures &figures);

// The figures of a calculation by FIDE's rule, one per line, each indented by
// two spaces: every game, then n, K and why, the sums and the new rating.
std::string explainFideFigures(const FideFigures &figures, const std::string &gameLines);
// Their middle lines, each ending in a newline: n, K and why, the sums.
std::string explainFideSums(const FideFigures &figures);
// One game's line of those figures, numbered from 1.
std::string explainFideGame(std::int64_t number, const FideGameFigures &game);

// The answer to one batch line (without its newline; a trailing carriage
// return is dropped), appended to out without a newline: the new rating, or
// "error: " and the message; with explain, the figures follow the rating.
// Errors name the first bad field in the order the fields stand (the result
// texts only by FIDE's rule, which refuses any but a win, draw or loss).
// Fields are TAB-separated: the player's rating text, then two per game, the
// opponent's rating text and the result text. The games are summed as they
// are split, so memory does not grow with their number, and a bad line is an
// answer like any other: nothing is thrown.
void answerBatchLine(std::string_view line, const BatchOptions &options, std::string &out);

// Reading a batch failed after linesAnswered lines, with errno error.
struct BatchReadError {
    std::int64_t linesAnswered;
    int error;
};

// Answers every line of in, handing the answers to emit in blocks. Lines end
// in LF, CRLF or a CR alone. Memory holds one read chunk of chunkSize bytes
// and a block of answers: a line that runs past a chunk is answered field by
// field as it streams past (only --fide --explain keeps a line's games, which
// its answer prints). A UTF-8 byte order mark at the start is skipped; a
// last line without its end is answered. Before a read that would wait for
// more input, the answers so far go to emit and then waiting is called (to
// push them out of any buffer of its own). When reading fails, every answer
// computed so far goes to emit first, then BatchReadError is raised.
void answerBatchStream(std::FILE *in, const BatchOptions &options, const std::function<void(std::string_view)> &emit,
                       const std::function<void()> &waiting = {}, std::size_t chunkSize = std::size_t(1) << 20);

} // namespace xadrelo::cli
