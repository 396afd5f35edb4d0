#pragma once

#include <stdexcept>
#include <string>

namespace xadrelo {

// Every failure of the calculation is one of these; the message is the text
// the user sees.
class CalculationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A rating text that is not a whole number.
class ConversionError : public CalculationError {
public:
    explicit ConversionError(const std::string &text)
        : CalculationError("'" + text + "' is not a valid integer value")
    {
    }
};

// A fault of the floating-point arithmetic (overflow, division by zero).
class FloatingPointError : public CalculationError {
public:
    using CalculationError::CalculationError;
};

} // namespace xadrelo
