#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <unistd.h>

// A share that has stopped answering, as a NAS does for a laptop away from
// home: a FUSE file system whose server never replies, so that every call
// on it (a stat, an open, a listing) blocks until the test ends it. Needs
// root and /dev/fuse; `mounted()` is false where either is missing.
//
// `Unread`: the server never even reads the calls, which a kill can still
// take back. `Taken`: the server answers the kernel's greeting, then takes
// every call and never answers it, as a network file system whose server
// went away mid-call: the calling thread then waits for the answer and no
// signal ends it, nor its process.
class HungShare {
public:
    enum Hang { Unread, Taken };

    explicit HungShare(const QString& folder, Hang hang = Unread) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (m_fuse < 0)
            return;
        const QByteArray options =
            QByteArray("fd=") + QByteArray::number(m_fuse) + ",rootmode=40000,user_id=0,group_id=0";
        m_mounted = ::mount("hung", QFile::encodeName(folder).constData(), "fuse.hung", 0,
                            options.constData()) == 0;
        if (m_mounted && hang == Taken)
            m_server = std::thread([this] { serve(); });
    }
    ~HungShare()
    {
        m_stop = true;
        if (m_server.joinable())
            m_server.join();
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
    // Calls the server has taken and holds unanswered.
    int taken() const { return m_taken; }

private:
    void serve()
    {
        std::vector<char> request(1 << 20);
        while (!m_stop) {
            pollfd ready{m_fuse, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const ssize_t got = ::read(m_fuse, request.data(), request.size());
            if (got < ssize_t(sizeof(fuse_in_header)))
                continue;
            fuse_in_header header;
            std::memcpy(&header, request.data(), sizeof header);
            if (header.opcode != FUSE_INIT) {
                ++m_taken; // and never answered
                continue;
            }
            struct {
                fuse_out_header header;
                fuse_init_out init;
            } reply{};
            reply.header.len = sizeof reply;
            reply.header.unique = header.unique;
            reply.init.major = FUSE_KERNEL_VERSION;
            reply.init.minor = FUSE_KERNEL_MINOR_VERSION;
            reply.init.max_write = 4096;
            reply.init.max_readahead = 4096;
            if (::write(m_fuse, &reply, sizeof reply) != ssize_t(sizeof reply))
                return;
        }
    }

    QString m_folder;
    int m_fuse = -1;
    bool m_mounted = false;
    std::thread m_server;
    std::atomic_bool m_stop{false};
    std::atomic_int m_taken{0};
};
