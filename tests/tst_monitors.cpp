// The engine over several monitors: every monitor covered, an ending input on
// any of them, monitors that come and go while it runs.
#include "engineparts.h"
#include "frmscreensaver.h"
#include "frmscreensaverpassword.h"
#include "monitorlayout.h"
#include "opendialog.h"
#include "password.h"
#include "saverfixture.h"
#include "settingsstore.h"
#include "slideshow.h"
#include "testsupport.h"
#include "timer.h"
#include "uiservice.h"

#include <QDialog>
#include <QDir>
#include <QPainter>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

namespace {

const QColor kGreen(0, 255, 0);
const QString kGreenValue = "65280"; // 256 * 255

// What one monitor shows: the desktop (magenta) under every shown top-level
// window over it. (The offscreen platform's own screen grab leaves the parts
// no window covers uninitialised, which could pass for any colour.)
const QColor kDesktop(255, 0, 255);

QImage shotOf(const QScreen* screen)
{
    const QRect area = screen->geometry();
    QImage shot(area.size(), QImage::Format_RGB32);
    shot.fill(kDesktop);
    QPainter painter(&shot);
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->geometry().intersects(area))
            windows.append(widget);
    }
    // Dialogs (the prompt) over the screen saver's windows.
    std::stable_partition(windows.begin(), windows.end(),
                          [](QWidget* w) { return !qobject_cast<QDialog*>(w); });
    for (QWidget* widget : windows)
        painter.drawPixmap(widget->geometry().topLeft() - area.topLeft(), widget->grab());
    return shot;
}

// Keeps the shot for a person to look at when LUMIFRAME_SHOTS names a folder.
void keepShot(const QImage& shot, const QString& name)
{
    const QString folder = qEnvironmentVariable("LUMIFRAME_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QString file = name;
    file.replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
    shot.save(QDir(folder).filePath(file + ".png"));
}

// Every pixel of a 16-pixel grid over the shot (and its far edges) has the colour.
bool coveredIn(const QImage& shot, const QColor& colour)
{
    if (shot.isNull())
        return false;
    for (int y = 0; y < shot.height(); y += 16) {
        for (int x = 0; x < shot.width(); x += 16) {
            if (shot.pixelColor(x, y) != colour)
                return false;
        }
        if (shot.pixelColor(shot.width() - 1, y) != colour)
            return false;
    }
    return shot.pixelColor(shot.width() - 1, shot.height() - 1) == colour;
}

bool allMonitorsShow(const QColor& colour)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (!coveredIn(shotOf(screen), colour))
            return false;
    }
    return true;
}

// A green colour screen saver in a store of its own, optionally with a password.
struct Saver : SaverFixture {
    explicit Saver(const QString& password = QString())
    {
        write(password);
    }
    void write(const QString& password)
    {
        store.writeMarker();
        store.writeData({{"Password", password.isEmpty() ? "False" : "True"},
                         {"PasswordValue", password.isEmpty() ? " " : PasswordDigest(password)},
                         {"Background", "Color"},
                         {"BackgroundColor", kGreenValue},
                         {"Foreground", "None"},
                         {"Sound", "False"}});
    }
    // Green with a blue 320x200 picture centred on the primary monitor.
    void centrePicture()
    {
        QImage picture(320, 200, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QString file = store.folder() + "/centre.bmp";
        QVERIFY(picture.save(file));
        store.writeData({{"Background", "Image"},
                         {"BackgroundImage", "Centered"},
                         {"BackgroundImageFileName", file}});
    }
};

// The whole desktop, each monitor's shot in its place, dark grey where there is none.
QImage desktopShot()
{
    QRect all;
    for (const QScreen* screen : QGuiApplication::screens())
        all |= screen->geometry();
    QImage shot(all.size(), QImage::Format_RGB32);
    shot.fill(QColor(40, 40, 40));
    QPainter painter(&shot);
    for (const QScreen* screen : QGuiApplication::screens()) {
        painter.drawImage(screen->geometry().topLeft() - all.topLeft(), shotOf(screen));
        painter.setPen(Qt::white);
        painter.drawRect(screen->geometry().translated(-all.topLeft()).adjusted(0, 0, -1, -1));
    }
    return shot;
}

// The window covering the monitor at `area`, the engine's own or a cover.
QWidget* windowOver(const QRect& area)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->geometry() == area)
            return widget;
    }
    return nullptr;
}

void moveOver(QWidget* widget, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

using Layout = QList<QRect>;

} // namespace

class TestMonitors : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyMonitorCovered_data();
    void everyMonitorCovered();
    void endingInputOnAnyMonitor_data();
    void endingInputOnAnyMonitor();
    void passwordAskedFromAnyMonitor();
    void monitorsChangeWhileRunning_data();
    void monitorsChangeWhileRunning();
    void coversGoWithTheEngine();
    void slidesOnEveryMonitor();
};

void TestMonitors::init()
{
    setMonitors({QRect(0, 0, 800, 600)});
}

void TestMonitors::everyMonitorCovered_data()
{
    QTest::addColumn<Layout>("monitors");
    QTest::newRow("one monitor") << Layout{{0, 0, 1024, 768}};
    QTest::newRow("two, the other one left of the primary")
        << Layout{{0, 0, 1024, 768}, {-1280, -100, 1280, 1024}};
    QTest::newRow("two, the primary right of the other")
        << Layout{{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}};
    QTest::newRow("three, one above the primary and one right of it")
        << Layout{{0, 0, 1280, 800}, {0, -600, 800, 600}, {1280, 200, 640, 480}};
}

void TestMonitors::everyMonitorCovered()
{
    QFETCH(Layout, monitors);
    setMonitors(monitors);
    Saver saver;
    saver.centrePicture();
    QVERIFY(saver.form.Form_Load({"/s"}));

    // The engine's own screen is the primary monitor: the picture is centred
    // there. Every other monitor shows the background colour whole.
    QCOMPARE(saver.form.geometry(), monitors.first());
    QCOMPARE(saver.form.ScreenSize(), monitors.first().size());
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen == primary)
            continue;
        QTRY_VERIFY2(coveredIn(shotOf(screen), kGreen), qPrintable(screen->name()));
    }
    const QSize size = monitors.first().size();
    const QPoint middle(size.width() / 2, size.height() / 2);
    QTRY_COMPARE(shotOf(primary).pixelColor(middle), QColor(Qt::blue));
    const QImage shot = shotOf(primary);
    for (const QPoint p : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1),
                           middle - QPoint(170, 0), middle + QPoint(0, 110)})
        QCOMPARE(shot.pixelColor(p), kGreen);
    keepShot(desktopShot(), QString("desktop %1").arg(QTest::currentDataTag()));
}

void TestMonitors::endingInputOnAnyMonitor_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("monitor");
    for (int monitor : {1, 2}) {
        for (const char* input : {"click", "key", "move of 11 pixels"})
            QTest::addRow("%s on monitor %d", input, monitor) << QString(input) << monitor;
    }
}

void TestMonitors::endingInputOnAnyMonitor()
{
    QFETCH(QString, input);
    QFETCH(int, monitor);
    const Layout monitors{{0, 0, 1024, 768}, {-800, 0, 800, 600}, {1024, -480, 640, 480}};
    setMonitors(monitors);
    Saver saver;
    QVERIFY(saver.form.Form_Load({"/s"}));
    QWidget* cover = windowOver(monitors[monitor]);
    QVERIFY(cover);
    QVERIFY(cover != &saver.form);
    QVERIFY(!saver.form.isUnloaded());

    if (input == "click") {
        QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(20, 20));
    } else if (input == "key") {
        QTest::keyClick(cover, Qt::Key_Space);
    } else {
        // The first move takes the anchor; 10 pixels do nothing; 11 end.
        moveOver(cover, QPoint(100, 100));
        moveOver(cover, QPoint(110, 90));
        QVERIFY(!saver.form.isUnloaded());
        moveOver(cover, QPoint(111, 100));
    }
    QVERIFY(saver.form.isUnloaded());
    QVERIFY(!QGuiApplication::overrideCursor()); // the cursor is back
}

void TestMonitors::passwordAskedFromAnyMonitor()
{
    const Layout monitors{{0, 0, 1024, 768}, {1024, 0, 800, 600}};
    setMonitors(monitors);
    Saver saver("Tulip");
    QVERIFY(saver.form.Form_Load({"/s"}));
    QWidget* cover = windowOver(monitors[1]);
    QVERIFY(cover);

    bool opened = false;
    QTimer::singleShot(0, [&] {
        auto* prompt = openDialog<frmScreenSaverPassWord>();
        opened = prompt != nullptr;
        if (prompt)
            QTest::keyClicks(prompt->txtPassword, "tulip");
    });
    QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(untilAnswered<frmScreenSaverPassWord>());
    QVERIFY(opened);
    QVERIFY(!saver.form.isUnloaded());
    // Typed right: the next input ends it.
    QTRY_VERIFY(allMonitorsShow(kGreen));
    QTest::keyClick(cover, Qt::Key_A);
    QVERIFY(saver.form.isUnloaded());
}

void TestMonitors::monitorsChangeWhileRunning_data()
{
    QTest::addColumn<Layout>("before");
    QTest::addColumn<Layout>("after");
    const QRect primary(0, 0, 1024, 768);
    QTest::newRow("one added left of the primary")
        << Layout{primary} << Layout{primary, {-1280, 0, 1280, 1024}};
    QTest::newRow("one added above, one removed")
        << Layout{primary, {1024, 0, 800, 600}} << Layout{primary, {0, -600, 800, 600}};
    QTest::newRow("the other one resized and moved")
        << Layout{primary, {1024, 0, 800, 600}} << Layout{primary, {1024, 100, 1920, 1080}};
    QTest::newRow("all but the primary removed")
        << Layout{primary, {1024, 0, 800, 600}, {-640, 0, 640, 480}} << Layout{primary};
    QTest::newRow("the primary becomes larger")
        << Layout{primary} << Layout{{0, 0, 1280, 1024}, {1280, 0, 800, 600}};
}

void TestMonitors::monitorsChangeWhileRunning()
{
    QFETCH(Layout, before);
    QFETCH(Layout, after);
    setMonitors(before);
    Saver saver("Tulip"); // a password: no monitor may show the desktop
    QVERIFY(saver.form.Form_Load({"/s"}));
    QTRY_VERIFY(allMonitorsShow(kGreen));

    setMonitors(after);
    QTRY_VERIFY(allMonitorsShow(kGreen));
    QVERIFY(!saver.form.isUnloaded());
    for (const QScreen* screen : QGuiApplication::screens())
        keepShot(shotOf(screen), QString("changed %1 %2").arg(QTest::currentDataTag(), screen->name()));

    // It still ends on input, from the last monitor.
    QWidget* last = windowOver(QGuiApplication::screens().last()->geometry());
    QVERIFY(last);
    QTimer::singleShot(0, [] {
        if (auto* prompt = openDialog<frmScreenSaverPassWord>())
            QTest::keyClicks(prompt->txtPassword, "TULIP");
    });
    QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(untilAnswered<frmScreenSaverPassWord>());
    QTest::mouseClick(last, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(saver.form.isUnloaded());
}

void TestMonitors::coversGoWithTheEngine()
{
    setMonitors({{0, 0, 1024, 768}, {1024, 0, 800, 600}});
    Saver saver;
    QVERIFY(saver.form.Form_Load({"/s"}));
    QTest::keyClick(&saver.form, Qt::Key_Escape);
    QVERIFY(saver.form.isUnloaded());
    // Gone with the window, not with the process a moment later.
    QVERIFY(!windowOver({1024, 0, 800, 600}));
    // A change of monitors after the end brings no cover back.
    setMonitors({{0, 0, 1024, 768}, {-800, 0, 800, 600}});
    QCoreApplication::processEvents(); // covers follow monitors within the change
    QVERIFY(!windowOver({-800, 0, 800, 600}));
}

// Each monitor shows slides of its own (name order from its own place), at
// its own size; a monitor that comes while it runs gets slides too.
void TestMonitors::slidesOnEveryMonitor()
{
    setMonitors({{0, 0, 800, 600}, {800, 0, 640, 480}});
    Saver saver;
    const QString folder = makeFolder(saver.store.folder(), "slides");
    for (const auto& [name, colour] : {std::pair{"a.bmp", QColor(Qt::red)}, {"b.bmp", QColor(Qt::blue)}}) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(colour);
        QVERIFY(picture.save(folder + "/" + name));
    }
    saver.store.writeData({{"Foreground", "Slideshow"}, {"ForegroundImageFileName", folder},
                           {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"}, {"SlideShowMonitors", "All"}});
    QVERIFY(saver.form.Form_Load({"/s"}));
    auto& show = dynamic_cast<SlideShow&>(*saver.form.foreground());
    engineTimer(saver.form, "TimerSlides")->setEnabled(false);
    const auto slideTick = [&] {
        tick(saver.form, "TimerSlides");
        return QTest::qWaitFor([&] { return !saver.form.PicturesPending(); }, 20000);
    };
    const auto middleOf = [](int monitor) {
        const QScreen* screen = QGuiApplication::screens().value(monitor);
        const QImage shot = shotOf(screen);
        return shot.pixelColor(shot.width() / 2, shot.height() / 2);
    };
    // Each monitor's first slide shows as soon as it is decoded.
    QTRY_VERIFY(!saver.form.PicturesPending());
    QCOMPARE(middleOf(0), QColor(Qt::red));
    QCOMPARE(middleOf(1), QColor(Qt::blue));
    // Stretched to the second monitor's own size: 640 x 480 from 40 x 30.
    QVERIFY(coveredIn(shotOf(QGuiApplication::screens().value(1)), Qt::blue));
    QVERIFY(slideTick());
    QCOMPARE(middleOf(0), QColor(Qt::blue));
    QCOMPARE(middleOf(1), QColor(Qt::red));
    keepShot(desktopShot(), "slides on two monitors");

    setMonitors({{0, 0, 800, 600}});
    QTRY_COMPARE(show.OtherMonitors(), 0);
    setMonitors({{0, 0, 800, 600}, {-1024, 0, 1024, 768}});
    QTRY_COMPARE(show.OtherMonitors(), 1);
    QVERIFY(slideTick());
    QVERIFY(slideTick());
    const QColor third = middleOf(1);
    QVERIFY2(third == QColor(Qt::red) || third == QColor(Qt::blue), qPrintable(third.name()));
    QVERIFY(!saver.form.isUnloaded());
}

QTEST_MAIN(TestMonitors)
#include "tst_monitors.moc"
