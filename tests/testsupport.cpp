#include "testsupport.h"

#include "copyright.h"
#include "settingsstore.h"
#include "userstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestStore::TestStore()
    : m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_oldRuntime(qgetenv("XDG_RUNTIME_DIR"))
{
    QDir(m_dir.path()).mkpath("config");
    QDir(m_dir.path()).mkpath("runtime");
    // Qt ignores a runtime folder that is not private to the user.
    QFile::setPermissions(m_dir.path() + "/runtime",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/config"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path() + "/runtime"));
}

TestStore::~TestStore()
{
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
}

QString TestStore::iniPath() const { return userstore::filePath(QString::fromLatin1(kApplicationName)); }

void TestStore::writeMarker()
{
    WriteSetting("Copyright", "Copyright", QString::fromLatin1(kCopyrightMarker));
}

void TestStore::writeData(const QMap<QString, QString>& keys)
{
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        WriteSetting("Data", it.key(), it.value());
}

void TestStore::writeRaw(const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    QFile file(iniPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QString makeFolder(const QString& parent, const QString& name)
{
    QDir(parent).mkpath(name);
    return QDir(parent).filePath(name);
}
