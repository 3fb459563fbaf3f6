// The engine's pictures: the colour, centred and tiled backgrounds, the
// floating image with and without its trail, and the slide show. Run on an
// 800 x 600 screen at 96 DPI (15 twips a pixel), where the design's own
// examples are worked out.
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

namespace {

// Closes the password prompt as soon as it is open, as Escape would.
void cancelPromptWhenOpen()
{
    QTimer::singleShot(0, [] {
        auto* prompt = openDialog<frmScreenSaverPassWord>();
        QVERIFY(prompt);
        prompt->close();
    });
}

} // namespace

class TestPainters : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    // Backgrounds
    void colourBackground();
    void centredBackground();
    void centredBackgroundLargerThanScreen();
    void pictureNamedInAnotherEncoding();
    void centredBackgroundNoPicture();
    void centredBackgroundOtherExtension();
    void todaysKindsCentredAndAsSlides_data();
    void todaysKindsCentredAndAsSlides();
    void tiledBackgroundLaysTilesRowByRow();
    void tilingRunsByItself();
    void tiledBackgroundNoPicture();
    void firstFrameShowsTheColour();
    void tiledBackgroundLargerThanScreen();
    void tilesSurviveThePrompt();

    // Floating image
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

    // Slide show
    void slideList();
    void slideInterval_data();
    void slideInterval();
    void slidesAtOwnSizeCycle();
    void stretchedSlideOnScreen_data();
    void stretchedSlideOnScreen();
    void backgroundUnderSlides_data();
    void backgroundUnderSlides();
    void folderWithoutPictures();
    void unreadableSlideSkipped_data();
    void unreadableSlideSkipped();
    void brokenFilesDoNotHoldTheFirstSlide();
    void slideNotReadyAtItsTickIsPassedOver();
    void largeSlideDecodedOnlyWhereSeen();
    void photoSlideTurnedUpright();
    void slideShowTiming();

    // The slide show over a photo library
    void libraryListing();
    void libraryListHeldPacked();
    void cutPhotoPassedOver();
    void pictureTwoFoldersDownShown();
    void shuffledRounds();
    void fadeBlendsBothSlides();
    void fadeShowsSlidesAtEveryScale_data();
    void fadeShowsSlidesAtEveryScale();

    // Input over the pictures
    void movesOverPicturesEnd_data();
    void movesOverPicturesEnd();

    // Damaged files everywhere a picture is shown
    void damagedFilesKeepItRunning_data();
    void damagedFilesKeepItRunning();
    void slideShowOverDamagedFiles();

private:
    QColor m_face;
};

void TestPainters::initTestCase()
{
    QLoggingCategory::setFilterRules("qt.gui.imageio*=false");
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 600));
    m_face = QWidget().palette().color(QPalette::Button);
}

// ------------------------------------------------------------ backgrounds

void TestPainters::colourBackground()
{
    Engine engine({{"Background", "Color"}, {"BackgroundColor", stored(Qt::red)},
                   {"Foreground", "Image"}, {"ImageSpeed", "60"}});
    const QString picture = writeIn(engine.store.folder(), "float.bmp", bmp(marked({8, 8}, Qt::blue)));
    WriteSetting("Data", "ForegroundImageFileName", picture);
    QVERIFY(engine.start());
    QVERIFY(backgroundBox(*engine.form)->isHidden());
    // The foreground is started at once.
    QCOMPARE(bounceTimer(*engine.form)->Interval(), 40);
    const QImage shown = engine.shown();
    QCOMPARE(shown.pixel(0, 0), QColor(Qt::red).rgb());
    QCOMPARE(shown.pixel(799, 599), QColor(Qt::red).rgb());
}

void TestPainters::centredBackground()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Centered"},
                   {"BackgroundColor", stored(Qt::yellow)}, {"Foreground", "Image"},
                   {"ImageSpeed", "99"}});
    const QString file =
        writeIn(engine.store.folder(), "sun.bmp", bmp(marked({100, 50}, Qt::blue, Qt::green, 4)));
    WriteSetting("Data", "BackgroundImageFileName", file);
    WriteSetting("Data", "ForegroundImageFileName", file);
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    QVERIFY(backgroundBox(form)->isVisible());
    // The box is the picture plus its border on both sides, centred on the
    // screen: (800 - 104) / 2, (600 - 54) / 2.
    QCOMPARE(backgroundBox(form)->geometry(), QRect(348, 273, 104, 54));
    QCOMPARE(bounceTimer(form)->Interval(), 1);
    const QImage shown = engine.shown();
    QCOMPARE(shown.pixel(350, 275), QColor(Qt::green).rgb());
    QCOMPARE(shown.pixel(449, 324), QColor(Qt::blue).rgb());
    QVERIFY(shown.pixel(348, 273) != QColor(Qt::blue).rgb()); // the border
    QCOMPARE(shown.pixel(347, 300), QColor(Qt::yellow).rgb());
    QCOMPARE(shown.pixel(0, 0), QColor(Qt::yellow).rgb());
}

// A folder named in Latin-1 long ago (the byte 0xE9, no UTF-8): the stored
// name keeps its bytes, and the picture shows.
void TestPainters::pictureNamedInAnotherEncoding()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Centered"},
                   {"BackgroundColor", stored(Qt::yellow)}});
    const QString name = engine.store.folder() + "/caf" + QChar(0xDCE9) + ".bmp";
    const QByteArray bytes = bmp(marked({100, 50}, Qt::blue));
    FILE* file = std::fopen(SystemNameBytes(name).constData(), "wb");
    QVERIFY(file);
    QCOMPARE(std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file), size_t(bytes.size()));
    std::fclose(file);
    WriteSetting("Data", "BackgroundImageFileName", name);
    QVERIFY(engine.start());
    QVERIFY(engine.ui.messages.isEmpty());
    QCOMPARE(engine.shown().pixel(420, 300), QColor(Qt::blue).rgb());
    QCOMPARE(engine.shown().pixel(10, 10), QColor(Qt::yellow).rgb());
}

void TestPainters::centredBackgroundLargerThanScreen()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Centered"}});
    QImage image(2000, 1000, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(990, 490, 20, 20, Qt::white);
    WriteSetting("Data", "BackgroundImageFileName",
                 writeIn(engine.store.folder(), "wide.jpg", jpeg(image)));
    QVERIFY(engine.start());
    const PictureBox& box = *backgroundBox(*engine.form);
    // Cut equally on both sides.
    QCOMPARE(box.geometry(), QRect(-602, -202, 2004, 1004));
    // Only what the screen shows was decoded.
    QVERIFY(box.Picture().image.width() <= 804 && box.Picture().image.height() <= 604);
    const QImage shown = engine.shown();
    QVERIFY(near(shown.pixel(400, 300), Qt::white));
    QVERIFY(near(shown.pixel(5, 5), Qt::blue));
    QVERIFY(near(shown.pixel(795, 595), Qt::blue));
}

void TestPainters::centredBackgroundNoPicture()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Centered"},
                   {"BackgroundColor", stored(Qt::yellow)}});
    WriteSetting("Data", "BackgroundImageFileName",
                 writeIn(engine.store.folder(), "broken.jpg", "not a picture at all"));
    QVERIFY(engine.start());
    // The colour alone, and no word about it.
    QVERIFY(backgroundBox(*engine.form)->isHidden());
    QVERIFY(engine.ui.messages.isEmpty());
    QCOMPARE(engine.shown().pixel(400, 300), QColor(Qt::yellow).rgb());
}

void TestPainters::centredBackgroundOtherExtension()
{
    // A name without a picture extension loads nothing, but the box is shown
    // as it was designed (6375 x 3015 twips), empty, centred.
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Centered"}});
    WriteSetting("Data", "BackgroundImageFileName",
                 writeIn(engine.store.folder(), "picture.txt", bmp(marked({10, 10}, Qt::red))));
    QVERIFY(engine.start());
    const PictureBox& box = *backgroundBox(*engine.form);
    QVERIFY(box.isVisible());
    QVERIFY(box.Picture().isNull());
    QCOMPARE(box.size(), QSize(425, 201));
    QVERIFY(std::abs(box.x() - 187) <= 1 && std::abs(box.y() - 199) <= 1);
}

void TestPainters::todaysKindsCentredAndAsSlides_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    for (const QString& kind : kTodaysKinds)
        QTest::newRow(qPrintable(kind)) << kind << "photo." + kind;
    QTest::newRow("phone photo, upper case") << "heic" << "IMG_0001.HEIC";
    QTest::newRow("jpeg") << "jpeg" << "photo.jpeg";
}

// A photo of today's kinds shows centred on the background, and as a
// stretched slide.
void TestPainters::todaysKindsCentredAndAsSlides()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    const QByteArray bytes = kind == "jpeg" ? jpeg(quarterPhoto()) : sample(kind);
    {
        Engine engine({{"Background", "Image"}, {"BackgroundImage", "Centered"},
                       {"BackgroundColor", stored(Qt::yellow)}});
        WriteSetting("Data", "BackgroundImageFileName", writeIn(engine.store.folder(), name, bytes));
        QVERIFY(engine.start());
        // (800 - 164) / 2, (600 - 124) / 2: the photo and its border.
        QCOMPARE(backgroundBox(*engine.form)->geometry(), QRect(318, 238, 164, 124));
        const QImage shown = engine.shown();
        QVERIFY(near(shown.pixel(330, 250), Qt::blue));
        QVERIFY(near(shown.pixel(440, 340), Qt::red));
        QCOMPARE(shown.pixel(10, 10), QColor(Qt::yellow).rgb());
    }
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"}});
    const QString folder = folderIn(engine.store, "phone");
    writeIn(folder, name, bytes);
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    engine.slideTick();
    const QImage shown = engine.shown();
    QVERIFY(near(shown.pixel(200, 150), Qt::blue));
    QVERIFY(near(shown.pixel(600, 450), Qt::red));
}

void TestPainters::tiledBackgroundLaysTilesRowByRow()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Tiled"},
                   {"BackgroundColor", stored(Qt::yellow)}, {"Foreground", "Image"},
                   {"ImageSpeed", "50"}});
    const QString file =
        writeIn(engine.store.folder(), "tile.bmp", bmp(marked({100, 50}, Qt::blue, Qt::green, 4)));
    WriteSetting("Data", "BackgroundImageFileName", file);
    WriteSetting("Data", "ForegroundImageFileName", file);
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    QCOMPARE(tileTimer(form)->Interval(), 10);
    QCOMPARE(bounceTimer(form)->Interval(), 0); // no foreground yet
    QCOMPARE(form.ClientSize().width(), 800);

    // The step is the box's outer size, 104 x 54; a row holds the tiles whose
    // left edge is at most 800: x = 1, 105, ... 729, eight of them; the rows
    // start at y = 1, 55, ... 595, twelve of them.
    const int columns = 8, rows = 12;
    int ticks = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Each tile at its own tick, in this order, and no other.
            QCOMPARE(engine.painted(1 + 104 * column, 1 + 54 * row), QRgb(0));
            QCOMPARE(bounceTimer(form)->Interval(), 0);
            engine.tileTick();
            ++ticks;
            QCOMPARE(engine.painted(1 + 104 * column, 1 + 54 * row), QColor(Qt::green).rgb());
            if (column + 1 < columns)
                QCOMPARE(engine.painted(1 + 104 * (column + 1), 1 + 54 * row), QRgb(0));
        }
    }
    QCOMPARE(ticks, 96);
    // After the last row: the timer is done and the foreground starts.
    QCOMPARE(tileTimer(form)->Interval(), 0);
    QVERIFY(!tileTimer(form)->Enabled());
    QCOMPARE(bounceTimer(form)->Interval(), 50);
    QVERIFY(backgroundBox(form)->isHidden());

    const QImage shown = engine.shown();
    // A one-pixel strip along the top and left edge, and the border pair
    // between tiles, show the window's own colour, never the stored one.
    QCOMPARE(shown.pixel(0, 0), m_face.rgb());
    QCOMPARE(shown.pixel(102, 20), m_face.rgb());
    QCOMPARE(shown.pixel(50, 52), m_face.rgb());
    QCOMPARE(shown.pixel(105, 55), QColor(Qt::green).rgb());
    // The last tiles are cut by the screen's edge.
    QCOMPARE(shown.pixel(799, 599), QColor(Qt::blue).rgb());
}

void TestPainters::tilingRunsByItself()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Tiled"},
                   {"Foreground", "Image"}, {"ImageSpeed", "50"}});
    const QString file = writeIn(engine.store.folder(), "tile.gif", gif({200, 150}, {Qt::red}));
    WriteSetting("Data", "BackgroundImageFileName", file);
    WriteSetting("Data", "ForegroundImageFileName", file);
    engine.form = std::make_unique<frmScreenSaver>(engine.ui);
    QVERIFY(engine.form->Form_Load({"/s"}));
    bounceTimer(*engine.form)->setEnabled(false); // the floating image is not under test
    QVERIFY(tileTimer(*engine.form)->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!tileTimer(*engine.form)->isRunning(), 10000);
    QCOMPARE(bounceTimer(*engine.form)->Interval(), 50);
    // 4 columns (1, 205, 409, 613) by 4 rows (1, 155, 309, 463).
    QCOMPARE(engine.painted(613, 463), QColor(Qt::red).rgb());
}

void TestPainters::tiledBackgroundNoPicture()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Tiled"},
                   {"BackgroundColor", stored(Qt::yellow)}, {"Foreground", "Image"},
                   {"ImageSpeed", "50"}});
    WriteSetting("Data", "BackgroundImageFileName",
                 writeIn(engine.store.folder(), "tile.bmp", QByteArray(100, 'x')));
    WriteSetting("Data", "ForegroundImageFileName",
                 writeIn(engine.store.folder(), "float.bmp", bmp(marked({8, 8}, Qt::blue))));
    QVERIFY(engine.start());
    engine.tileTick();
    // The colour background instead, and the foreground as after the last tile.
    QVERIFY(!tileTimer(*engine.form)->isRunning());
    QCOMPARE(bounceTimer(*engine.form)->Interval(), 50);
    QCOMPARE(engine.shown().pixel(400, 300), QColor(Qt::yellow).rgb());
    QVERIFY(engine.ui.messages.isEmpty());
}

// Before any tile or picture is ready, the screen already shows the colour
// the screen saver falls back on, not the system's grey: a tile that is
// refused (after seconds, for a hostile file) then changes nothing.
void TestPainters::firstFrameShowsTheColour()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Tiled"},
                   {"BackgroundColor", stored(Qt::yellow)}});
    WriteSetting("Data", "BackgroundImageFileName",
                 writeIn(engine.store.folder(), "tile.wmf", fixtures::hostile("huge text")));
    QVERIFY(engine.start());
    QCOMPARE(engine.shown().pixel(400, 300), QColor(Qt::yellow).rgb());
    QCOMPARE(engine.shown().pixel(0, 0), QColor(Qt::yellow).rgb());
}

void TestPainters::tiledBackgroundLargerThanScreen()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Tiled"}});
    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(Qt::blue);
    WriteSetting("Data", "BackgroundImageFileName",
                 writeIn(engine.store.folder(), "big.jpg", jpeg(image)));
    QVERIFY(engine.start());
    engine.tileTick();
    // One tile covers the screen: done at the first tick, and only the
    // corner it shows was decoded.
    QVERIFY(!tileTimer(*engine.form)->isRunning());
    const LoadedPicture& picture = backgroundBox(*engine.form)->Picture();
    QCOMPARE(picture.size, QSize(3000, 2000));
    QCOMPARE(picture.image.size(), QSize(800, 600));
    QVERIFY(near(engine.painted(799, 599), Qt::blue));
}

void TestPainters::tilesSurviveThePrompt()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Tiled"}});
    WriteSetting("Data", "BackgroundImageFileName",
                 writeIn(engine.store.folder(), "tile.bmp", bmp(marked({300, 200}, Qt::blue))));
    WriteSetting("Data", "Password", "True");
    WriteSetting("Data", "PasswordValue", PasswordDigest("secret"));
    QVERIFY(engine.start());
    while (tileTimer(*engine.form)->Interval() != 0)
        engine.tileTick();
    const QImage before = engine.shown();
    cancelPromptWhenOpen();
    engine.form->EndingInput(); // the prompt opens over the tiles, then closes
    QVERIFY(untilAnswered<frmScreenSaverPassWord>());
    QVERIFY(!engine.form->isUnloaded());
    engine.form->repaint();
    QCOMPARE(engine.shown(), before);
}

// ----------------------------------------------------------- floating image

void TestPainters::trailCopiesAndBounce()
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

void TestPainters::pictureLargerThanScreenShownWhole_data()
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
void TestPainters::pictureLargerThanScreenShownWhole()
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

void TestPainters::floatingPictureSharpAtEveryScale_data()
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
void TestPainters::floatingPictureSharpAtEveryScale()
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

void TestPainters::noTrailMovesTheBox()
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

void TestPainters::otherTrailValueDrawsNothing()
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

void TestPainters::stepZeroStaysAndKeepsPicture_data()
{
    QTest::addColumn<QString>("trail");
    QTest::newRow("trail") << "True";
    QTest::newRow("no trail") << "False";
}

void TestPainters::stepZeroStaysAndKeepsPicture()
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

void TestPainters::hugeStepsDoNotWrap_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("largest") << "32767";
    QTest::newRow("smallest") << "-32768";
    QTest::newRow("negative") << "-7";
    QTest::newRow("large") << "20000";
}

void TestPainters::hugeStepsDoNotWrap()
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

void TestPainters::floatingNoPicture_data()
{
    QTest::addColumn<QString>("trail");
    QTest::newRow("trail") << "True";
    QTest::newRow("no trail") << "False";
}

void TestPainters::floatingNoPicture()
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

void TestPainters::pauseAndResume_data()
{
    QTest::addColumn<QString>("trail");
    QTest::addColumn<bool>("boxShown");
    QTest::newRow("trail") << "True" << false;
    QTest::newRow("no trail") << "False" << true;
}

void TestPainters::pauseAndResume()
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

void TestPainters::trailAroundCentredBackground()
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

void TestPainters::bounceLandsOnEachEdge_data()
{
    QTest::addColumn<QString>("trail");
    QTest::newRow("trail") << "True";
    QTest::newRow("no trail") << "False";
}

void TestPainters::bounceLandsOnEachEdge()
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

void TestPainters::foregroundOverCentredBackground_data()
{
    QTest::addColumn<QString>("foreground");
    QTest::newRow("floating picture") << "Image";
    QTest::newRow("slide at own size") << "Slideshow";
    QTest::newRow("movie") << "Movie";
}

void TestPainters::foregroundOverCentredBackground()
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

// ----------------------------------------------------------------- rules

// --------------------------------------------------------------- slide show

void TestPainters::slideList()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "3"}});
    const QString folder = folderIn(engine.store, "slides");
    for (const QString& name : QStringList{"c.JPG", "notes.txt", "a.bmp", "photo.jpeg", "mygif", "B.gif"})
        writeIn(folder, name, bmp(marked({10, 10}, Qt::red)));
    makeFolder(folder, "sub.bmp");
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    QCOMPARE(slideNames(slides(form)), QStringList({"a.bmp", "B.gif", "c.JPG", "mygif", "photo.jpeg"}));
    QCOMPARE(slides(form).SlideCount(), 5);
    QCOMPARE(slideTimer(form)->Interval(), 3000);
    // The first slide shows at once, not after the first interval.
    QCOMPARE(slides(form).SlideIndex(), 1);
}

void TestPainters::slideInterval_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("interval");
    QTest::newRow("none") << "0" << 0;
    QTest::newRow("five") << "5" << 5000;
    QTest::newRow("most a 16-bit product holds") << "32" << 32000;
    QTest::newRow("past it") << "33" << 33000;
    QTest::newRow("three digits") << "999" << 999000;
    QTest::newRow("negative") << "-3" << 0;
}

void TestPainters::slideInterval()
{
    QFETCH(QString, seconds);
    QFETCH(int, interval);
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", seconds}});
    const QString folder = folderIn(engine.store, "slides");
    writeIn(folder, "a.bmp", bmp(marked({10, 10}, Qt::red)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    QCOMPARE(slideTimer(*engine.form)->Interval(), interval);
    slideTimer(*engine.form)->setEnabled(true);
    QCOMPARE(slideTimer(*engine.form)->isRunning(), interval > 0);
}

void TestPainters::slidesAtOwnSizeCycle()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "False"}});
    const QString folder = folderIn(engine.store, "slides");
    writeIn(folder, "a.bmp", bmp(marked({100, 50}, Qt::red)));
    writeIn(folder, "notes.txt", "shopping list");
    writeIn(folder, "c.JPG", jpeg(marked({61, 41}, Qt::blue)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;

    QCOMPARE(slides(form).SlideIndex(), 1); // shown at once
    QVERIFY(floatBox(form)->isVisible());
    QVERIFY(!floatBox(form)->isEnabled());
    QVERIFY(stretchedSlide(form)->isHidden());
    QCOMPARE(floatBox(form)->geometry(), QRect(350, 275, 100, 50));
    QCOMPARE(engine.shown().pixel(400, 300), QColor(Qt::red).rgb());

    engine.slideTick();
    QCOMPARE(slides(form).SlideIndex(), 2);
    // (800 - 61) / 2 = 369.5 and (600 - 41) / 2 = 279.5: halves to even.
    QCOMPARE(floatBox(form)->geometry(), QRect(370, 280, 61, 41));
    QVERIFY(near(engine.shown().pixel(400, 300), Qt::blue));

    engine.slideTick();
    QCOMPARE(slides(form).SlideIndex(), 1);
    QCOMPARE(floatBox(form)->size(), QSize(100, 50));
}

void TestPainters::stretchedSlideOnScreen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("whole"); // the store's SlideShowWhole; empty: none (stores before it)
    QTest::addColumn<QRect>("slide");
    QTest::newRow("4:3 jpg") << "jpg" << QSize(400, 300) << "" << QRect(0, 0, 800, 600);
    QTest::newRow("portrait bmp") << "bmp" << QSize(300, 400) << "" << QRect(175, 0, 450, 600);
    QTest::newRow("less wide wmf") << "wmf" << QSize(500, 450) << "" << QRect(0, -60, 800, 720);
    QTest::newRow("less wide wmf, not whole") << "wmf" << QSize(500, 450) << "False" << QRect(0, -60, 800, 720);
    // Whole: as large as it fits, the rest in the background colour.
    // (800 - 667) / 2 = 66.5: halves to even.
    QTest::newRow("less wide wmf, whole") << "wmf" << QSize(500, 450) << "True" << QRect(66, 0, 667, 600);
    QTest::newRow("less wide jpg, whole") << "jpg" << QSize(500, 450) << "True" << QRect(66, 0, 667, 600);
    QTest::newRow("portrait bmp, whole") << "bmp" << QSize(300, 400) << "True" << QRect(175, 0, 450, 600);
    // A thumbnail grows to twice its size at most, whole; filling the screen
    // is the design's rule and stays.
    QTest::newRow("thumbnail, whole: doubled") << "jpg" << QSize(96, 64) << "True" << QRect(304, 236, 192, 128);
    QTest::newRow("thumbnail, filling") << "jpg" << QSize(96, 64) << "False" << QRect(0, 34, 800, 533); // 33.5: to even
}

void TestPainters::stretchedSlideOnScreen()
{
    QFETCH(QString, kind);
    QFETCH(QSize, picture);
    QFETCH(QString, whole);
    QFETCH(QRect, slide);
    QMap<QString, QString> keys{{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"},
                                {"BackgroundColor", stored(Qt::yellow)}};
    if (!whole.isEmpty())
        keys.insert("SlideShowWhole", whole);
    Engine engine(keys);
    const QString folder = folderIn(engine.store, "slides");
    writeIn(folder, "slide." + kind,
            kind == "wmf" ? wmf(picture, Qt::blue, Qt::green)
                          : kind == "jpg" ? jpeg(marked(picture, Qt::blue, Qt::green, picture.width() / 2))
                                          : bmp(marked(picture, Qt::blue, Qt::green, picture.width() / 2)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    engine.slideTick();
    QVERIFY(stretchedSlide(form)->isVisible());
    QVERIFY(floatBox(form)->isHidden());
    QCOMPARE(stretchedSlide(form)->geometry(), slide);
    // Decoded once, straight at the size it is shown.
    QCOMPARE(stretchedSlide(form)->Picture().image.size(), slide.size());
    const QImage shown = engine.shown();
    QVERIFY(near(shown.pixel(slide.left() + 4, std::max(0, slide.top()) + 4), Qt::green));
    QVERIFY(near(shown.pixel(slide.right() - 4, slide.top() + slide.height() * 3 / 4), Qt::blue));
    if (slide.left() > 0) // beside the slide, the background colour
        QCOMPARE(shown.pixel(slide.left() / 2, 300), QColor(Qt::yellow).rgb());
}

void TestPainters::backgroundUnderSlides_data()
{
    QTest::addColumn<QString>("fit");
    QTest::addColumn<bool>("backgroundStays");
    QTest::newRow("own size") << "False" << true;
    QTest::newRow("stretched") << "True" << false;
}

void TestPainters::backgroundUnderSlides()
{
    // A 40 x 30 slide over a 300 x 300 background, both centred on the
    // 800 x 600 screen. At its own size the slide shows in the middle with
    // the background around it; stretched, the slide fills the screen (800 x
    // 600 for 4:3) and the background is gone.
    QFETCH(QString, fit);
    QFETCH(bool, backgroundStays);
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Centered"},
                   {"BackgroundColor", stored(Qt::yellow)}, {"Foreground", "Slideshow"},
                   {"SlideShowSeconds", "1"}, {"SlideShowFit", fit}});
    const QString folder = folderIn(engine.store, "slides");
    writeIn(folder, "a.bmp", bmp(marked({40, 30}, Qt::red)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    WriteSetting("Data", "BackgroundImageFileName",
                 writeIn(engine.store.folder(), "back.bmp", bmp(marked({300, 300}, Qt::blue))));
    QVERIFY(engine.start());
    const QImage shown = engine.shown();
    QVERIFY(near(shown.pixel(400, 300), Qt::red));
    QVERIFY(near(shown.pixel(381, 286), Qt::red)); // the slide's corners
    QVERIFY(near(shown.pixel(418, 313), Qt::red));
    if (backgroundStays) {
        QCOMPARE(shown.pixel(400, 200), QColor(Qt::blue).rgb());
        QCOMPARE(shown.pixel(10, 10), QColor(Qt::yellow).rgb());
    } else {
        QVERIFY(near(shown.pixel(400, 200), Qt::red));
        QVERIFY(near(shown.pixel(10, 10), Qt::red));
    }
}

void TestPainters::folderWithoutPictures()
{
    for (const QString& fit : {QStringLiteral("True"), QStringLiteral("False")}) {
        Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", fit}});
        const QString folder = folderIn(engine.store, "notes");
        writeIn(folder, "one.txt", "one");
        writeIn(folder, "two.doc", "two");
        WriteSetting("Data", "ForegroundImageFileName", folder);
        QVERIFY(engine.start());
        QCOMPARE(slides(*engine.form).SlideCount(), 0);
        for (int i = 0; i < 3; ++i)
            engine.slideTick();
        QCOMPARE(slides(*engine.form).SlideIndex(), 0);
        QVERIFY(floatBox(*engine.form)->isHidden());
        QVERIFY(stretchedSlide(*engine.form)->isHidden());
        QVERIFY(engine.ui.messages.isEmpty());
    }
}

void TestPainters::unreadableSlideSkipped_data()
{
    QTest::addColumn<QString>("fit");
    QTest::newRow("own size") << "False";
    QTest::newRow("stretched") << "True";
}

void TestPainters::unreadableSlideSkipped()
{
    QFETCH(QString, fit);
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", fit}});
    const QString folder = folderIn(engine.store, "slides");
    writeIn(folder, "a.bmp", bmp(marked({40, 30}, Qt::red)));
    writeIn(folder, "b.jpg", "a letter, not a photo");
    writeIn(folder, "c.gif", QByteArray());
    writeIn(folder, "d.bmp", bmp(marked({30, 40}, Qt::blue)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    QList<int> shown{slides(form).SlideIndex()};
    for (int i = 0; i < 3; ++i) {
        engine.slideTick();
        shown << slides(form).SlideIndex();
    }
    QCOMPARE(shown, QList<int>({1, 4, 1, 4}));
    QVERIFY(engine.ui.messages.isEmpty());

    // A slide that goes away while the show runs is passed over too.
    QFile::remove(QDir(folder).filePath("a.bmp"));
    engine.slideTick();
    QCOMPARE(slides(form).SlideIndex(), 4);
}

// A slide still being decoded when its tick comes (a hostile file can keep
// the picture helper busy for seconds) is passed over: the next slide shows
// as soon as it is ready, and the show goes on from there.
// Thousands of files that are no picture (empty, or text named .jpg) before
// the first photo: none starts a decoder, and they are passed over without
// holding the show, so the photo is the first slide.
void TestPainters::brokenFilesDoNotHoldTheFirstSlide()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "False"}});
    const QString folder = folderIn(engine.store, "slides");
    for (int i = 0; i < 2000; ++i)
        writeIn(folder, QString("a%1.jpg").arg(i, 4, 10, QChar('0')), i % 4 ? QByteArray() : "no photo");
    writeIn(folder, "z.bmp", bmp(marked({40, 30}, Qt::blue)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    QCOMPARE(slides(*engine.form).SlideIndex(), 2001);
    QVERIFY(near(engine.shown().pixel(400, 300), Qt::blue));
    QVERIFY(engine.ui.messages.isEmpty());
}

void TestPainters::slideNotReadyAtItsTickIsPassedOver()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "False"}});
    const QString folder = folderIn(engine.store, "slides");
    writeIn(folder, "a.bmp", bmp(marked({40, 30}, Qt::red)));
    writeIn(folder, "b.bmp", bmp(marked({40, 30}, Qt::green)));
    writeIn(folder, "c.bmp", bmp(marked({40, 30}, Qt::blue)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    QCOMPARE(slides(form).SlideIndex(), 1); // "a", shown once decoded; "b" decoded ahead
    tick(form, "TimerSlides");      // "b"; "c" is asked for
    QCOMPARE(slides(form).SlideIndex(), 2);
    tick(form, "TimerSlides"); // "c" has not been delivered yet
    QVERIFY(engine.settle());
    QCOMPARE(slides(form).SlideIndex(), 1);
    QVERIFY(near(engine.shown().pixel(400, 300), Qt::red));
    engine.slideTick();
    QCOMPARE(slides(form).SlideIndex(), 2);
}

void TestPainters::largeSlideDecodedOnlyWhereSeen()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "False"}});
    const QString folder = folderIn(engine.store, "slides");
    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(1490, 990, 20, 20, Qt::white);
    writeIn(folder, "big.jpg", jpeg(image));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    engine.slideTick();
    const PictureBox& box = *floatBox(*engine.form);
    QCOMPARE(box.geometry(), QRect(-1100, -700, 3000, 2000));
    QVERIFY(box.Picture().image.width() <= 804 && box.Picture().image.height() <= 604);
    QVERIFY(near(engine.shown().pixel(400, 300), Qt::white));
}

void TestPainters::photoSlideTurnedUpright()
{
    // Stored 200 x 100, tagged to be turned a quarter clockwise: a portrait
    // photo, so as tall as the screen: 9000 x 100 / 200 = 4500 twips wide.
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"}});
    const QString folder = folderIn(engine.store, "slides");
    writeIn(folder, "upright.jpg",
            withOrientation(jpeg(marked({200, 100}, Qt::blue, Qt::green, 40)), 6));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    engine.slideTick();
    QCOMPARE(stretchedSlide(*engine.form)->geometry(), QRect(250, 0, 300, 600));
    // The stored top-left corner is now the top-right one.
    const QImage shown = engine.shown();
    QVERIFY(near(shown.pixel(540, 10), Qt::green));
    QVERIFY(near(shown.pixel(260, 10), Qt::blue));
}

void TestPainters::slideShowTiming()
{
    // The first slide shows as soon as it is decoded, however long the
    // interval; the next one waits for the timer.
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "60"}, {"SlideShowFit", "False"}});
    const QString folder = folderIn(engine.store, "slides");
    writeIn(folder, "a.bmp", bmp(marked({40, 30}, Qt::red)));
    writeIn(folder, "b.bmp", bmp(marked({40, 30}, Qt::blue)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    engine.form = std::make_unique<frmScreenSaver>(engine.ui);
    QVERIFY(engine.form->Form_Load({"/s"}));
    engine.form->show();
    QTRY_COMPARE_WITH_TIMEOUT(slides(*engine.form).SlideIndex(), 1, 5000);
    const QPoint middle = floatBox(*engine.form)->geometry().center();
    QTRY_VERIFY(near(engine.onScreen().pixel(middle), Qt::red));
    // The second slide is decoded meanwhile, and waits for its interval.
    QTRY_VERIFY(!slides(*engine.form).PicturesPending());
    QCOMPARE(slides(*engine.form).SlideIndex(), 1);
    tick(*engine.form, "TimerSlides");
    QTRY_VERIFY(near(engine.onScreen().pixel(middle), Qt::blue));
}

// ------------------------------------------------------ a photo library

// Subfolders at any depth, each folder's pictures before its subfolders, in
// name order; hidden folders and links back up the tree left out.
void TestPainters::libraryListing()
{
    TestStore store;
    const QString root = folderIn(store, "library");
    writeIn(root, "b.jpg", "");
    writeIn(root, "a.png", "");
    writeIn(root, "notes.txt", "");
    writeIn(makeFolder(root, "2019"), "z.gif", "");
    writeIn(makeFolder(root, "2019/june/beach"), "sea.jpg", "");
    writeIn(makeFolder(root, "2020"), "snow.heic", "");
    writeIn(makeFolder(root, ".thumbnails"), "t.jpg", "");
    // A phone's mark: this folder and those below it hold no one's photos.
    writeIn(makeFolder(root, "stickers"), "s.png", "");
    writeIn(root + "/stickers", ".nomedia", "");
    writeIn(makeFolder(root, "stickers/animated"), "a.gif", "");
    makeFolder(root, "empty");
    QVERIFY(QFile::link(root, root + "/2019/june/up"));      // a loop
    QVERIFY(QFile::link(root + "/2020", root + "/also 2020")); // 2020 once only

    const auto listed = [&root](bool subfolders) {
        SlideLibrary library(root, subfolders);
        std::atomic<int> news{0};
        library.start([&news] { ++news; });
        if (!QTest::qWaitFor([&library] { return library.complete(); }, 10000))
            return QStringList{"not complete"};
        QStringList names;
        for (int position = 1; position <= library.count(); ++position)
            names << library.name(position);
        if (library.path(1) != QDir(root).filePath(names.value(0)) || news == 0)
            return QStringList{"wrong path or no news"};
        return names;
    };
    QCOMPARE(listed(false), QStringList({"a.png", "b.jpg"}));
    QCOMPARE(listed(true), QStringList({"a.png", "b.jpg", "2019/z.gif", "2019/june/beach/sea.jpg",
                                        "2020/snow.heic"}));
    // The folder the user chose is shown, marked or not.
    writeIn(root, ".nomedia", "");
    QCOMPARE(listed(false), QStringList({"a.png", "b.jpg"}));
}

// A camera's names cost well under 100 bytes a picture, so that a library of
// 100 000 photos stays within a few megabytes.
void TestPainters::libraryListHeldPacked()
{
    TestStore store;
    const QString root = folderIn(store, "library");
    for (int folder = 0; folder < 20; ++folder) {
        const QString day = makeFolder(root, QString("2019/%1").arg(folder + 1, 2, 10, QChar('0')));
        for (int photo = 0; photo < 200; ++photo)
            writeIn(day, QString("IMG_201901%1_%2.jpg").arg(folder, 2, 10, QChar('0')).arg(photo, 6, 10, QChar('0')),
                    QByteArray());
    }
    SlideLibrary library(root, true);
    library.start([] {});
    QVERIFY(QTest::qWaitFor([&library] { return library.complete(); }, 20000));
    QCOMPARE(library.count(), 4000);
    QVERIFY2(library.bytesHeld() < 100 * std::size_t(library.count()), qPrintable(QString::number(library.bytesHeld())));
}

// A photo cut short is passed over like a file that is no picture: the
// screen never shows its grey half.
void TestPainters::cutPhotoPassedOver()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"},
                   {"SlideShowWhole", "True"}, {"BackgroundColor", stored(Qt::yellow)}});
    const QString folder = folderIn(engine.store, "slides");
    const QByteArray photo = jpeg(marked({400, 300}, Qt::red));
    writeIn(folder, "a.jpg", photo.left(photo.size() / 2));
    writeIn(folder, "b.bmp", bmp(marked({400, 300}, Qt::blue)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    for (int tick = 0; tick < 3; ++tick) {
        engine.slideTick();
        QCOMPARE(slides(*engine.form).SlideFile(slides(*engine.form).SlideIndex()), QString("b.bmp"));
        QVERIFY(near(engine.shown().pixel(400, 500), Qt::blue));
    }
}

void TestPainters::pictureTwoFoldersDownShown()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"},
                   {"SlideShowSubfolders", "True"}, {"BackgroundColor", stored(Qt::yellow)}});
    const QString root = folderIn(engine.store, "library");
    writeIn(makeFolder(root, "2019/june"), "sea.bmp", bmp(marked({80, 60}, Qt::blue)));
    WriteSetting("Data", "ForegroundImageFileName", root);
    QVERIFY(engine.start());
    QVERIFY(engine.ui.messages.isEmpty());
    engine.slideTick();
    QCOMPARE(slides(*engine.form).SlideFile(slides(*engine.form).SlideIndex()), QString("2019/june/sea.bmp"));
    QVERIFY(near(engine.shown().pixel(400, 300), Qt::blue));
}

// Eight pictures of eight colours, shuffled: each round shows every one once,
// no picture twice in a row across rounds, and the order is not the names'.
void TestPainters::shuffledRounds()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"},
                   {"SlideShowOrder", "Shuffle"}});
    const QString folder = folderIn(engine.store, "slides");
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow,
                                Qt::white, Qt::black};
    for (int i = 0; i < colours.size(); ++i)
        writeIn(folder, QString("%1.bmp").arg(i), bmp(marked({40, 30}, colours[i])));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    QList<int> shown; // by the colour on the screen
    for (int tick = 0; tick < 3 * colours.size(); ++tick) {
        if (tick > 0) // the first shows at once
            engine.slideTick();
        const QRgb pixel = engine.shown().pixel(400, 300);
        const auto it = std::find_if(colours.begin(), colours.end(),
                                     [pixel](const QColor& c) { return near(pixel, c, 20); });
        QVERIFY2(it != colours.end(), qPrintable(QColor(pixel).name()));
        shown << int(it - colours.begin());
    }
    QList<int> names(colours.size());
    std::iota(names.begin(), names.end(), 0);
    bool namesOrder = true;
    for (int round = 0; round < 3; ++round) {
        QList<int> cycle = shown.mid(round * colours.size(), colours.size());
        namesOrder = namesOrder && cycle == names;
        std::sort(cycle.begin(), cycle.end());
        QCOMPARE(cycle, names);
    }
    QVERIFY(!namesOrder);
    for (int i = 1; i < shown.size(); ++i)
        QVERIFY(shown[i] != shown[i - 1]);
}

// Mid-fade the screen holds both slides blended; once over, only the new one
// and the background, nothing of the old slide.
void TestPainters::fadeBlendsBothSlides()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "2"}, {"SlideShowFit", "False"},
                   {"SlideShowTransition", "Fade"}, {"BackgroundColor", stored(Qt::yellow)}});
    const QString folder = folderIn(engine.store, "slides");
    writeIn(folder, "a.bmp", bmp(marked({300, 200}, Qt::red)));
    writeIn(folder, "b.bmp", bmp(marked({60, 40}, Qt::blue)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    SlideFade& fade = *slides(*engine.form).Fade();
    fade.SetProgress(1);
    QVERIFY(near(engine.shown().pixel(400, 300), Qt::red));

    engine.slideTick();
    QVERIFY(fade.IsFading());
    fade.TimerFade->setEnabled(false);
    fade.SetProgress(0.5);
    const QImage mid = engine.shown();
    const QColor centre = mid.pixel(400, 300); // red into blue
    QVERIFY2(centre.red() > 80 && centre.red() < 180 && centre.blue() > 80 && centre.blue() < 180,
             qPrintable(centre.name()));
    const QColor edge = mid.pixel(400, 210); // red into the background
    QVERIFY2(edge.red() > 200 && edge.green() > 80 && edge.green() < 180 && edge.blue() < 60,
             qPrintable(edge.name()));

    fade.SetProgress(1);
    QVERIFY(!fade.IsFading());
    const QImage after = engine.shown();
    QVERIFY(near(after.pixel(400, 300), Qt::blue));
    QCOMPARE(after.pixel(400, 210), QColor(Qt::yellow).rgb());
    QCOMPARE(after.pixel(260, 210), QColor(Qt::yellow).rgb());
}

void TestPainters::fadeShowsSlidesAtEveryScale_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("96 DPI") << 1.0;
    QTest::newRow("144 DPI (150 %)") << 1.5;
    QTest::newRow("192 DPI (200 %)") << 2.0;
}

// A fade shows the two slides as they were shown before and after it,
// whatever the desktop's scale: the pictures it is given are taken at the
// screen's device pixels.
void TestPainters::fadeShowsSlidesAtEveryScale()
{
    QFETCH(qreal, ratio);
    QWidget window;
    window.resize(300, 200);
    SlideFade fade(&window);
    // A slide of 200x100 pixels at (50, 50): its left half red, its right
    // half blue, as the screen's device pixels hold it.
    const auto slide = [ratio](const QColor& left, const QColor& right) {
        QImage image(QSize(200, 100) * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        painter.fillRect(QRect(0, 0, 100, 100), left);
        painter.fillRect(QRect(100, 0, 100, 100), right);
        return image;
    };
    const auto layer = [](const QImage& image) {
        SlideLayer on;
        on.picture = LoadedPicture::fromImage(image);
        on.place = QRect(50, 50, 200, 100);
        return on;
    };
    fade.Begin(layer(slide(Qt::red, Qt::blue)), layer(slide(Qt::green, Qt::yellow)), QRect(50, 50, 200, 100), 1000);
    fade.TimerFade->setEnabled(false);
    for (const qreal progress : {0.0, 0.999}) {
        fade.SetProgress(progress);
        const QImage shown = fade.grab().toImage();
        const QColor left = progress < 0.5 ? Qt::red : Qt::green;
        const QColor right = progress < 0.5 ? Qt::blue : Qt::yellow;
        // Each half where it was, not magnified from the corner.
        for (const int x : {5, 60, 95})
            QVERIFY2(near(shown.pixel(shown.width() * x / 200, shown.height() / 2), left),
                     qPrintable(QStringLiteral("x %1").arg(x)));
        for (const int x : {105, 140, 195})
            QVERIFY2(near(shown.pixel(shown.width() * x / 200, shown.height() / 2), right),
                     qPrintable(QStringLiteral("x %1").arg(x)));
    }
}

// ------------------------------------------------------------ damaged files

// ------------------------------------------------------ input over pictures

void TestPainters::movesOverPicturesEnd_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("centred photo as large as the screen") << "centred";
    QTest::newRow("stretched slide") << "slide";
}

// A move of 60 pixels wakes the screen saver even where a picture covers the
// whole screen.
void TestPainters::movesOverPicturesEnd()
{
    QFETCH(QString, kind);
    const bool centred = kind == "centred";
    const QMap<QString, QString> data =
        centred ? QMap<QString, QString>{{"Background", "Image"}, {"BackgroundImage", "Centered"}}
                : QMap<QString, QString>{{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"},
                                         {"SlideShowFit", "True"}};
    Engine engine(data);
    const QString folder = folderIn(engine.store, "pictures");
    const QString photo = writeIn(folder, "photo.jpg", jpeg(marked({800, 600}, Qt::red)));
    WriteSetting("Data", centred ? "BackgroundImageFileName" : "ForegroundImageFileName",
                 centred ? photo : folder);
    QVERIFY(engine.start());
    frmScreenSaver& form = *engine.form;
    if (!centred)
        engine.slideTick();
    // The picture is what lies under the pointer.
    QVERIFY(near(engine.shown().pixel(400, 300), Qt::red));
    QWidget* under = form.childAt(400, 300);
    QVERIFY(under);

    for (const QPoint at : {QPoint(400, 300), QPoint(460, 300)}) {
        QTest::mouseMove(under, under->mapFrom(&form, at));
        QCoreApplication::processEvents();
    }
    QVERIFY(form.isUnloaded());
}

void TestPainters::damagedFilesKeepItRunning_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("fault");
    for (const QString& kind : kKinds)
        for (Fault fault : allFaults())
            QTest::newRow(qPrintable(kind + " " + faultName(fault))) << kind << int(fault);
}

void TestPainters::damagedFilesKeepItRunning()
{
    QFETCH(QString, kind);
    QFETCH(int, fault);
    const QByteArray bytes = damaged(kind, Fault(fault));

    // As a centred and as a tiled background.
    for (const QString& layout : {QStringLiteral("Centered"), QStringLiteral("Tiled")}) {
        Engine engine({{"Background", "Image"}, {"BackgroundImage", layout},
                       {"BackgroundColor", stored(Qt::yellow)}});
        WriteSetting("Data", "BackgroundImageFileName",
                     writeIn(engine.store.folder(), "back." + kind, bytes));
        QVERIFY(engine.start());
        for (int tick = 0; tick < 200 && tileTimer(*engine.form)->Interval() != 0; ++tick)
            engine.tileTick();
        QVERIFY(!engine.form->isUnloaded());
        QVERIFY(engine.ui.messages.isEmpty());
    }
    // As the floating image, with and without its trail.
    for (const QString& trail : {QStringLiteral("True"), QStringLiteral("False")}) {
        Engine engine({{"Foreground", "Image"}, {"ImageStep", "7"}, {"ForegroundVaporTrail", trail}});
        WriteSetting("Data", "ForegroundImageFileName",
                     writeIn(engine.store.folder(), "float." + kind, bytes));
        QVERIFY(engine.start());
        for (int tick = 0; tick < 20; ++tick)
            bounce(*engine.form);
        QVERIFY(bounceTimer(*engine.form)->Interval() > 0); // still moving
        QVERIFY(!engine.form->isUnloaded());
        QVERIFY(engine.ui.messages.isEmpty());
    }
}

void TestPainters::slideShowOverDamagedFiles()
{
    // The whole corpus and one good picture in one folder: once round the
    // list shows exactly the files that read as pictures (the good one, and
    // damaged ones that still give one: a cut-off JPEG, a huge metafile
    // scaled down), whichever way the slides are fitted.
    for (const QString& fit : {QStringLiteral("True"), QStringLiteral("False")}) {
        Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", fit}});
        const QString folder = folderIn(engine.store, "slides");
        int count = 0;
        for (const QString& kind : kKinds)
            for (Fault fault : allFaults())
                writeIn(folder, QString("bad %1 %2.%3").arg(count++).arg(faultName(fault), kind),
                        damaged(kind, fault));
        writeIn(folder, "good.bmp", bmp(marked({40, 30}, Qt::red)));
        WriteSetting("Data", "ForegroundImageFileName", folder);
        QVERIFY(engine.start());
        QCOMPARE(slides(*engine.form).SlideCount(), count + 1);
        // Asked for as much as a slide shows: a huge drawing is not drawn
        // whole, which could take longer than a picture is given.
        PictureRequest screenSized;
        screenSized.visibleSize = QSize(800, 600);
        QSet<QString> readable;
        for (const QString& name : slideNames(slides(*engine.form)))
            if (!LoadPicture(QDir(folder).filePath(name), screenSized).isNull())
                readable << name;
        QVERIFY(readable.contains("good.bmp"));
        QSet<QString> shown;
        for (int tick = 0; tick < readable.size(); ++tick) {
            engine.slideTick();
            QVERIFY(!engine.form->isUnloaded());
            shown << slides(*engine.form).SlideFile(slides(*engine.form).SlideIndex());
        }
        QCOMPARE(shown, readable);
        QVERIFY(engine.ui.messages.isEmpty());
    }
}

ENGINE_TEST_MAIN(TestPainters)

#include "tst_painters.moc"
