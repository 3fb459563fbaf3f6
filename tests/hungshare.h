#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A share that has stopped answering, as a NAS does for a laptop away from
// home: a FUSE file system whose server never replies, so that every call
// on it (a stat, an open, a listing) blocks until the test ends it. Needs
// root and /dev/fuse; `mounted()` is false where either is missing.
class HungShare {
public:
    explicit HungShare(const QString& folder) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (m_fuse < 0)
            return;
        const QByteArray options =
            QByteArray("fd=") + QByteArray::number(m_fuse) + ",rootmode=40000,user_id=0,group_id=0";
        m_mounted = ::mount("hung", QFile::encodeName(folder).constData(), "fuse.hung", 0,
                            options.constData()) == 0;
    }
    ~HungShare()
    {
        // Closing the server's end fails every blocked call at once.
        if (m_fuse >= 0)
            ::close(m_fuse);
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    HungShare(const HungShare&) = delete;
    HungShare& operator=(const HungShare&) = delete;

    bool mounted() const { return m_mounted; }
    QString path(const QString& name) const { return QDir(m_folder).filePath(name); }

private:
    QString m_folder;
    int m_fuse = -1;
    bool m_mounted = false;
};
