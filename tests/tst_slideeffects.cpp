// What a slide show shows with its photos: when and where each was taken, a
// clock, only the photos rated high enough. On an 800 x 600 screen, with
// photos whose tags the tests write.
#include "enginefixture.h"
#include "monitorlayout.h"
#include "picturefixtures.h"
#include "pictures/photoinfo.h"
#include "settingsstore.h"
#include "slidefade.h"
#include "slideoverlay.h"
#include "slidestage.h"

#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QPainter>
#include <QtTest>

#include <exiv2/exiv2.hpp>

#include <sys/stat.h>
#include <utime.h>

using namespace fixtures;

namespace {

// The tags a camera, a phone or a photo manager writes; empty ones are left out.
struct Tags {
    // Tests fill this by position, so the order of the fields matters: a photo with nothing but
    // stars is Tags{{}, {}, {}, {}, {}, "2"}, the rating being the sixth.
    QString taken;        // Exif's "2023:06:03 14:05:09"
    QString city = {}, country = {}; // IPTC
    // Each holds four parts split by single spaces, three rationals and then the hemisphere
    // letter. The two go together: longitude is written only when latitude is set.
    QString latitude = {}, longitude = {}; // Exif's degrees, minutes, seconds: "48/1 51/1 24/1", with N/E or S/W
    QString rating = {};  // XMP's stars
};

// Adds the tags to a picture file in place. Exiv2 reports trouble by throwing; that becomes a
// warning and false here, so that a test can fail with QVERIFY instead of ending the run.
bool writeTags(const QString& path, const Tags& tags)
{
    try {
        const auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        // What the file already holds is loaded first, because writeMetadata() puts back the
        // image's whole set of metadata, not just the keys changed below.
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        if (!tags.taken.isEmpty())
            exif["Exif.Photo.DateTimeOriginal"] = tags.taken.toStdString();
        if (!tags.city.isEmpty())
            image->iptcData()["Iptc.Application2.City"] = tags.city.toStdString();
        if (!tags.country.isEmpty())
            image->iptcData()["Iptc.Application2.CountryName"] = tags.country.toStdString();
        // "48/1 51/1 24/1 N" splits into four parts: the first three are joined again as the Exif
        // value and the fourth becomes its reference. value(3) gives an empty string where the
        // letter is missing, instead of reading past the end.
        if (!tags.latitude.isEmpty()) {
            const QStringList lat = tags.latitude.split(' ');
            const QStringList lon = tags.longitude.split(' ');
            exif["Exif.GPSInfo.GPSLatitude"] = lat.mid(0, 3).join(' ').toStdString();
            exif["Exif.GPSInfo.GPSLatitudeRef"] = lat.value(3).toStdString();
            exif["Exif.GPSInfo.GPSLongitude"] = lon.mid(0, 3).join(' ').toStdString();
            exif["Exif.GPSInfo.GPSLongitudeRef"] = lon.value(3).toStdString();
        }
        if (!tags.rating.isEmpty())
            image->xmpData()["Xmp.xmp.Rating"] = tags.rating.toStdString();
        // The assignments above change only the image in memory; this call writes them to the
        // file. It runs even with no tags at all, and it alters the file's modification time.
        image->writeMetadata();
        return true;
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
        return false;
    }
}

// A photo of one colour with its tags.
QString photo(const QString& folder, const QString& name, QColor colour, const Tags& tags = {})
{
    // Using one colour for both arguments leaves no mark on the photo, which plainAt() relies on.
    // At 4:3 it covers the 800 x 600 screen exactly, so there is photo under an overlay in any
    // corner.
    const QString path = writeIn(folder, name, jpeg(marked({400, 300}, colour, colour)));
    // An empty path stands for tags that could not be written.
    return writeTags(path, tags) ? path : QString();
}

SlideOverlay* overlay(const frmScreenSaver& form, const char* name)
{
    return engineControl<SlideOverlay>(form, name);
}

// Letters on the band: bright pixels on a dark ground (a contrast of about
// 4.5 to 1 at least), whatever the photo beneath.
bool readableAt(const QImage& shown, const QRect& place)
{
    // Greys from 110 to 220 count as neither. A place of 200 x 40 has 8000 pixels, so it needs
    // more than 2000 dark and more than 20 bright ones. A bare white photo fails for want of dark
    // pixels, a bare black one for want of bright ones, and an empty rectangle fails too.
    int bright = 0, dark = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) {
            const int grey = qGray(shown.pixel(x, y));
            bright += grey > 220;
            dark += grey < 110;
        }
    return bright > 20 && dark > place.width() * place.height() / 4;
}

// Tells whether nothing but the photo's colour is left in a place, looking at every second pixel
// both ways. An empty rectangle gives true, so the caller has to make sure there is a place to
// check.
bool plainAt(const QImage& shown, const QRect& place, QColor colour)
{
    for (int y = place.top(); y <= place.bottom(); y += 2)
        for (int x = place.left(); x <= place.right(); x += 2)
            if (!near(shown.pixel(x, y), colour, 24))
                return false;
    return true;
}

} // namespace

// Qt Test calls initTestCase() first and then the tests, running a test once for each row of the
// _data slot that bears its name. Each test after initTestCase() builds its own store or engine,
// so no settings or photos pass from one to the next.
class TestSlideEffects : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void captionSaysWhenAndWhere_data();
    void captionSaysWhenAndWhere();
    void captionOfAPhonePhoto();
    void captionReadableAndMoving();
    void onlyPhotosRatedHighEnough();
    void blurredFillBesideWholeSlides_data();
    void blurredFillBesideWholeSlides();
    void portraitsPaired();
    void landscapesPairedOnAnUprightMonitor();
    void slidesDriftAndZoom_data();
    void slidesDriftAndZoom();
    void clockShowsTheTime_data();
    void clockShowsTheTime();
};

// A failure here keeps the other tests from running: their pixel positions hold for this screen
// size alone, and the caption tests use the photo reader without checking it again.
void TestSlideEffects::initTestCase()
{
    QLoggingCategory::setFilterRules("qt.gui.imageio*=false");
    // The expected captions are spelled out, such as "3 June 2023", so the default locale is fixed
    // instead of being taken from the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 600));
    QVERIFY2(PhotoInfoReader(), "the photo facts library is not built");
}

void TestSlideEffects::captionSaysWhenAndWhere_data()
{
    QTest::addColumn<Tags>("tags");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<QStringList>("caption");
    QTest::newRow("date and the photo's own city")
        << Tags{"2023:06:03 14:05:09", "Lyon", "France"} << false << QStringList{"3 June 2023", "Lyon, France"};
    // One second before midnight at the year's end: a taken time moved forward by even a second
    // would read 1 January 2020.
    QTest::newRow("a city without its country")
        << Tags{"2019:12:31 23:59:59", "Kyoto"} << false << QStringList{"31 December 2019", "Kyoto"};
    // 48/1 51/1 24/1 is 48 + 51/60 + 24/3600 = 48.8567 degrees north, and 2/1 21/1 8/1 is 2.3522
    // degrees east.
    QTest::newRow("GPS: the nearest town")
        << Tags{"2023:06:03 09:00:00", {}, {}, "48/1 51/1 24/1 N", "2/1 21/1 8/1 E"} << false
        << QStringList{"3 June 2023", "Paris, France"};
    // S and W make both numbers negative, about -34.6036 and -58.3817. With either letter ignored
    // the point would lie far from Buenos Aires.
    QTest::newRow("GPS, south and west")
        << Tags{"2022:02:14 12:00:00", {}, {}, "34/1 36/1 13/1 S", "58/1 22/1 54/1 W"} << false
        << QStringList{"14 February 2022", "Buenos Aires, Argentina"};
    // With no town near enough to name, the place falls back to the name of the photo's folder.
    QTest::newRow("GPS far out at sea: the album")
        << Tags{"2022:08:01 12:00:00", {}, {}, "30/1 0/1 0/1 N", "40/1 0/1 0/1 W"} << false
        << QStringList{"1 August 2022", "Summer Trip"};
    // The coordinates are those of the Paris row, so a caption of "Paris, France" here would mean
    // that GPS had won over the city tags.
    QTest::newRow("own tags before GPS")
        << Tags{"2023:06:03 14:05:09", "Lyon", "France", "48/1 51/1 24/1 N", "2/1 21/1 8/1 E"} << false
        << QStringList{"3 June 2023", "Lyon, France"};
    // Both fallbacks at once: the date is the modification time that the test gives the file, and
    // the place is the folder's name.
    QTest::newRow("no tags: the file's time and the album")
        << Tags{} << false << QStringList{"24 December 2021", "Summer Trip"};
    // The file name comes last, as a line of its own, after date and place.
    QTest::newRow("with its file name")
        << Tags{"2023:06:03 14:05:09", "Lyon", "France"} << true
        << QStringList{"3 June 2023", "Lyon, France", "IMG_0042.jpg"};
}

void TestSlideEffects::captionSaysWhenAndWhere()
{
    QFETCH(Tags, tags);
    QFETCH(bool, withFile);
    QFETCH(QStringList, caption);
    TestStore store;
    const QString path = photo(folderIn(store, "Summer Trip"), "IMG_0042.jpg", Qt::blue, tags);
    QVERIFY(!path.isEmpty());
    // The time is set after photo() has written the tags, since that writing would replace it with
    // the present. It differs from the taken dates of all rows, so a date from the wrong source
    // shows.
    const QDateTime fileTime(QDate(2021, 12, 24), QTime(18, 30));
    QFile file(path);
    // setFileTime() works only on an open file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(fileTime, QFileDevice::FileModificationTime));
    file.close();
    const PhotoFacts facts = PhotoInfoReader()->Read(path);
    // A fresh QFileInfo reads the time just set. The comparison covers the order of the lines as
    // well as their text.
    QCOMPARE(SlideCaption(facts, path, QFileInfo(path).lastModified(), withFile), caption);
}

// A phone's HEIC photo keeps its Exif in the container's own item.
void TestSlideEffects::captionOfAPhonePhoto()
{
    TestStore store;
    const QString path = QDir(folderIn(store, "Summer Trip")).filePath("IMG_0042.heic");
    QVERIFY(QFile::copy(dataFile("paris.heic"), path));
    const PhotoFacts facts = PhotoInfoReader()->Read(path);
    // The file time passed is an invalid one, so the date in the caption can come only from the
    // photo itself.
    QCOMPARE(SlideCaption(facts, path, QDateTime(), false), QStringList({"17 May 2024", "Paris, France"}));
}

// On a white photo and on a black one the caption's letters stand out; it
// goes round the corners from slide to slide.
void TestSlideEffects::captionReadableAndMoving()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"},
                   {"SlideShowWhole", "True"}, {"SlideShowCaption", "True"}});
    // The folder lies in the engine's own store, so it can be made only once the engine exists;
    // its path must be in the settings before start().
    const QString folder = folderIn(engine.store, "Summer Trip");
    const Tags lyon{"2023:06:03 14:05:09", "Lyon", "France"};
    photo(folder, "a.jpg", Qt::white, lyon);
    photo(folder, "b.jpg", Qt::black, lyon);
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    const frmScreenSaver& form = *engine.form;
    QRect before;
    // The first photo shows at the start; each tick shows the next.
    for (const QColor colour : {Qt::black, Qt::white, Qt::black}) {
        // a.jpg, the white one, is up after the start, so the three ticks bring b, a and b: black,
        // white, black.
        engine.slideTick();
        SlideOverlay* caption = overlay(form, "SlideCaption");
        QVERIFY(caption && caption->isVisible());
        QCOMPARE(caption->Lines(), QStringList({"3 June 2023", "Lyon, France"}));
        // One picture of the screen serves both checks, so the new caption and the corner it left
        // are judged at the same moment.
        const QImage shown = engine.shown();
        const QRect place = caption->geometry();
        // The place must lie within the screen before its pixels are read, as QImage has none
        // outside its bounds.
        QVERIFY2(QRect(0, 0, 800, 600).contains(place), qPrintable(QString("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())));
        QVERIFY2(readableAt(shown, place), qPrintable(QColor(colour).name()));
        // In another corner than the slide before, which shows the photo.
        if (!before.isNull()) {
            // Overlapping places would also spoil the next check, since letters of the new caption
            // would stand where plain photo is expected.
            QVERIFY(!place.intersects(before));
            QVERIFY(plainAt(shown, before, colour));
        }
        before = place;
    }
}

void TestSlideEffects::onlyPhotosRatedHighEnough()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"},
                   {"SlideShowWhole", "True"}, {"SlideShowMinRating", "3"}});
    const QString folder = folderIn(engine.store, "slides");
    // With a least rating of 3, two stars fall short and five pass; c.jpg, without a rating, is
    // left out, and d.jpg with exactly three is kept.
    photo(folder, "a.jpg", Qt::red, Tags{{}, {}, {}, {}, {}, "2"});
    photo(folder, "b.jpg", Qt::blue, Tags{{}, {}, {}, {}, {}, "5"});
    photo(folder, "c.jpg", Qt::green);
    photo(folder, "d.jpg", Qt::yellow, Tags{{}, {}, {}, {}, {}, "3"});
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    // b.jpg is already up after the start, so the four ticks bring d, b, d, b.
    QStringList shown;
    for (int tick = 0; tick < 4; ++tick) {
        engine.slideTick();
        shown << slides(*engine.form).SlideFile(slides(*engine.form).SlideIndex());
        // Whatever is not b.jpg is expected to be yellow, so the screen is checked as well as the
        // name the show reports.
        const QColor colour = shown.last() == "b.jpg" ? QColor(Qt::blue) : QColor(Qt::yellow);
        QVERIFY(near(engine.shown().pixel(400, 300), colour, 24));
    }
    QCOMPARE(shown, QStringList({"d.jpg", "b.jpg", "d.jpg", "b.jpg"}));
}

void TestSlideEffects::blurredFillBesideWholeSlides_data()
{
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QString>("transition");
    QTest::newRow("the photo, blurred") << "Blur" << "None";
    QTest::newRow("the photo, blurred, fading") << "Blur" << "Fade";
    QTest::newRow("the colour (stores before the choice)") << "" << "None";
}

// Beside a portrait photo, whole on a landscape screen: the photo itself,
// enlarged, soft and dimmed, or the background colour.
void TestSlideEffects::blurredFillBesideWholeSlides()
{
    QFETCH(QString, fill);
    QFETCH(QString, transition);
    // Yellow occurs nowhere in the photo, so the background colour cannot be taken for a part of
    // the blurred fill.
    QMap<QString, QString> keys{{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"},
                                {"SlideShowWhole", "True"}, {"SlideShowTransition", transition},
                                {"BackgroundColor", stored(Qt::yellow)}};
    if (!fill.isEmpty())
        keys.insert("SlideShowFill", fill);
    Engine engine(keys);
    const QString folder = folderIn(engine.store, "slides");
    // Red above, blue below.
    QImage portrait(300, 400, QImage::Format_RGB32);
    portrait.fill(Qt::red);
    // The painter is a temporary that ends with this statement, so it has let go of the image
    // before the image is encoded.
    QPainter(&portrait).fillRect(0, 200, 300, 200, Qt::blue);
    writeIn(folder, "a.jpg", jpeg(portrait));
    // The same picture in a second format: a fade from one slide to the other should leave the
    // fill beside them unchanged, apart from small differences due to JPEG.
    writeIn(folder, "b.bmp", bmp(portrait));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    for (int tick = 0; tick < 2; ++tick) {
        engine.slideTick();
        // Stays null in the rows without a fade, which skips the mid-fade comparison below.
        QImage midFade;
        if (SlideFade* fade = slides(*engine.form).Fade()) {
            // The timer is stopped first, or it could move the fade on from 0.5 before the screen
            // is captured.
            fade->TimerFade->setEnabled(false);
            fade->SetProgress(0.5);
            midFade = engine.shown();
            // Ends the fade, so that the checks below see the slide at rest.
            fade->SetProgress(1);
        }
        const QImage shown = engine.shown();
        // Between two slides of one photo, the fill beside them is the same
        // all through the fade.
        if (!midFade.isNull() && !fill.isEmpty())
            for (const QPoint at : {QPoint(40, 60), QPoint(760, 540), QPoint(40, 300), QPoint(150, 590)})
                QVERIFY2(near(midFade.pixel(at), QColor(shown.pixel(at)), 3),
                         qPrintable(QStringLiteral("%1,%2: %3 mid-fade, %4 after").arg(at.x()).arg(at.y())
                                        .arg(QColor(midFade.pixel(at)).name(), QColor(shown.pixel(at)).name())));
        // The slide itself, whole, at (175, 0) 450 x 600.
        QVERIFY(near(shown.pixel(400, 100), Qt::red, 24));
        QVERIFY(near(shown.pixel(400, 500), Qt::blue, 24));
        // The slide covers x from 175 to 625, so these points lie in the strips beside it: one
        // high on the left, next to red, one low on the right, next to blue.
        const QColor top = shown.pixel(40, 60), bottom = shown.pixel(760, 540);
        if (fill.isEmpty()) {
            QCOMPARE(top, QColor(Qt::yellow));
            QCOMPARE(bottom, QColor(Qt::yellow));
            continue;
        }
        // Its colours where they lie in the photo, dimmed; soft where they meet.
        QVERIFY2(top.red() > 60 && top.red() < 200 && top.blue() < 40 && top.green() < 40, qPrintable(top.name()));
        // Blue is 255 in the photo: below 200 shows that the fill is dimmed, above 60 that it is
        // not simply black.
        QVERIFY2(bottom.blue() > 60 && bottom.blue() < 200 && bottom.red() < 40, qPrintable(bottom.name()));
        // Half way down, where red meets blue. A sharp edge would leave one of the two channels
        // near 0; both above 10 means the blur has mixed them.
        const QColor middle = shown.pixel(40, 300);
        QVERIFY2(middle.red() > 10 && middle.blue() > 10, qPrintable(middle.name()));
    }
}

// Two upright photos side by side, each whole; a wide photo after one
// upright photo is shown alone, and next.
void TestSlideEffects::portraitsPaired()
{
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"},
                   {"SlideShowWhole", "True"}, {"SlideShowPairs", "True"}, {"BackgroundColor", stored(Qt::yellow)}});
    const QString folder = folderIn(engine.store, "slides");
    writeIn(folder, "1.bmp", bmp(marked({300, 400}, Qt::red)));
    writeIn(folder, "2.bmp", bmp(marked({300, 400}, Qt::blue)));
    writeIn(folder, "3.bmp", bmp(marked({300, 400}, Qt::green)));
    writeIn(folder, "4.bmp", bmp(marked({400, 300}, Qt::cyan)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    // At the start: 1 and 2, each 396 x 528 in its half of the 800 x 600
    // screen, 8 pixels apart.
    QImage shown = engine.shown();
    // Each half is (800 - 8) / 2 = 396 wide, which makes the photo 396 x 400 / 300 = 528 high,
    // with its top at (600 - 528) / 2 = 36. The first photo spans x 0 to 395, the second 404 to
    // 799.
    QVERIFY(near(shown.pixel(20, 300), Qt::red, 24));
    QVERIFY(near(shown.pixel(380, 300), Qt::red, 24));
    QVERIFY(near(shown.pixel(420, 300), Qt::blue, 24));
    QVERIFY(near(shown.pixel(780, 300), Qt::blue, 24));
    // x = 400 lies in the gap and y = 20 above the photos. Background is not scaled or decoded, so
    // it is compared exactly, while photos get a tolerance.
    QCOMPARE(QColor(shown.pixel(400, 300)), QColor(Qt::yellow));
    QCOMPARE(QColor(shown.pixel(200, 20)), QColor(Qt::yellow));
    // 3 finds no upright partner in 4: alone, in the middle.
    engine.slideTick();
    shown = engine.shown();
    // Alone, the photo is 450 x 600 from x = 175, so it covers the middle of the screen and leaves
    // x = 100 to the background.
    QVERIFY(near(shown.pixel(400, 300), Qt::green, 24));
    QCOMPARE(QColor(shown.pixel(100, 300)), QColor(Qt::yellow));
    engine.slideTick();
    // The wide photo that ended the search for a partner has not been used up by it.
    QCOMPARE(slides(*engine.form).SlideFile(slides(*engine.form).SlideIndex()), QString("4.bmp"));
    QVERIFY(near(engine.shown().pixel(100, 300), Qt::cyan, 24));
}

// An upright monitor pairs wide photos, one above the other.
void TestSlideEffects::landscapesPairedOnAnUprightMonitor()
{
    // Declared before the engine, so that it is in place when the engine starts and is destroyed
    // after it.
    OneMonitor upright(QSize(600, 800));
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"},
                   {"SlideShowWhole", "True"}, {"SlideShowPairs", "True"}, {"BackgroundColor", stored(Qt::yellow)}});
    const QString folder = folderIn(engine.store, "slides");
    writeIn(folder, "1.bmp", bmp(marked({400, 300}, Qt::red)));
    writeIn(folder, "2.bmp", bmp(marked({400, 300}, Qt::blue)));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    // Each 528 x 396 in its half of the 600 x 800 monitor, 8 pixels apart.
    const QImage shown = engine.shown();
    // Each half is (800 - 8) / 2 = 396 high, so a photo is 396 x 4 / 3 = 528 wide with 36 pixels
    // free at each side. The upper one spans y 0 to 395, the lower 404 to 799; y = 400 is the gap
    // and x = 10 the side margin.
    QVERIFY(near(shown.pixel(300, 20), Qt::red, 24));
    QVERIFY(near(shown.pixel(300, 380), Qt::red, 24));
    QVERIFY(near(shown.pixel(300, 420), Qt::blue, 24));
    QVERIFY(near(shown.pixel(300, 780), Qt::blue, 24));
    QCOMPARE(QColor(shown.pixel(300, 400)), QColor(Qt::yellow));
    QCOMPARE(QColor(shown.pixel(10, 200)), QColor(Qt::yellow));
}

void TestSlideEffects::slidesDriftAndZoom_data()
{
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("transition");
    QTest::newRow("whole") << "True" << "None";
    QTest::newRow("whole, fading") << "True" << "Fade";
    QTest::newRow("filling the screen") << "False" << "None";
}

// A drifting slide shows the whole photo at one end of its time and the part
// its motion names at the other: each point of the screen shows the photo's
// point that the part puts there. The photo's red grows to the right, its
// green downwards, so that a pixel's colour tells where in the photo it is.
void TestSlideEffects::slidesDriftAndZoom()
{
    QFETCH(QString, whole);
    QFETCH(QString, transition);
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "5"}, {"SlideShowFit", "True"},
                   {"SlideShowWhole", whole}, {"SlideShowPanZoom", "True"}, {"SlideShowTransition", transition}});
    const QString folder = folderIn(engine.store, "slides");
    // Twice the screen's size each way, so a part enlarged by up to 1.1 still has more pixels than
    // the screen shows. Red runs from 0 at x = 0 to 255 at x = 1599, and a BMP keeps these values
    // exact.
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 255 / 1599, y * 255 / 1199, 128));
    writeIn(folder, "a.bmp", bmp(photo));
    WriteSetting("Data", "ForegroundImageFileName", folder);
    QVERIFY(engine.start());
    SlideStage& stage = *slides(*engine.form).Primary();
    if (SlideFade* fade = slides(*engine.form).Fade())
        fade->SetProgress(1);
    // The test takes the motion the stage has chosen and works out its expectations from it, so
    // any direction will do as long as the zoom is within bounds.
    const PanZoom motion = stage.Motion();
    QVERIFY(motion.zoom > 1.05 && motion.zoom <= 1.1);
    // The 4:3 photo covers the 800 x 600 screen either way.
    for (const double progress : {0.0, 1.0}) {
        // The drift is placed by hand at its two ends instead of waiting out the five seconds.
        stage.DriftTo(progress);
        const QImage shown = engine.shown();
        // With a photo of size 1 x 1 the part comes out as fractions of the photo, whatever its
        // pixels.
        const QRectF part = PanZoomSource(QSizeF(1, 1), motion, progress);
        for (const QPoint at : {QPoint(10, 10), QPoint(400, 300), QPoint(790, 590), QPoint(100, 500)}) {
            // The 0.5 aims at the pixel's centre. At x = 10 the whole photo gives 10.5 / 800 x 255
            // = 3.3 of red; a part starting at 0.05 and 0.9 wide would give 15.8. Points near the
            // edges thus tell the two ends of a drift apart.
            const double x = part.x() + (at.x() + 0.5) / 800 * part.width();
            const double y = part.y() + (at.y() + 0.5) / 600 * part.height();
            const QColor colour = shown.pixel(at);
            // Four levels are about 1.6 % of the photo's width, some 12 pixels on this screen.
            QVERIFY2(std::abs(colour.red() - x * 255) < 4 && std::abs(colour.green() - y * 255) < 4,
                     qPrintable(QStringLiteral("progress %1 at %2,%3: %4, expected red %5 green %6")
                                    .arg(progress).arg(at.x()).arg(at.y()).arg(colour.name())
                                    .arg(x * 255).arg(y * 255)));
        }
    }
}

void TestSlideEffects::clockShowsTheTime_data()
{
    QTest::addColumn<QString>("date");
    QTest::newRow("the time") << "False";
    QTest::newRow("the time and the date") << "True";
}

void TestSlideEffects::clockShowsTheTime()
{
    QFETCH(QString, date);
    // The caption is switched on as well, so that the clock has something to keep clear of.
    Engine engine({{"Foreground", "Slideshow"}, {"SlideShowSeconds", "1"}, {"SlideShowFit", "True"},
                   {"SlideShowWhole", "True"}, {"SlideShowClock", "True"}, {"SlideShowClockDate", date},
                   {"SlideShowCaption", "True"}});
    const QString folder = folderIn(engine.store, "slides");
    photo(folder, "a.jpg", Qt::white);
    photo(folder, "b.jpg", Qt::black);
    WriteSetting("Data", "ForegroundImageFileName", folder);
    // Taken before the start, so that a minute or a day turning during the test does no harm: a
    // clock set at 14:05 and read at 14:06 still matches this earlier time.
    const QDateTime started = QDateTime::currentDateTime();
    QVERIFY(engine.start());
    const frmScreenSaver& form = *engine.form;
    for (int tick = 0; tick < 3; ++tick) {
        engine.slideTick();
        SlideOverlay* clock = overlay(form, "SlideClock");
        QVERIFY(clock && clock->isVisible());
        const QStringList lines = clock->Lines();
        QCOMPARE(lines.size(), date == "True" ? 2 : 1);
        const QLocale locale;
        const QDateTime now = QDateTime::currentDateTime();
        // Hours and minutes, as the language writes them.
        QVERIFY2(lines[0] == now.toString("HH:mm") || lines[0] == started.toString("HH:mm"), qPrintable(lines[0]));
        if (date == "True")
            QVERIFY(lines[1] == LongDate(now.date()) || lines[1] == LongDate(started.date()));
        // The ticks bring the black photo, the white one and the black one again, so the clock is
        // read on both grounds.
        QVERIFY(readableAt(engine.shown(), clock->geometry()));
        // Never over the caption.
        QVERIFY(!clock->geometry().intersects(overlay(form, "SlideCaption")->geometry()));
    }
}

ENGINE_TEST_MAIN(TestSlideEffects)
#include "tst_slideeffects.moc"
