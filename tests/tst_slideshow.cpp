// The engine's slide show, of a folder and of a whole photo library, with its fades.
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

class TestSlideShow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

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
    void libraryListing();
    void libraryListHeldPacked();
    void cutPhotoPassedOver();
    void pictureTwoFoldersDownShown();
    void shuffledRounds();
    void fadeBlendsBothSlides();
    void fadeShowsSlidesAtEveryScale_data();
    void fadeShowsSlidesAtEveryScale();
};

void TestSlideShow::initTestCase()
{
    QLoggingCategory::setFilterRules("qt.gui.imageio*=false");
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 600));
}

void TestSlideShow::slideList()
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

void TestSlideShow::slideInterval_data()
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

void TestSlideShow::slideInterval()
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

void TestSlideShow::slidesAtOwnSizeCycle()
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

void TestSlideShow::stretchedSlideOnScreen_data()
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

void TestSlideShow::stretchedSlideOnScreen()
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

void TestSlideShow::backgroundUnderSlides_data()
{
    QTest::addColumn<QString>("fit");
    QTest::addColumn<bool>("backgroundStays");
    QTest::newRow("own size") << "False" << true;
    QTest::newRow("stretched") << "True" << false;
}

void TestSlideShow::backgroundUnderSlides()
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

void TestSlideShow::folderWithoutPictures()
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

void TestSlideShow::unreadableSlideSkipped_data()
{
    QTest::addColumn<QString>("fit");
    QTest::newRow("own size") << "False";
    QTest::newRow("stretched") << "True";
}

void TestSlideShow::unreadableSlideSkipped()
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
void TestSlideShow::brokenFilesDoNotHoldTheFirstSlide()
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

void TestSlideShow::slideNotReadyAtItsTickIsPassedOver()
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

void TestSlideShow::largeSlideDecodedOnlyWhereSeen()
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

void TestSlideShow::photoSlideTurnedUpright()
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

void TestSlideShow::slideShowTiming()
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

// Subfolders at any depth, each folder's pictures before its subfolders, in
// name order; hidden folders and links back up the tree left out.
void TestSlideShow::libraryListing()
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
void TestSlideShow::libraryListHeldPacked()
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
void TestSlideShow::cutPhotoPassedOver()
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

void TestSlideShow::pictureTwoFoldersDownShown()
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
void TestSlideShow::shuffledRounds()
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
void TestSlideShow::fadeBlendsBothSlides()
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

void TestSlideShow::fadeShowsSlidesAtEveryScale_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("96 DPI") << 1.0;
    QTest::newRow("144 DPI (150 %)") << 1.5;
    QTest::newRow("192 DPI (200 %)") << 2.0;
}

// A fade shows the two slides as they were shown before and after it,
// whatever the desktop's scale: the pictures it is given are taken at the
// screen's device pixels.
void TestSlideShow::fadeShowsSlidesAtEveryScale()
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

ENGINE_TEST_MAIN(TestSlideShow)

#include "tst_slideshow.moc"
