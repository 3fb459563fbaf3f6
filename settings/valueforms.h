#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The forms in which the builder reads numbers back from the store and writes
// them: a stored text must convert whole to the number a window property
// takes, or the conversion fails.

// A decimal number and nothing else but blanks around it: an optional sign,
// digits with an optional fraction and exponent ("1e3"). Empty text, other
// characters, or a value beyond single precision give nothing.
std::optional<float> TextToSingle(const QString& text);
// As TextToSingle, rounded to the nearest whole number, ties to the even one;
// nothing when it does not fit 32 (16) bits.
std::optional<int32_t> TextToLong(const QString& text);
std::optional<int16_t> TextToInteger(const QString& text);

// The shortest decimal text that reads back as the same single-precision
// number ("1965", "1234.5").
QString SingleToText(float value);

// The number pattern "0": plain decimal digits, "-" before a negative number.
QString FormatZero(qint64 value);

// The number pattern "##0": a text that reads as a number becomes a whole
// number without leading zeros, rounded half away from zero ("007" gives "7",
// "2.5" gives "3"); empty text stays empty; any other text is kept as it is.
QString FormatHashHashZero(const QString& text);
