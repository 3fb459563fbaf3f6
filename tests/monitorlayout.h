#pragma once

// Monitors of the test's own choosing, through the offscreen platform's own
// interface (its private header): links Qt6::GuiPrivate.
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QtTest>

#include <qpa/qplatformnativeinterface.h>

#include <algorithm>

// Gives the offscreen platform these monitors; the first is the primary one.
// The platform replaces all of its screens by the new ones.
inline void setMonitors(const QList<QRect>& areas)
{
    QJsonArray screens;
    for (const QRect& area : areas) {
        screens.append(QJsonObject{{"name", QString("M%1").arg(screens.size() + 1)},
                                   {"x", area.x()},
                                   {"y", area.y()},
                                   {"width", area.width()},
                                   {"height", area.height()},
                                   {"logicalDpi", 96},
                                   {"logicalBaseDpi", 96},
                                   {"dpr", 1}});
    }
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);
    auto set = reinterpret_cast<SetConfiguration>(
        native->nativeResourceForIntegration("setConfiguration"));
    QVERIFY2(set, "the offscreen platform takes no screen configuration");
    set(QJsonObject{{"screens", screens}}, native);
    // A screen's change of geometry comes as an event.
    const auto arrived = [&areas] {
        QList<QRect> now;
        for (const QScreen* screen : QGuiApplication::screens())
            now.append(screen->geometry());
        return now.size() == areas.size() && now.first() == areas.first() &&
               std::is_permutation(now.begin(), now.end(), areas.begin());
    };
    QTRY_VERIFY(arrived());
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), areas.first());
}

// One monitor of the given size for the test's length, then the monitor
// there was before.
class OneMonitor
{
public:
    explicit OneMonitor(QSize size) : m_before(QGuiApplication::primaryScreen()->geometry())
    {
        setMonitors({QRect(QPoint(0, 0), size)});
    }
    ~OneMonitor() { setMonitors({m_before}); }
    OneMonitor(const OneMonitor&) = delete;
    OneMonitor& operator=(const OneMonitor&) = delete;

private:
    QRect m_before;
};
