#include "idlestart.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <utility>

namespace {

const QString kMonitorService = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString kMonitorPath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");
const QString kMonitorInterface = QStringLiteral("org.gnome.Mutter.IdleMonitor");
// GNOME's session manager: its inhibitors, and the flag of those that keep
// the session from counting as idle.
const QString kSessionService = QStringLiteral("org.gnome.SessionManager");
constexpr uint kInhibitIdle = 8;
// How often an idle session whose idle is inhibited is asked again, in ms.
constexpr int kInhibitedPollMs = 5000;

// A path as one word of a shell command (swayidle runs its commands by sh).
QString shellQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

IdleStart::IdleStart(QString engine, int seconds) : m_engine(std::move(engine)), m_seconds(seconds)
{
    m_inhibitedPoll.setInterval(kInhibitedPollMs);
    connect(&m_inhibitedPoll, &QTimer::timeout, this, [this] {
        // Active again: the next idle watch fires in its time.
        if (idleTime() < quint64(m_seconds) * 1000) {
            m_inhibitedPoll.stop();
            return;
        }
        startWhenNotInhibited();
    });
}

IdleStart::Watch IdleStart::WatchFor()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.interface() &&
        bus.interface()->isServiceRegistered(kMonitorService).value())
        return Watch::Gnome;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return Watch::Swayidle;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return Watch::XssLock;
    return Watch::None;
}

QStringList IdleStart::Command(Watch watch) const
{
    switch (watch) {
    case Watch::Swayidle:
        // -w: the engine has ended before the next command runs.
        return {QStringLiteral("swayidle"), QStringLiteral("-w"), QStringLiteral("timeout"),
                QString::number(m_seconds), shellQuoted(m_engine) + QStringLiteral(" /s")};
    case Watch::XssLock:
        return {QStringLiteral("xss-lock"), QStringLiteral("--"), m_engine, QStringLiteral("/s")};
    default:
        return {};
    }
}

bool IdleStart::WatchGnome()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(kMonitorService, kMonitorPath, kMonitorInterface, QStringLiteral("WatchFired"), this,
                SLOT(watchFired(uint)));
    const QDBusReply<uint> watch = bus.call(QDBusMessage::createMethodCall(
                                                kMonitorService, kMonitorPath, kMonitorInterface,
                                                QStringLiteral("AddIdleWatch"))
                                            << quint64(m_seconds) * 1000);
    if (!watch.isValid())
        return false;
    m_watch = watch.value();
    return true;
}

void IdleStart::watchFired(uint id)
{
    if (id == m_watch)
        startWhenNotInhibited();
}

void IdleStart::startWhenNotInhibited()
{
    if (m_running.state() != QProcess::NotRunning)
        return;
    if (inhibited()) {
        if (!m_inhibitedPoll.isActive())
            m_inhibitedPoll.start();
        return;
    }
    m_inhibitedPoll.stop();
    m_running.start(m_engine, {QStringLiteral("/s")});
}

bool IdleStart::inhibited() const
{
    // No session manager (a bare compositor): nothing inhibits.
    const QDBusReply<bool> reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kSessionService, QStringLiteral("/org/gnome/SessionManager"),
                                       kSessionService, QStringLiteral("IsInhibited"))
        << kInhibitIdle);
    return reply.isValid() && reply.value();
}

quint64 IdleStart::idleTime() const
{
    const QDBusReply<quint64> reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(kMonitorService, kMonitorPath, kMonitorInterface,
                                       QStringLiteral("GetIdletime")));
    return reply.isValid() ? reply.value() : 0;
}
