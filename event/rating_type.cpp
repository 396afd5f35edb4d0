#include "event/rating_type.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace xadrelo::event {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// The next character that is not a blank, from at.
std::size_t skipBlanks(std::string_view text, std::size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

// What a number's unit makes it: hours, seconds, or (no unit, ', m, min)
// minutes.
enum class Unit { Minutes, Hours, Seconds };

Unit unitAt(std::string_view text, std::size_t at)
{
    at = skipBlanks(text, at);
    if (at >= text.size())
        return Unit::Minutes;
    const char c = lower(text[at]);
    if (c == 'h')
        return Unit::Hours;
    if (c == '"' || c == 's' || (c == '\'' && at + 1 < text.size() && text[at + 1] == '\''))
        return Unit::Seconds;
    return Unit::Minutes;
}

} // namespace

std::optional<RatingType> ratingTypeOfTimeControl(std::string_view text)
{
    // Laws of Chess, Appendix A.1: "A 'Rapid chess' game is one where either
    // all the moves must be completed in a fixed time of more than 10
    // minutes but less than 60 minutes for each player; or the time allotted
    // plus 60 times any increment is of more than 10 minutes but less than
    // 60 minutes for each player." B.1: "A 'blitz' game is one where all the
    // moves must be completed in a fixed time of 10 minutes or less for each
    // player; or the allotted time plus 60 times any increment is 10 minutes
    // or less for each player." Counted in seconds, whole: the base, and
    // every time added after a '+' (a second period in minutes, or an
    // increment in seconds, 60 times) alike.
    std::optional<std::int64_t> seconds;
    for (std::size_t at = 0; at < text.size();) {
        if (!isDigit(text[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        std::int64_t value = 0;
        for (; at < text.size() && isDigit(text[at]); ++at)
            value = std::min<std::int64_t>(value * 10 + (text[at] - '0'), 100000);
        const std::size_t next = skipBlanks(text, at);
        if (next < text.size() && text[next] == '/')
            continue; // a number of moves: "40/90"
        const Unit unit = unitAt(text, at);
        std::size_t before = start;
        while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t'))
            --before;
        const bool added = before > 0 && text[before - 1] == '+';
        if (!seconds) {
            seconds = unit == Unit::Hours ? value * 3600 : unit == Unit::Seconds ? value : value * 60;
        } else if (added) {
            // An increment of s seconds a move is 60 s seconds over 60
            // moves: the same number as a period of s minutes.
            *seconds += unit == Unit::Hours ? value * 3600 : value * 60;
        }
    }
    if (!seconds || *seconds == 0)
        return std::nullopt;
    if (*seconds >= 60 * 60)
        return RatingType::Standard;
    return *seconds > 10 * 60 ? RatingType::Rapid : RatingType::Blitz;
}

RatingType ratingTypeOf(const trf::Event &event)
{
    return ratingTypeOfTimeControl(event.timeControl).value_or(RatingType::Standard);
}

const std::optional<lists::ListedRating> &listedRating(const lists::ListedPlayer &player, RatingType type)
{
    return type == RatingType::Rapid ? player.rapid : type == RatingType::Blitz ? player.blitz : player.standard;
}

} // namespace xadrelo::event
