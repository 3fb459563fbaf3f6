// The platform's controls: option groups, check values, typed-key filters,
// scroll bar, lines, forms' keys, twips, and the open-file dialog's filters.
#include "controls/checkbox.h"
#include "controls/commandbutton.h"
#include "controls/commondialog.h"
#include "controls/controls.h"
#include "controls/form.h"
#include "controls/frame.h"
#include "controls/hscrollbar.h"
#include "controls/label.h"
#include "controls/line.h"
#include "controls/optionbutton.h"
#include "controls/textbox.h"
#include "filedialog.h"
#include "twips.h"
#include "uiservice.h"

#include <QFile>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A form that records the keys it previews.
class KeyForm : public Form {
public:
    // Codes in the order they arrive, modifier keys included, so a test that sends Alt or Shift
    // has to sort those out itself.
    QVector<int> keys;

protected:
    // The code arrives by value, so this override can record a key but not change or swallow it.
    void Form_KeyDown(int keyCode) override { keys.push_back(keyCode); }
};

} // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data is not a test: it
// fills the rows for the slot of the same name, which then runs once per row.
class TestControls : public QObject {
    Q_OBJECT
private slots:
    void optionsGroupedByFrame();
    void optionClickFromCodeAndUser();
    void checkBoxValues_data();
    void checkBoxValues();
    void checkBoxUserClick();
    void textBoxKeyPressFiltersTypedCharactersOnly();
    void passwordBoxShowsNoText();
    void scrollBarChanges();
    void etchedLinePixels();
    void labelKeepsCaptionExactly();
    void labelElidesTheMiddle();
    void formKeysAndButtons();
    void twipsPlacement();
    void controlArrayAndTags();
    void commonDialogCancelError_data();
    void commonDialogCancelError();
    void fileFilterParsing();
    void fileDialogListsByFilter_data();
    void fileDialogListsByFilter();
};

void TestControls::optionsGroupedByFrame()
{
    QWidget form;
    // Parents are declared before their children throughout these tests. Locals are destroyed in
    // reverse order, so a child leaves its parent before the parent goes. The other way round the
    // parent would delete an object that lives on the stack.
    Frame first(&form), second(&form);
    OptionButton a(&first), b(&first), c(&second);
    a.setValue(true);
    // Selected between a and b on purpose: if the group spanned the whole form, selecting b would
    // clear c too and the last check would fail.
    c.setValue(true);
    b.setValue(true);
    QVERIFY(!a.Value());
    QVERIFY(b.Value());
    QVERIFY(c.Value()); // another frame, another group
}

void TestControls::optionClickFromCodeAndUser()
{
    Frame frame;
    frame.resize(200, 100);
    OptionButton a(QStringLiteral("A"), &frame), b(QStringLiteral("B"), &frame);
    // b covers y 40 to 69 and a covers 0 to 29, so the click further down can only land on b.
    b.move(0, 40);
    a.resize(100, 30);
    b.resize(100, 30);
    int clicksA = 0, clicksB = 0;
    bool aClearedWhenBClicked = false;
    connect(&a, &OptionButton::Click, [&] { ++clicksA; });
    connect(&b, &OptionButton::Click, [&] {
        ++clicksB;
        // Read inside the handler because the order matters: a must already be cleared when b's
        // Click runs. A check after the click could not tell that from clearing it later.
        aClearedWhenBClicked = !a.Value();
    });

    a.setValue(true);
    QCOMPARE(clicksA, 1);
    a.setValue(true); // already selected: nothing
    QCOMPARE(clicksA, 1);
    a.setValue(false); // clearing runs nothing and leaves none selected
    QCOMPARE(clicksA, 1);
    QVERIFY(!a.Value() && !b.Value());
    a.setValue(true); // clear, then select: runs again
    QCOMPARE(clicksA, 2);

    frame.show();
    // The point is in b's own coordinates: near the left edge, halfway down its 30 pixels.
    QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(8, 15));
    QCOMPARE(clicksB, 1);
    QVERIFY(aClearedWhenBClicked);
    QVERIFY(b.Value());
}

void TestControls::checkBoxValues_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("accepted");
    // Counts only the Click signals caused by setting "to"; setting "from" is not included.
    QTest::addColumn<int>("clicks");
    QTest::newRow("0 to 1") << 0 << 1 << true << 1;
    QTest::newRow("1 to 0") << 1 << 0 << true << 1;
    QTest::newRow("0 to 2 greyed") << 0 << 2 << true << 1;
    // The return value tells whether the value is allowed, not whether it changed: setting 1 on 1
    // is accepted and still runs no Click.
    QTest::newRow("1 to 1 unchanged") << 1 << 1 << true << 0;
    QTest::newRow("0 to 0 unchanged") << 0 << 0 << true << 0;
    // Starts from 1, so keeping the old value can be told from falling back to 0.
    QTest::newRow("3 refused") << 1 << 3 << false << 0;
    QTest::newRow("-1 refused") << 0 << -1 << false << 0;
}

void TestControls::checkBoxValues()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, accepted);
    QFETCH(int, clicks);
    CheckBox box;
    // Set before the handler is connected. Otherwise the row "1 to 0" would count two clicks, one
    // of them from this line.
    box.setValue(from);
    int seen = 0;
    connect(&box, &CheckBox::Click, [&] { ++seen; });
    QCOMPARE(box.setValue(to), accepted);
    QCOMPARE(seen, clicks);
    QCOMPARE(box.Value(), accepted ? to : from);
}

void TestControls::checkBoxUserClick()
{
    // The user ticks a cleared or greyed box and clears a ticked one.
    CheckBox box(QStringLiteral("Box"));
    box.resize(120, 30);
    box.show();
    int seen = 0;
    connect(&box, &CheckBox::Click, [&] { ++seen; });
    // Setting the value from code runs Click as well, which makes this the first of the four
    // counted at the end. The three mouse clicks then take the box from 2 to 1, to 0 and back to
    // 1.
    box.setValue(2);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, 15));
    QCOMPARE(box.Value(), 1);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, 15));
    QCOMPARE(box.Value(), 0);
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, 15));
    QCOMPARE(box.Value(), 1);
    QCOMPARE(seen, 4);
}

void TestControls::textBoxKeyPressFiltersTypedCharactersOnly()
{
    TextBox box;
    QVector<int> seen;
    // The handler gets the code by reference and answers through it: writing 0 drops the character
    // before it reaches the text.
    connect(&box, &TextBox::KeyPress, [&](int& keyAscii) {
        seen.push_back(keyAscii);
        // 8 is Backspace, which also comes through KeyPress. Without this exception the handler
        // would cancel it and "12" would stay as it is.
        if (keyAscii != 8 && (keyAscii < '0' || keyAscii > '9'))
            keyAscii = 0;
    });
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, QStringLiteral("a1 b2."));
    QCOMPARE(box.Text(), QStringLiteral("12"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.Text(), QStringLiteral("1"));
    // Dropped characters are reported too: seven codes were seen, though only two digits entered
    // the box.
    QCOMPARE(seen, (QVector<int>{'a', '1', ' ', 'b', '2', '.', 8}));

    // Moving keys and shortcuts are no typed characters; pasted text passes.
    seen.clear();
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(seen.isEmpty());
    // Ctrl+A has just selected the text, and an insert would replace the selection. Placing the
    // cursor after the "1" clears it, so the result is "1x y" and not "x y".
    box.setCursorPosition(1);
    box.insert(QStringLiteral("x y"));
    QCOMPARE(box.Text(), QStringLiteral("1x y"));
}

void TestControls::passwordBoxShowsNoText()
{
    TextBox plain, masked;
    masked.setPasswordChar(QLatin1Char('*'));
    // Same size and same text, so the mask is the only thing that can make the two pictures
    // differ.
    for (TextBox* box : {&plain, &masked}) {
        box->resize(120, 24);
        box->setText(QStringLiteral("WWWW"));
    }
    QCOMPARE(masked.Text(), QStringLiteral("WWWW"));
    QVERIFY(masked.grab().toImage() != plain.grab().toImage());
    // A null character switches masking off again, and the box must then paint exactly like one
    // that never had a mask.
    masked.setPasswordChar(QChar());
    QCOMPARE(masked.grab().toImage(), plain.grab().toImage());
}

void TestControls::scrollBarChanges()
{
    HScrollBar bar;
    bar.setMin(1);
    bar.setMax(99);
    bar.setSmallChange(1);
    bar.setLargeChange(4);
    int changes = 0;
    // Connected after the range is set, so only changes of value from here on are counted.
    connect(&bar, &HScrollBar::Change, [&] { ++changes; });
    QVERIFY(bar.setValue(37));
    QCOMPARE(changes, 1);
    QVERIFY(bar.setValue(37));
    QCOMPARE(changes, 1);
    // 100 and 0 lie one step outside the range 1 to 99. They are refused and the value stays 37; a
    // plain Qt slider would move to the nearest end instead.
    QVERIFY(!bar.setValue(100));
    QVERIFY(!bar.setValue(0));
    QCOMPARE(bar.Value(), 37);
    // A page step uses the large change, 37 + 4 = 41; the single step after it uses the small one,
    // 41 - 1 = 40.
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(bar.Value(), 41);
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(bar.Value(), 40);
    // One change from setting 37 and one from each action. The repeated 37 and the two refused
    // values add none.
    QCOMPARE(changes, 3);
}

void TestControls::etchedLinePixels()
{
    QWidget parent;
    parent.resize(200, 20);
    // Without this the parent would not paint its own Window colour, and the background pixels
    // checked below would prove nothing.
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    palette.setColor(QPalette::Window, QColor(0x40, 0x40, 0xA0));
    parent.setPalette(palette);
    Line grey(&parent), white(&parent);
    grey.setBorderColor(QColor(0x80, 0x80, 0x80));
    grey.setEnds(150, 150, 1500, 150); // 10,10 to 100,10 pixels at 96 DPI
    white.setBorderColor(Qt::white);
    // 165 twips are 11 pixels at 15 twips to the pixel, so the white line lies directly under the
    // grey one.
    white.setEnds(150, 165, 1500, 165);
    const QImage shot = parent.grab().toImage();
    QCOMPARE(shot.pixelColor(50, 10), QColor(0x80, 0x80, 0x80));
    QCOMPARE(shot.pixelColor(50, 11), QColor(Qt::white));
    // Row 12 is background again, so each line is one pixel thick. The next check, at x 120, lies
    // beyond the lines' end at 100.
    QCOMPARE(shot.pixelColor(50, 12), QColor(0x40, 0x40, 0xA0));
    QCOMPARE(shot.pixelColor(120, 10), QColor(0x40, 0x40, 0xA0));
}

void TestControls::labelKeepsCaptionExactly()
{
    Label label;
    label.setWordWrap(true);
    label.setCaption(QStringLiteral("first\r\n\r\n_"));
    QCOMPARE(label.Caption(), QStringLiteral("first\r\n\r\n_"));
    // The free function takes the control as a pointer and must return the same text as the
    // member, line breaks untouched.
    QCOMPARE(Caption(&label), QStringLiteral("first\r\n\r\n_"));
    // Shown as three lines, not as one line with stray characters.
    Label oneLine(QStringLiteral("first"));
    // The three lines are "first", an empty one and "_". With a line height of 17, for example,
    // the hint must reach 3 * 17 - 2 = 49.
    QVERIFY(label.sizeHint().height() >= 3 * oneLine.sizeHint().height() - 2);
}

void TestControls::labelElidesTheMiddle()
{
    const QString command = QStringLiteral("\"/home/someone/a/rather/long/folder/name/bin/lumiframe-idle\" 600");
    Label label;
    label.setElideMiddle(true);
    // Far too narrow for the command, so the shown text has to be shortened while Caption() still
    // returns all of it.
    label.resize(120, 17);
    label.show();
    label.setCaption(command);
    QCOMPARE(label.Caption(), command);
    QVERIFY(label.text().startsWith(QStringLiteral("\"/home")));
    QVERIFY(label.text().endsWith(QStringLiteral(" 600")));
    // U+2026 is the ellipsis character. With both ends checked above, it can only stand in
    // between.
    QVERIFY(label.text().contains(QChar(0x2026)));
    QCOMPARE(label.toolTip(), command);
    // Wide enough: the whole line, no tooltip.
    label.resize(2000, 17);
    // Only the size has changed since the caption was set, so resizing alone must work out the
    // shown text and the tooltip anew.
    QCOMPARE(label.text(), command);
    QCOMPARE(label.toolTip(), QString());
}

void TestControls::formKeysAndButtons()
{
    KeyForm form;
    form.resize(300, 200);
    TextBox box(&form);
    CommandButton ok(QStringLiteral("OK"), &form), cancel(QStringLiteral("Cancel"), &form);
    ok.move(0, 50);
    cancel.move(100, 50);
    int okClicks = 0, cancelClicks = 0;
    connect(&ok, &CommandButton::Click, [&] { ++okClicks; });
    connect(&cancel, &CommandButton::Click, [&] { ++cancelClicks; });
    form.setDefaultButton(&ok);
    form.setCancelButton(&cancel);
    form.Show();
    // Keyboard focus takes effect only in an active window, so this wait comes before setFocus().
    QVERIFY(QTest::qWaitForWindowActive(&form));
    box.setFocus();

    // Without key preview the form sees nothing, but Enter and Esc still work.
    QTest::keyClick(&box, Qt::Key_F1);
    QVERIFY(form.keys.isEmpty());
    form.setKeyPreview(true);
    QTest::keyClick(&box, Qt::Key_F1);
    QTest::keyClick(&box, Qt::Key_F2, Qt::AltModifier | Qt::ShiftModifier);
    // The modifier keys come as keys of their own (16 Shift, 17 Ctrl, 18 Alt).
    QVector<int> keys;
    // Alt+Shift+F2 also reports 18 and 16. With those left out, 112 for F1 and 113 for F2 remain;
    // the F1 sent before key preview was on is missing.
    for (const int key : form.keys)
        if (key < 16 || key > 18)
            keys.push_back(key);
    QCOMPARE(keys, (QVector<int>{112, 113}));
    // The text box still got its key: the form consumed nothing.
    QTest::keyClick(&box, Qt::Key_Z);
    QCOMPARE(box.Text(), QStringLiteral("z"));

    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(okClicks, 1);
    QTest::keyClick(&box, Qt::Key_Escape);
    QCOMPARE(cancelClicks, 1);
    // Esc must not click a disabled cancel button, so the count stays at 1.
    cancel.setEnabled(false);
    QTest::keyClick(&box, Qt::Key_Escape);
    QCOMPARE(cancelClicks, 1);

    // Alt with the underlined letter clicks within the key press itself, as
    // Enter does; a disabled button's letter does nothing.
    CommandButton go(QStringLiteral("&Go"), &form);
    go.move(200, 50);
    // A child added to a form that is already visible stays hidden until it is shown itself.
    go.show();
    int goClicks = 0;
    connect(&go, &CommandButton::Click, [&] { ++goClicks; });
    QTest::keyClick(&box, Qt::Key_G, Qt::AltModifier);
    QCOMPARE(goClicks, 1);
    go.setEnabled(false);
    QTest::keyClick(&box, Qt::Key_G, Qt::AltModifier);
    QCoreApplication::processEvents(); // a click would have come within the key press
    QCOMPARE(goClicks, 1);

    QSignalSpy unloaded(&form, &Form::unloaded);
    form.Unload();
    QCOMPARE(unloaded.count(), 1);
}

void TestControls::twipsPlacement()
{
    QWidget parent;
    QWidget child(&parent);
    // At 15 twips to the pixel these are 131, -666.67, 477 and 20.8. They round to the nearest
    // pixel, giving -667 and 21, where cutting off the fraction would give -666 and 20.
    MoveTwips(&child, 1965, -10000, 7155, 312);
    QCOMPARE(child.geometry(), QRect(131, -667, 477, 21));
}

void TestControls::controlArrayAndTags()
{
    QWidget parent;
    // The buttons are created with parent as their Qt parent, which deletes them.
    ControlArray<CommandButton> cmdNav;
    for (int i = 0; i <= 4; ++i)
        cmdNav.add(i, new CommandButton(QString::number(i), &parent));
    QCOMPARE(cmdNav.Count(), 5);
    QCOMPARE(cmdNav(3)->text(), QStringLiteral("3"));
    QCOMPARE(cmdNav(3)->property("Index").toInt(), 3);
    // An index that was never added gives a null pointer, so callers have to check before using
    // the result.
    QCOMPARE(cmdNav(5), nullptr);

    SetTag(cmdNav(1), QStringLiteral("101"));
    QCOMPARE(Tag(cmdNav(1)), QStringLiteral("101"));
    QCOMPARE(Tag(cmdNav(2)), QString());
    // Kinds without a caption refuse one.
    TextBox box(&parent);
    box.setText(QStringLiteral("kept"));
    // The refusal shows in the return value, and the text box's content is not taken for a
    // caption.
    QVERIFY(!SetCaption(&box, QStringLiteral("new")));
    QCOMPARE(box.Text(), QStringLiteral("kept"));
    Frame frame(&parent);
    // With border style 0 the frame keeps its caption for reading back but leaves the group box
    // title empty.
    frame.setBorderStyle(0);
    QVERIFY(SetCaption(&frame, QStringLiteral("Sound")));
    QCOMPARE(Caption(&frame), QStringLiteral("Sound"));
    QCOMPARE(frame.title(), QString()); // kept, not shown
}

void TestControls::commonDialogCancelError_data()
{
    QTest::addColumn<bool>("cancelError");
    QTest::addColumn<bool>("userPicks");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("pick") << true << true << true << "/tmp/a.jpg";
    // Cancelling empties FileName, even though "proposed" was set before the dialog opened.
    QTest::newRow("cancel with CancelError fails") << true << false << false << "";
    // Without CancelError a cancelled dialog still returns true, so only the empty FileName tells
    // the caller that nothing was picked.
    QTest::newRow("cancel without CancelError") << false << false << true << "";
}

void TestControls::commonDialogCancelError()
{
    QFETCH(bool, cancelError);
    QFETCH(bool, userPicks);
    QFETCH(bool, result);
    QFETCH(QString, fileName);
    // Plays the user's part: it hands out the queued answers and records each request. An empty
    // queue counts as Cancel.
    RecordingUiService ui;
    if (userPicks)
        ui.openAnswers.push_back(QStringLiteral("/tmp/a.jpg"));
    CommonDialog dialog(ui);
    dialog.Filter = QStringLiteral("All Files (*.*)|*.*");
    dialog.FilterIndex = 1;
    dialog.InitDir = QStringLiteral("/tmp");
    dialog.DialogTitle = QStringLiteral("Title");
    dialog.FileName = QStringLiteral("proposed");
    dialog.CancelError = cancelError;
    QCOMPARE(dialog.ShowOpen(), result);
    QCOMPARE(dialog.FileName, fileName);
    QCOMPARE(ui.openRequests.size(), 1);
    // A reference into the recorded list, good only as long as no further open request is added to
    // it.
    const OpenFileRequest& asked = ui.openRequests.first();
    QCOMPARE(asked.filter, QStringLiteral("All Files (*.*)|*.*"));
    QCOMPARE(asked.filterIndex, 1);
    QCOMPARE(asked.initDir, QStringLiteral("/tmp"));
    QCOMPARE(asked.title, QStringLiteral("Title"));
    QCOMPARE(asked.fileName, QStringLiteral("proposed"));

    // The colour dialog: Cancel keeps the colour.
    dialog.Color = QColor(1, 2, 3);
    // The first call picks a colour and the second, with no value, is a cancel. The second
    // ShowColor() therefore returns false only when CancelError is set.
    ui.colorAnswers = {QColor(10, 20, 30), std::nullopt};
    QVERIFY(dialog.ShowColor());
    QCOMPARE(dialog.Color, QColor(10, 20, 30));
    QCOMPARE(dialog.ShowColor(), !cancelError);
    QCOMPARE(dialog.Color, QColor(10, 20, 30));
}

void TestControls::fileFilterParsing()
{
    // Descriptions and patterns alternate between the bars, so six parts make three filters. A
    // semicolon separates several patterns within one filter.
    const QList<FileFilter> filters =
        ParseFileFilter(QStringLiteral("All Files (*.*)|*.*|Bitmaps(*.bmp)|*.bmp;*.dib|RMI (*.RMI)|*.RMI"));
    QCOMPARE(filters.size(), 3);
    QCOMPARE(filters[1].description, QStringLiteral("Bitmaps(*.bmp)"));
    QCOMPARE(filters[1].patterns, (QStringList{"*.bmp", "*.dib"}));
    QVERIFY(MatchesFilePatterns(QStringLiteral("IMG_0001.JPG"), {QStringLiteral("*.jpg")}));
    QVERIFY(MatchesFilePatterns(QStringLiteral("song.rmi"), {QStringLiteral("*.RMI")}));
    // "*.*" matches every name here, even one without a dot, unlike a literal reading of the
    // pattern.
    QVERIFY(MatchesFilePatterns(QStringLiteral("README"), {QStringLiteral("*.*")}));
    // The pattern has to fit the whole name: ".jpeg" is not ".jpg", and a bare "jpg" lacks the
    // dot.
    QVERIFY(!MatchesFilePatterns(QStringLiteral("photo.jpeg"), {QStringLiteral("*.jpg")}));
    QVERIFY(!MatchesFilePatterns(QStringLiteral("jpg"), {QStringLiteral("*.jpg")}));
}

void TestControls::fileDialogListsByFilter_data()
{
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QStringList>("listed");
    // The index counts from 1, so 4 is the JPEG filter. The folder "pictures" is expected under
    // every filter, since the user must be able to open it.
    QTest::newRow("JPEG, any letter case") << 4 << QStringList{"IMG_0001.JPG", "holiday.jpg", "pictures"};
    QTest::newRow("All Files, also without a dot")
        << 1 << QStringList{"IMG_0001.JPG", "README", "holiday.jpg", "notes.txt", "pictures", "tile.Bmp"};
    QTest::newRow("Bitmaps") << 2 << QStringList{"pictures", "tile.Bmp"};
}

void TestControls::fileDialogListsByFilter()
{
    QFETCH(int, filterIndex);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    for (const char* name : {"IMG_0001.JPG", "holiday.jpg", "README", "notes.txt", "tile.Bmp"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("pictures"));

    OpenFileRequest request;
    request.filter = QStringLiteral("All Files (*.*)|*.*|Bitmaps(*.bmp)|*.bmp|"
                                    "Windows Metafiles (*.wmf)|*.wmf|JPEG Files (*.jpg)|*.jpg");
    request.filterIndex = filterIndex;
    request.initDir = dir.path();
    request.title = QStringLiteral("Select an Image File");
    const auto dialog = MakeOpenFileDialog(request, nullptr);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Select an Image File"));
    // Qt's own dialog is required: a native one would not use the proxy model examined below.
    QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog->nameFilters().value(1), QStringLiteral("Bitmaps(*.bmp)"));
    QCOMPARE(dialog->selectedNameFilter(), dialog->nameFilters().value(filterIndex - 1));

    auto* proxy = qobject_cast<QSortFilterProxyModel*>(dialog->proxyModel());
    QVERIFY(proxy);
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    QVERIFY(files);
    const QModelIndex folder = files->index(dir.path());
    // The file model reads folders in the background, so this waits for all five files and the
    // folder. It still holds all six whichever filter is chosen; the proxy does the leaving out.
    QTRY_COMPARE(files->rowCount(folder), 6);
    // Indexes belong to one model, so the folder's index has to be translated before the proxy can
    // be asked for its rows.
    const QModelIndex shown = proxy->mapFromSource(folder);
    QStringList names;
    for (int row = 0; row < proxy->rowCount(shown); ++row) {
        const QModelIndex index = proxy->index(row, 0, shown);
        names << proxy->data(index).toString();
        // Qt's file model can grey out names that do not match instead of hiding them; whatever is
        // listed here must be selectable.
        QVERIFY(proxy->flags(index) & Qt::ItemIsEnabled);
    }
    // Both lists are sorted the same way, so the test checks which names are shown and not their
    // order.
    names.sort(Qt::CaseInsensitive);
    QStringList expected = listed;
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(names, expected);
}

// Supplies main() with the application object that widgets need before any of them is created.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
