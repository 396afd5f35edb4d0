#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace xadrelo {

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
        for (; p != end; ++p) {
            // Unsigned, so that a negative char is never a digit.
            const auto c = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(*p));
            std::uint32_t digit;
            if (c - '0' <= 9)
                digit = c - '0';
            else if ((c | 0x20) - 'a' <= 5)
                digit = (c | 0x20) - 'a' + 10;
            else
                return std::nullopt;
            magnitude = magnitude * 16 + digit;
            if (magnitude > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // All 32 bits may be used; the pattern is read as two's complement.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    }

    const bool negative = *p == Char('-');
    if (*p == Char('-') || *p == Char('+'))
        ++p;
    if (p == end)
        return std::nullopt;
    const std::uint64_t limit = negative ? std::uint64_t(1) << 31 : (std::uint64_t(1) << 31) - 1;
    for (; p != end; ++p) {
        const std::uint32_t digit = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(*p)) - '0';
        if (digit > 9)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
}

// Half points for a result text, compared whole: "0" a loss, "1/2 - 1/2" a
// draw, any other text (the empty one included) a win.
template <class Char> constexpr int resultHalfPointsOf(std::basic_string_view<Char> result)
{
    constexpr char kDraw[] = "1/2 - 1/2";
    if (result.size() == 1)
        return result[0] == Char('0') ? 0 : 2;
    if (result.size() != sizeof kDraw - 1)
        return 2;
    for (std::size_t i = 0; i < result.size(); ++i)
        if (result[i] != static_cast<Char>(kDraw[i]))
            return 2;
    return 1;
}

} // namespace xadrelo
