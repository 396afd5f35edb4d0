#include "arith/decimal_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace xadrelo {

namespace {

// A non-negative integer in base 10^9, least significant limb first; just
// what exact binary-to-decimal conversion needs.
class Decimal {
public:
    explicit Decimal(std::uint64_t value)
    {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % kBase));
            value /= kBase;
        } while (value != 0);
    }

    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t &limb : limbs_) {
            const std::uint64_t product = std::uint64_t(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product % kBase);
            carry = product / kBase;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % kBase));
            carry /= kBase;
        }
    }

    std::string digits() const
    {
        std::string text = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            text += std::string(9 - part.size(), '0') + part;
        }
        return text;
    }

private:
    static constexpr std::uint32_t kBase = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

// Unsigned decimal digit strings without leading zeros.
bool less(const std::string &a, const std::string &b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

std::string subtract(const std::string &larger, const std::string &smaller) // larger >= smaller
{
    std::string result = larger;
    int borrow = 0;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const std::size_t r = result.size() - 1 - i;
        int digit = result[r] - '0' - borrow - (i < smaller.size() ? smaller[smaller.size() - 1 - i] - '0' : 0);
        borrow = digit < 0;
        result[r] = static_cast<char>('0' + digit + (borrow ? 10 : 0));
    }
    const std::size_t first = result.find_first_not_of('0');
    return first == std::string::npos ? "0" : result.substr(first);
}

// The first count digits of text rounded half up, followed by zeros to the
// length of text (so it may gain one digit on a carry).
std::string roundTo(const std::string &text, std::size_t count)
{
    std::string head = text.substr(0, count);
    if (count < text.size() && text[count] >= '5') {
        std::size_t i = head.size();
        while (i > 0 && head[i - 1] == '9')
            head[--i] = '0';
        if (i == 0)
            head.insert(head.begin(), '1');
        else
            ++head[i - 1];
    }
    return head + std::string(text.size() - count, '0');
}

} // namespace

std::string shortestDecimal(const Extended &value, int significandBits)
{
    if (value.isZero())
        return "0";

    // value = mantissa x 2^exponent, the mantissa's lowest bit being the
    // last place. Scaled by 10^scale, both the value and half a unit in the
    // last place are whole numbers: V = 2 x mantissa x 5^scale and
    // H = 5^scale with scale = 1 - exponent when the exponent is not
    // positive; V = mantissa x 2^exponent and H = 2^(exponent - 1) otherwise.
    const int dropped = 64 - significandBits;
    const std::uint64_t mantissa = value.significand() >> dropped;
    const int exponent = value.biasedExponent() - Extended::kBias - 63 + dropped;
    const int scale = exponent > 0 ? 0 : 1 - exponent;
    Decimal scaledValue(mantissa);
    Decimal halfUnit(1);
    if (exponent > 0) {
        scaledValue.multiply(2);
        for (int i = 1; i < exponent; ++i) {
            scaledValue.multiply(2);
            halfUnit.multiply(2);
        }
    } else {
        scaledValue.multiply(2);
        for (int i = 0; i < scale; ++i) {
            scaledValue.multiply(5);
            halfUnit.multiply(5);
        }
    }

    // The fewest leading digits whose rounding stays strictly within half a unit.
    const std::string exact = scaledValue.digits();
    const std::string half = halfUnit.digits();
    std::string digits = exact;
    for (std::size_t count = 1; count < exact.size(); ++count) {
        const std::string candidate = roundTo(exact, count);
        const std::string distance = less(candidate, exact) ? subtract(exact, candidate) : subtract(candidate, exact);
        if (less(distance, half)) {
            digits = candidate;
            break;
        }
    }

    // Place the decimal point `scale` digits from the right, then tidy up.
    const auto pointAt = static_cast<std::ptrdiff_t>(digits.size()) - scale;
    std::string integerPart = pointAt > 0 ? digits.substr(0, static_cast<std::size_t>(pointAt)) : "0";
    std::string fraction = pointAt > 0 ? digits.substr(static_cast<std::size_t>(pointAt))
                                       : std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
    fraction.erase(fraction.find_last_not_of('0') + 1);
    std::string text = value.negative() ? "-" : "";
    text += integerPart;
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

} // namespace xadrelo
