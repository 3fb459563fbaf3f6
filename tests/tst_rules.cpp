// The engine's rules of motion, order and layout, apart from any window.
#include "picturelayout.h"
#include "rules.h"
#include "slideorder.h"

#include <QtTest>

#include <algorithm>

// Checks the motion, order and layout functions by calling them with plain numbers and comparing
// the results, with no window, timer or picture file involved. Qt Test pairs each slot whose name
// ends in _data with the slot of the same name without it, and runs that slot once per row. The
// columns are fetched by name, so a column's name and type must match its QFETCH. Rows do not
// depend on one another; where the order of calls matters, as with SlideOrder, one test function
// makes the whole sequence of calls on a single object.
class TestRules : public QObject
{
    Q_OBJECT
private slots:
    void speedRule_data();
    void speedRule();
    void floatAxisTick_data();
    void floatAxisTick();
    void movieAxisStep_data();
    void movieAxisStep();
    void nextTile_data();
    void nextTile();
    void nextSlideIndex_data();
    void nextSlideIndex();
    void stretchedGeometry_data();
    void stretchedGeometry();
    void wholeGeometry_data();
    void wholeGeometry();
    void panZoomFrames_data();
    void panZoomFrames();
    void slideOrderByName_data();
    void slideOrderByName();
    void shuffledRounds();
};

// Below 100 the interval is 100 minus the speed, so 1 gives 99 ms and -5 gives 105 ms. From 100 on
// the speed is itself the interval.
void TestRules::speedRule_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("interval");
    QTest::newRow("nothing stored") << 0 << 100;
    QTest::newRow("slowest") << 1 << 99;
    QTest::newRow("fastest") << 99 << 1;
    // The boundary between the two cases: the subtraction would give 0 ms here, and a negative
    // interval for 250.
    QTest::newRow("100 is itself") << 100 << 100;
    QTest::newRow("above 100") << 250 << 250;
    QTest::newRow("negative") << -5 << 105;
}

void TestRules::speedRule()
{
    QFETCH(int, speed);
    QFETCH(int, interval);
    // The columns hold int and are narrowed here, so a row's speed must lie within -32768 to 32767
    // or another value would be tested.
    QCOMPARE(SpeedIntervalMs(int16_t(speed)), interval);
}

// The position moves first, and the edges are then judged at the new place. From 603 a step of 5
// gives 608, and 608 + 32 = 640 only touches the limit, so the step stays. From 604 it gives 609,
// whose far side is 641, so the step turns to -5. The position is not pulled back inside: 609 and
// -1 are kept as they are.
void TestRules::floatAxisTick_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("imageStep");
    QTest::addColumn<int>("newPosition");
    QTest::addColumn<int>("newStep");
    QTest::newRow("inside") << 10 << 5 << 32 << 640 << 5 << 15 << 5;
    QTest::newRow("lands on far edge") << 603 << 5 << 32 << 640 << 5 << 608 << 5;
    QTest::newRow("one past far edge") << 604 << 5 << 32 << 640 << 5 << 609 << -5;
    QTest::newRow("lands on near edge") << 5 << -5 << 32 << 640 << 5 << 0 << -5;
    QTest::newRow("one past near edge") << 4 << -5 << 32 << 640 << 5 << -1 << 5;
    // An image larger than the screen can be past both edges at once: 1 - 5 = -4 is below 0, and
    // -4 + 700 = 696 is above 640. The near edge decides, so the step is positive.
    QTest::newRow("both: near wins") << 1 << -5 << 700 << 640 << 5 << -4 << 5;
    // The old step of 3 differs from the image step of 5 to show which one is used: the far edge
    // gives -5, not -3.
    QTest::newRow("set, not negated") << 620 << 3 << 32 << 640 << 5 << 623 << -5;
    // 32000 + 32767 = 64767 does not fit in 16 bits. It must stop at 32767; wrapped round it would
    // be negative and look like the near edge.
    QTest::newRow("held to 16 bits") << 32000 << 32767 << 32 << 640 << 32767 << 32767 << -32767;
    // The near edge sets the step to the image step as given, even a negative one. Its positive
    // counterpart, 32768, would not fit in 16 bits.
    QTest::newRow("smallest step") << 0 << -32768 << 32 << 640 << -32768 << -32768 << -32768;
}

void TestRules::floatAxisTick()
{
    QFETCH(int, position);
    QFETCH(int, step);
    QFETCH(int, extent);
    QFETCH(int, limit);
    QFETCH(int, imageStep);
    QFETCH(int, newPosition);
    QFETCH(int, newStep);
    const FloatAxis axis =
        FloatAxisTick({int16_t(position), int16_t(step)}, extent, limit, int16_t(imageStep));
    QCOMPARE(int(axis.position), newPosition);
    QCOMPARE(int(axis.step), newStep);
}

// Unlike the floating image's rule, this one returns just a step, judged at the position passed
// in, and turns the step by negating it. 9000 + 3000 = 12000 touches the limit and changes
// nothing; 9000.5 goes past it and turns 30 into -30.
void TestRules::movieAxisStep_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("extent");
    QTest::addColumn<double>("limit");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("newStep");
    QTest::newRow("inside") << 100.0 << 3000.0 << 12000.0 << 30 << 30;
    QTest::newRow("touches far edge") << 9000.0 << 3000.0 << 12000.0 << 30 << 30;
    QTest::newRow("past far edge") << 9000.5 << 3000.0 << 12000.0 << 30 << -30;
    QTest::newRow("at near edge") << 0.0 << 3000.0 << 12000.0 << -30 << -30;
    QTest::newRow("past near edge") << -0.5 << 3000.0 << 12000.0 << -30 << 30;
    // Both edges are passed, as -10 is below 0 and -10 + 13000 = 12990 is above 12000. Two
    // negations leave -30 as it was, where the floating image's rule would let the near edge win.
    QTest::newRow("both cancel") << -10.0 << 13000.0 << 12000.0 << -30 << -30;
}

void TestRules::movieAxisStep()
{
    QFETCH(double, position);
    QFETCH(double, extent);
    QFETCH(double, limit);
    QFETCH(int, step);
    QFETCH(int, newStep);
    QCOMPARE(int(MovieAxisStep(position, extent, limit, int16_t(step))), newStep);
}

void TestRules::nextTile_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QPoint>("next");
    QTest::addColumn<bool>("done");
    // Boxes of 104 x 54 in an 800 x 600 window.
    QTest::newRow("along the row") << 1 << 1 << QPoint(105, 1) << false;
    QTest::newRow("lands on the right edge") << 696 << 1 << QPoint(800, 1) << false;
    // 697 + 104 = 801 is past 800, so the next tile starts a new row: x returns to 1, not 0, and y
    // becomes 1 + 54 = 55. At exactly 800 the row still goes on.
    QTest::newRow("past the right edge") << 697 << 1 << QPoint(1, 55) << false;
    QTest::newRow("last row lands on the bottom") << 729 << 546 << QPoint(1, 600) << false;
    // The end is judged by the new row's top: 547 + 54 = 601 is past 600 and ends the tiling,
    // while 600 in the row above does not.
    QTest::newRow("past the bottom") << 729 << 547 << QPoint(1, 601) << true;
    // Both sums come to 32804 and are held at 32767. Wrapped to negative numbers they would seem
    // to lie inside the window, and the tiling would not end.
    QTest::newRow("held to 16 bits") << 32700 << 32750 << QPoint(1, 32767) << true;
}

void TestRules::nextTile()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QPoint, next);
    QFETCH(bool, done);
    const TileStep step = NextTile(int16_t(x), int16_t(y), 104, 54, 800, 600);
    QCOMPARE(QPoint(step.x, step.y), next);
    QCOMPARE(step.done, done);
}

// Slides count from 1, and index 0 stands for the place before the first. After the last slide
// comes 1 again, never 0.
void TestRules::nextSlideIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("next");
    QTest::newRow("first") << 0 << 3 << 1;
    QTest::newRow("on") << 1 << 3 << 2;
    QTest::newRow("last to first") << 3 << 3 << 1;
    QTest::newRow("one slide") << 1 << 1 << 1;
    QTest::newRow("largest list") << 32767 << 32767 << 1;
}

void TestRules::nextSlideIndex()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(int, next);
    QCOMPARE(NextSlideIndex(index, count), next);
}

// A picture wider than tall fills the screen's width, others fill its height, and the slide is
// centred on the other axis. The 300 x 400 portrait becomes 450 x 600, with (800 - 450) / 2 = 175
// at its left.
void TestRules::stretchedGeometry_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<QRect>("slide");
    QTest::newRow("4:3 on 4:3") << QSize(400, 300) << QSize(800, 600) << 15.0
                                << QRect(0, 0, 800, 600);
    QTest::newRow("portrait") << QSize(300, 400) << QSize(800, 600) << 15.0
                              << QRect(175, 0, 450, 600);
    // Filling the width makes this one 800 x 720, taller than the screen, so its top is (600 -
    // 720) / 2 = -60 and both ends are cut off.
    QTest::newRow("landscape less wide than the screen")
        << QSize(500, 450) << QSize(800, 600) << 15.0 << QRect(0, -60, 800, 720);
    QTest::newRow("square") << QSize(50, 50) << QSize(800, 600) << 15.0 << QRect(100, 0, 600, 600);
    QTest::newRow("panorama") << QSize(6000, 1000) << QSize(1920, 1080) << 15.0
                              << QRect(0, 380, 1920, 320);
    // 1280 x 1024 at 120 DPI (12 twips a pixel): 15360 x 1000 / 1500 = 10240
    // twips, 853.33 pixels; top (1024 - 853) / 2 = 85.5, to even.
    QTest::newRow("another dpi") << QSize(1500, 1000) << QSize(1280, 1024) << 12.0
                                 << QRect(0, 86, 1280, 853);
    // 800 / 30000 rounds to a height of 0. The rectangle keeps its place and width, unlike the
    // null one given for no picture.
    QTest::newRow("too thin to show")
        << QSize(30000, 1) << QSize(800, 600) << 15.0 << QRect(0, 300, 800, 0);
    QTest::newRow("no picture") << QSize() << QSize(800, 600) << 15.0 << QRect();
}

void TestRules::stretchedGeometry()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, screen);
    QFETCH(double, twipsPerPixel);
    QFETCH(QRect, slide);
    QCOMPARE(StretchedSlideRect(picture, screen.width(), screen.height(), twipsPerPixel), slide);
}

// Here the whole picture must fit, so the tighter axis sets the scale. 4032 x 3024 on 1920 x 1080
// is bound by the height: 1080 x 4 / 3 = 1440 wide, leaving 240 on each side.
void TestRules::wholeGeometry_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QRect>("slide");
    QTest::newRow("phone photo on a wide screen")
        << QSize(4032, 3024) << QSize(1920, 1080) << QRect(240, 0, 1440, 1080);
    QTest::newRow("portrait phone photo")
        << QSize(3024, 4032) << QSize(1920, 1080) << QRect(555, 0, 810, 1080);
    QTest::newRow("panorama") << QSize(6000, 1000) << QSize(1920, 1080) << QRect(0, 380, 1920, 320);
    QTest::newRow("small, enlarged") << QSize(40, 30) << QSize(800, 600) << QRect(0, 0, 800, 600);
    // The height would be 800 / 10000 = 0.08 of a pixel, but at least one pixel is kept, where the
    // stretched rule gives 0.
    QTest::newRow("a thread") << QSize(10000, 1) << QSize(800, 600) << QRect(0, 300, 800, 1);
    QTest::newRow("no picture") << QSize() << QSize(800, 600) << QRect();
}

void TestRules::wholeGeometry()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, screen);
    QFETCH(QRect, slide);
    QCOMPARE(WholeSlideRect(picture, screen.width(), screen.height()), slide);
}

// The focus shares out what the close part leaves over, 100 across and 50 down: 0.5 puts it at
// 50,25 and 1.0 at 100,50. Focus and progress outside 0 to 1 are held to that range, so the part
// stays within the picture.
void TestRules::panZoomFrames_data()
{
    QTest::addColumn<double>("focusX");
    QTest::addColumn<double>("focusY");
    QTest::addColumn<bool>("zoomIn");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QRectF>("shown");
    // A 1100x550 picture, zoomed a tenth: the close part is 1000x500.
    QTest::newRow("zooming in: whole first") << 0.5 << 0.5 << true << 0.0 << QRectF(0, 0, 1100, 550);
    QTest::newRow("zooming in: the middle last") << 0.5 << 0.5 << true << 1.0 << QRectF(50, 25, 1000, 500);
    QTest::newRow("halfway, evenly") << 0.5 << 0.5 << true << 0.5 << QRectF(25, 12.5, 1050, 525);
    QTest::newRow("top-left corner") << 0.0 << 0.0 << true << 1.0 << QRectF(0, 0, 1000, 500);
    QTest::newRow("bottom-right corner") << 1.0 << 1.0 << true << 1.0 << QRectF(100, 50, 1000, 500);
    QTest::newRow("zooming out: the part first") << 1.0 << 0.0 << false << 0.0 << QRectF(100, 0, 1000, 500);
    QTest::newRow("zooming out: whole last") << 1.0 << 0.0 << false << 1.0 << QRectF(0, 0, 1100, 550);
    QTest::newRow("past the end stays whole") << 0.3 << 0.7 << false << 1.5 << QRectF(0, 0, 1100, 550);
    QTest::newRow("focus off the picture: its edge") << 2.0 << -1.0 << true << 1.0 << QRectF(100, 0, 1000, 500);
}

// A drifting slide starts or ends whole and never shows past its edge.
void TestRules::panZoomFrames()
{
    QFETCH(double, focusX);
    QFETCH(double, focusY);
    QFETCH(bool, zoomIn);
    QFETCH(double, progress);
    QFETCH(QRectF, shown);
    PanZoom motion;
    motion.zoom = 1.1;
    motion.focusX = focusX;
    motion.focusY = focusY;
    motion.zoomIn = zoomIn;
    const QRectF part = PanZoomSource(QSizeF(1100, 550), motion, progress);
    // 1100 / 1.1 need not come out as exactly 1000 in floating point, hence a small tolerance.
    const auto close = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    QVERIFY2(close(part.x(), shown.x()) && close(part.y(), shown.y()) && close(part.width(), shown.width()) &&
                 close(part.height(), shown.height()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(part.x()).arg(part.y()).arg(part.width()).arg(part.height())));
}

void TestRules::slideOrderByName_data()
{
    // Each step: pictures known, listing complete, the position expected.
    QTest::addColumn<int>("startAfter");
    QTest::addColumn<QList<QPoint>>("steps"); // x: known, y: complete
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("round and round")
        << 0 << QList<QPoint>{{3, 1}, {3, 1}, {3, 1}, {3, 1}} << QList<int>{1, 2, 3, 1};
    QTest::newRow("from a starting place")
        << 2 << QList<QPoint>{{3, 1}, {3, 1}} << QList<int>{3, 1};
    // With one picture known and the listing unfinished, the second call gives 0, meaning nothing
    // to show yet, rather than starting over. The place is kept: once a second picture is known it
    // gives 2, and goes back to 1 when the listing is complete.
    QTest::newRow("waits at the end of a growing list")
        << 0 << QList<QPoint>{{1, 0}, {1, 0}, {2, 0}, {2, 1}} << QList<int>{1, 0, 2, 1};
    QTest::newRow("nothing known") << 0 << QList<QPoint>{{0, 0}, {0, 1}} << QList<int>{0, 0};
}

void TestRules::slideOrderByName()
{
    QFETCH(int, startAfter);
    QFETCH(QList<QPoint>, steps);
    QFETCH(QList<int>, positions);
    // One object serves the whole row, since each answer depends on the calls before it.
    SlideOrder order(false, startAfter);
    QList<int> given;
    for (const QPoint& step : steps)
        given << order.next(step.x(), step.y() != 0);
    QCOMPARE(given, positions);
}

// Every picture once a round, never the same twice in a row, and pictures
// listed during a round join it.
void TestRules::shuffledRounds()
{
    SlideOrder order(true);
    QList<int> shown;
    for (int i = 0; i < 4; ++i)
        shown << order.next(4, false);
    QCOMPARE(order.next(4, false), 0); // all given, more may come
    for (int i = 0; i < 2; ++i)
        shown << order.next(6, false); // two more listed: they are this round's
    QCOMPARE(order.next(6, false), 0);
    // A copy is sorted, because the last entry of shown must remain the picture given last for the
    // comparison in the rounds below.
    QList<int> first = shown;
    std::sort(first.begin(), first.end());
    QCOMPARE(first, (QList<int>{1, 2, 3, 4, 5, 6}));
    bool namesOrder = true;
    for (int round = 0; round < 20; ++round) {
        QList<int> cycle;
        for (int i = 0; i < 6; ++i) {
            const int next = order.next(6, true);
            // At the start of a round this compares with the last picture of the round before, the
            // one place where a fresh shuffle could repeat a picture.
            QVERIFY(next != shown.last());
            shown << next;
            cycle << next;
        }
        namesOrder = namesOrder && cycle == QList<int>{1, 2, 3, 4, 5, 6};
        std::sort(cycle.begin(), cycle.end());
        QCOMPARE(cycle, (QList<int>{1, 2, 3, 4, 5, 6}));
    }
    // One shuffled round may fall in name order by chance, so the test fails only if all 20 do.
    QVERIFY(!namesOrder);
}

// No application object is created, so a test added here cannot rely on widgets or a running event
// loop.
QTEST_APPLESS_MAIN(TestRules)
#include "tst_rules.moc"
