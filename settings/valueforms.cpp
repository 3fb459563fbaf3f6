/*
 * Turns text into numbers and numbers into text, with "." as the decimal point. Parsing goes
 * through one strict routine that yields a finite double or nothing; the callers then add their
 * own rounding and range checks. The integer readers round ties to even, while the "##0" pattern
 * rounds them away from zero, so "2.5" reads as 2 but formats as "3".
 */
#include "valueforms.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

std::optional<double> wholeTextNumber(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^[ \\t]*([+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?)[ \\t]*$"));
    const auto match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QByteArray digits = match.captured(1).toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    // from_chars takes no leading "+".
    if (error != std::errc() || end != digits.constData() + digits.size()) {
        // The pattern admits a single sign, so this recurses at most once.
        if (digits.startsWith('+'))
            return wholeTextNumber(QString::fromLatin1(digits.mid(1)));
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

template <class Int>
std::optional<Int> roundedToInt(const QString& text)
{
    const auto value = wholeTextNumber(text);
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value); // the default mode: ties to even
    // Checked after rounding and before the cast, which is undefined out of range: for 16 bits
    // "32767.5" rounds to 32768 and fails, while "-32768.5" rounds to -32768 and passes.
    if (rounded < double(std::numeric_limits<Int>::min()) || rounded > double(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return Int(rounded);
}

} // namespace

std::optional<float> TextToSingle(const QString& text)
{
    const auto value = wholeTextNumber(text);
    if (!value || std::fabs(*value) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(*value);
}

std::optional<int32_t> TextToLong(const QString& text) { return roundedToInt<int32_t>(text); }

std::optional<int16_t> TextToInteger(const QString& text) { return roundedToInt<int16_t>(text); }

QString SingleToText(float value)
{
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc())
        return QStringLiteral("0");
    // to_chars writes no terminating zero, so the length must be passed.
    return QString::fromLatin1(buffer, int(end - buffer));
}

QString FormatZero(qint64 value) { return QString::number(value); }

QString FormatHashHashZero(const QString& text)
{
    if (text.isEmpty())
        return text;
    const auto value = wholeTextNumber(text);
    if (!value)
        return text;
    const double rounded = std::round(*value); // halves away from zero
    // Also catches negative zero: "-0.4" rounds to -0.0, which would otherwise print as "-0".
    if (rounded == 0)
        return QStringLiteral("0");
    return QString::number(rounded, 'f', 0);
}
