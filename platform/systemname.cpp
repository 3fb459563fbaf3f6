/*
 * Encodes a name as UTF-8, except that an unpaired unit from U+DC80 to U+DCFF becomes one raw byte
 * again: U+DCE9 gives 0xE9.
 */
#include "systemname.h"

QByteArray SystemNameBytes(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0xDC80 && c <= 0xDCFF)
            bytes += char(c - 0xDC00);
        else if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            bytes += name.mid(i++, 2).toUtf8();
        else
            bytes += QString(QChar(c)).toUtf8();
    }
    return bytes;
}
