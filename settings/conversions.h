#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The decimal number at the start of a text: leading blanks skipped, an
// optional sign, digits with an optional fraction and exponent ("1e3" is
// 1000). A text that does not begin with a number is 0.
double LeadingNumber(const QString& text);

// LeadingNumber rounded to the nearest integer, ties to the even one; nothing
// when the result does not fit the type.
std::optional<int16_t> ToInt16(const QString& text);
std::optional<int32_t> ToInt32(const QString& text);

// Rounds to the nearest integer, ties to the even one (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);
