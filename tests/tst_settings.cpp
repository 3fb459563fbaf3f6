// The store, the number conversions, the loader and the password digest.
#include "conversions.h"
#include "password.h"
#include "screensaverconfig.h"
#include "settingsstore.h"
#include "testsupport.h"
#include "uiservice.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void missingKeyGivesDefault();
    void storeIsPrivate();
    void damagedStore_data();
    void damagedStore();
    void numbers_data();
    void numbers();
};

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
}

void TestSettings::roundTrip()
{
    QFETCH(QString, text);
    TestStore store;
    QVERIFY(WriteSetting("Data", "Value", text));
    QCOMPARE(ReadSetting("Data", "Value", "default"), text);
}

void TestSettings::missingKeyGivesDefault()
{
    TestStore store;
    QCOMPARE(ReadSetting("Data", "Nothing"), QString());
    QCOMPARE(ReadSetting("Data", "Nothing", "False"), QString("False"));
    WriteSetting("Data", "Empty", "");
    QCOMPARE(ReadSetting("Data", "Empty", "x"), QString());
}

void TestSettings::storeIsPrivate()
{
    TestStore store;
    QVERIFY(WriteSetting("Settings", "MainLeft", "120"));
    QVERIFY(WriteSetting("Settings", "MainTop", "240"));
    const QFileDevice::Permissions perms = QFileInfo(store.iniPath()).permissions();
    QCOMPARE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther),
             QFileDevice::Permissions());
    QVERIFY(perms & QFileDevice::ReadOwner);
}

void TestSettings::damagedStore_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("random bytes") << random;
    QTest::newRow("truncated line") << QByteArray("[Data]\nBackground=Im");
    QTest::newRow("section without keys") << QByteArray("[Data]\n[Copyright]\n");
    QTest::newRow("unterminated quote") << QByteArray("[Data]\nBackground=\"Color\n");
    QTest::newRow("very large") << QByteArray(8 * 1024 * 1024, 'x');
}

void TestSettings::damagedStore()
{
    QFETCH(QByteArray, bytes);
    TestStore store;
    store.writeRaw(bytes);
    ScreenSaverConfig config;
    QString hold;
    RecordingUiService ui;
    LoadScreenSaverConfig(config, hold, ui);
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(ReadSetting("Copyright", "Copyright"), QString());
}

void TestSettings::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("int16"); // -1 stands for "does not fit"
    QTest::newRow("leading blanks, trailing text") << "  42abc" << 42;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("tie down to even") << "2.5" << 2;
    QTest::newRow("tie up to even") << "3.5" << 4;
    QTest::newRow("too large") << "99999" << -1;
    QTest::newRow("exponent") << "1e3" << 1000;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("no number") << "abc" << 0;
    QTest::newRow("largest") << "32767" << 32767;
    QTest::newRow("smallest") << "-32768" << -32768;
    QTest::newRow("sign only") << "-" << 0;
    QTest::newRow("huge exponent") << "1e999" << -1;
}

void TestSettings::numbers()
{
    QFETCH(QString, text);
    QFETCH(int, int16);
    const auto value = ToInt16(text);
    if (int16 == -1 && text != "-1")
        QVERIFY(!value.has_value());
    else
        QCOMPARE(int(value.value_or(12345)), int16);
    QCOMPARE(ToInt32("16777215").value_or(0), 16777215);
    QVERIFY(!ToInt32("3000000000").has_value());
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
