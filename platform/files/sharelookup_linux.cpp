#include "files/sharelookup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <mutex>

namespace {

// How long a reading of the mount table serves, in ms: a slide show asks for
// every file it passes over, and a share mounted since is seen within this.
constexpr int kMountTableMs = 1000;

// The mount points, read from the mount table's text alone: asking a path's
// own file system is what could block.
QStringList readMountPoints()
{
    QStringList points{QStringLiteral("/")};
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return points;
    for (const QByteArray& line : table.readAll().split('\n')) {
        // id parent major:minor root mount-point ...; blanks in names as \040
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        QByteArray point = fields[4];
        point.replace("\\040", " ").replace("\\011", "\t").replace("\\012", "\n").replace("\\134", "\\");
        points.append(QFile::decodeName(point));
    }
    return points;
}

QStringList mountPoints()
{
    static std::mutex mutex;
    static QStringList points;
    static QElapsedTimer read;
    const std::lock_guard lock(mutex);
    if (!read.isValid() || read.hasExpired(kMountTableMs)) {
        points = readMountPoints();
        read.start();
    }
    return points;
}

} // namespace

QString ShareOf(const QString& path)
{
    const QString absolute = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    QString best = QStringLiteral("/");
    for (const QString& mount : mountPoints()) {
        const bool within = absolute == mount || mount == QLatin1String("/") ||
                            absolute.startsWith(mount + QLatin1Char('/'));
        if (within && mount.size() > best.size())
            best = mount;
    }
    return best;
}
