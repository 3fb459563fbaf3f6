// The store, the number conversions, the loader and the password digest.
#include "conversions.h"
#include "password.h"
#include "screensaverconfig.h"
#include "settingsstore.h"
#include "storecolor.h"
#include "storedchoices.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <pwd.h>
#include <unistd.h>


#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

using KeyValues = QMap<QString, QString>;

// Qt Test runs the private slots in the order declared here; a slot whose name ends in _data runs
// first and fills the table for the slot named before the suffix, which then runs once per row.
// Tests that touch the store make their own TestStore, so no test depends on what another one
// wrote. QVERIFY, QCOMPARE and QSKIP return from the function they stand in, so anything that must
// be undone has to be undone before them or by a scope guard.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void missingKeyGivesDefault();
    void storeIsPrivate();
    void unchangedWriteLeavesTheFile();
    void damagedStore_data();
    void damagedStore();
    void numbers_data();
    void numbers();
    void loaderReplacesMissingFiles_data();
    void loaderReplacesMissingFiles();
    void loaderPasswordHold_data();
    void loaderPasswordHold();
    void outOfRangeFieldsStayZero();
    void readingChecksNoFiles();
    void storedTextsBecomeChoices();
    void typedNumberWrittenAndRead_data();
    void typedNumberWrittenAndRead();
    void passwordDigest();
    void passwordRequired_data();
    void passwordRequired();
    void handWrittenValuesSurviveOtherWrites();
    void untouchedLinesKeepTheirBytes();
    void writeFailureSaysWhy_data();
    void writeFailureSaysWhy();
    void storeBehindALink();
    void batchLandsWholeOrNotAtAll();
    void batchKilledMidwayLeavesOldStore();
    void nonRegularStoreIsNeverWaitedOn();
    void storeColour_data();
    void storeColour();
    void testsRunWithAPrivateHome();
};

// The rows are texts that an INI file could mangle: separators, quotes, escapes, line ends, outer
// blanks and characters that are not plain text.
void TestSettings::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("commas") << "a,b, c";
    QTest::newRow("quotes") << "say \"hi\" 'there'";
    QTest::newRow("leading at") << "@Variant(nonsense)";
    QTest::newRow("blanks") << "  two  blanks  ";
    QTest::newRow("one blank") << " ";
    QTest::newRow("empty") << "";
    QTest::newRow("line breaks") << "one\ntwo\r\nthree";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Ünïcødé ✓ 日本");
    QTest::newRow("backslashes") << "C:\\Pictures\\sun set.jpg";
    QTest::newRow("semicolon and equals") << "a=b;c#d";
    QTest::newRow("comma then blank, unquoted form") << "/srv/Paris, 2019/r.bmp";
    QTest::newRow("quote at both ends") << "\"quoted\"";
    // The literal is in two pieces because a hex escape takes every hex digit after it: written as
    // one, \x01a would be the single character 0x1A.
    QTest::newRow("control characters and hex after") << QString("\x01" "a\tb\x7f");
    // Built from a QChar, as a plain C string would end at the NUL. The digit behind it catches an
    // escape without a fixed end, which would swallow the 1 on reading.
    QTest::newRow("NUL then digit") << QString(QChar(0)) + "1";
    QTest::newRow("at sign, string marker") << "@String(x)";
    // A final backslash that was not escaped on writing would escape a closing quote, or join the
    // next line to this one.
    QTest::newRow("backslash at the end") << "C:\\";
    QTest::newRow("trailing blank") << "trail ";
    // A file name in Latin-1, as the file system holds it: the byte 0xE9.
    QTest::newRow("byte of another encoding") << QString("/srv/caf") + QChar(0xDCE9) + ".bmp";
}

void TestSettings::roundTrip()
{
    QFETCH(QString, text);
    TestStore store;
    QVERIFY(WriteSetting("Data", "Value", text));
    // The default is a text that no row uses, so a lost value shows up as "default". Without it
    // the "empty" row would pass even if nothing had been stored.
    QCOMPARE(ReadSetting("Data", "Value", "default"), text);
}

void TestSettings::missingKeyGivesDefault()
{
    TestStore store;
    QCOMPARE(ReadSetting("Data", "Nothing"), QString());
    QCOMPARE(ReadSetting("Data", "Nothing", "False"), QString("False"));
    // An empty value is still a value: the key exists, so the default "x" must not take its place.
    WriteSetting("Data", "Empty", "");
    QCOMPARE(ReadSetting("Data", "Empty", "x"), QString());
}

void TestSettings::storeIsPrivate()
{
    TestStore store;
    // Nothing may exist yet, so that the folder checked at the end is one that WriteSetting itself
    // made.
    QVERIFY(!QFileInfo::exists(QFileInfo(store.iniPath()).absolutePath()));
    QVERIFY(WriteSetting("Settings", "MainLeft", "120"));
    // The second write changes a store that exists already, so the permissions below are those
    // after an update and not just after the first creation.
    QVERIFY(WriteSetting("Settings", "MainTop", "240"));
    const QFileDevice::Permissions perms = QFileInfo(store.iniPath()).permissions();
    QCOMPARE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(perms & QFileDevice::ReadOwner);
    // The folder too, whatever the umask: another user could replace the file.
    const QFileDevice::Permissions folder =
        QFileInfo(QFileInfo(store.iniPath()).absolutePath()).permissions();
    QCOMPARE(folder & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
             QFileDevice::Permissions());
    // Without the execute right the owner could not reach the store inside the folder, however
    // readable the file is.
    QVERIFY(folder & QFileDevice::ExeOwner);
}

// Writing what the store holds already replaces nothing; a store that is
// not private is still replaced by a private one.
void TestSettings::unchangedWriteLeavesTheFile()
{
    TestStore store;
    QVERIFY(WriteSetting("Installation", "Location", "/opt/lumiframe/bin"));
    struct stat first{};
    QCOMPARE(::stat(QFile::encodeName(store.iniPath()).constData(), &first), 0);
    // The same value again. A store replaced by a new file would have another inode number, so
    // equal numbers before and after show that the file was left in place.
    QVERIFY(WriteSetting("Installation", "Location", "/opt/lumiframe/bin"));
    struct stat again{};
    QCOMPARE(::stat(QFile::encodeName(store.iniPath()).constData(), &again), 0);
    QCOMPARE(again.st_ino, first.st_ino);

    // Opened up to group and others by hand. The value written next is unchanged, so only the
    // permissions give a reason to replace the file.
    QVERIFY(QFile::setPermissions(store.iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                       QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QVERIFY(WriteSetting("Installation", "Location", "/opt/lumiframe/bin"));
    QCOMPARE(QFileInfo(store.iniPath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    QCOMPARE(ReadSetting("Installation", "Location"), QString("/opt/lumiframe/bin"));
}

void TestSettings::damagedStore_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray random(4096, '\0');
    // A fixed formula instead of a random source, so a failure can be repeated. It gives 13, then
    // 7932 % 251 = 151, and so on; 251 is prime, so the first 251 bytes hold each value from 0 to
    // 250 once, NUL and line ends among them.
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("random bytes") << random;
    QTest::newRow("truncated line") << QByteArray("[Data]\nBackground=Im");
    QTest::newRow("section without keys") << QByteArray("[Data]\n[Copyright]\n");
    QTest::newRow("unterminated quote") << QByteArray("[Data]\nBackground=\"Color\n");
    QTest::newRow("very large") << QByteArray(8 * 1024 * 1024, 'x');
    // The text is only a marker: damagedStore() makes a folder at the store's path instead of
    // writing these bytes.
    QTest::newRow("unreadable: a folder in its place") << QByteArray("<folder>");
}

void TestSettings::damagedStore()
{
    QFETCH(QByteArray, bytes);
    TestStore store;
    if (bytes == "<folder>")
        QVERIFY(QDir().mkpath(store.iniPath()));
    else
        store.writeRaw(bytes);
    ScreenSaverConfig config;
    QString hold;
    // Loading has to come back with no notice for each row: none of them holds a complete choice
    // of an image, slide folder or sound, so there is no file to miss.
    const std::vector<ConfigNotice> told = LoadScreenSaverConfig(config, hold);
    QVERIFY(told.empty());
    QCOMPARE(ReadSetting("Copyright", "Copyright"), QString());
}

void TestSettings::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("int16"); // -1 stands for "does not fit"
    QTest::newRow("leading blanks, trailing text") << "  42abc" << 42;
    QTest::newRow("negative") << "-7" << -7;
    // Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Rounding halves up would
    // give 3 for the first.
    QTest::newRow("tie down to even") << "2.5" << 2;
    QTest::newRow("tie up to even") << "3.5" << 4;
    QTest::newRow("too large") << "99999" << -1;
    QTest::newRow("exponent") << "1e3" << 1000;
    // Text without a number reads as 0, which is a value; only a number outside the range gives no
    // value at all.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no number") << "abc" << 0;
    QTest::newRow("largest") << "32767" << 32767;
    QTest::newRow("smallest") << "-32768" << -32768;
    QTest::newRow("sign only") << "-" << 0;
    // Too big even for a double, whose largest value is about 1.8e308; it must end as "does not
    // fit", the same as 99999.
    QTest::newRow("huge exponent") << "1e999" << -1;
}

void TestSettings::numbers()
{
    QFETCH(QString, text);
    QFETCH(int, int16);
    const auto value = ToInt16(text);
    // The check of the text keeps -1 usable as a real input beside its use as a marker. In the
    // other branch a missing value turns into 12345, which no row expects, so it fails the
    // comparison.
    if (int16 == -1 && text != "-1")
        QVERIFY(!value.has_value());
    else
        QCOMPARE(int(value.value_or(12345)), int16);
    // 16777215 is 0xFFFFFF, the largest store colour, and needs more than 16 bits; 3000000000 lies
    // above 2147483647, the largest 32-bit value.
    QCOMPARE(ToInt32("16777215").value_or(0), 16777215);
    QVERIFY(!ToInt32("3000000000").has_value());
}

void TestSettings::loaderReplacesMissingFiles_data()
{
    QTest::addColumn<KeyValues>("data");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QString>("sound");

    // A placeholder, because this function runs before the test has made its folder;
    // loaderReplacesMissingFiles() puts the real path in, both in the data and in the expected
    // sound.
    const QString here = "<fixtures>";
    QTest::newRow("all present")
        << KeyValues{{"Background", "Image"},
                                  {"BackgroundImageFileName", here + "/sky.bmp"},
                                  {"Foreground", "Image"},
                                  {"ForegroundImageFileName", here + "/sky.bmp"},
                                  {"Sound", "True"},
                                  {"SelectedSound", here + "/chime.wav"}}
        << QStringList{} << "Image" << "Image" << "<fixtures>/chime.wav";
    // A missing picture falls back to Color, a missing foreground to None and a missing sound to
    // an empty name. The lists are compared in order, so the notices must come as background,
    // foreground, sound.
    QTest::newRow("all missing, in order")
        << KeyValues{{"Background", "Image"},
                                  {"BackgroundImageFileName", here + "/gone.bmp"},
                                  {"Foreground", "Image"},
                                  {"ForegroundImageFileName", here + "/gone.bmp"},
                                  {"Sound", "True"},
                                  {"SelectedSound", here + "/gone.wav"}}
        << QStringList{"Background Image Not in the expected location",
                       "Foreground Image Not in the expected location",
                       "Sound File Not in the expected location"}
        << "Color" << "None" << "";
    QTest::newRow("a folder is no file")
        << KeyValues{{"Background", "Image"}, {"BackgroundImageFileName", here}}
        << QStringList{"Background Image Not in the expected location"} << "Color" << "None" << "";
    // The test does create this file, yet the loader has to treat it as missing because its name
    // starts with a dot.
    QTest::newRow("hidden file is missing")
        << KeyValues{{"Foreground", "Image"},
                                  {"ForegroundImageFileName", here + "/.hidden.bmp"}}
        << QStringList{"Foreground Image Not in the expected location"} << "Color" << "None" << "";
    // The folder holds only readme.txt. The loader asks whether there is any file in it, not
    // whether one of them is a picture.
    QTest::newRow("slide folder with files but no picture passes")
        << KeyValues{{"Foreground", "Slideshow"},
                                  {"ForegroundImageFileName", here + "/notes"}}
        << QStringList{} << "Color" << "Slideshow" << "";
    QTest::newRow("empty slide folder")
        << KeyValues{{"Foreground", "Slideshow"},
                                  {"ForegroundImageFileName", here + "/empty"}}
        << QStringList{"Slideshow Images Not in the expected location"} << "Color" << "None" << "";
    QTest::newRow("missing slide folder")
        << KeyValues{{"Foreground", "Slideshow"},
                                  {"ForegroundImageFileName", here + "/nowhere"}}
        << QStringList{"Slideshow Images Not in the expected location"} << "Color" << "None" << "";
    QTest::newRow("movie is not checked")
        << KeyValues{{"Foreground", "Movie"},
                                  {"ForegroundImageFileName", here + "/gone.avi"}}
        << QStringList{} << "Color" << "Movie" << "";
    // With the sound switched off the name is neither checked nor cleared: the missing file's path
    // stays in the config.
    QTest::newRow("no sound chosen, file not checked")
        << KeyValues{{"Sound", "False"}, {"SelectedSound", here + "/gone.wav"}}
        << QStringList{} << "Color" << "None" << "<fixtures>/gone.wav";
}

namespace {
// These two turn the enums into the words used in the test rows, so that a failed comparison
// prints a readable name.
QString name(BackgroundKind kind) { return kind == BackgroundKind::Image ? "Image" : "Color"; }
QString name(ForegroundKind kind)
{
    switch (kind) {
    case ForegroundKind::Image: return "Image";
    case ForegroundKind::Slideshow: return "Slideshow";
    case ForegroundKind::Movie: return "Movie";
    // None leaves the switch for the return below it. There is no default label, so a compiler
    // that warns about unhandled enumerators can point here when a kind is added.
    case ForegroundKind::None: break;
    }
    return "None";
}
} // namespace

void TestSettings::loaderReplacesMissingFiles()
{
    QFETCH(KeyValues, data);
    QFETCH(QStringList, messages);
    QFETCH(QString, background);
    QFETCH(QString, foreground);
    QFETCH(QString, sound);
    TestStore store;
    const QString fixtures = makeFolder(store.folder(), "fixtures");
    // Inside this loop the variable hides the name() functions above; they are visible again for
    // the comparisons further down. The files stay empty, since the loader's check only needs them
    // to be there.
    for (const char* name : {"sky.bmp", "chime.wav", ".hidden.bmp", "notes/readme.txt"}) {
        // For "sky.bmp" the path is ".", which exists already; for "notes/readme.txt" it is
        // "notes", which has to be made before the file can be opened.
        QDir(fixtures).mkpath(QFileInfo(name).path());
        QFile file(fixtures + "/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    makeFolder(fixtures, "empty");
    // This changes the fetched copy, so the row itself keeps its placeholder.
    for (auto it = data.begin(); it != data.end(); ++it)
        it.value().replace("<fixtures>", fixtures);
    store.writeData(data);

    ScreenSaverConfig config;
    QString hold;
    const std::vector<ConfigNotice> told = LoadScreenSaverConfig(config, hold);
    QStringList shown;
    for (const auto& message : told) {
        shown << message.text;
        QCOMPARE(message.title, QString("Screen Saver Error"));
    }
    // Compared as a whole, so a notice too many, one too few or a changed order fails.
    QCOMPARE(shown, messages);
    QCOMPARE(name(config.Background), background);
    QCOMPARE(name(config.Foreground), foreground);
    QCOMPARE(config.SelectedSound, QString(sound).replace("<fixtures>", fixtures));
    // Replacements hold for this run only: the store is unchanged.
    QCOMPARE(ReadSetting("Data", "Background"), data.value("Background"));
}

void TestSettings::loaderPasswordHold_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("hold");
    QTest::newRow("required") << "True" << "$argon2id$x" << "$argon2id$x";
    // A null QString means that the key is not written at all, unlike an empty one, which would be
    // stored. The hold must then become empty and not keep its earlier text.
    QTest::newRow("required, value missing") << "True" << QString() << "";
    QTest::newRow("not required") << "False" << "$argon2id$x" << "kept";
    // Only the exact text "True" switches the password on, so "true" leaves the hold as the caller
    // had it.
    QTest::newRow("flags are exact") << "true" << "$argon2id$x" << "kept";
}

void TestSettings::loaderPasswordHold()
{
    QFETCH(QString, password);
    QFETCH(QString, value);
    QFETCH(QString, hold);
    TestStore store;
    WriteSetting("Data", "Password", password);
    if (!value.isNull())
        WriteSetting("Data", "PasswordValue", value);
    ScreenSaverConfig config;
    // A starting text that the loader cannot produce by itself, to tell "left alone" from "set to
    // empty".
    QString passwordHold = "kept";
    const std::vector<ConfigNotice> told = LoadScreenSaverConfig(config, passwordHold);
    QCOMPARE(passwordHold, hold);
}

void TestSettings::outOfRangeFieldsStayZero()
{
    TestStore store;
    // 100000 and -99999 lie outside -32768 to 32767, so their fields keep 0 and are not clipped to
    // the nearest limit. "  75 fast" gives 75, as leading blanks and trailing text are ignored.
    store.writeData({{"ImageStep", "100000"},
                     {"SlideShowSeconds", "-99999"},
                     {"ImageSpeed", "  75 fast"},
                     {"BackgroundColor", "16777215"}});
    ScreenSaverConfig config;
    QString hold;
    const std::vector<ConfigNotice> told = LoadScreenSaverConfig(config, hold);
    QCOMPARE(config.ImageStep, int16_t(0));
    QCOMPARE(config.SlideShowSeconds, int16_t(0));
    QCOMPARE(config.ImageSpeed, int16_t(75));
    QCOMPARE(config.BackgroundColor, 16777215);
    QVERIFY(told.empty());
}

void TestSettings::readingChecksNoFiles()
{
    // The builder reads stored choices this way: nothing replaced, nothing shown.
    TestStore store;
    // With these values LoadScreenSaverConfig would fall back to Color and None and report both.
    // ReadScreenSaverConfig must hand back the choices and the path just as stored.
    store.writeData({{"Background", "Image"},
                     {"BackgroundImageFileName", "/nowhere/sky.bmp"},
                     {"Foreground", "Slideshow"},
                     {"ForegroundImageFileName", "/nowhere"},
                     {"BackgroundColor", "65280"},
                     {"ImageStep", "12"}});
    ScreenSaverConfig config;
    ReadScreenSaverConfig(config);
    QCOMPARE(config.Background, BackgroundKind::Image);
    QCOMPARE(config.Foreground, ForegroundKind::Slideshow);
    QCOMPARE(config.BackgroundImageFileName, QString("/nowhere/sky.bmp"));
    QCOMPARE(config.BackgroundColor, 65280);
    QCOMPARE(config.ImageStep, int16_t(12));
}

// Every rule by which a stored text becomes a choice: flags are exactly
// "True"; a text that names no choice is the choice the engine makes of it.
void TestSettings::storedTextsBecomeChoices()
{
    TestStore store;
    // Near misses on purpose: wrong case, words that name no choice, and "Yes" or "TRUE" for a
    // flag. Only the exact words count; the rest end as Color, Tiled, None, Nothing or false.
    store.writeData({{"Background", "image"},
                     {"BackgroundImage", "Stretched"},
                     {"Foreground", "Clock"},
                     {"ForegroundMovieCentered", "true"},
                     {"SlideShowFit", "True"},
                     {"ForegroundVaporTrail", "Yes"},
                     {"Password", "TRUE"},
                     {"Sound", "True"},
                     {"RepeatSound", "False"}});
    ScreenSaverConfig config;
    ReadScreenSaverConfig(config);
    QCOMPARE(config.Background, BackgroundKind::Color);
    QCOMPARE(config.BackgroundImage, BackgroundLayout::Tiled);
    QCOMPARE(config.Foreground, ForegroundKind::None);
    QVERIFY(!config.ForegroundMovieCentered);
    QVERIFY(config.SlideShowFit);
    QCOMPARE(config.ForegroundVaporTrail, VaporTrailMode::Nothing);
    QVERIFY(!config.Password);
    QVERIFY(config.Sound);
    QVERIFY(!config.RepeatSound);

    // The same config object is read into again, so the choices left by the first read must be
    // overwritten. For the vapor trail "False" is a choice of its own, NoTrail, and differs from
    // an unknown text, which gives Nothing.
    store.writeData({{"Background", "Image"}, {"BackgroundImage", "Centered"}, {"Foreground", "Movie"},
                     {"ForegroundVaporTrail", "False"}});
    ReadScreenSaverConfig(config);
    QCOMPARE(config.Background, BackgroundKind::Image);
    QCOMPARE(config.BackgroundImage, BackgroundLayout::Centered);
    QCOMPARE(config.Foreground, ForegroundKind::Movie);
    QCOMPARE(config.ForegroundVaporTrail, VaporTrailMode::NoTrail);
}

// What the builder writes for a typed number, the box's text when it is
// restored, and the number the engine takes from it: one choice, three ends.
void TestSettings::typedNumberWrittenAndRead_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<int>("engine"); // -1: none fits, the field stays 0
    QTest::newRow("plain") << "5" << "5" << 5;
    QTest::newRow("leading zeros") << "007" << "7" << 7;
    // The rounding is done when the number is written, so the engine reads a whole 3. Given "2.5"
    // directly, ToInt16 would round to the even 2, and the box and the screen saver would
    // disagree.
    QTest::newRow("half away from zero") << "2.5" << "3" << 3;
    QTest::newRow("exponent") << "1e1" << "10" << 10;
    // Text that is not a number as a whole is stored unchanged, so the box shows it again; the
    // engine still takes the leading 5 from it.
    QTest::newRow("no number kept as typed") << "5s" << "5s" << 5;
    QTest::newRow("empty") << "" << "" << 0;
    // 40000 is kept as text although it is above 32767; the engine finds no fitting value and
    // leaves the field at 0.
    QTest::newRow("beyond 16 bits") << "40000" << "40000" << -1;
}

void TestSettings::typedNumberWrittenAndRead()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(int, engine);
    // Both typed numbers must follow the same rules. The text goes through all three steps: typed
    // to written, written to restored, written to the number read, with -1 for no value.
    for (const stored::TypedNumber& choice : {stored::SlideShowSeconds, stored::ImageStep}) {
        const QString text = choice.text(typed);
        QCOMPARE(text, written);
        QCOMPARE(choice.restore(text), written);
        const auto read = choice.read(text);
        QCOMPARE(read ? int(*read) : -1, engine);
    }
}

void TestSettings::passwordDigest()
{
    const QString digest = PasswordDigest("Secret");
    QVERIFY(digest.startsWith("$argon2id$v=19$"));
    // Compared without regard to case because case is folded before hashing; a leaked password
    // might otherwise appear in its folded form and be missed.
    QVERIFY(!digest.contains("Secret", Qt::CaseInsensitive));
    QVERIFY(PasswordDigest("Secret") != digest); // salted
    QVERIFY(PasswordMatches("sEcReT", digest));
    QVERIFY(PasswordMatches("SECRET", digest));
    QVERIFY(!PasswordMatches("Secre", digest));
    QVERIFY(!PasswordMatches("Secrets", digest));
    QVERIFY(!PasswordMatches("Secret", "Secret")); // a value that is no digest never matches
    QVERIFY(!PasswordMatches("", " "));
    // A hand-edited cost must not make a key press allocate gigabytes.
    QString costly = digest;
    // The m field counts KiB: 8388608 / 1024 / 1024 = 8 GiB.
    costly.replace(QRegularExpression("m=\\d+"), "m=8388608");
    QVERIFY(!PasswordMatches("Secret", costly));
    // Non-ASCII letters fold too.
    QVERIFY(PasswordMatches(QString::fromUtf8("élan"), PasswordDigest(QString::fromUtf8("ÉLAN"))));
}

void TestSettings::passwordRequired_data()
{
    QTest::addColumn<QString>("hold");
    QTest::addColumn<bool>("required");
    // One digest serves all rows, as each hash is slow by design; the rows are altered copies of
    // it.
    const QString digest = PasswordDigest("Secret");
    // Replaces memory and passes and leaves salt, lanes and hash alone. The result no longer fits
    // any known password, which does not matter here: PasswordRequiredBy gets no password and
    // judges the stored text by itself.
    auto withCost = [&](const QString& memory, const QString& passes) {
        QString changed = digest;
        changed.replace(QRegularExpression("m=\\d+,t=\\d+,"), "m=" + memory + ",t=" + passes + ",");
        return changed;
    };
    QTest::newRow("digest") << digest << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("one blank (no password)") << " " << false;
    QTest::newRow("blanks") << "   " << false;
    // The limit itself is still accepted: 128 * 1024 = 131072 KiB. The next row is one KiB above
    // it and is refused.
    QTest::newRow("128 MiB") << withCost("131072", "2") << true;
    QTest::newRow("over 128 MiB") << withCost("131073", "2") << false;
    QTest::newRow("8 GiB") << withCost("8388608", "2") << false;
    QTest::newRow("4 passes") << withCost("19456", "4") << true;
    QTest::newRow("5 passes") << withCost("19456", "5") << false;
    // Above 2^64, about 1.8e19. A parser that wrapped around could end at a small, acceptable
    // number.
    QTest::newRow("memory beyond 64 bits") << withCost("99999999999999999999999", "2") << false;
    // Values no typed text could ever match count as no password: asking
    // for one would lock the user out.
    QTest::newRow("plain text") << "Secret" << false;
    // Cut anywhere in its hash: some lengths still decode, to a shorter hash.
    for (int cut : {1, 4, 20, 40})
        QTest::newRow(qPrintable(QString("cut short by %1").arg(cut))) << digest.left(digest.size() - cut) << false;
    // The replacement relies on the digest being made with one lane; with another count nothing
    // would change and the row would fail.
    QTest::newRow("99 lanes") << QString(digest).replace(",p=1$", ",p=99$") << false;
    // Argon2 needs at least 8 KiB for each lane, so no hash can be computed at this cost and no
    // typed text could match.
    QTest::newRow("1 KiB") << withCost("1", "2") << false;
}

void TestSettings::passwordRequired()
{
    QFETCH(QString, hold);
    QFETCH(bool, required);
    QCOMPARE(PasswordRequiredBy(hold), required);
}

void TestSettings::handWrittenValuesSurviveOtherWrites()
{
    TestStore store;
    // Commas and semicolons without quotes, as a person would type them. A reader that takes the
    // comma for a list separator or the semicolon for the start of a comment would lose part of
    // these paths.
    store.writeRaw("[Data]\r\nBackgroundImageFileName=/srv/Paris,2019/r.bmp\r\n"
                   "SelectedSound=/srv/a;b.wav\r\n[Settings]\r\nSoundDir=/srv/x, y\r\n");
    // Changing another key makes the store be written anew, so the values read below have been
    // through that rewrite.
    QVERIFY(WriteSetting("Data", "Sound", "True"));
    QCOMPARE(ReadSetting("Data", "BackgroundImageFileName"), QString("/srv/Paris,2019/r.bmp"));
    QCOMPARE(ReadSetting("Data", "SelectedSound"), QString("/srv/a;b.wav"));
    QCOMPARE(ReadSetting("Settings", "SoundDir"), QString("/srv/x, y"));
    QCOMPARE(ReadSetting("Data", "Sound"), QString("True"));
}

// Every start of the builder writes to the store: what it does not change
// must stay as it was, byte for byte, also bytes that are no UTF-8 (a folder
// name written by hand in Latin-1), comments and the order of lines.
void TestSettings::untouchedLinesKeepTheirBytes()
{
    TestStore store;
    const QByteArray before = "; written by hand\r\n[Data]\r\nBackgroundImageFileName=/srv/caf\xE9/r.bmp\r\n"
                              "Sound = True\r\n\r\n[Settings]\r\nSoundDir=/srv/x, y\r\n";
    store.writeRaw(before);
    // The batch covers the three kinds of change: a section that does not exist, a new key in an
    // existing section and a new value for an existing key.
    SettingsBatch batch;
    batch.WriteSetting("Installation", "Location", "/opt/lumiframe");
    batch.WriteSetting("Data", "Foreground", "None");
    batch.WriteSetting("Settings", "SoundDir", "/srv/z");
    QVERIFY(batch.Commit().ok());
    QFile file(store.iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    // The new key goes after the last key of its section, before the blank line; the new section
    // goes to the end after a blank line of its own. Added lines end in CR LF like the rest, and
    // "Sound = True" keeps the blanks around its equals sign.
    QCOMPARE(after, QByteArray("; written by hand\r\n[Data]\r\nBackgroundImageFileName=/srv/caf\xE9/r.bmp\r\n"
                               "Sound = True\r\nForeground=None\r\n\r\n[Settings]\r\nSoundDir=/srv/z\r\n"
                               "\r\n[Installation]\r\nLocation=/opt/lumiframe\r\n"));
    // Read and written again, the name keeps its byte.
    const QString name = ReadSetting("Data", "BackgroundImageFileName");
    // A byte that is no UTF-8 is read as 0xDC00 plus the byte, here 0xDC00 + 0xE9 = 0xDCE9. That
    // is a lone low surrogate, which valid text cannot contain, so it can be turned back into the
    // same byte on writing.
    QCOMPARE(name, QString("/srv/caf") + QChar(0xDCE9) + "/r.bmp");
    QVERIFY(WriteSetting("Data", "BackgroundImageFileName", name));
    QVERIFY(file.seek(0));
    QVERIFY(file.readAll().contains("BackgroundImageFileName=/srv/caf\xE9/r.bmp\r\n"));
}

void TestSettings::writeFailureSaysWhy_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<int>("failure");
    QTest::newRow("a folder in its place") << "folder" << int(userstore::WriteFailure::NotAFile);
    QTest::newRow("far too large") << "large" << int(userstore::WriteFailure::TooLarge);
    QTest::newRow("read-only folder") << "read-only" << int(userstore::WriteFailure::ReadOnly);
    QTest::newRow("full disk") << "full" << int(userstore::WriteFailure::DiskFull);
    QTest::newRow("another user's file") << "owner" << int(userstore::WriteFailure::OtherOwner);
}

// A store that cannot be written says why, and stays as it was.
void TestSettings::writeFailureSaysWhy()
{
    QFETCH(QString, obstacle);
    QFETCH(int, failure);
    TestStore store;
    const QString folder = QFileInfo(store.iniPath()).absolutePath();
    // Makes the folder and the store first, so that each obstacle below has something to stand in
    // the way of.
    QVERIFY(WriteSetting("Data", "Sound", "False"));
    QByteArray before;
    bool mounted = false; // a tmpfs over the store's folder
    // Runs on every way out, also when a check fails or the row is skipped. It is declared after
    // the TestStore and so runs before that is destroyed, and MNT_DETACH takes the mount away even
    // if something in it is still open.
    const auto cleanup = qScopeGuard([&] {
        if (mounted)
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
    });
    if (obstacle == "folder") {
        // The file has to go first: mkpath cannot make a folder where a file stands.
        QVERIFY(QFile::remove(store.iniPath()));
        QVERIFY(QDir().mkpath(store.iniPath()));
    } else if (obstacle == "large") {
        store.writeRaw(QByteArray(5 * 1024 * 1024, ';'));
    } else if (obstacle == "full") {
        // A real file system with no room left: a small tmpfs over the
        // store's folder, the store written, then the rest filled up.
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("mounting a tmpfs is not allowed here (needs root)");
        // Set only once the mount has succeeded, so the guard does not unmount a folder that was
        // never mounted over.
        mounted = true;
        // The tmpfs hides the store written above, so it needs one of its own while there is still
        // room.
        QVERIFY(WriteSetting("Data", "Sound", "False"));
        QVERIFY(WriteSetting("Data", "Foreground", "None"));
        QFile filler(folder + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Each block is flushed because QFile buffers: without that a write could seem to succeed
        // after the space had run out. 64k holds at most 16 blocks of 4096 bytes, so the loop ends
        // soon.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    } else if (obstacle == "owner") {
        if (::chown(QFile::encodeName(store.iniPath()).constData(), 65534, 65534) != 0)
            QSKIP("giving the file to another user needs root");
    } else {
        // Root is not bound by permission bits. The full and owner rows need root instead, so an
        // ordinary run skips either this row or those two.
        if (::geteuid() == 0)
            QSKIP("running as root: a read-only folder still lets root write");
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    QFile file(store.iniPath());
    // With a folder in the store's place the open fails and before stays empty; the same open
    // fails again after the commit, and the comparison is left out.
    if (file.open(QIODevice::ReadOnly))
        before = file.readAll();
    file.close();

    SettingsBatch batch;
    batch.WriteSetting("Data", "Sound", "True");
    const userstore::WriteResult result = batch.Commit();
    // Given back before the first check, since a failed check returns at once and would leave
    // behind a folder whose contents cannot be removed. For the other obstacles this changes
    // nothing that is checked.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(int(result.failure), failure);
    QVERIFY(!userstore::describe(result).isEmpty());
    if (file.open(QIODevice::ReadOnly))
        QCOMPARE(file.readAll(), before);
    // Nothing of the failed try is left beside the store.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                 .filter(QRegularExpression("^\\.")),
             QStringList());
}

// A store that is a link into a folder of dotfiles: the link is followed, and
// a target not made yet is created, private; the link stays a link.
void TestSettings::storeBehindALink()
{
    TestStore store;
    const QString folder = QFileInfo(store.iniPath()).absolutePath();
    // Made by hand because link() does not create the folder that the link is to stand in.
    QVERIFY(QDir().mkpath(folder));
    const QString dotfiles = makeFolder(store.folder(), "dotfiles");
    // A relative target counts from the folder of the link, not from the working directory; two
    // levels up is the test folder that holds dotfiles. The target does not exist yet, so the link
    // dangles until the first write.
    QVERIFY(QFile::link("../../dotfiles/lumiframe.ini", store.iniPath()));

    QVERIFY(WriteSetting("Data", "Sound", "True"));
    QVERIFY(QFileInfo(store.iniPath()).isSymLink());
    QFile target(dotfiles + "/lumiframe.ini");
    QVERIFY(target.open(QIODevice::ReadOnly));
    QVERIFY(target.readAll().contains("Sound=True"));
    // Qt reports the rights of the current user in bits separate from those of the owner. They are
    // masked out, which leaves exactly read and write for the owner.
    QCOMPARE(target.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // Now the target exists. A store replaced at the path of the link, and not at its target,
    // would turn the link into a plain file here.
    QVERIFY(WriteSetting("Data", "Foreground", "None"));
    QVERIFY(QFileInfo(store.iniPath()).isSymLink());
    QCOMPARE(ReadSetting("Data", "Sound"), QString("True"));
    QCOMPARE(ReadSetting("Data", "Foreground"), QString("None"));
}

namespace {
constexpr int kBatchKeys = 20;
const char kBatchWriterSwitch[] = "--batch-writer";

// The child's part: a batch of kBatchKeys writes with a pause in the middle,
// during which the test kills it.
int runBatchWriter(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    SettingsBatch batch;
    for (int i = 0; i < kBatchKeys; ++i) {
        batch.WriteSetting("Data", QString("Key%1").arg(i), "new");
        // With 20 keys this is reached at i = 10, when eleven values are in the batch and nine are
        // still to come.
        if (i == kBatchKeys / 2) {
            std::fputs("halfway\n", stdout);
            // The output is a pipe here and so is buffered; without the flush the parent would
            // wait for "halfway" during the whole pause.
            std::fflush(stdout);
            // The parent sets this variable only for the run it means to kill. Without it the same
            // code goes straight on to the commit.
            if (qEnvironmentVariableIsSet("BATCH_WRITER_PAUSE"))
                QThread::sleep(600);
        }
    }
    return batch.Commit().ok() ? 0 : 1;
}

void writeOldKeys()
{
    SettingsBatch batch;
    for (int i = 0; i < kBatchKeys; ++i)
        batch.WriteSetting("Data", QString("Key%1").arg(i), "old");
    // A failure here leaves only this helper: the test is marked as failed, but its caller carries
    // on.
    QVERIFY(batch.Commit().ok());
}

// Read without a default, so a key that is missing shows as an empty text and cannot pass for
// "old" or "new".
QStringList storedKeys()
{
    QStringList values;
    for (int i = 0; i < kBatchKeys; ++i)
        values << ReadSetting("Data", QString("Key%1").arg(i));
    return values;
}
} // namespace

void TestSettings::batchLandsWholeOrNotAtAll()
{
    TestStore store;
    writeOldKeys();
    {
        SettingsBatch dropped; // never committed
        dropped.WriteSetting("Data", "Key0", "new");
    }
    QCOMPARE(storedKeys(), QStringList(kBatchKeys, "old"));
    SettingsBatch batch;
    batch.WriteSetting("Data", "Key0", "new");
    batch.WriteSetting("Data", "Key1", "new");
    QCOMPARE(ReadSetting("Data", "Key0"), QString("old")); // nothing before the commit
    QVERIFY(batch.Commit().ok());
    // The inner parentheses are needed because the preprocessor would take the commas between the
    // braces as separators of macro arguments. The third value shows that a key outside the batch
    // stays as it was.
    QCOMPARE(storedKeys().mid(0, 3), (QStringList{"new", "new", "old"}));
}

void TestSettings::batchKilledMidwayLeavesOldStore()
{
    TestStore store;
    writeOldKeys();

    QProcess writer;
    // The child gets this process's whole environment with one variable added. No store path is
    // passed on the command line, so the child has to find the same store from what it inherits.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("BATCH_WRITER_PAUSE", "1");
    writer.setProcessEnvironment(environment);
    // The child is this same program; main() sees the switch and runs runBatchWriter() instead of
    // the tests.
    writer.start(QCoreApplication::applicationFilePath(), {kBatchWriterSwitch});
    QVERIFY(writer.waitForStarted());
    // Also ends when the child dies before its message; readLine() then gives something else than
    // "halfway" and the test fails instead of waiting forever.
    while (!writer.canReadLine() && writer.state() == QProcess::Running)
        writer.waitForReadyRead(-1);
    QCOMPARE(writer.readLine(), QByteArray("halfway\n"));
    writer.kill(); // SIGKILL: no handler runs
    QVERIFY(writer.waitForFinished(-1));
    QCOMPARE(storedKeys(), QStringList(kBatchKeys, "old"));

    // Left to finish, the same writer lands every value.
    QProcess finished;
    finished.start(QCoreApplication::applicationFilePath(), {kBatchWriterSwitch});
    QVERIFY(finished.waitForFinished(-1));
    QCOMPARE(finished.exitCode(), 0);
    QCOMPARE(storedKeys(), QStringList(kBatchKeys, "new"));
}

void TestSettings::nonRegularStoreIsNeverWaitedOn()
{
    TestStore store;
    QVERIFY(WriteSetting("Data", "Background", "Color"));
    // mkfifo refuses a path that exists already.
    QFile::remove(store.iniPath());
    QProcess mkfifo;
    mkfifo.start("mkfifo", {store.iniPath()});
    QVERIFY(mkfifo.waitForFinished(-1));
    QCOMPARE(mkfifo.exitCode(), 0);

    // A read that waited on the FIFO would never return; a guard thread
    // opens its writing end so that such a fault fails instead of hanging.
    std::atomic<bool> done = false;
    // Waits up to 600 * 100 ms, one minute, and stops within about a tenth of a second once done
    // is set. Opening the writing end lets a reader stuck in open go on, and closing it again
    // gives that reader an end of file.
    std::thread guard([&] {
        for (int i = 0; i < 600 && !done; ++i)
            QThread::msleep(100);
        if (!done) {
            QFile unblock(store.iniPath());
            unblock.open(QIODevice::WriteOnly);
        }
    });
    // The results are only collected here and are checked after the join. A failed check returns
    // at once, and destroying a std::thread that has not been joined ends the whole program.
    const QString read = ReadSetting("Data", "Background", "default");
    QString text = "kept";
    // Unlike ReadSetting, this tells an unreadable store from a missing key: it returns false and
    // leaves the text it was given alone.
    const bool readable = ReadSettingFromStore("Data", "Background", text);
    const bool written = WriteSetting("Data", "Background", "Image");
    ScreenSaverConfig config;
    QString hold;
    const std::vector<ConfigNotice> told = LoadScreenSaverConfig(config, hold);
    done = true;
    guard.join();

    QCOMPARE(read, QString("default"));
    QVERIFY(!readable);
    QCOMPARE(text, QString("kept"));
    QVERIFY(!written);
    // The FIFO must still be there: the refused write may not have put a regular file in its
    // place.
    QVERIFY(QFileInfo(store.iniPath()).exists() && !QFileInfo(store.iniPath()).isFile());
    QVERIFY(told.empty());
}

// Red is the lowest byte, then green, then blue: value = red + 256 * green + 65536 * blue. This is
// the reverse of the usual 0xRRGGBB, where 255 would be blue. The mixed row gives 10 + 5120 +
// 1966080 = 1971210, and its three different parts reveal any swap.
void TestSettings::storeColour_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("black") << 0 << QColor(0, 0, 0);
    QTest::newRow("red") << 255 << QColor(255, 0, 0);
    QTest::newRow("green") << 65280 << QColor(0, 255, 0);
    QTest::newRow("blue") << 16711680 << QColor(0, 0, 255);
    QTest::newRow("white") << 16777215 << QColor(255, 255, 255);
    QTest::newRow("mixed") << (10 + 256 * 20 + 65536 * 30) << QColor(10, 20, 30);
}

void TestSettings::storeColour()
{
    QFETCH(int, value);
    QFETCH(QColor, colour);
    QCOMPARE(ColorFromStoreValue(value), colour);
    QCOMPARE(StoreValueFromColor(colour), value);
}

// What the toolkit keeps for a user (file-dialog history) must never land in
// the real home of whoever runs the tests.
void TestSettings::testsRunWithAPrivateHome()
{
    // Taken from the user database and not from HOME, because HOME is one of the values under
    // test.
    const passwd* user = ::getpwuid(::getuid());
    QVERIFY(user && user->pw_dir);
    // Canonical paths have their links resolved, so the comparisons below also hold when the home
    // is reached through a link.
    const QString realHome = QDir(QFile::decodeName(user->pw_dir)).canonicalPath();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
        const QString folder = QDir(qEnvironmentVariable(name)).canonicalPath();
        // An empty path means that the folder does not exist. Hidden folders directly in the real
        // home, such as .config, are refused too, while a build folder in the home is allowed.
        QVERIFY2(!folder.isEmpty() && folder != realHome && !folder.startsWith(realHome + "/."),
                 qPrintable(QString("%1=%2").arg(name, folder)));
    }
}

int main(int argc, char* argv[])
{
    // Has to come before qExec, which reads the arguments itself and does not know this switch.
    if (argc > 1 && std::strcmp(argv[1], kBatchWriterSwitch) == 0)
        return runBatchWriter(argc, argv);
    QCoreApplication app(argc, argv);
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings.moc"
