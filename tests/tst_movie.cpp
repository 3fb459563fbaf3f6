// The engine's movie: placed, bounced and replayed at the next display size.
// The offscreen screen is 800x800 pixels at 15 twips per pixel; the fixture
// movies are 160x120.
#include "engineparts.h"
#include "frmscreensaver.h"
#include "media/activemovie.h"
#include "monitorlayout.h"
#include "saverfixture.h"
#include "testsupport.h"
#include "timer.h"
#include "uiservice.h"

#include <QFile>
#include <QtTest>

#include <memory>

namespace {

ActiveMovie* movieControl(const frmScreenSaver& form) { return engineControl<ActiveMovie>(form, "ActiveMovie1"); }
Timer* movieTimer(const frmScreenSaver& form) { return engineTimer(form, "TimerMovie"); }
void movieTick(const frmScreenSaver& form) { tick(form, "TimerMovie"); }

constexpr int kEndTimeout = 20000;
constexpr double kTpp = 15; // twips per pixel offscreen
constexpr double kScreenTwips = 800 * kTpp;

// What the movie control showed after each change to stopped, once the
// engine's handler had run.
struct Shown {
    int windowSize;
    QRect geometry;
    double left, top;
    ActiveMovie::State stateAfter;
    QImage screen;
};

struct MovieEngine : SaverFixture {
    MovieEngine(const QString& file, bool centred, const QString& step = "30")
    {
        store.writeColourSaver({{"Foreground", "Movie"},
                                {"ForegroundImageFileName", file},
                                {"ForegroundMovieCentered", centred ? "True" : "False"},
                                {"ImageSpeed", "50"},
                                {"ImageStep", step}});
        started = run();
        // Connected after the engine's own handler, so it sees the result.
        QObject::connect(movieControl(form), &ActiveMovie::StateChange, &form,
                         [this](ActiveMovie::State, ActiveMovie::State newState) {
                             if (newState != ActiveMovie::State::Stopped)
                                 return;
                             ActiveMovie* movie = movieControl(form);
                             shown.push_back({movie->MovieWindowSize(), movie->geometry(), movie->Left(),
                                              movie->Top(), movie->CurrentState(),
                                              grabScreen ? form.grab().toImage() : QImage()});
                         });
    }

    // Once the file is open (the first change to stopped): takes the engine's
    // handler away, so that the test alone moves the movie.
    void detach()
    {
        QObject::disconnect(movieControl(form), &ActiveMovie::StateChange, dynamic_cast<QObject*>(form.foreground()),
                            nullptr);
    }

    bool started = false;
    bool grabScreen = false;
    std::vector<Shown> shown;
};

} // namespace

class TestMovie : public QObject {
    Q_OBJECT
private slots:
    void centredAtEachSize_data();
    void centredAtEachSize();
    void portraitMovieTurned();
    void bounceSteps_data();
    void bounceSteps();
    void bounceEdges_data();
    void bounceEdges();
    void bounceBackToCornerAtEachEnd();
    void biggerThanScreenSweeps();
    void windowSizeOutOfRangeKept();
    void noMovieKeepsRunning_data();
    void noMovieKeepsRunning();
    void keyHidesBeforeTheMovieIsTakenDown();
    void movesOverTheMovieEnd();
};

void TestMovie::centredAtEachSize_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("avi") << dataFile("red.avi") << QColor(Qt::red);
    QTest::newRow("mpg") << dataFile("green.mpg") << QColor(Qt::green);
    QTest::newRow("mov") << dataFile("blue.mov") << QColor(Qt::blue);
}

void TestMovie::centredAtEachSize()
{
    QFETCH(QString, file);
    QFETCH(QColor, colour);
    MovieEngine engine(file, true);
    engine.grabScreen = true;
    QVERIFY(engine.started);
    QCOMPARE(movieTimer(engine.form)->Interval(), 0); // a centred movie never moves

    // Opened, then two ends: each steps the size on from 0 and centres again.
    QTRY_VERIFY_WITH_TIMEOUT(engine.shown.size() >= 3, 3 * kEndTimeout);
    const QSize sizes[] = {{80, 60}, {320, 240}, {231, 173}};
    for (int i = 0; i < 3; ++i) {
        const Shown& shown = engine.shown[i];
        QCOMPARE(shown.windowSize, i + 1);
        QCOMPARE(shown.geometry.size(), sizes[i]);
        QCOMPARE(shown.left, (kScreenTwips - sizes[i].width() * kTpp) / 2);
        QCOMPARE(shown.top, (kScreenTwips - sizes[i].height() * kTpp) / 2);
        QVERIFY(std::abs(shown.geometry.center().x() - 400) <= 1);
        QVERIFY(std::abs(shown.geometry.center().y() - 400) <= 1);
        QCOMPARE(shown.stateAfter, ActiveMovie::State::Running);
        if (i == 0)
            continue; // before the first play no frame need be on screen yet
        // The movie's picture fills its place; the black background is around it.
        const QRect place = shown.geometry;
        QVERIFY2(near(shown.screen.pixelColor(place.center()), colour),
                 qPrintable(shown.screen.pixelColor(place.center()).name()));
        QVERIFY(near(shown.screen.pixelColor(place.topLeft() + QPoint(2, 2)), colour));
        QVERIFY(near(shown.screen.pixelColor(place.bottomRight() - QPoint(2, 2)), colour));
        QCOMPARE(shown.screen.pixelColor(place.left() - 3, place.center().y()), QColor(Qt::black));
        QCOMPARE(shown.screen.pixelColor(place.center().x(), place.bottom() + 3), QColor(Qt::black));
    }
}

// A phone's upright movie is stored on its side with a tag that turns it:
// its red half on the left of the stored frame shows on top, as filmed, and
// its place is upright.
void TestMovie::portraitMovieTurned()
{
    MovieEngine engine(dataFile("portrait.mp4"), true);
    engine.grabScreen = true;
    QVERIFY(engine.started);
    QTRY_VERIFY_WITH_TIMEOUT(engine.shown.size() >= 2, 2 * kEndTimeout);
    const Shown& shown = engine.shown[1];
    QCOMPARE(shown.geometry.size(), QSize(480, 640)); // its second size: twice its own, 240 x 320
    const QRect place = shown.geometry;
    QVERIFY2(near(shown.screen.pixelColor(place.center().x(), place.top() + place.height() / 4), Qt::red),
             qPrintable(shown.screen.pixelColor(place.center().x(), place.top() + place.height() / 4).name()));
    QVERIFY(near(shown.screen.pixelColor(place.center().x(), place.bottom() - place.height() / 4), Qt::blue));
}

void TestMovie::bounceSteps_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<double>("expectedTwips");
    QTest::addColumn<int>("expectedPixels");
    QTest::newRow("30 twips, one tick") << "30" << 1 << 30.0 << 2;
    QTest::newRow("5 twips, one tick: under a pixel") << "5" << 1 << 5.0 << 0;
    QTest::newRow("5 twips, three ticks add up") << "5" << 3 << 15.0 << 1;
    QTest::newRow("no step stays in the corner") << "0" << 4 << 0.0 << 0;
}

void TestMovie::bounceSteps()
{
    QFETCH(QString, step);
    QFETCH(int, ticks);
    QFETCH(double, expectedTwips);
    QFETCH(int, expectedPixels);
    MovieEngine engine(dataFile("red.avi"), false, step);
    QVERIFY(engine.started);
    QCOMPARE(movieTimer(engine.form)->Interval(), 50); // 100 - speed 50
    movieTimer(engine.form)->setEnabled(false);        // the test ticks it
    QTRY_VERIFY_WITH_TIMEOUT(!engine.shown.empty(), kEndTimeout);
    engine.detach();
    QCOMPARE(movieControl(engine.form)->Left(), 0.0);
    QCOMPARE(movieControl(engine.form)->Top(), 0.0);

    for (int i = 0; i < ticks; ++i)
        movieTick(engine.form);
    ActiveMovie* movie = movieControl(engine.form);
    QCOMPARE(movie->Left(), expectedTwips);
    QCOMPARE(movie->Top(), expectedTwips);
    QCOMPARE(movie->pos(), QPoint(expectedPixels, expectedPixels));
}

void TestMovie::bounceEdges_data()
{
    // The movie at its own size, 160x120 pixels: 2400x1800 twips on a screen
    // of 12000x12000. An edge that is only touched is not yet crossed: the
    // movie goes on; one twip further and the step turns. The first tick
    // takes the chosen step on both axes.
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<QString>("step");
    QTest::addColumn<double>("expectedLeft");
    QTest::addColumn<double>("expectedTop");
    const double farLeft = kScreenTwips - 160 * kTpp, farTop = kScreenTwips - 120 * kTpp;
    QTest::newRow("right edge touched, goes on") << farLeft << 3000.0 << "30" << farLeft + 30 << 3030.0;
    QTest::newRow("right edge crossed, turns") << farLeft + 1 << 3000.0 << "30" << farLeft + 1 - 30 << 3030.0;
    QTest::newRow("left edge touched, goes on") << 0.0 << 3000.0 << "-30" << -30.0 << 2970.0;
    QTest::newRow("left edge crossed, turns") << -1.0 << 3000.0 << "-30" << 29.0 << 2970.0;
    QTest::newRow("bottom edge touched, goes on") << 3000.0 << farTop << "30" << 3030.0 << farTop + 30;
    QTest::newRow("bottom edge crossed, turns") << 3000.0 << farTop + 1 << "30" << 3030.0 << farTop + 1 - 30;
    QTest::newRow("top edge touched, goes on") << 3000.0 << 0.0 << "-30" << 2970.0 << -30.0;
    QTest::newRow("top edge crossed, turns") << 3000.0 << -1.0 << "-30" << 2970.0 << 29.0;
}

void TestMovie::bounceEdges()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(QString, step);
    QFETCH(double, expectedLeft);
    QFETCH(double, expectedTop);
    MovieEngine engine(dataFile("red.avi"), false, step);
    QVERIFY(engine.started);
    movieTimer(engine.form)->setEnabled(false);
    QTRY_VERIFY_WITH_TIMEOUT(!engine.shown.empty(), kEndTimeout);
    engine.detach();
    ActiveMovie* movie = movieControl(engine.form);
    movie->setMovieWindowSize(0);
    QCOMPARE(movie->size(), QSize(160, 120));

    movie->Move(left, top);
    movieTick(engine.form);
    QCOMPARE(movie->Left(), expectedLeft);
    QCOMPARE(movie->Top(), expectedTop);
}

void TestMovie::bounceBackToCornerAtEachEnd()
{
    MovieEngine engine(dataFile("red.avi"), false, "30");
    QVERIFY(engine.started);
    QTRY_VERIFY_WITH_TIMEOUT(engine.shown.size() >= 3, 3 * kEndTimeout);
    // The timer moved it between the ends; each end puts it back in the
    // corner and it goes on in the direction it had.
    for (const Shown& shown : engine.shown) {
        QCOMPARE(shown.left, 0.0);
        QCOMPARE(shown.top, 0.0);
        QCOMPARE(shown.stateAfter, ActiveMovie::State::Running);
    }
    movieTimer(engine.form)->setEnabled(false);
    ActiveMovie* movie = movieControl(engine.form);
    const double left = movie->Left(), top = movie->Top();
    movieTick(engine.form);
    QCOMPARE(movie->Left(), left + 30);
    QCOMPARE(movie->Top(), top + 30);
}

void TestMovie::biggerThanScreenSweeps()
{
    // A 100x100 screen under a 320x240 movie: 1500 twips against 4800x3600.
    OneMonitor monitor(QSize(100, 100));
    MovieEngine engine(dataFile("red.avi"), false, "30");
    QVERIFY(engine.started);
    movieTimer(engine.form)->setEnabled(false);
    QTRY_VERIFY_WITH_TIMEOUT(!engine.shown.empty(), kEndTimeout);
    engine.detach();
    frmScreenSaver& form = engine.form;
    ActiveMovie* movie = movieControl(form);
    movie->setMovieWindowSize(2);
    QCOMPARE(movie->size(), QSize(320, 240));
    movie->Move(0, 0);

    double minLeft = 0, maxLeft = 0, minTop = 0, maxTop = 0;
    for (int tick = 0; tick < 400; ++tick) {
        movieTick(form);
        const double left = movie->Left(), top = movie->Top();
        // It always covers the screen, never leaving an edge uncovered.
        QVERIFY(left <= 0 && left + movie->Width() >= 1500);
        QVERIFY(top <= 0 && top + movie->Height() >= 1500);
        minLeft = std::min(minLeft, left);
        maxLeft = std::max(maxLeft, left);
        minTop = std::min(minTop, top);
        maxTop = std::max(maxTop, top);
    }
    QCOMPARE(minLeft, 1500.0 - 4800);
    QCOMPARE(maxLeft, 0.0);
    QCOMPARE(minTop, 1500.0 - 3600);
    QCOMPARE(maxTop, 0.0);
}

void TestMovie::windowSizeOutOfRangeKept()
{
    MovieEngine engine(dataFile("red.avi"), true);
    QVERIFY(engine.started);
    QTRY_VERIFY_WITH_TIMEOUT(!engine.shown.empty(), kEndTimeout);
    movieControl(engine.form)->setMovieWindowSize(7);
    QTRY_VERIFY_WITH_TIMEOUT(engine.shown.size() >= 2, kEndTimeout);
    const Shown& shown = engine.shown[1];
    QCOMPARE(shown.windowSize, 7);
    QCOMPARE(shown.geometry, QRect(320, 340, 160, 120)); // own size, centred
    QCOMPARE(shown.stateAfter, ActiveMovie::State::Running);                         // and played again
}

void TestMovie::noMovieKeepsRunning_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("centred");
    QTest::newRow("text named avi, bouncing") << "just text\n" << false;
    QTest::newRow("text named avi, centred") << "just text\n" << true;
    QTest::newRow("missing") << QString() << false;
}

void TestMovie::noMovieKeepsRunning()
{
    QFETCH(QString, content);
    QFETCH(bool, centred);
    QTemporaryDir dir;
    const QString file = dir.filePath("clip.avi");
    if (!content.isNull()) {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(content.toUtf8());
    }
    MovieEngine engine(file, centred);
    QVERIFY(engine.started);
    QVERIFY(engine.ui.messages.isEmpty());
    ActiveMovie* movie = movieControl(engine.form);
    QCOMPARE(movie->CurrentState(), ActiveMovie::State::Stopped);
    QVERIFY(movie->isHidden());
    // The bounce timer still ticks harmlessly; nothing is ever played.
    for (int i = 0; i < 5; ++i)
        movieTick(engine.form);
    QVERIFY(engine.shown.empty());
    QVERIFY(!engine.form.isUnloaded());
}

namespace {
// Notes what the movie control held when the window went off the screen.
class HideWatch : public QObject {
public:
    explicit HideWatch(frmScreenSaver& form) : m_form(form) { form.installEventFilter(this); }
    bool seen = false;
    QString movieThen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_form && event->type() == QEvent::Hide && !seen) {
            seen = true;
            movieThen = movieControl(m_form)->FileName();
        }
        return false;
    }

private:
    frmScreenSaver& m_form;
};
} // namespace

// Taking a playing movie down takes a moment: the screen goes back to the
// user first, then the movie is released.
void TestMovie::keyHidesBeforeTheMovieIsTakenDown()
{
    MovieEngine engine(dataFile("red.avi"), true);
    QVERIFY(engine.started);
    QTRY_VERIFY_WITH_TIMEOUT(movieControl(engine.form)->CurrentState() == ActiveMovie::State::Running, kEndTimeout);
    HideWatch watch(engine.form);
    QTest::keyClick(&engine.form, Qt::Key_X);
    QVERIFY(engine.form.isUnloaded());
    QVERIFY(watch.seen);
    QCOMPARE(watch.movieThen, dataFile("red.avi"));
    QCOMPARE(movieControl(engine.form)->FileName(), QString()); // released after
}

// A click on the movie ends nothing, but a move over it does, as anywhere.
void TestMovie::movesOverTheMovieEnd()
{
    MovieEngine engine(dataFile("red.avi"), true);
    QVERIFY(engine.started);
    ActiveMovie* movie = movieControl(engine.form);
    QTRY_VERIFY_WITH_TIMEOUT(movie->CurrentState() == ActiveMovie::State::Running, kEndTimeout);
    const QPoint centre = movie->rect().center();
    QTest::mouseClick(movie, Qt::LeftButton, {}, centre);
    QTest::mouseMove(movie, centre);
    QVERIFY(!engine.form.isUnloaded());
    QTest::mouseMove(movie, centre + QPoint(0, 40));
    QVERIFY(engine.form.isUnloaded());
}

QTEST_MAIN(TestMovie)
#include "tst_movie.moc"
