#include "files/sharelookup.h"

#include <QDir>
#include <QFileInfo>

QString ShareOf(const QString& path)
{
    // A drive or a network share's first two parts (\\server\share).
    const QString absolute = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    if (absolute.startsWith(QLatin1String("//")))
        return absolute.section(QLatin1Char('/'), 0, 3);
    return absolute.left(2);
}
