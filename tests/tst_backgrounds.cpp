// The engine's backgrounds: the colour, and a picture centred or tiled.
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

class TestBackgrounds : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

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

private:
    QColor m_face;
};

void TestBackgrounds::initTestCase()
{
    QLoggingCategory::setFilterRules("qt.gui.imageio*=false");
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 600));
    m_face = QWidget().palette().color(QPalette::Button);
}

void TestBackgrounds::colourBackground()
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

void TestBackgrounds::centredBackground()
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

void TestBackgrounds::centredBackgroundLargerThanScreen()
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

// A folder named in Latin-1 long ago (the byte 0xE9, no UTF-8): the stored
// name keeps its bytes, and the picture shows.
void TestBackgrounds::pictureNamedInAnotherEncoding()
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

void TestBackgrounds::centredBackgroundNoPicture()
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

void TestBackgrounds::centredBackgroundOtherExtension()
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

void TestBackgrounds::todaysKindsCentredAndAsSlides_data()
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
void TestBackgrounds::todaysKindsCentredAndAsSlides()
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

void TestBackgrounds::tiledBackgroundLaysTilesRowByRow()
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

void TestBackgrounds::tilingRunsByItself()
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

void TestBackgrounds::tiledBackgroundNoPicture()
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
void TestBackgrounds::firstFrameShowsTheColour()
{
    Engine engine({{"Background", "Image"}, {"BackgroundImage", "Tiled"},
                   {"BackgroundColor", stored(Qt::yellow)}});
    WriteSetting("Data", "BackgroundImageFileName",
                 writeIn(engine.store.folder(), "tile.wmf", fixtures::hostile("huge text")));
    QVERIFY(engine.start());
    QCOMPARE(engine.shown().pixel(400, 300), QColor(Qt::yellow).rgb());
    QCOMPARE(engine.shown().pixel(0, 0), QColor(Qt::yellow).rgb());
}

void TestBackgrounds::tiledBackgroundLargerThanScreen()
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

void TestBackgrounds::tilesSurviveThePrompt()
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

ENGINE_TEST_MAIN(TestBackgrounds)

#include "tst_backgrounds.moc"
