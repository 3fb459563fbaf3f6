#include "files/systemname.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <unistd.h>

namespace {

bool holdsSystemBytes(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            return true;
    return false;
}

} // namespace

// Called from the window's thread and from decoding threads alike.
QString OpenableFileName(const QString& name)
{
    if (!holdsSystemBytes(name))
        return name;
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    // Private to this process, made on first need: 0700, removed at exit
    // together with the links (a link's target is never followed then).
    static std::unique_ptr<QTemporaryDir> folder;
    // One link for each name, however often it is opened.
    static QHash<QString, QString> linkFor;
    if (!folder) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (base.isEmpty())
            base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/lumiframe-names-XXXXXX"));
    }
    if (!folder->isValid())
        return name;
    if (const auto known = linkFor.constFind(name); known != linkFor.constEnd())
        return *known;
    // The link keeps the name's ending, by which pictures, movies and sounds
    // are told apart; its other characters are made plain.
    QString plain = QFileInfo(name).fileName();
    for (QChar& c : plain)
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            c = QLatin1Char('_');
    const QString link = folder->filePath(QString::number(linkFor.size() + 1) + QLatin1Char('-') + plain);
    if (::symlink(SystemNameBytes(name).constData(), QFile::encodeName(link).constData()) != 0)
        return name;
    linkFor.insert(name, link);
    return link;
}
