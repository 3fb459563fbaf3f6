#pragma once

#include <QColor>

#include <cstdint>

// A colour as the store holds it: red + 256 * green + 65536 * blue, each
// 0 to 255. Bits above the blue byte are ignored on reading.
inline QColor ColorFromStoreValue(int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

inline int32_t StoreValueFromColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return int32_t(rgb.red()) + 256 * int32_t(rgb.green()) + 65536 * int32_t(rgb.blue());
}
