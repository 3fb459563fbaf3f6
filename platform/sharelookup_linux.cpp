#include "sharelookup.h"

#include <QDir>
#include <QFile>

#include <cstdio>

QString ShareOf(const QString& path)
{
    // Only the text of the mount table and of the path: asking the path's
    // own file system is what could block.
    const QString absolute = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return QStringLiteral("/");
    QString best = QStringLiteral("/");
    for (const QByteArray& line : table.readAll().split('\n')) {
        // id parent major:minor root mount-point ...; blanks in names as \040
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        QByteArray point = fields[4];
        point.replace("\\040", " ").replace("\\011", "\t").replace("\\012", "\n").replace("\\134", "\\");
        const QString mount = QFile::decodeName(point);
        const bool within = absolute == mount || mount == QLatin1String("/") ||
                            absolute.startsWith(mount + QLatin1Char('/'));
        if (within && mount.size() > best.size())
            best = mount;
    }
    return best;
}
