#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Our own reading of the store's INI text, one value's line at a time.
//
// A value reads back exactly as it stands on its line: blanks after commas,
// ";", "=" and quotes inside it are part of it. Blanks at either end of an
// unquoted value are not (quote the value to keep them). A value wrapped in
// double quotes loses the two quotes. A backslash starts the escapes that
// QSettings writes: \\ \" \' \? \a \b \f \n \r \t \v, \x with hex digits,
// \ with octal digits; any other backslash stays as written. A value that
// QSettings marked "@@..." or "@String(...)" loses that marking.
//
// Section and key names are compared exactly, after their %XX and %UXXXX
// escapes are decoded; "[General]" is the section without a name.
namespace inifile {

struct Entry {
    QString section; // empty for "[General]" and keys before any section
    QString key;
    QString value;
};

// The value of the last line for section/key, or nothing when there is none.
std::optional<QString> value(const QByteArray& text, const QString& section, const QString& key);

// One value's text (the bytes after its "=", line end excluded), decoded.
// Bytes that are no UTF-8 come back as U+DC80 + the byte (see encodeValue),
// so that a file name in another encoding keeps its bytes.
QString decodeValue(QByteArrayView raw);

// A value's text as QSettings writes it: quoted when it holds ",", ";", "="
// or blanks at either end; backslashes, quotes and control characters
// escaped. U+DC80 to U+DCFF, as decodeValue gives them, go back to their byte.
QByteArray encodeValue(const QString& value);

struct Write {
    QString section;
    QString key;
    QString value;
};

// The text with these values stored: each write replaces the value of the
// line that reading sees for its section and key, or adds a line at the end
// of its section (adding the section at the end of the text). Every other
// line, with its bytes, its comments and its line ends, stays as it was.
QByteArray withValues(const QByteArray& text, const QList<Write>& writes);

} // namespace inifile
