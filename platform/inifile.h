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

// Every key line in file order (a repeated key appears each time).
QList<Entry> entries(const QByteArray& text);

// One value's text (the bytes after its "=", line end excluded), decoded.
QString decodeValue(QByteArrayView raw);

} // namespace inifile
