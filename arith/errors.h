#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace xadrelo {

// The message for a rating text that is not a whole number, quoting it.
inline std::string conversionMessage(std::string_view quoted)
{
    std::string message = "'";
    message += quoted;
    message += "' is not a valid integer value";
    return message;
}

inline constexpr std::string_view kNoGamesMessage = "Insira ao menos uma partida";

// Every failure of the calculation is one of these; the message is the text
// the user sees. Read it with message(): a rating text may hold a NUL byte,
// where what() would cut the message short.
class CalculationError : public std::runtime_error {
public:
    explicit CalculationError(const std::string &message) : std::runtime_error(message), message_(message) {}
    const std::string &message() const { return message_; }

private:
    std::string message_;
};

// A rating text that is not a whole number.
class ConversionError : public CalculationError {
public:
    explicit ConversionError(const std::string &text) : CalculationError(conversionMessage(text)) {}
};

// A fault of the floating-point arithmetic (overflow, division by zero).
class FloatingPointError : public CalculationError {
public:
    using CalculationError::CalculationError;
};

} // namespace xadrelo
