// Stands for the desktop's own lock screen in the tests (bare KWin and mutter
// have none): on the session bus as org.freedesktop.ScreenSaver and
// org.gnome.ScreenSaver, it prints "lock" when asked to lock, then shows a
// full-screen window of its own colour (magenta) and says it is active.
// With the argument "inhibit-idle" it also stands for GNOME's session
// manager, with an inhibitor of the idle held (a video playing).
#include <QApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QWidget>

#include <cstdio>

namespace
{
class LockScreen : public QObject
{
    Q_OBJECT
public:
    bool active = false;
    QWidget window;

    void lock()
    {
        std::printf("lock\n");
        std::fflush(stdout);
        window.setStyleSheet(QStringLiteral("background: #ff00ff"));
        window.showFullScreen();
        active = true;
    }
};

class Freedesktop : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit Freedesktop(LockScreen* lock) : QDBusAbstractAdaptor(lock), m_lock(lock) {}
public slots:
    void Lock() { m_lock->lock(); }
    bool GetActive() { return m_lock->active; }

private:
    LockScreen* m_lock;
};

class Gnome : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.ScreenSaver")
public:
    explicit Gnome(LockScreen* lock) : QDBusAbstractAdaptor(lock), m_lock(lock) {}
public slots:
    void Lock() { m_lock->lock(); }
    bool GetActive() { return m_lock->active; }

private:
    LockScreen* m_lock;
};
class SessionManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.SessionManager")
public slots:
    // GNOME's flags: 8 is the idle.
    bool IsInhibited(uint flags) { return (flags & 8) != 0; }
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Two objects: the freedesktop lock at /ScreenSaver, GNOME's at its own path.
    LockScreen freedesktop, gnome;
    new Freedesktop(&freedesktop);
    new Gnome(&gnome);
    if (!bus.registerObject(QStringLiteral("/ScreenSaver"), &freedesktop) ||
        !bus.registerObject(QStringLiteral("/org/gnome/ScreenSaver"), &gnome) ||
        !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")) ||
        !bus.registerService(QStringLiteral("org.gnome.ScreenSaver"))) {
        std::fprintf(stderr, "testlock: the session bus took no lock service\n");
        return 1;
    }
    SessionManager manager;
    if (argc > 1 && qstrcmp(argv[1], "inhibit-idle") == 0 &&
        (!bus.registerObject(QStringLiteral("/org/gnome/SessionManager"), &manager,
                             QDBusConnection::ExportAllSlots) ||
         !bus.registerService(QStringLiteral("org.gnome.SessionManager")))) {
        std::fprintf(stderr, "testlock: the session bus took no session manager\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}

#include "testlock.moc"
