// The desktop's lock on Linux, over the session bus and logind: GNOME's
// org.gnome.ScreenSaver, the freedesktop org.freedesktop.ScreenSaver (KDE
// Plasma, and others that offer it), then logind's session Lock, which the
// session's locker answers. Each is asked in turn until one takes the
// request; its lock counts as up once it says so (GetActive, or logind's
// LockedHint), asked every 100 ms for at most 5 s.
#include "saverwindow/desktoplock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QTimer>
#include <QVariant>

#include <vector>

namespace {

// How often, and for how long, a lock that took the request is asked whether
// it is up, in milliseconds.
constexpr int kPollMs = 100;
constexpr int kUpWithinMs = 5000;

struct Candidate {
    bool systemBus;
    QString service, path, interface;
};

std::vector<Candidate> candidates()
{
    std::vector<Candidate> list;
    const Candidate gnome{false, QStringLiteral("org.gnome.ScreenSaver"),
                          QStringLiteral("/org/gnome/ScreenSaver"),
                          QStringLiteral("org.gnome.ScreenSaver")};
    const Candidate freedesktop{false, QStringLiteral("org.freedesktop.ScreenSaver"),
                                QStringLiteral("/ScreenSaver"),
                                QStringLiteral("org.freedesktop.ScreenSaver")};
    // GNOME's own first on GNOME, where org.freedesktop.ScreenSaver (if any)
    // only inhibits; the freedesktop one first elsewhere.
    if (qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("GNOME"),
                                                              Qt::CaseInsensitive)) {
        list = {gnome, freedesktop};
    } else {
        list = {freedesktop, gnome};
    }
    list.push_back({true, QStringLiteral("org.freedesktop.login1"),
                    QStringLiteral("/org/freedesktop/login1/session/auto"),
                    QStringLiteral("org.freedesktop.login1.Session")});
    return list;
}

} // namespace

class DesktopLock::Backend {
public:
    std::vector<Candidate> list;
    size_t next = 0;
    bool running = false;
    bool asking = false; // a GetActive or LockedHint question is out
    QString reasons;
    QTimer poll;
    QElapsedTimer since;
};

namespace {
QDBusConnection busOf(const Candidate& c)
{
    return c.systemBus ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
}
} // namespace

DesktopLock::DesktopLock(QObject* parent) : QObject(parent), m_backend(std::make_unique<Backend>())
{
    m_backend->poll.setInterval(kPollMs);
    connect(&m_backend->poll, &QTimer::timeout, this, &DesktopLock::askWhetherUp);
}

DesktopLock::~DesktopLock() = default;

void DesktopLock::Lock()
{
    Backend& b = *m_backend;
    if (b.running)
        return;
    b.running = true;
    b.list = candidates();
    b.next = 0;
    b.reasons.clear();
    QTimer::singleShot(0, this, &DesktopLock::tryNext);
}

void DesktopLock::tryNext()
{
    Backend& b = *m_backend;
    if (b.next >= b.list.size()) {
        b.running = false;
        emit failed(QStringLiteral("no desktop lock answered (%1)").arg(b.reasons.trimmed()));
        return;
    }
    const Candidate c = b.list[b.next++];
    QDBusConnection bus = busOf(c);
    if (!bus.isConnected()) {
        b.reasons += QStringLiteral("%1: no bus; ").arg(c.service);
        QTimer::singleShot(0, this, &DesktopLock::tryNext);
        return;
    }
    const QDBusMessage call =
        QDBusMessage::createMethodCall(c.service, c.path, c.interface, QStringLiteral("Lock"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kUpWithinMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, c] {
        watcher->deleteLater();
        Backend& b = *m_backend;
        if (watcher->isError()) {
            b.reasons += QStringLiteral("%1: %2; ").arg(c.service, watcher->error().name());
            QTimer::singleShot(0, this, &DesktopLock::tryNext);
            return;
        }
        // Taken: wait for it to be up.
        b.since.start();
        b.poll.start();
        askWhetherUp();
    });
}

void DesktopLock::askWhetherUp()
{
    Backend& b = *m_backend;
    if (b.asking || b.next == 0)
        return;
    const Candidate c = b.list[b.next - 1];
    if (b.since.elapsed() > kUpWithinMs) {
        b.poll.stop();
        b.reasons += QStringLiteral("%1: took the request, never came up; ").arg(c.service);
        QTimer::singleShot(0, this, &DesktopLock::tryNext);
        return;
    }
    QDBusMessage question;
    if (c.systemBus) {
        question = QDBusMessage::createMethodCall(
            c.service, c.path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        question << c.interface << QStringLiteral("LockedHint");
    } else {
        question = QDBusMessage::createMethodCall(c.service, c.path, c.interface,
                                                  QStringLiteral("GetActive"));
    }
    b.asking = true;
    auto* watcher = new QDBusPendingCallWatcher(busOf(c).asyncCall(question, kUpWithinMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, c] {
        watcher->deleteLater();
        Backend& b = *m_backend;
        b.asking = false;
        if (!b.poll.isActive())
            return;
        const QDBusMessage reply = watcher->reply();
        QVariant value = reply.arguments().value(0);
        if (value.canConvert<QDBusVariant>())
            value = value.value<QDBusVariant>().variant();
        if (reply.type() == QDBusMessage::ReplyMessage && value.toBool()) {
            b.poll.stop();
            b.running = false;
            emit locked();
        }
    });
}
