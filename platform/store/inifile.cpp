/*
 * Reads and rewrites INI text held in memory, with the escapes that QSettings uses. Reading goes
 * through forEachKeyLine, which hands value() the raw bytes of each key line; only the line
 * finally chosen has its value decoded. Writing goes through linesOf, which records byte offsets
 * so that withValues can replace or insert one line and leave its neighbours alone. Both walks
 * must agree on sections, keys and comments, or a write would land on a line that reading ignores.
 * The encoders mirror the decoders, so a change to one side needs its counterpart.
 */
#include "store/inifile.h"

#include "files/systemname.h"

namespace inifile {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Gives a view into the caller's bytes, not a copy: it is valid only as long as they are.
QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// The -1 for any other character doubles as the test for a hex digit in the escape parsers below.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Section and key names: QSettings writes %XX for a byte and %UXXXX for a
// UTF-16 unit; everything else stands for itself (UTF-8).
QString decodeName(QByteArrayView raw)
{
    QString name;
    QByteArray plain;
    auto flush = [&] {
        // Plain bytes are gathered and decoded together, since one UTF-8 character may span
        // several of them. They must be flushed before an escape adds its character, or the order
        // would change.
        name += QString::fromUtf8(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // "%20" gives a space. A "%" without enough hex digits after it matches neither form and
        // stays as written; "U" is no hex digit, so the two forms cannot be confused.
        if (c == '%' && i + 2 < raw.size() && hexDigit(raw[i + 1]) >= 0 &&
            hexDigit(raw[i + 2]) >= 0) {
            flush();
            name += QChar(char16_t(hexDigit(raw[i + 1]) * 16 + hexDigit(raw[i + 2])));
            i += 2;
        } else if (c == '%' && i + 5 < raw.size() && raw[i + 1] == 'U' &&
                   hexDigit(raw[i + 2]) >= 0 && hexDigit(raw[i + 3]) >= 0 &&
                   hexDigit(raw[i + 4]) >= 0 && hexDigit(raw[i + 5]) >= 0) {
            flush();
            int unit = 0;
            for (int k = 2; k <= 5; ++k)
                unit = unit * 16 + hexDigit(raw[i + k]);
            name += QChar(char16_t(unit));
            i += 5;
        } else if (c == '\\') {
            plain += '/'; // QSettings' group separator inside a key
        } else {
            plain += c;
        }
    }
    flush();
    return name;
}

QString decodeSection(QByteArrayView raw)
{
    // "[General]" is the root; a group really named General is "[%General]".
    if (raw == "General")
        return QString();
    if (raw == "%General")
        return QStringLiteral("General");
    return decodeName(raw);
}

// The quote that ends a value is one no backslash escapes.
bool endsWithBareQuote(QByteArrayView text)
{
    // A lone quote cannot both open and close a value.
    if (text.size() < 2 || !text.endsWith('"'))
        return false;
    qsizetype backslashes = 0;
    for (qsizetype i = text.size() - 2; i >= 0 && text[i] == '\\'; --i)
        ++backslashes;
    // Backslashes pair up from the left: after two the quote is bare, after one or three it is
    // escaped and belongs to the text.
    return backslashes % 2 == 0;
}

// Calls visit with the decoded section and key and the raw bytes after the first "=", so any later
// "=" stays in the value. Those bytes are a view into text and must not outlive it.
template <typename Visit> void forEachKeyLine(const QByteArray& text, Visit visit)
{
    QByteArrayView rest(text);
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    QString section;
    while (!rest.isEmpty()) {
        qsizetype end = 0;
        while (end < rest.size() && rest[end] != '\n' && rest[end] != '\r')
            ++end;
        const QByteArrayView line = trimmed(rest.first(end));
        // Steps over one line end character. "\r\n" therefore yields an extra empty line, which is
        // skipped below.
        rest = rest.sliced(end < rest.size() ? end + 1 : end);

        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            // A header without its "]" is ignored, and the keys after it still count to the
            // section before.
            const qsizetype close = line.indexOf(']');
            if (close > 0)
                section = decodeSection(trimmed(line.sliced(1, close - 1)));
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // No "=", or nothing before it: not a key line.
        if (equals <= 0)
            continue;
        visit(section, decodeName(trimmed(line.first(equals))), line.sliced(equals + 1));
    }
}

} // namespace

QString decodeValue(QByteArrayView raw)
{
    raw = trimmed(raw);
    if (raw.startsWith('"') && endsWithBareQuote(raw))
        raw = raw.sliced(1, raw.size() - 2);

    QString out;
    QByteArray plain; // UTF-8 bytes not yet decoded
    auto flush = [&] {
        out += SystemNameFromBytes(plain);
        plain.clear();
    };
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != '\\' || i + 1 == raw.size()) {
            plain += c;
            continue;
        }
        const char next = raw[i + 1];
        char simple = 0;
        switch (next) {
        case '\\': case '"': case '\'': case '?': simple = next; break;
        case 'a': simple = '\a'; break;
        case 'b': simple = '\b'; break;
        case 'f': simple = '\f'; break;
        case 'n': simple = '\n'; break;
        case 'r': simple = '\r'; break;
        case 't': simple = '\t'; break;
        case 'v': simple = '\v'; break;
        default: break;
        }
        if (simple) {
            plain += simple;
            ++i;
        } else if (next == 'x' && i + 2 < raw.size() && hexDigit(raw[i + 2]) >= 0) {
            flush();
            uint unit = 0;
            qsizetype k = i + 2;
            // Takes every hex digit that follows, keeping the low 16 bits: "\x41" is "A", but
            // "\x412" is U+0412. This is why encodeValue escapes a hex digit that comes right
            // after such an escape.
            for (; k < raw.size() && hexDigit(raw[k]) >= 0; ++k)
                unit = (unit * 16 + uint(hexDigit(raw[k]))) & 0xFFFF;
            out += QChar(char16_t(unit));
            // The loop's own ++i then moves on to the first character after the digits.
            i = k - 1;
        } else if (next >= '0' && next <= '7') {
            flush();
            uint unit = 0;
            qsizetype k = i + 1;
            for (; k < raw.size() && raw[k] >= '0' && raw[k] <= '7'; ++k)
                unit = (unit * 8 + uint(raw[k] - '0')) & 0xFFFF;
            out += QChar(char16_t(unit));
            i = k - 1;
        } else {
            // Only the backslash is consumed here; the character after it is handled as ordinary
            // text in the next round.
            plain += c; // not an escape: the backslash is part of the text
        }
    }
    flush();

    // QSettings marks a text that starts with "@" by doubling it, and wraps
    // a text holding a NUL character in "@String(...)".
    if (out.startsWith(QLatin1String("@@")))
        out.remove(0, 1);
    else if (out.startsWith(QLatin1String("@String(")) && out.endsWith(')'))
        out = out.mid(8, out.size() - 9);
    return out;
}

std::optional<QString> value(const QByteArray& text, const QString& section, const QString& key)
{
    // Each match overwrites the one before, so the last line wins. An empty value still counts as
    // found, unlike a missing key.
    std::optional<QByteArrayView> found;
    forEachKeyLine(text, [&](const QString& s, const QString& k, QByteArrayView raw) {
        if (s == section && k == key)
            found = raw;
    });
    if (!found)
        return std::nullopt;
    return decodeValue(*found);
}

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool isHexChar(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Section and key names as QSettings writes them: letters, digits and a few
// marks stand for themselves, a "/" is its group separator, anything else
// %XX (a Latin-1 character) or %UXXXX.
QByteArray encodeName(const QString& name)
{
    QByteArray out;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        // decodeName turns the backslash back into "/". A real backslash in a name is written as
        // %5C, so the two stay apart.
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '_' || c == '-' || c == '.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%';
            out += kHexDigits[c >> 4];
            out += kHexDigits[c & 0xF];
        } else {
            out += "%U";
            // Four hex digits, highest first: U+20AC becomes %U20AC.
            for (int shift = 12; shift >= 0; shift -= 4)
                out += kHexDigits[(c >> shift) & 0xF];
        }
    }
    return out;
}

// Reverses decodeSection: the nameless section and one really called General must not end up under
// the same header.
QByteArray encodeSection(const QString& section)
{
    if (section.isEmpty())
        return "General";
    if (section == QLatin1String("General"))
        return "%General";
    return encodeName(section);
}

// Offsets refer to the text given to linesOf and are void as soon as that text changes.
struct Line {
    qsizetype begin = 0; // of the line's first byte
    qsizetype end = 0;   // of its line end (or the text's end)
    QString section;     // the section it stands in
    std::optional<QString> key;
};

// Splits by the rules of forEachKeyLine, but keeps blank and comment lines too, and takes "\r\n"
// as one line end so that the offsets match the bytes.
QList<Line> linesOf(const QByteArray& text)
{
    QList<Line> lines;
    // The byte order mark stays outside the first line, so replacing that line keeps the mark.
    qsizetype at = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QString section;
    while (at < text.size()) {
        qsizetype end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        Line line{at, end, section, std::nullopt};
        const QByteArrayView body = trimmed(QByteArrayView(text).sliced(at, end - at));
        if (body.startsWith('[')) {
            const qsizetype close = body.indexOf(']');
            if (close > 0)
                section = decodeSection(trimmed(body.sliced(1, close - 1)));
            // The header belongs to the section it opens, so that a section without any keys still
            // has a line to insert after.
            line.section = section;
        } else if (!body.isEmpty() && !body.startsWith(';')) {
            const qsizetype equals = body.indexOf('=');
            if (equals > 0)
                line.key = decodeName(trimmed(body.first(equals)));
        }
        lines.push_back(line);
        // One line end: "\r\n", "\n" or "\r".
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            at = end + 2;
        else
            at = end + 1;
    }
    return lines;
}

} // namespace

QByteArray encodeValue(const QString& value)
{
    QByteArray out;
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    // QSettings doubles a leading "@", which marks its own typed values.
    const QString text = value.startsWith('@') ? QLatin1Char('@') + value : value;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Quotes go round the whole value, so the need is only noted here and met at the end.
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // After "\0" or "\x1f" a plain hex digit would be read as part of the number, so NUL
        // followed by "1" is written "\0\x31". The flag stays set here because the new escape is
        // just as open-ended.
        if (escapeNextIfHex && isHexChar(c)) {
            out += "\\x";
            out += QByteArray::number(uint(c), 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (c) {
        case 0: out += "\\0"; escapeNextIfHex = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(c);
            break;
        default:
            if (c <= 0x1F) {
                out += "\\x";
                out += QByteArray::number(uint(c), 16);
                escapeNextIfHex = true;
            } else {
                // A pair of surrogates is one character; a stray byte of a
                // name in another encoding goes back as that byte.
                const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                                  text[i + 1].isLowSurrogate();
                out += SystemNameBytes(text.mid(i, pair ? 2 : 1));
                if (pair)
                    ++i;
            }
        }
    }
    // Without quotes decodeValue would trim these spaces. Tabs need no such care, as they are
    // already written as "\t".
    if (needsQuotes || out.startsWith(' ') || out.endsWith(' ')) {
        out.prepend('"');
        out.append('"');
    }
    return out;
}

QByteArray withValues(const QByteArray& text, const QList<Write>& writes)
{
    QByteArray out = text;
    // One "\r\n" anywhere makes added lines end that way, to match the file.
    const QByteArray newline = text.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    for (const Write& write : writes) {
        const QByteArray line = encodeName(write.key) + '=' + encodeValue(write.value);
        // Split afresh for every write: the previous one may have moved the offsets, and two
        // writes to the same new key must end up on one line.
        const QList<Line> lines = linesOf(out);
        // Reading takes a key's last line: that is the one to replace.
        const Line* keyLine = nullptr;
        const Line* sectionEnd = nullptr; // the last non-blank line of the section
        for (const Line& l : lines) {
            if (l.section != write.section)
                continue;
            if (l.key && *l.key == write.key)
                keyLine = &l;
            if (l.end > l.begin && !trimmed(QByteArrayView(out).sliced(l.begin, l.end - l.begin)).isEmpty())
                sectionEnd = &l;
        }
        if (keyLine) {
            // The whole line is rewritten, key and leading blanks included, but its line end lies
            // outside the range and stays.
            out.replace(keyLine->begin, keyLine->end - keyLine->begin, line);
        } else if (sectionEnd) {
            if (sectionEnd->end == out.size())
                out += newline + line;
            else
                out.insert(sectionEnd->end, newline + line);
        } else {
            // Ends an unfinished last line first, then leaves a blank line before the new header:
            // "a=1" grows to "a=1", a blank line, "[S]", "k=v".
            if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
                out += newline;
            if (!out.isEmpty())
                out += newline;
            out += '[' + encodeSection(write.section) + ']' + newline + line;
        }
    }
    // A text whose last line has no line end gains one, even if no value changed.
    if (!out.isEmpty() && !out.endsWith('\n') && !out.endsWith('\r'))
        out += newline;
    return out;
}

} // namespace inifile
