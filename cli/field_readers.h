#pragma once

// A batch line's fields read one at a time by the rule the options pick,
// and the whole line answered so: the straightforward reading every faster
// one is held to.

#include "arith/fide_rating.h"
#include "arith/performance.h"
#include "cli/explanations.h"
#include "cli/quoting.h"

#include "arith/errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xadrelo::cli {

// A line is the player's field and two per game: an odd number of TABs
// leaves a game half given, whatever its fields hold.
inline constexpr std::string_view kOddFieldsMessage = "número ímpar de campos de partida";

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

// A line's answer from its fields, fed in order as they come: the player's
// rating, then each game's rating and result. Only running sums are kept (and,
// for --fide --explain, the lines its answer prints for each game). The
// first bad field in order gives the answer; the fields after it are only
// counted, since a line with a game half given is wrong whatever they hold.
class LineAnswerer {
public:
    explicit LineAnswerer(const BatchOptions &options) : options_(options), fide_(options.givenK, options.explain) {}

    void player(const BatchField &field)
    {
        if (options_.performance)
            error_ = performance_.player(field);
        else if (options_.fide)
            error_ = fide_.player(field);
        else if (!field.number)
            error_ = conversionFailure(field);
        else
            average_.emplace(*field.number);
    }

    void game(const BatchField &rating, const BatchField &result)
    {
        if (error_)
            return;
        if (options_.performance) {
            error_ = performance_.game(rating, result);
        } else if (options_.fide) {
            error_ = fide_.game(rating, result);
        } else if (!rating.number) {
            error_ = conversionFailure(rating);
        } else {
            // A text too long to be held whole is neither a loss nor a draw:
            // a win, as every other text.
            average_->addGame(*rating.number, result.whole() ? averageMethodHalves(result.head) : 2);
        }
    }

    // The answer, without its newline; oddFields: the line ended with a
    // game's rating and no result.
    void finish(bool oddFields, std::string &out) const
    {
        if (oddFields) {
            out += "error: " + std::string(kOddFieldsMessage);
            return;
        }
        if (error_) {
            out += "error: " + *error_;
            return;
        }
        if (options_.performance) {
            out += performance_.answer(options_.explain);
            return;
        }
        const std::int64_t games = options_.fide ? fide_.games() : average_->games();
        if (games == 0) {
            out += "error: " + std::string(kNoGamesMessage);
            return;
        }
        if (options_.fide) {
            out += fide_.answer();
            return;
        }
        const RatingFigures figures = average_->finish();
        out += wholeNumberText(figures.newRatingValue());
        if (options_.explain) {
            out += '\n';
            out += explainFigures(figures);
        }
    }

private:
    const BatchOptions &options_;
    std::optional<std::string> error_;
    std::optional<RatingCalculation> average_;
    FideFields fide_;
    PerformanceFields performance_;
};

} // namespace xadrelo::cli
