// The engine's floating image, with and without its vapor trail, over every background.
// Run on an 800 x 600 screen at 96 DPI (15 twips a pixel), where the
// design's own examples are worked out.
#include "enginefixture.h"
#include "engineparts.h"
#include "fakemedia.h"
#include "files/systemname.h"
#include "floatingimage.h"
#include "frmscreensaver.h"
#include "frmscreensaverpassword.h"
#include "monitorlayout.h"
#include "opendialog.h"
#include "password.h"
#include "picturefixtures.h"
#include "pictures/picturebox.h"
#include "pictures/pictureloader.h"
#include "settingsstore.h"
#include "slidefade.h"
#include "slidelibrary.h"
#include "slideshow.h"
#include "testsupport.h"
#include "timer.h"
#include "uiservice.h"

#include <QLoggingCategory>
#include <QScreen>
#include <QtTest>

#include <cstdio>
#include <numeric>
#include <memory>

using namespace fixtures;

class TestFloatingImage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void trailCopiesAndBounce();
    void pictureLargerThanScreenShownWhole_data();
    void pictureLargerThanScreenShownWhole();
    void floatingPictureSharpAtEveryScale_data();
    void floatingPictureSharpAtEveryScale();
    void noTrailMovesTheBox();
    void otherTrailValueDrawsNothing();
    void stepZeroStaysAndKeepsPicture_data();
    void stepZeroStaysAndKeepsPicture();
    void hugeStepsDoNotWrap_data();
    void hugeStepsDoNotWrap();
    void floatingNoPicture_data();
    void floatingNoPicture();
    void pauseAndResume_data();
    void pauseAndResume();
    void trailAroundCentredBackground();
    void bounceLandsOnEachEdge_data();
    void bounceLandsOnEachEdge();
    void foregroundOverCentredBackground_data();
    void foregroundOverCentredBackground();
};

void TestFloatingImage::initTestCase()
{
    QLoggingCategory::setFilterRules("qt.gui.imageio*=false");
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 600));
}

void TestFloatingImage::trailCopiesAndBounce()
{
    OneMonitor monitor(QSize(640, 480)); // the window covers it
    Engine engine({{"Foreground", "Image"}, {"ImageStep", "5"}, {"ImageSpeed", "99"},
                   {"ForegroundVaporTrail", "True"}});
    WriteSetting("Data", "ForegroundImageFileName",
                 writeIn(engine.store.folder(), "icon.ico", ico(marked({32, 32}, Qt::blue, Qt::green, 5))));
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    QCOMPARE(bounceTimer(form)->Interval(), 1);
    const QImage picture = marked({32, 32}, Qt::blue, Qt::green, 5);
    QList<QPoint> copies;
    auto bounceTo = [&](QPoint at) {
        bounce(form);
        copies << at;
    };

    bounceTo({6, 6});
    QVERIFY(floatBox(form)->isHidden()); // only the source of the picture
    QVERIFY(floatBox(form)->isEnabled());
    QCOMPARE(floatBox(form)->size(), QSize(32, 32));
    bounceTo({11, 11});
    QCOMPARE(surfaceOf(form), trailOf(picture, copies, form.size()));

    // Down the diagonal until the bottom: 1 + 5k + 32 > 480 first at k = 90,
    // then up to the right edge: 1 + 5k + 32 > 640 first at x = 611.
    for (int k = 3; k <= 90; ++k)
        bounceTo({1 + 5 * k, 1 + 5 * k});
    for (int k = 91; k <= 122; ++k)
        bounceTo({1 + 5 * k, 451 - 5 * (k - 90)});
    QCOMPARE(copies.last(), QPoint(611, 291));
    bounceTo({606, 286});
    QCOMPARE(surfaceOf(form), trailOf(picture, copies, form.size()));

    // Every copy stays: the first two markers are still where they were laid.
    QCOMPARE(engine.painted(6, 6), QColor(Qt::green).rgb());
    QCOMPARE(engine.painted(11, 11), QColor(Qt::green).rgb());
    QCOMPARE(engine.painted(451 + 2, 451 + 2), QColor(Qt::green).rgb());
    const QImage shown = engine.shown();
    QCOMPARE(shown.pixel(6, 6), QColor(Qt::green).rgb());
    QCOMPARE(shown.pixel(30, 38), QColor(Qt::blue).rgb());
}

void TestFloatingImage::pictureLargerThanScreenShownWhole_data()
{
    QTest::addColumn<QSize>("monitor");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("shown");
    // A third of the screen's smaller side at most, proportions kept.
    QTest::newRow("a band wider than the screen") << QSize(640, 480) << QSize(700, 32) << QSize(160, 7);
    QTest::newRow("a phone photo") << QSize(800, 600) << QSize(4000, 3000) << QSize(200, 150);
    QTest::newRow("an upright phone photo") << QSize(800, 600) << QSize(3000, 4000) << QSize(150, 200);
    // One that fits keeps its own size.
    QTest::newRow("a picture that fits") << QSize(800, 600) << QSize(700, 500) << QSize(700, 500);
}

// A photo larger than the screen floats whole, scaled down, instead of
// covering the screen with only a corner moving.
void TestFloatingImage::pictureLargerThanScreenShownWhole()
{
    QFETCH(QSize, monitor);
    QFETCH(QSize, picture);
    QFETCH(QSize, shown);
    OneMonitor one(monitor);
    Engine engine({{"Foreground", "Image"}, {"ImageStep", "5"}, {"ForegroundVaporTrail", "False"}});
    WriteSetting("Data", "ForegroundImageFileName",
                 writeIn(engine.store.folder(), "photo.jpg", jpeg(marked(picture, Qt::blue, Qt::green, 0))));
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    bounce(form);
    QCOMPARE(floatBox(form)->geometry(), QRect(QPoint(6, 6), shown));
    // Decoded at the size it is shown, not at its own.
    QCOMPARE(floatBox(form)->Picture().image.size(), shown);
    const QImage screen = engine.shown();
    for (const QPoint corner : {QPoint(6, 6), QPoint(6 + shown.width() - 1, 6 + shown.height() - 1)})
        QVERIFY(near(screen.pixel(corner), Qt::blue, 24));
}

void TestFloatingImage::floatingPictureSharpAtEveryScale_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("image"); // screen pixels
    QTest::addColumn<QSize>("shown"); // window pixels
    QTest::newRow("96 DPI") << 1.0 << QSize(300, 200) << QSize(300, 200) << QSize(300, 200);
    QTest::newRow("144 DPI") << 1.5 << QSize(300, 200) << QSize(300, 200) << QSize(200, 133);
    QTest::newRow("192 DPI") << 2.0 << QSize(300, 200) << QSize(300, 200) << QSize(150, 100);
    // 800 x 600 at 200 % is 1600 x 1200 screen pixels: a third is 400.
    QTest::newRow("192 DPI, a phone photo") << 2.0 << QSize(4000, 3000) << QSize(400, 300) << QSize(200, 150);
}

// The floating picture's pixels are the screen's own on a scaled desktop:
// drawn one to one, a pattern of single pixels stays sharp.
void TestFloatingImage::floatingPictureSharpAtEveryScale()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, picture);
    QFETCH(QSize, image);
    QFETCH(QSize, shown);
    QImage stripes(picture, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    TestStore store;
    const QString file = writeIn(store.folder(), "stripes.bmp", bmp(stripes));
    const std::atomic_bool cancelled{false};
    PictureRequest request;
    request.visibleSize = QSize(800, 600);
    const LoadedPicture loaded = LoadFloatingImage(file, request, QSize(800, 600), ratio, cancelled);
    QCOMPARE(loaded.image.size(), image);
    QCOMPARE(loaded.size, shown);
    if (image != picture)
        return; // scaled down: its stripes blend
    QImage screen(shown * ratio, QImage::Format_RGB32);
    screen.setDevicePixelRatio(ratio);
    screen.fill(Qt::red);
    {
        QPainter painter(&screen);
        loaded.draw(painter, QRect(QPoint(0, 0), shown));
    }
    // (133 window pixels are 199.5 of the screen's: a hair of smoothing down.)
    for (int x = 0; x < std::min(screen.width(), image.width()) - 1; ++x)
        QVERIFY2(std::abs(qGray(screen.pixel(x, image.height() / 2)) - (x % 2 ? 255 : 0)) <= 8,
                 qPrintable(QString::number(x)));
}

void TestFloatingImage::noTrailMovesTheBox()
{
    Engine engine({{"Foreground", "Image"}, {"ImageStep", "5"}, {"ForegroundVaporTrail", "False"}});
    WriteSetting("Data", "ForegroundImageFileName",
                 writeIn(engine.store.folder(), "dot.cur", cur(marked({32, 32}, Qt::blue, Qt::green, 5))));
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    QVERIFY(floatBox(form)->isHidden());
    bounce(form);
    QVERIFY(floatBox(form)->isVisible());
    QCOMPARE(floatBox(form)->geometry(), QRect(6, 6, 32, 32));
    bounce(form);
    // The box follows the picture within a display frame.
    QVERIFY(boxReaches(form, {11, 11}));
    // Nothing is painted on the window: the box is only ever at one place.
    QCOMPARE(engine.painted(6, 6), QRgb(0));
    const QImage shown = engine.shown();
    QCOMPARE(shown.pixel(11, 11), QColor(Qt::green).rgb());
    QCOMPARE(shown.pixel(6, 6), QColor(Qt::black).rgb());
}

void TestFloatingImage::otherTrailValueDrawsNothing()
{
    Engine engine({{"Foreground", "Image"}, {"ImageStep", "5"}, {"ForegroundVaporTrail", "true"}});
    WriteSetting("Data", "ForegroundImageFileName",
                 writeIn(engine.store.folder(), "dot.bmp", bmp(marked({32, 32}, Qt::blue))));
    QVERIFY(engine.start());
    for (int i = 0; i < 3; ++i)
        bounce(*engine.form);
    QVERIFY(floatBox(*engine.form)->isHidden());
    // Not a copy anywhere.
    QCOMPARE(surfaceOf(*engine.form), trailOf({}, {}, engine.form->size()));
}

void TestFloatingImage::stepZeroStaysAndKeepsPicture_data()
{
    QTest::addColumn<QString>("trail");
    QTest::newRow("trail") << "True";
    QTest::newRow("no trail") << "False";
}

void TestFloatingImage::stepZeroStaysAndKeepsPicture()
{
    QFETCH(QString, trail);
    Engine engine({{"Foreground", "Image"}, {"ImageStep", "0"}, {"ForegroundVaporTrail", trail}});
    const QString file = writeIn(engine.store.folder(), "dot.bmp", bmp(marked({32, 32}, Qt::blue)));
    WriteSetting("Data", "ForegroundImageFileName", file);
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    bounce(form);
    // Another picture under the same name: were the file read again at
    // every tick, it would show from now on.
    writeFile(file, bmp(marked({32, 32}, Qt::red)));
    for (int i = 0; i < 50; ++i)
        bounce(form);
    // Still at its first place: one copy there, or the box there.
    if (trail == "True")
        QCOMPARE(surfaceOf(form), trailOf(marked({32, 32}, Qt::blue), {{1, 1}}, form.size()));
    else
        QVERIFY(boxReaches(form, {1, 1}));
    const QImage shown = engine.shown();
    QCOMPARE(shown.pixel(10, 10), QColor(Qt::blue).rgb());
    QCOMPARE(floatBox(form)->Picture().image.pixel(10, 10), QColor(Qt::blue).rgb());
}

void TestFloatingImage::hugeStepsDoNotWrap_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("largest") << "32767";
    QTest::newRow("smallest") << "-32768";
    QTest::newRow("negative") << "-7";
    QTest::newRow("large") << "20000";
}

void TestFloatingImage::hugeStepsDoNotWrap()
{
    QFETCH(QString, step);
    for (const QString& trail : {QStringLiteral("True"), QStringLiteral("False")}) {
        Engine engine({{"Foreground", "Image"}, {"ImageStep", step}, {"ForegroundVaporTrail", trail}});
        WriteSetting("Data", "ForegroundImageFileName",
                     writeIn(engine.store.folder(), "dot.bmp", bmp(marked({32, 32}, Qt::blue))));
        QVERIFY(engine.start());
        frmScreenSaver& form = *engine.form;
        // A display frame passes before each tick, so that the box is moved
        // at the tick itself. (The trail's copies go where the box would: a
        // step of the sanitizer build would find an overflow there.)
        const int frameMs = qCeil(1000.0 / form.screen()->refreshRate()) + 1;
        int previous = 1;
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(frameMs);
            bounce(form);
            if (trail == "True")
                continue;
            // Held at the edge of the 16-bit range rather than wrapping round to
            // the far side of it.
            const int x = floatBox(form)->x();
            QVERIFY2(std::abs(x - previous) <= std::abs(step.toInt()) + 1, qPrintable(QString::number(x)));
            previous = x;
        }
    }
}

void TestFloatingImage::floatingNoPicture_data()
{
    QTest::addColumn<QString>("trail");
    QTest::newRow("trail") << "True";
    QTest::newRow("no trail") << "False";
}

void TestFloatingImage::floatingNoPicture()
{
    QFETCH(QString, trail);
    Engine engine({{"Foreground", "Image"}, {"ImageStep", "5"}, {"ForegroundVaporTrail", trail}});
    WriteSetting("Data", "ForegroundImageFileName",
                 writeIn(engine.store.folder(), "dot.gif", "GIF89a but nothing more"));
    QVERIFY(engine.start());
    for (int i = 0; i < 5; ++i)
        bounce(*engine.form);
    // It moves on, showing nothing, and nothing is said.
    QVERIFY(floatBox(*engine.form)->isHidden());
    QCOMPARE(surfaceOf(*engine.form), trailOf({}, {}, engine.form->size()));
    QVERIFY(engine.ui.messages.isEmpty());
}

void TestFloatingImage::pauseAndResume_data()
{
    QTest::addColumn<QString>("trail");
    QTest::addColumn<bool>("boxShown");
    QTest::newRow("trail") << "True" << false;
    QTest::newRow("no trail") << "False" << true;
}

void TestFloatingImage::pauseAndResume()
{
    QFETCH(QString, trail);
    QFETCH(bool, boxShown);
    Engine engine({{"Foreground", "Image"}, {"ImageStep", "5"}, {"ImageSpeed", "1"},
                   {"ForegroundVaporTrail", trail}, {"Password", "True"}});
    WriteSetting("Data", "PasswordValue", PasswordDigest("secret"));
    WriteSetting("Data", "ForegroundImageFileName",
                 writeIn(engine.store.folder(), "dot.bmp", bmp(marked({32, 32}, Qt::blue, Qt::green, 4))));
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    bounce(form);
    bounce(form);
    QCOMPARE(floatBox(form)->isVisible(), boxShown);

    bool pausedWhileAsked = false;
    QTimer::singleShot(0, [&] {
        pausedWhileAsked = !bounceTimer(form)->Enabled() && floatBox(form)->isHidden();
        openDialog()->close();
    });
    form.EndingInput();
    QVERIFY(untilAnswered());
    QVERIFY(pausedWhileAsked);
    QVERIFY(!form.isUnloaded());
    // Back as it was, and on from where it stopped.
    QVERIFY(bounceTimer(form)->Enabled());
    QCOMPARE(floatBox(form)->isVisible(), boxShown);
    bounceTimer(form)->setEnabled(false);
    bounce(form);
    if (trail == "True")
        QCOMPARE(surfaceOf(form), trailOf(marked({32, 32}, Qt::blue, Qt::green, 4), {{6, 6}, {11, 11}, {16, 16}},
                                          form.size()));
    else
        QVERIFY(boxReaches(form, {16, 16}));
}

void TestFloatingImage::trailAroundCentredBackground()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Centered"},
                   {"BackgroundColor", stored(Qt::yellow)}, {"Foreground", "Image"},
                   {"ImageStep", "50"}, {"ForegroundVaporTrail", "True"}});
    // The background fills the middle of the screen; the trail runs through it.
    WriteSetting("Data", "BackgroundImageFileName",
                 writeIn(engine.store.folder(), "middle.bmp", bmp(marked({200, 200}, Qt::blue))));
    WriteSetting("Data", "ForegroundImageFileName",
                 writeIn(engine.store.folder(), "dot.bmp", bmp(marked({32, 32}, Qt::red))));
    QVERIFY(engine.start());
    for (int i = 0; i < 8; ++i)
        bounce(*engine.form); // copies at 51, 101, ... 401
    // The trail floats over the background's picture as over its colour, on
    // the screen and not only when the whole window is painted again.
    // Each is repainted within a display frame of its own.
    QTRY_COMPARE(engine.onScreen().pixel(360, 360), QColor(Qt::red).rgb());
    QTRY_COMPARE(engine.onScreen().pixel(110, 110), QColor(Qt::red).rgb());
    QCOMPARE(engine.onScreen().pixel(350, 300), QColor(Qt::blue).rgb());
}

void TestFloatingImage::bounceLandsOnEachEdge_data()
{
    QTest::addColumn<QString>("trail");
    QTest::newRow("trail") << "True";
    QTest::newRow("no trail") << "False";
}

void TestFloatingImage::bounceLandsOnEachEdge()
{
    // A 32 x 32 picture, step 1, in a 40 x 40 window: it touches the far
    // edge at 8 (8 + 32 = 40, not past it) and turns only at 9; it touches
    // the near edge at 0 and turns only at -1. Both axes alike.
    QFETCH(QString, trail);
    OneMonitor monitor(QSize(40, 40)); // the window covers it
    Engine engine({{"Foreground", "Image"}, {"ImageStep", "1"}, {"ForegroundVaporTrail", trail}});
    const QImage picture = marked({32, 32}, Qt::blue, Qt::green, 3);
    WriteSetting("Data", "ForegroundImageFileName", writeIn(engine.store.folder(), "dot.bmp", bmp(picture)));
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    const QList<int> expected = {2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, 0, 1};
    // With a trail, the surface after each tick holds every copy so far;
    // without, the box is where the picture is.
    QList<QPoint> copies;
    for (const int at : expected) {
        bounce(form);
        copies << QPoint(at, at);
        if (trail == "True")
            QCOMPARE(surfaceOf(form), trailOf(picture, copies, form.size()));
        else
            QVERIFY2(boxReaches(form, copies.last()), qPrintable(QString::number(at)));
    }
}

void TestFloatingImage::foregroundOverCentredBackground_data()
{
    QTest::addColumn<QString>("foreground");
    QTest::newRow("floating picture") << "Image";
    QTest::newRow("slide at own size") << "Slideshow";
    QTest::newRow("movie") << "Movie";
}

void TestFloatingImage::foregroundOverCentredBackground()
{
    // A 700 x 500 picture centred on the 800 x 600 screen: whatever moves or
    // plays in front of it must be seen over it, whole.
    QFETCH(QString, foreground);
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Centered"},
                   {"BackgroundColor", stored(Qt::yellow)}, {"Foreground", foreground},
                   {"ImageStep", "7"}, {"ForegroundVaporTrail", "False"}, {"SlideShowSeconds", "1"},
                   {"SlideShowFit", "False"}, {"ForegroundMovieCentered", "True"}});
    WriteSetting("Data", "BackgroundImageFileName",
                 writeIn(engine.store.folder(), "wide.bmp", bmp(marked({700, 500}, Qt::blue))));
    if (foreground == "Image") {
        WriteSetting("Data", "ForegroundImageFileName",
                     writeIn(engine.store.folder(), "dot.bmp", bmp(marked({32, 32}, Qt::green))));
    } else if (foreground == "Slideshow") {
        const QString folder = folderIn(engine.store, "slides");
        writeIn(folder, "slide.bmp", bmp(marked({120, 80}, Qt::red)));
        WriteSetting("Data", "ForegroundImageFileName", folder);
    } else {
        WriteSetting("Data", "ForegroundImageFileName", dataFile("red.avi"));
    }
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    if (foreground == "Image") // a slide or a movie shows as soon as it is ready
        QVERIFY(engine.shown().pixel(400, 300) == QColor(Qt::blue).rgb());

    if (foreground == "Image") {
        // Across the background and back out: every frame shows all of the
        // picture where its box is.
        bool overBackground = false;
        for (int tick = 0; tick < 120; ++tick) {
            const QPoint before = floatBox(form)->pos();
            bounce(form);
            // The box follows its position at the next display frame.
            QTRY_VERIFY(floatBox(form)->pos() != before);
            const QRect box = floatBox(form)->geometry();
            overBackground |= backgroundBox(form)->geometry().contains(box);
            QCOMPARE(box.size(), QSize(32, 32));
            const QImage shown = engine.shown();
            // A step may carry the box past the screen's edge before it turns:
            // what is on the screen of it is checked.
            const QRect seen = box & shown.rect();
            for (const QPoint& p : {seen.topLeft(), seen.topRight(), seen.bottomLeft(),
                                    seen.bottomRight(), seen.center()})
                QCOMPARE(shown.pixel(p), QColor(Qt::green).rgb());
        }
        QVERIFY(overBackground);
    } else if (foreground == "Slideshow") {
        const QImage shown = engine.shown();
        // At the centre, whole, with the background still around it.
        QCOMPARE(floatBox(form)->geometry(), QRect(340, 260, 120, 80));
        for (const QPoint& p : {QPoint(340, 260), QPoint(459, 339), QPoint(400, 300)})
            QCOMPARE(shown.pixel(p), QColor(Qt::red).rgb());
        QCOMPARE(shown.pixel(400, 250), QColor(Qt::blue).rgb());
    } else {
        // The centred movie plays in the middle of the centred picture.
        QTRY_VERIFY_WITH_TIMEOUT(near(engine.shown().pixel(400, 300), Qt::red), 15000);
    }
}

ENGINE_TEST_MAIN(TestFloatingImage)

#include "tst_floatingimage.moc"
