// The engine's sound: the device by the file's name, played once or repeated
// with its exact command sequences, silent when it cannot play.
#include "engineparts.h"
#include "frmscreensaver.h"
#include "media/activemovie.h"
#include "media/mmcontrol.h"
#include "soundplayer.h"
#include "saverfixture.h"
#include "testsupport.h"
#include "uiservice.h"

#include <QFile>
#include <QtTest>

#include <memory>

namespace {

ActiveMovie* movieControl(const frmScreenSaver& form) { return engineControl<ActiveMovie>(form, "ActiveMovie1"); }

constexpr int kEndTimeout = 20000;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The MIDI fixture in a RIFF MIDI container.
QByteArray riffMidi()
{
    const QByteArray body = readFile(dataFile("tune.mid"));
    auto le32 = [](quint32 v) {
        return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF) + char((v >> 16) & 0xFF) +
               char((v >> 24) & 0xFF);
    };
    const QByteArray data = "data" + le32(body.size()) + body;
    return "RIFF" + le32(4 + data.size()) + "RMID" + data;
}

struct SoundEngine : SaverFixture {
    SoundEngine(const QString& name, const QByteArray& content, bool repeat,
                const QString& movie = QString())
    {
        soundFile = store.folder() + "/" + name;
        QFile file(soundFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        file.close();
        store.writeColourSaver({{"Foreground", movie.isEmpty() ? "None" : "Movie"},
                                {"ForegroundImageFileName", movie},
                                {"ForegroundMovieCentered", "True"},
                                {"Sound", "True"},
                                {"SelectedSound", soundFile},
                                {"RepeatSound", repeat ? "True" : "False"}});
        QObject::connect(engineControl<MMControl>(form, "MMControl1"), &MMControl::CommandIssued, &form,
                         [this](const QString& command) { commands << command; });
        done = std::make_unique<QSignalSpy>(engineControl<MMControl>(form, "MMControl1"), &MMControl::Done);
        started = run();
    }

    QString soundFile;
    std::unique_ptr<QSignalSpy> done;
    QStringList commands;
    bool started = false;
};

} // namespace

class TestSound : public QObject {
    Q_OBJECT
private slots:
    void deviceByNameThenPlayOnce_data();
    void deviceByNameThenPlayOnce();
    void repeatClosesOpensPlays_data();
    void repeatClosesOpensPlays();
    void unplayableSoundKeepsRunning_data();
    void unplayableSoundKeepsRunning();
    void endsWithTheWindow();
};

void TestSound::deviceByNameThenPlayOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("deviceType");
    const QByteArray wave = readFile(dataFile("chime.wav"));
    const QByteArray midi = readFile(dataFile("tune.mid"));
    QTest::newRow("chime.wav") << "chime.wav" << wave << "WaveAudio";
    QTest::newRow("tune.mid") << "tune.mid" << midi << "Sequencer";
    QTest::newRow("TUNE.MID matches no row") << "TUNE.MID" << midi << "";
    QTest::newRow("song.RMI") << "song.RMI" << riffMidi() << "Sequencer";
    QTest::newRow("song.rmi matches no row") << "song.rmi" << riffMidi() << "";
    QTest::newRow("CHIME.WAV matches no row") << "CHIME.WAV" << wave << "";
    // Today's sounds play as wave audio, their endings in any letter case.
    QTest::newRow("chime.mp3") << "chime.mp3" << readFile(dataFile("chime.mp3")) << "WaveAudio";
    QTest::newRow("Chime.OGG") << "Chime.OGG" << readFile(dataFile("chime.ogg")) << "WaveAudio";
    QTest::newRow("chime.opus") << "chime.opus" << readFile(dataFile("chime.opus")) << "WaveAudio";
    QTest::newRow("chime.flac") << "chime.flac" << readFile(dataFile("chime.flac")) << "WaveAudio";
    QTest::newRow("chime.m4a") << "chime.m4a" << readFile(dataFile("chime.m4a")) << "WaveAudio";
}

void TestSound::deviceByNameThenPlayOnce()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, deviceType);
    SoundEngine engine(name, content, false);
    QVERIFY(engine.started);
    MMControl* control = engineControl<MMControl>(engine.form, "MMControl1");
    QCOMPARE(control->DeviceType, deviceType);
    QCOMPARE(control->FileName, engine.soundFile);
    // With no device named the control still finds one in the file.
    QCOMPARE(control->Mode(), MMControl::MediaMode::Playing);

    // Without repeat the one end closes the device, and that is all.
    QVERIFY(engine.done->wait(kEndTimeout));
    QCOMPARE(engine.commands, QStringList({"Open", "Play", "Close"}));
    QCOMPARE(control->Mode(), MMControl::MediaMode::NotOpen);
}

// A MIDI file of 37 bytes: one short note.
QByteArray tinyMidi()
{
    return QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x60"
                      "MTrk\0\0\0\x0f"
                      "\0\xc0\0\0\x90\x3c\x40\x01\x80\x3c\x40\0\xff\x2f\0",
                      37);
}

void TestSound::repeatClosesOpensPlays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Whether a play lasts long enough to be caught playing between repeats.
    QTest::addColumn<bool>("lasting");
    QTest::newRow("wave") << "chime.wav" << readFile(dataFile("chime.wav")) << true;
    QTest::newRow("midi") << "tune.mid" << readFile(dataFile("tune.mid")) << true;
    QTest::newRow("mp3") << "chime.mp3" << readFile(dataFile("chime.mp3")) << true;
    // Sounds that end almost at once: the repeat keeps its order and count.
    QTest::newRow("wave cut to 200 bytes") << "cut.wav" << readFile(dataFile("chime.wav")).left(200)
                                           << false;
    QTest::newRow("midi of 37 bytes") << "tiny.mid" << tinyMidi() << false;
}

void TestSound::repeatClosesOpensPlays()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, lasting);
    SoundEngine engine(name, content, true);
    QVERIFY(engine.started);
    QTRY_VERIFY_WITH_TIMEOUT(engine.done->count() >= 3, 3 * kEndTimeout);
    const QStringList again = {"Close", "Open", "Play"};
    QCOMPARE(engine.commands.mid(0, 11), QStringList({"Open", "Play"}) + again + again + again);
    // One Done per play, each answered by exactly one repeat.
    QCOMPARE(engine.commands.size(), 2 + 3 * engine.done->count());
    // A sound of a few milliseconds has already ended again, waiting for its
    // paced end notice.
    if (lasting)
        QCOMPARE(engineControl<MMControl>(engine.form, "MMControl1")->Mode(), MMControl::MediaMode::Playing);
}

void TestSound::unplayableSoundKeepsRunning_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("repeat");
    QTest::newRow("text named wav, repeated") << "chime.wav" << true;
    QTest::newRow("text named mid, once") << "tune.mid" << false;
    QTest::newRow("text with no device") << "NOTES.WAV" << true;
}

void TestSound::unplayableSoundKeepsRunning()
{
    QFETCH(QString, name);
    QFETCH(bool, repeat);
    SoundEngine engine(name, "This is no sound at all.\n", repeat);
    QVERIFY(engine.started);
    QVERIFY(engine.ui.messages.isEmpty());
    // The device refuses the file: nothing plays, so no end can restart it.
    QCOMPARE(engineControl<MMControl>(engine.form, "MMControl1")->Mode(), MMControl::MediaMode::NotOpen);
    QCOMPARE(engine.commands, QStringList({"Open", "Play"}));
    QVERIFY(!engine.form.isUnloaded());
}

void TestSound::endsWithTheWindow()
{
    // A repeated sound and a movie together (the builder never writes both,
    // but the store may hold them): unloading ends both at once.
    SoundEngine engine("chime.wav", readFile(dataFile("chime.wav")), true, dataFile("red.avi"));
    QVERIFY(engine.started);
    QTRY_COMPARE_WITH_TIMEOUT(movieControl(engine.form)->CurrentState(), ActiveMovie::State::Running, kEndTimeout);
    QVERIFY(engine.done->wait(kEndTimeout));

    engine.form.EndingInput();
    QVERIFY(engine.form.isUnloaded());
    QCOMPARE(engineControl<MMControl>(engine.form, "MMControl1")->Mode(), MMControl::MediaMode::NotOpen);
    QCOMPARE(movieControl(engine.form)->CurrentState(), ActiveMovie::State::Stopped);
    QCOMPARE(engine.commands.last(), QString("Close"));

    // Nothing starts again afterwards: a sentinel sound of the same length,
    // played to its end, gives a late end time to turn up.
    const int commandsAtClose = engine.commands.size();
    MMControl sentinel;
    QSignalSpy sentinelDone(&sentinel, &MMControl::Done);
    sentinel.FileName = dataFile("chime.wav");
    sentinel.setCommand("Open");
    sentinel.setCommand("Play");
    QVERIFY(sentinelDone.wait(kEndTimeout));
    QCOMPARE(engine.commands.size(), commandsAtClose);
    QCOMPARE(engineControl<MMControl>(engine.form, "MMControl1")->Mode(), MMControl::MediaMode::NotOpen);
}

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
