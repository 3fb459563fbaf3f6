// What comes over every kind of picture the engine shows: a move of the pointer
// across one that covers the screen, and damaged files wherever a picture is
// shown.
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

class TestOverPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void movesOverPicturesEnd_data();
    void movesOverPicturesEnd();
    void damagedFilesKeepItRunning_data();
    void damagedFilesKeepItRunning();
    void slideShowOverDamagedFiles();
};

void TestOverPictures::initTestCase()
{
    QLoggingCategory::setFilterRules("qt.gui.imageio*=false");
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 800, 600));
}

void TestOverPictures::movesOverPicturesEnd_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("centred photo as large as the screen") << "centred";
    QTest::newRow("stretched slide") << "slide";
}

// A move of 60 pixels wakes the screen saver even where a picture covers the
// whole screen.
void TestOverPictures::movesOverPicturesEnd()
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

void TestOverPictures::damagedFilesKeepItRunning_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("fault");
    for (const QString& kind : kKinds)
        for (Fault fault : allFaults())
            QTest::newRow(qPrintable(kind + " " + faultName(fault))) << kind << int(fault);
}

void TestOverPictures::damagedFilesKeepItRunning()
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

void TestOverPictures::slideShowOverDamagedFiles()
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

ENGINE_TEST_MAIN(TestOverPictures)

#include "tst_overpictures.moc"
