#include "cli/arguments.h"

#include "cli/commands.h"
#include "cli/list_commands.h"
#include "cli/quoting.h"

namespace xadrelo::cli {

namespace {

// An argument that names an option: two dashes and a name, or one dash and
// a letter ("-k" is a mistyped option, not a rating); "-", "-100" and
// "-$7D0" are texts.
bool looksLikeOption(std::string_view argument)
{
    return argument.size() >= 2 && argument[0] == '-' &&
           (argument[1] == '-' || (argument[1] != '$' && (argument[1] < '0' || argument[1] > '9')));
}

const Command *commandNamed(std::string_view argument)
{
    for (const Command &c : commands())
        if (!c.name.empty() && (argument == c.name || argument == c.alias))
            return &c;
    return nullptr;
}

} // namespace

std::optional<std::int32_t> kOption(std::string_view text)
{
    const std::optional<std::int32_t> k = tryParseWholeNumber(text);
    if (!k || *k < 1 || *k > 700)
        return std::nullopt;
    return k;
}

std::optional<std::int32_t> Arguments::givenK() const
{
    return has(Option::K) ? kOption(value(Option::K)) : std::nullopt;
}

std::optional<lists::Month> Arguments::month() const
{
    return has(Option::Month) ? monthOption(value(Option::Month)) : std::nullopt;
}

event::NormExemption Arguments::normExemption() const
{
    return has(Option::NormExemption) ? event::normExemptionOf(value(Option::NormExemption)).value()
                                      : event::NormExemption::None;
}

BatchOptions Arguments::batchOptions() const
{
    return {has(Option::Explain),
            has(Option::Performance) ? Rule::Performance
            : has(Option::Fide)      ? Rule::Fide
                                     : Rule::AverageOpponentMethod,
            givenK()};
}

event::RatingOptions Arguments::ratingOptions() const
{
    const std::optional<event::RatingType> type = has(Option::Rapid)      ? event::RatingType::Rapid
                                                  : has(Option::Blitz)    ? event::RatingType::Blitz
                                                  : has(Option::Standard) ? std::optional(event::RatingType::Standard)
                                                                          : std::nullopt;
    return {givenK(), nullptr, type, has(Option::FileRatings)};
}

Arguments readArguments(int argc, const char *const *argv)
{
    Arguments a;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || !looksLikeOption(argument)) {
            a.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const Command *c = commandNamed(argument);
        if (c == nullptr)
            throw UsageError{"opção desconhecida: " + quotedForMessage(argument)};
        // "The last one wins" would hide a slip: --k 20 --k 40 is a question.
        if (a.has(c->option))
            throw UsageError{std::string(c->name) + " repetida"};
        // Options that exclude one another are refused as soon as the second
        // is met.
        if (!c->excludes.empty())
            for (const Command &other : commands())
                if (other.excludes == c->excludes && a.has(other.option))
                    throw UsageError{std::string(c->excludes)};
        std::string_view value;
        if (!c->value.empty()) {
            if (++i == argc)
                throw UsageError{std::string(c->name) + " pede " + std::string(c->value)};
            value = argv[i];
            if (c->reads != nullptr && !c->reads(value))
                throw UsageError{std::string(c->name) + " pede " + std::string(c->value) + ": " +
                                 quotedForMessage(value)};
        }
        a.given[static_cast<std::size_t>(c->option)] = value;
    }
    return a;
}

} // namespace xadrelo::cli
