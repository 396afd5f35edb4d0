#pragma once

// A batch line's fields read one at a time by the rule the options pick,
// and the whole line answered so: the straightforward reading every faster
// one is held to.

#include "arith/fide_rating.h"
#include "arith/performance.h"
#include "arith/rule.h"
#include "cli/explanations.h"
#include "cli/quoting.h"

#include "arith/errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace xadrelo::cli {

// A line is the player's field and two per game: an odd number of TABs
// leaves a game half given, whatever its fields hold.
inline constexpr std::string_view kOddFieldsMessage = "número ímpar de campos de partida";

// How a batch answers: by the rule chosen (FIDE's current one with an
// optional K for every player); with explain, the figures follow.
struct BatchOptions {
    bool explain = false;
    Rule rule = Rule::AverageOpponentMethod;
    std::optional<std::int32_t> givenK;
};

// The fields of a question by our method, read one at a time: whole
// numbers for ratings, any text for a result. Each read returns the message
// for a bad field, or nullopt.
class AverageMethodFields {
public:
    explicit AverageMethodFields(bool explain) : explain_(explain) {}
    std::optional<std::string> player(const BatchField &rating);
    std::optional<std::string> game(const BatchField &rating, const BatchField &result);
    // The message when the fields read cannot be answered: no game.
    std::optional<std::string> unanswerable() const;
    // The new rating; with explain, the figures follow, one per line.
    std::string answer() const;

private:
    bool explain_;
    std::optional<RatingCalculation> calculation_;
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
    std::optional<std::string> unanswerable() const;
    // The new rating; with explain, the figures follow, one per line.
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
    explicit PerformanceFields(bool explain = false) : explain_(explain) {}
    std::optional<std::string> player(const BatchField &rating);
    std::optional<std::string> game(const BatchField &rating, const BatchField &result);
    std::optional<std::string> player(std::string_view rating) { return player(BatchField::of(rating)); }
    std::optional<std::string> game(std::string_view rating, std::string_view result)
    {
        return game(BatchField::of(rating), BatchField::of(result));
    }
    // Every list has an answer, an empty one too.
    std::optional<std::string> unanswerable() const { return std::nullopt; }
    // "Rp<TAB>Ru<TAB>note", each empty when absent; with explain, the
    // figures follow, one per line.
    std::string answer() const;

private:
    bool explain_;
    PerformanceCalculation calculation_{false};
};

// The fields of the rule the options choose: the one table of rules.
using RuleFields = std::variant<AverageMethodFields, FideFields, PerformanceFields>;
RuleFields fieldsFor(const BatchOptions &options);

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
    explicit LineAnswerer(const BatchOptions &options) : fields_(fieldsFor(options)) {}

    void player(const BatchField &field)
    {
        error_ = std::visit([&](auto &fields) { return fields.player(field); }, fields_);
    }

    void game(const BatchField &rating, const BatchField &result)
    {
        if (!error_)
            error_ = std::visit([&](auto &fields) { return fields.game(rating, result); }, fields_);
    }

    // The answer, without its newline; oddFields: the line ended with a
    // game's rating and no result.
    void finish(bool oddFields, std::string &out) const
    {
        std::optional<std::string> error = oddFields ? std::optional(std::string(kOddFieldsMessage)) : error_;
        if (!error)
            error = std::visit([](const auto &fields) { return fields.unanswerable(); }, fields_);
        if (error)
            out += "error: " + *error;
        else
            out += std::visit([](const auto &fields) { return fields.answer(); }, fields_);
    }

private:
    RuleFields fields_;
    std::optional<std::string> error_;
};

} // namespace xadrelo::cli
