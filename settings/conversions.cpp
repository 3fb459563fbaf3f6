/*
 * Reads the number at the start of a text and fits it into an integer type. ToInt16 and ToInt32
 * share one template, which takes LeadingNumber's double, rounds it half to even and then checks
 * the range. A text without a number thus gives 0, while only a value that does not fit gives
 * nothing.
 */
#include "conversions.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

double LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;

    // Collect the longest prefix that reads as a number; strtod then converts
    // it without looking at the locale's decimal point.
    std::string number;
    auto digitAt = [&](qsizetype k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
    if (i < n && (text[i] == '+' || text[i] == '-'))
        number += char(text[i++].unicode());
    // Counts digits on both sides of the point, so "5." and ".5" are numbers, but "-" and "." give
    // 0.
    qsizetype digits = 0;
    while (digitAt(i)) {
        number += char(text[i++].unicode());
        ++digits;
    }
    if (i < n && text[i] == '.') {
        number += '.';
        ++i;
        while (digitAt(i)) {
            number += char(text[i++].unicode());
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        // The exponent is looked at ahead and added only when it has a digit: "5e+" stays 5.
        qsizetype k = i + 1;
        std::string exponent = "e";
        if (k < n && (text[k] == '+' || text[k] == '-'))
            exponent += char(text[k++].unicode());
        if (digitAt(k)) {
            while (digitAt(k))
                exponent += char(text[k++].unicode());
            number += exponent;
        }
    }
    return std::strtod(number.c_str(), nullptr);
}

double RoundHalfEven(double value) { return std::nearbyint(value); } // FE_TONEAREST is the default

namespace {
template <typename T> std::optional<T> toInteger(const QString& text)
{
    const double rounded = RoundHalfEven(LeadingNumber(text));
    // Checked after rounding: for int16_t "32767.4" fits, but "32767.5" becomes 32768 and gives
    // nothing. "1e999" is infinite and stops here too, before a cast that would be undefined.
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<T>::min()) ||
        rounded > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(rounded);
}
} // namespace

std::optional<int16_t> ToInt16(const QString& text) { return toInteger<int16_t>(text); }
std::optional<int32_t> ToInt32(const QString& text) { return toInteger<int32_t>(text); }
