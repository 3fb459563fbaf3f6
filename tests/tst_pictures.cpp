// The picture loader, the picture box and image control, and which names
// count as pictures: every kind of picture, orientation, decoding only what
// is shown, and damaged files.
#include "files/mediakinds.h"
#include "picturefixtures.h"
#include "pictures/picturebox.h"
#include "pictures/picturejob.h"
#include "pictures/pictureloader.h"
#include "pictures/updatepacer.h"
#include "testsupport.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QBuffer>
#include <QImageWriter>
#include <QtTest>

using namespace fixtures;

namespace {

// The colour a loaded picture shows at a point of the whole picture.
QRgb shownAt(const LoadedPicture& picture, QPoint point)
{
    const QPoint inImage = point - picture.part.topLeft();
    return picture.image.pixel(inImage);
}

// Our own child processes that are still running (the picture helpers).
int runningChildren()
{
    int count = 0;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold blanks, so go from ")".
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] != "Z" && fields[1] == self.toLatin1())
            ++count;
    }
    return count;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    // The damaged files make the readers complain at length; that is expected.
    void initTestCase() { QLoggingCategory::setFilterRules("qt.gui.imageio*=false"); }
    void init() { QVERIFY(m_dir.isValid()); }

    void loadsEveryKind_data();
    void loadsEveryKind();
    void loadsTodaysKinds_data();
    void loadsTodaysKinds();
    void gifShowsFirstFrame();
    void kindToldByContent();
    void jpegOrientation_data();
    void jpegOrientation();
    void largePictureDecodedOnlyWhereSeen_data();
    void largePictureDecodedOnlyWhereSeen();
    void stretchedPictureDecodedAtShownSize();
    void metafileDrawnAtAnySize();
    void hugeDeclaredSizeIsRefusedOrScaled_data();
    void hugeDeclaredSizeIsRefusedOrScaled();
    void badFilesNeverCrash_data();
    void badFilesNeverCrash();
    void fewColourPngsScaledSmoothly_data();
    void fewColourPngsScaledSmoothly();
    void cutJpegIsNoPicture_data();
    void cutJpegIsNoPicture();
    void notAFile();
    void hostileFilesBounded_data();
    void hostileFilesBounded();
    void decodeStoppedWhenNoLongerWanted();

    void pictureBoxSizesToPictureAndBorder_data();
    void pictureBoxSizesToPictureAndBorder();
    void pictureBoxShowsPartAtItsPlace();
    void imageBoxStretches();
    void pictureFileNames_data();
    void pictureFileNames();
    void updatesPacedToFrames();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString p = path(name);
        writeFile(p, bytes);
        return p;
    }

    QTemporaryDir m_dir;
};

void TestPictures::loadsEveryKind_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : kKinds)
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestPictures::loadsEveryKind()
{
    QFETCH(QString, kind);
    const QString file = write("picture." + kind, sample(kind, QSize(48, 32)));
    QCOMPARE(PictureSize(file), QSize(48, 32));
    const LoadedPicture picture = LoadPicture(file);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size, QSize(48, 32));
    QCOMPARE(picture.part, QRect(0, 0, 48, 32));
    QCOMPARE(picture.image.size(), QSize(48, 32));
    QVERIFY2(near(picture.image.pixel(40, 24), Qt::red), qPrintable(kind));
    if (kind != "gif") // the GIF sample is a plain frame
        QVERIFY2(near(picture.image.pixel(2, 2), Qt::green), qPrintable(kind));
}

void TestPictures::loadsTodaysKinds_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : kTodaysKinds)
        QTest::newRow(qPrintable(kind)) << kind;
    QTest::newRow("heic named heif") << "heic";
}

// Today's kinds load whole, stretched and in part, like the design's.
void TestPictures::loadsTodaysKinds()
{
    QFETCH(QString, kind);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).contains("heif") ? "IMG_0001.HEIF"
                                                                                      : "photo." + kind;
    const QString file = write(name, sample(kind));
    QCOMPARE(PictureSize(file), QSize(160, 120));
    const LoadedPicture whole = LoadPicture(file);
    QCOMPARE(whole.image.size(), QSize(160, 120));
    QVERIFY2(near(whole.image.pixel(10, 10), Qt::blue), qPrintable(kind));
    QVERIFY2(near(whole.image.pixel(120, 100), Qt::red), qPrintable(kind));

    PictureRequest stretched;
    stretched.scaledSize = QSize(80, 60);
    const LoadedPicture small = LoadPicture(file, stretched);
    QCOMPARE(small.size, QSize(160, 120));
    QCOMPARE(small.image.size(), QSize(80, 60));
    QVERIFY(near(small.image.pixel(5, 5), Qt::blue) && near(small.image.pixel(60, 50), Qt::red));

    PictureRequest corner;
    corner.visibleSize = QSize(40, 30);
    const LoadedPicture part = LoadPicture(file, corner);
    QCOMPARE(part.part, QRect(0, 0, 40, 30));
    QCOMPARE(part.image.size(), QSize(40, 30));
    QVERIFY(near(part.image.pixel(20, 15), Qt::blue));
}

void TestPictures::gifShowsFirstFrame()
{
    const QString file = write("two frames.gif", gif(QSize(20, 10), {Qt::red, Qt::blue}));
    const LoadedPicture picture = LoadPicture(file);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.image.pixel(10, 5), QColor(Qt::red).rgb());
}

void TestPictures::kindToldByContent()
{
    // Named after one kind, holding another: the content decides.
    const QString jpegAsBmp = write("photo.bmp", jpeg(marked(QSize(30, 20), Qt::blue)));
    QVERIFY(near(LoadPicture(jpegAsBmp).image.pixel(15, 10), Qt::blue));
    const QString metafileAsJpg = write("drawing.jpg", wmf(QSize(30, 20), Qt::blue));
    QCOMPARE(LoadPicture(metafileAsJpg).image.pixel(15, 10), QColor(Qt::blue).rgb());
    const QString noDot = write("mygif", gif(QSize(8, 8), {Qt::blue}));
    QCOMPARE(LoadPicture(noDot).image.pixel(4, 4), QColor(Qt::blue).rgb());
}

void TestPictures::jpegOrientation_data()
{
    // A 200 x 100 photo, its marker in the top-left corner as stored; where
    // the marker is once the tag is applied.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QPoint>("marker");
    QTest::newRow("upright") << 1 << QSize(200, 100) << QPoint(10, 10);
    QTest::newRow("upside down") << 3 << QSize(200, 100) << QPoint(189, 89);
    QTest::newRow("quarter clockwise") << 6 << QSize(100, 200) << QPoint(89, 10);
    QTest::newRow("quarter anticlockwise") << 8 << QSize(100, 200) << QPoint(10, 189);
}

void TestPictures::jpegOrientation()
{
    QFETCH(int, orientation);
    QFETCH(QSize, shown);
    QFETCH(QPoint, marker);
    const QString file =
        write("photo.jpg", withOrientation(jpeg(marked(QSize(200, 100), Qt::red, Qt::green, 24)),
                                           orientation));
    QCOMPARE(PictureSize(file), shown);

    const LoadedPicture whole = LoadPicture(file);
    QCOMPARE(whole.size, shown);
    QCOMPARE(whole.image.size(), shown);
    QVERIFY(near(whole.image.pixel(marker), Qt::green));
    QVERIFY(near(whole.image.pixel(shown.width() / 2, shown.height() / 2), Qt::red));

    // Seen only in part: the part is taken from the picture as shown.
    PictureRequest corner;
    corner.visibleSize = QSize(60, 60);
    const LoadedPicture topLeft = LoadPicture(file, corner);
    QCOMPARE(topLeft.size, shown);
    QCOMPARE(topLeft.part, QRect(0, 0, 60, 60));
    QCOMPARE(topLeft.image.size(), QSize(60, 60));
    const bool markerInCorner = QRect(0, 0, 60, 60).contains(marker);
    QCOMPARE(near(topLeft.image.pixel(10, 10), Qt::green), markerInCorner);

    PictureRequest middle;
    middle.visibleSize = QSize(shown.width(), 40);
    middle.centred = true;
    const LoadedPicture band = LoadPicture(file, middle);
    QCOMPARE(band.part, QRect(0, (shown.height() - 40) / 2, shown.width(), 40));
    QCOMPARE(band.image.size(), QSize(shown.width(), 40));

    // Stretched: decoded at the size shown, the right way up.
    PictureRequest stretched;
    stretched.scaledSize = shown / 2;
    const LoadedPicture half = LoadPicture(file, stretched);
    QCOMPARE(half.size, shown);
    QCOMPARE(half.image.size(), shown / 2);
    QVERIFY(near(half.image.pixel(marker / 2), Qt::green));
}

void TestPictures::largePictureDecodedOnlyWhereSeen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("jpg") << "jpg";
    QTest::newRow("bmp") << "bmp";
}

void TestPictures::largePictureDecodedOnlyWhereSeen()
{
    QFETCH(QString, kind);
    // 3000 x 2000: four quadrants of colour and a white square in the middle.
    QImage image(3000, 2000, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.fillRect(0, 0, 1500, 1000, Qt::red);
        painter.fillRect(1500, 0, 1500, 1000, Qt::blue);
        painter.fillRect(0, 1000, 1500, 1000, Qt::yellow);
        painter.fillRect(1500, 1000, 1500, 1000, Qt::cyan);
        painter.fillRect(1400, 900, 200, 200, Qt::white);
    }
    const QString file = write("large." + kind, kind == "jpg" ? jpeg(image) : bmp(image));

    PictureRequest centred;
    centred.visibleSize = QSize(800, 600);
    centred.centred = true;
    const LoadedPicture middle = LoadPicture(file, centred);
    QCOMPARE(middle.size, QSize(3000, 2000));
    QCOMPARE(middle.part, QRect(1100, 700, 800, 600));
    QCOMPARE(middle.image.size(), QSize(800, 600));
    QVERIFY(near(shownAt(middle, QPoint(1500, 1000)), Qt::white));
    QVERIFY(near(shownAt(middle, QPoint(1150, 750)), Qt::red));
    QVERIFY(near(shownAt(middle, QPoint(1850, 1250)), Qt::cyan));

    PictureRequest fromCorner;
    fromCorner.visibleSize = QSize(800, 600);
    const LoadedPicture corner = LoadPicture(file, fromCorner);
    QCOMPARE(corner.part, QRect(0, 0, 800, 600));
    QCOMPARE(corner.image.size(), QSize(800, 600));
    QVERIFY(near(corner.image.pixel(400, 300), Qt::red));

    // Wider than seen but not taller: only the width is cut.
    PictureRequest wide;
    wide.visibleSize = QSize(1000, 5000);
    wide.centred = true;
    QCOMPARE(LoadPicture(file, wide).part, QRect(1000, 0, 1000, 2000));
}

void TestPictures::stretchedPictureDecodedAtShownSize()
{
    QImage image(2400, 1600, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString file = write("wide.jpg", jpeg(image));
    PictureRequest request;
    request.scaledSize = QSize(800, 533);
    const LoadedPicture picture = LoadPicture(file, request);
    QCOMPARE(picture.size, QSize(2400, 1600));
    QCOMPARE(picture.part, QRect(0, 0, 2400, 1600));
    QCOMPARE(picture.image.size(), QSize(800, 533));
    QVERIFY(near(picture.image.pixel(400, 266), Qt::blue));
}

void TestPictures::metafileDrawnAtAnySize()
{
    const QString file = write("drawing.wmf", wmf(QSize(400, 300), Qt::red, Qt::blue));
    PictureRequest scaled;
    scaled.scaledSize = QSize(200, 150);
    const LoadedPicture small = LoadPicture(file, scaled);
    QCOMPARE(small.image.size(), QSize(200, 150));
    QCOMPARE(small.image.pixel(50, 40), QColor(Qt::blue).rgb());
    QCOMPARE(small.image.pixel(150, 110), QColor(Qt::red).rgb());

    PictureRequest middle;
    middle.visibleSize = QSize(100, 100);
    middle.centred = true;
    const LoadedPicture part = LoadPicture(file, middle);
    QCOMPARE(part.size, QSize(400, 300));
    QCOMPARE(part.part, QRect(150, 100, 100, 100));
    QCOMPARE(part.image.size(), QSize(100, 100));
    // The marker quarter ends at (200, 150): the part's top-left quarter.
    QCOMPARE(shownAt(part, QPoint(170, 120)), QColor(Qt::blue).rgb());
    QCOMPARE(shownAt(part, QPoint(230, 180)), QColor(Qt::red).rgb());
}

void TestPictures::hugeDeclaredSizeIsRefusedOrScaled_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString& kind : kKinds)
        QTest::newRow(qPrintable(kind)) << kind;
}

void TestPictures::hugeDeclaredSizeIsRefusedOrScaled()
{
    QFETCH(QString, kind);
    const QString file = write("huge." + kind, hugeDeclared(kind));
    const QSize size = PictureSize(file);
    // As much as a screen shows: drawing all 16 M pixels of the scaled-down
    // metafile can take longer than a picture is given on a busy machine.
    PictureRequest screen;
    screen.visibleSize = QSize(1920, 1080);
    const LoadedPicture picture = LoadPicture(file, screen);
    if (kind == "wmf") {
        // A drawing is scaled down to what can be held.
        QVERIFY(!picture.isNull());
        QVERIFY(size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide);
        QVERIFY(qint64(size.width()) * size.height() <= kMaxMetafilePixels);
        QCOMPARE(picture.size, size);
        QVERIFY(picture.image.sizeInBytes() <= qint64(kMaxDecodedMegabytes) * 1024 * 1024);
    } else if (kind == "ico" || kind == "cur") {
        // An icon's directory gives each side in a byte: the reader goes by
        // it, so no icon is ever larger than 256 x 256, whatever its inner
        // header says.
        QVERIFY(picture.isNull() || (picture.size.width() <= 256 && picture.size.height() <= 256));
    } else {
        QVERIFY(!size.isValid());
        QVERIFY(picture.isNull());
    }
}

void TestPictures::badFilesNeverCrash_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("fault");
    for (const QString& kind : kKinds + kTodaysKinds)
        for (Fault fault : allFaults())
            QTest::newRow(qPrintable(kind + " " + faultName(fault))) << kind << int(fault);
}

void TestPictures::badFilesNeverCrash()
{
    QFETCH(QString, kind);
    QFETCH(int, fault);
    const QString file = write("bad." + kind, damaged(kind, Fault(fault)));

    PictureRequest visible;
    visible.visibleSize = QSize(800, 600);
    visible.centred = true;
    PictureRequest stretched;
    stretched.scaledSize = QSize(800, 600);
    const QList<PictureRequest> requests = {PictureRequest(), visible, stretched};
    // Twice, as a slide show would: the second run meets whatever the first
    // left behind. (Each decode is a fresh helper process, so repeating it
    // more shows nothing new.)
    for (int round = 0; round < 2; ++round) {
        const QSize size = PictureSize(file);
        for (const PictureRequest& request : requests) {
            const LoadedPicture picture = LoadPicture(file, request);
            if (picture.isNull())
                continue;
            // Whatever a damaged file gives is a sound picture within limits.
            QVERIFY(picture.size.width() <= kMaxPictureSide);
            QVERIFY(picture.size.height() <= kMaxPictureSide);
            QVERIFY(picture.image.sizeInBytes() <= qint64(kMaxDecodedMegabytes) * 1024 * 1024);
            QVERIFY(QRect(QPoint(0, 0), picture.size).contains(picture.part));
            if (size.isValid())
                QCOMPARE(picture.size, size);
        }
    }
    if (Fault(fault) == Fault::ZeroBytes || Fault(fault) == Fault::RenamedText) {
        QVERIFY(!PictureSize(file).isValid());
        QVERIFY(LoadPicture(file).isNull());
    }
}

void TestPictures::fewColourPngsScaledSmoothly_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("1-bit palette") << int(QImage::Format_Mono);
    QTest::newRow("8-bit palette") << int(QImage::Format_Indexed8);
    QTest::newRow("grey") << int(QImage::Format_Grayscale8);
    QTest::newRow("true colour") << int(QImage::Format_RGB32);
}

// A fine black and white pattern shrunk for a preview blends into an even
// grey, whatever the PNG's colour type: no pixels picked out of it as noise.
void TestPictures::fewColourPngsScaledSmoothly()
{
    QFETCH(int, format);
    QImage pattern(800, 600, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, ((x / 2 + y / 2) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const QImage stored = format == QImage::Format_Indexed8 || format == QImage::Format_Mono
                              ? pattern.convertToFormat(QImage::Format(format), QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)})
                              : pattern.convertToFormat(QImage::Format(format));
    const QString file = write("pattern.png", encode(stored, "PNG"));
    PictureRequest request;
    request.scaledSize = QSize(153, 115);
    const LoadedPicture picture = LoadPicture(file, request);
    QCOMPARE(picture.image.size(), request.scaledSize);
    int outliers = 0;
    for (int y = 0; y < picture.image.height(); ++y)
        for (int x = 0; x < picture.image.width(); ++x)
            outliers += std::abs(qGray(picture.image.pixel(x, y)) - 128) > 48;
    QVERIFY2(outliers < picture.image.width() * picture.image.height() / 50, qPrintable(QString::number(outliers)));
}

void TestPictures::cutJpegIsNoPicture_data()
{
    QTest::addColumn<bool>("progressive");
    QTest::newRow("baseline") << false;
    QTest::newRow("progressive") << true;
}

// A photo whose file stops part way (a copy cut short) decodes with its
// lower part grey: it counts as no picture, however it is asked for, while
// the whole file is one.
void TestPictures::cutJpegIsNoPicture()
{
    QFETCH(bool, progressive);
    QImage photo(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    QVERIFY(writer.write(photo));
    const QString whole = write("whole.jpg", bytes);
    const QString cut = write("cut.jpg", bytes.left(bytes.size() * 6 / 10));
    // A phone's motion photo: a clip after the picture's end.
    const QString motion = write("motion.jpg", bytes + QByteArray("\0\0\0\x18" "ftypmp42") + QByteArray(4000, '\xff'));

    PictureRequest visible;
    visible.visibleSize = QSize(320, 240);
    visible.centred = true;
    PictureRequest stretched;
    stretched.scaledSize = QSize(1280, 960);
    for (const PictureRequest& request : {PictureRequest(), visible, stretched}) {
        QVERIFY(!LoadPicture(whole, request).isNull());
        QVERIFY(!LoadPicture(motion, request).isNull());
        QVERIFY(LoadPicture(cut, request).isNull());
    }
}

void TestPictures::notAFile()
{
    QVERIFY(LoadPicture(QString()).isNull());
    QVERIFY(LoadPicture(path("missing.bmp")).isNull());
    QDir(m_dir.path()).mkpath("folder.jpg");
    QVERIFY(LoadPicture(path("folder.jpg")).isNull());
    QVERIFY(!PictureSize(path("folder.jpg")).isValid());
}

void TestPictures::hostileFilesBounded_data()
{
    QTest::addColumn<QString>("name");
    for (const auto& [name, kind] : hostileFiles())
        QTest::newRow(qPrintable(name)) << name;
}

void TestPictures::hostileFilesBounded()
{
    // Each once held the screen saver for seconds to minutes or swelled it by
    // hundreds of megabytes: now each gives a sound picture or none, and the
    // loader comes back (its helper is bounded in time and memory).
    QFETCH(QString, name);
    QString kind;
    for (const auto& [n, k] : hostileFiles())
        if (n == name)
            kind = k;
    const QString file = write("hostile." + kind, hostile(name));
    QVERIFY(QFileInfo(file).size() < 40 * 1024);
    PictureRequest visible;
    visible.visibleSize = QSize(800, 600);
    visible.centred = true;
    PictureRequest stretched;
    stretched.scaledSize = QSize(800, 600);
    for (const PictureRequest& request : {visible, stretched}) {
        const LoadedPicture picture = LoadPicture(file, request);
        if (picture.isNull())
            continue;
        QVERIFY(picture.image.sizeInBytes() <= qint64(kMaxDecodedMegabytes) * 1024 * 1024);
        QVERIFY(QRect(QPoint(0, 0), picture.size).contains(picture.part));
    }
    QCOMPARE(runningChildren(), 0);
}

void TestPictures::decodeStoppedWhenNoLongerWanted()
{
    // A metafile that takes libwmf far longer than anyone waits, decoded
    // off this thread: dropping the job stops its helper at once, and
    // nothing is left running.
    const QString file = write("pen.wmf", hugePenEllipse());
    bool delivered = false;
    {
        PictureJob job;
        job.start<LoadedPicture>(
            [file](const PictureJob::Cancelled& cancelled) {
                PictureRequest request;
                request.scaledSize = QSize(1920, 1080);
                return LoadPicture(file, request, &cancelled);
            },
            [&delivered](LoadedPicture) { delivered = true; });
        QVERIFY(job.isBusy());
        QTRY_COMPARE(runningChildren(), 1);
    }
    QTRY_COMPARE(runningChildren(), 0);
    QCoreApplication::processEvents(); // a result would be waiting by now
    QVERIFY(!delivered);
}

void TestPictures::pictureBoxSizesToPictureAndBorder_data()
{
    QTest::addColumn<int>("borderStyle");
    QTest::addColumn<int>("border");
    QTest::newRow("no border") << 0 << 0;
    QTest::newRow("fixed single") << 1 << 2;
}

void TestPictures::pictureBoxSizesToPictureAndBorder()
{
    QFETCH(int, borderStyle);
    QFETCH(int, border);
    PictureBox box;
    box.setBorderStyle(borderStyle);
    box.resize(200, 200);
    box.setPicture(marked(QSize(40, 30), Qt::red, Qt::green, 4));
    // Without AutoSize the box keeps its size.
    QCOMPARE(box.size(), QSize(200, 200));
    box.setAutoSize(true);
    QCOMPARE(box.size(), QSize(40 + 2 * border, 30 + 2 * border));

    const QImage shown = box.grab().toImage();
    QCOMPARE(shown.pixel(border, border), QColor(Qt::green).rgb());
    QCOMPARE(shown.pixel(border + 39, border + 29), QColor(Qt::red).rgb());
    if (border > 0)
        QVERIFY(shown.pixel(0, 0) != QColor(Qt::green).rgb());

    // A larger picture with AutoSize grows the box; clearing it keeps the size.
    box.setPicture(marked(QSize(60, 50), Qt::blue));
    QCOMPARE(box.size(), QSize(60 + 2 * border, 50 + 2 * border));
    box.clearPicture();
    QCOMPARE(box.size(), QSize(60 + 2 * border, 50 + 2 * border));
    QVERIFY(box.Picture().isNull());
}

void TestPictures::pictureBoxShowsPartAtItsPlace()
{
    // A 300 x 200 picture of which only the middle 100 x 100 was decoded: the
    // box is the whole picture's size, the part lies where it belongs.
    LoadedPicture picture;
    picture.size = QSize(300, 200);
    picture.part = QRect(100, 50, 100, 100);
    picture.image = marked(QSize(100, 100), Qt::red, Qt::green, 10);
    PictureBox box;
    box.setBorderStyle(0);
    box.setAutoSize(true);
    box.setBackColor(Qt::white);
    box.setPicture(picture);
    QCOMPARE(box.size(), QSize(300, 200));
    const QImage shown = box.grab().toImage();
    QCOMPARE(shown.pixel(105, 55), QColor(Qt::green).rgb());
    QCOMPARE(shown.pixel(150, 100), QColor(Qt::red).rgb());
    QCOMPARE(shown.pixel(10, 10), QColor(Qt::white).rgb());
}

void TestPictures::imageBoxStretches()
{
    ImageBox image;
    image.setStretch(true);
    image.setGeometry(0, 0, 100, 50);
    image.setPicture(marked(QSize(10, 10), Qt::red, Qt::green, 5));
    QCOMPARE(image.size(), QSize(100, 50));
    QImage shown = image.grab().toImage();
    QCOMPARE(shown.pixel(10, 10), QColor(Qt::green).rgb());
    QCOMPARE(shown.pixel(90, 40), QColor(Qt::red).rgb());

    // A picture decoded at the control's size is drawn as it is.
    LoadedPicture atSize;
    atSize.size = QSize(10, 10);
    atSize.part = QRect(0, 0, 10, 10);
    atSize.image = marked(QSize(100, 50), Qt::blue, Qt::green, 20);
    image.setPicture(atSize);
    shown = image.grab().toImage();
    QCOMPARE(shown.pixel(19, 19), QColor(Qt::green).rgb());
    QCOMPARE(shown.pixel(21, 21), QColor(Qt::blue).rgb());

    ImageBox own;
    own.setPicture(marked(QSize(30, 20), Qt::red));
    QCOMPARE(own.size(), QSize(30, 20));
}

void TestPictures::pictureFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("picture");
    QTest::newRow("upper case") << "SUNSET.JPG" << true;
    QTest::newRow("bmp") << "tile.bmp" << true;
    QTest::newRow("mixed case wmf") << "drawing.Wmf" << true;
    QTest::newRow("no dot") << "mygif" << true;
    QTest::newRow("jpeg") << "photo.jpeg" << true;
    QTest::newRow("jpe") << "photo.JPE" << true;
    QTest::newRow("png") << "icon.png" << true;
    QTest::newRow("webp") << "shot.webp" << true;
    QTest::newRow("tif and tiff") << "scan.TIF" << true;
    QTest::newRow("tiff") << "scan.tiff" << true;
    QTest::newRow("phone photo") << "IMG_0001.HEIC" << true;
    QTest::newRow("heif") << "burst.heif" << true;
    QTest::newRow("avif") << "web.avif" << true;
    QTest::newRow("a new ending needs its dot") << "myheic" << false;
    QTest::newRow("only the ending") << ".png" << false;
    QTest::newRow("text") << "readme.txt" << false;
    QTest::newRow("empty") << "" << false;
}

void TestPictures::pictureFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, picture);
    QCOMPARE(IsPictureFileName(name), picture);
}

namespace {
class PaintCounter : public QWidget {
public:
    int paints = 0;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        painted += event->region();
    }
};
} // namespace

void TestPictures::updatesPacedToFrames()
{
    PaintCounter widget;
    widget.resize(200, 200);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QCoreApplication::processEvents();
    widget.paints = 0;
    widget.painted = QRegion();

    // A long frame, so that nothing here depends on the machine's speed.
    UpdatePacer pacer(&widget, 1000);
    pacer.update(QRect(0, 0, 10, 10)); // the first is shown at once
    QCoreApplication::processEvents();
    QCOMPARE(widget.paints, 1);
    pacer.update(QRect(20, 20, 10, 10)); // within the frame: held back...
    pacer.update(QRect(40, 40, 10, 10));
    QCoreApplication::processEvents();
    QCOMPARE(widget.paints, 1);
    QTRY_COMPARE(widget.paints, 2); // ...and shown together when it ends
    QVERIFY(widget.painted.contains(QRect(20, 20, 10, 10)));
    QVERIFY(widget.painted.contains(QRect(40, 40, 10, 10)));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
