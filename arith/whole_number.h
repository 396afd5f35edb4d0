#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace xadrelo {

namespace detail {

// The conversion's two kinds of digit, each a step on the magnitude read so
// far; false when c is no such digit or the value leaves the range. Both the
// whole-text conversion and the reader of pieces take these steps, so the
// rules stand once.
constexpr bool addDecimalDigit(std::uint64_t &magnitude, std::uint32_t c, bool negative)
{
    const std::uint64_t limit = negative ? std::uint64_t(1) << 31 : (std::uint64_t(1) << 31) - 1;
    if (c - '0' > 9)
        return false;
    magnitude = magnitude * 10 + (c - '0');
    return magnitude <= limit;
}

// At most 32 bits: all may be used, the pattern read as two's complement.
constexpr bool addHexDigit(std::uint64_t &magnitude, std::uint32_t c)
{
    std::uint32_t digit;
    if (c - '0' <= 9)
        digit = c - '0';
    else if ((c | 0x20) - 'a' <= 5)
        digit = (c | 0x20) - 'a' + 10;
    else
        return false;
    magnitude = magnitude * 16 + digit;
    return magnitude <= 0xFFFFFFFFu;
}

constexpr std::int32_t hexValue(std::uint64_t magnitude)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
}

constexpr std::int32_t decimalValue(std::uint64_t magnitude, bool negative)
{
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
}

// A character as the unsigned code it is, so that a negative char is never
// a digit.
template <class Char> constexpr std::uint32_t codeOf(Char c)
{
    return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(c));
}

} // namespace detail

// The whole-number conversion on any character type, so that the window can
// convert its UTF-16 texts where they lie and the batch its bytes in place:
// leading spaces, then an optional sign and decimal digits within the 32-bit
// signed range, or "$" and hexadecimal digits of at most 32 bits taken as
// signed; nothing may follow. Every accepted character is ASCII, so a text
// converts alike in UTF-8 and in UTF-16.
template <class Char> constexpr std::optional<std::int32_t> wholeNumberOf(std::basic_string_view<Char> text)
{
    const Char *p = text.data();
    const Char *const end = p + text.size();
    while (p != end && *p == Char(' '))
        ++p;
    if (p == end)
        return std::nullopt;

    std::uint64_t magnitude = 0;
    if (*p == Char('$')) {
        if (++p == end)
            return std::nullopt;
        for (; p != end; ++p)
            if (!detail::addHexDigit(magnitude, detail::codeOf(*p)))
                return std::nullopt;
        return detail::hexValue(magnitude);
    }

    const bool negative = *p == Char('-');
    if (*p == Char('-') || *p == Char('+'))
        ++p;
    if (p == end)
        return std::nullopt;
    for (; p != end; ++p)
        if (!detail::addDecimalDigit(magnitude, detail::codeOf(*p), negative))
            return std::nullopt;
    return detail::decimalValue(magnitude, negative);
}

// The same conversion of a text fed in pieces, as they stream past (a batch
// field longer than a read chunk): the same answer as wholeNumberOf on the
// pieces joined, in constant memory.
class WholeNumberReader {
public:
    constexpr void add(std::string_view piece)
    {
        for (const char ch : piece) {
            const std::uint32_t c = detail::codeOf(ch);
            switch (state_) {
            case State::Spaces:
                if (c == ' ')
                    continue;
                if (c == '$') {
                    state_ = State::Dollar;
                    continue;
                }
                negative_ = c == '-';
                state_ = State::Sign;
                if (c == '-' || c == '+')
                    continue;
                [[fallthrough]];
            case State::Sign:
            case State::Decimal:
                state_ = detail::addDecimalDigit(magnitude_, c, negative_) ? State::Decimal : State::Failed;
                continue;
            case State::Dollar:
            case State::Hex:
                state_ = detail::addHexDigit(magnitude_, c) ? State::Hex : State::Failed;
                continue;
            case State::Failed:
                return;
            }
        }
    }
    constexpr std::optional<std::int32_t> value() const
    {
        if (state_ == State::Hex)
            return detail::hexValue(magnitude_);
        if (state_ == State::Decimal)
            return detail::decimalValue(magnitude_, negative_);
        return std::nullopt;
    }
    constexpr void reset() { *this = WholeNumberReader(); }

private:
    enum class State { Spaces, Dollar, Hex, Sign, Decimal, Failed };
    State state_ = State::Spaces;
    bool negative_ = false;
    std::uint64_t magnitude_ = 0;
};

} // namespace xadrelo
