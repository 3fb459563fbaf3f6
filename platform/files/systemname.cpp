/*
 * Turns file name bytes into text and back without losing bytes that are no valid UTF-8. Decoding
 * stores such a byte as a lone low surrogate, which valid UTF-8 never yields, so encoding can tell
 * it apart and restore it.
 */
#include "files/systemname.h"

QString SystemNameFromBytes(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar lead = uchar(bytes[i]);
        if (lead < 0x80) {
            out += QChar(char16_t(lead));
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        // The smallest code this length may hold; overlong forms fail against it. E0 80 AF gives
        // 0x2F, below 0x800, so it is no valid sequence.
        char32_t least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2; code = lead & 0x1F; least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3; code = lead & 0x0F; least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4; code = lead & 0x07; least = 0x10000;
        }
        bool valid = length > 0 && i + length <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            const uchar next = uchar(bytes[i + k]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        valid = valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid) {
            // Only the lead byte is used up, and the next is examined afresh: E9 74 becomes
            // U+DCE9, then "t".
            out += QChar(char16_t(0xDC00 + lead));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(char16_t(code));
        }
        i += length;
    }
    return out;
}

QByteArray SystemNameBytes(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A pair's low half can lie in this range too, as in D83D DC80, but it is consumed
        // together with its high half below and never tested here.
        if (c >= 0xDC80 && c <= 0xDCFF)
            bytes += char(c - 0xDC00);
        else if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            bytes += name.mid(i++, 2).toUtf8();
        else
            bytes += QString(QChar(c)).toUtf8();
    }
    return bytes;
}
