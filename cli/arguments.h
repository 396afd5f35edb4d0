#pragma once

// The arguments of xadrelo-calc as read by the table of commands
// (commands.h): which options were given, with their values, and the texts
// that are no option.

#include "cli/field_readers.h"
#include "event/player_basis.h"
#include "event/title_norms.h"
#include "lists/rating_database.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xadrelo::cli {

// The rows of the table of commands (commands.cpp), in its order: the order
// of the usage and the help. Each row names its place, checked.
enum class Option {
    Ratings, // no option: the player's rating and the games, as arguments
    Batch,
    Trf,
    Fide,
    Period,
    Performance,
    Norms,
    ImportList,
    Player,
    History,
    CheckList,
    CorrectedTrf,
    Month,
    Replace,
    NormExemption,
    K,
    Explain,
    FileRatings,
    Standard,
    Rapid,
    Blitz,
    Help,
    Version,
    Count,
};

inline constexpr std::size_t kOptions = static_cast<std::size_t>(Option::Count);

// A wrong use of the options: the reason, on one line.
struct UsageError {
    std::string reason;
};

// The arguments as given: each option at most once, with its value ("" for
// one that takes none), and the texts that are no option.
struct Arguments {
    std::array<std::optional<std::string_view>, kOptions> given;
    std::vector<std::string_view> positional;

    bool has(Option option) const { return given[static_cast<std::size_t>(option)].has_value(); }
    std::string_view value(Option option) const { return *given[static_cast<std::size_t>(option)]; }
    // The values, read as the options take them.
    std::optional<std::int32_t> givenK() const;
    std::optional<lists::Month> month() const;
    event::NormExemption normExemption() const; // None when not given
    // The rule a calculation follows and how it writes, as a batch line's.
    BatchOptions batchOptions() const;
    // What an event's figures are rated from: --k, the rating type asked
    // for and --file-ratings; no list (the run opens the one in force).
    event::RatingOptions ratingOptions() const;
};

// K for every player, as --k takes it: a whole number a rule could give,
// from 1 to 700.
std::optional<std::int32_t> kOption(std::string_view text);

// The options and texts as given, each option at most once; raises
// UsageError for an unknown option, a repeated one, or a value missing or
// refused.
Arguments readArguments(int argc, const char *const *argv);

} // namespace xadrelo::cli
