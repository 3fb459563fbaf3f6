// The media control and the movie control, playing real files headless.
#include "media/activemovie.h"
#include "media/mmcontrol.h"
#include "testsupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One StateChange as a signal spy records it.
QVariantList change(PlayState from, PlayState to)
{
    return {QVariant::fromValue(from), QVariant::fromValue(to)};
}

// Media ends are awaited generously: a shared machine may be slow to start a
// pipeline, but a file of a second always ends.
constexpr int kEndTimeout = 20000;

// Copies a fixture under another name (the name decides nothing for these
// controls; the contents do).
QString copyAs(const QTemporaryDir& dir, const QString& source, const QString& name)
{
    const QString target = dir.filePath(name);
    QFile::remove(target);
    QFile::copy(dataFile(source), target);
    return target;
}

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

// The MIDI fixture wrapped in a RIFF MIDI container.
QByteArray riffMidi()
{
    QFile midi(dataFile("tune.mid"));
    midi.open(QIODevice::ReadOnly);
    const QByteArray body = midi.readAll();
    auto le32 = [](quint32 v) {
        return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF) + char((v >> 16) & 0xFF) +
               char((v >> 24) & 0xFF);
    };
    QByteArray data = "data" + le32(body.size()) + body;
    return "RIFF" + le32(4 + data.size()) + "RMID" + data;
}

// An MPEG program stream whose packs all carry the first pack's clock
// reference, as some encoders write them: the stream gives no rate to turn a
// time into a byte offset.
QString oneClockReference(const QTemporaryDir& dir, const QString& source)
{
    QFile file(dataFile(source));
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    const QByteArray packStart("\x00\x00\x01\xBA", 4);
    QByteArray first;
    for (qsizetype at = bytes.indexOf(packStart); at >= 0 && at + 10 <= bytes.size();
         at = bytes.indexOf(packStart, at + 4)) {
        // MPEG-2 packs mark their 6-byte reference with 01 in the top bits;
        // MPEG-1 packs hold 5 bytes.
        const int length = (quint8(bytes[at + 4]) & 0xC0) == 0x40 ? 6 : 5;
        if (first.isEmpty())
            first = bytes.mid(at + 4, length);
        else
            bytes.replace(at + 4, length, first.left(length));
    }
    return writeFile(dir, "one clock.mpg", bytes);
}

// Standard error of this process, kept in a file while it lives.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(const QString& path)
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~StandardErrorCapture()
    {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }

private:
    int m_saved = -1;
};

void openAndPlay(MMControl& control, const QString& device, const QString& file)
{
    control.DeviceType = device;
    control.FileName = file;
    control.setCommand("Open");
    control.setCommand("Play");
}

} // namespace

class TestMedia : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void soundPlaysToItsEnd_data();
    void soundPlaysToItsEnd();
    void soundRefusedByDevice_data();
    void soundRefusedByDevice();
    void soundStopsWithoutDone();
    void soundPlaysAgainAfterClose();
    void soundDestroyedAtOnce_data();
    void soundDestroyedAtOnce();

    void movieFileAccepted_data();
    void movieFileAccepted();
    void moviePlaysAndReplays_data();
    void moviePlaysAndReplays();
    void movieThatCannotPlayStaysQuiet();
    void movieOpenAndWait_data();
    void movieOpenAndWait();
    void displaySizes_data();
    void displaySizes();

private:
    QTemporaryDir m_dir;
};

void TestMedia::initTestCase() { QVERIFY(m_dir.isValid()); }

void TestMedia::soundPlaysToItsEnd_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expectedDevice");
    QTest::newRow("wave") << "WaveAudio" << dataFile("chime.wav") << "WaveAudio";
    QTest::newRow("midi") << "Sequencer" << dataFile("tune.mid") << "Sequencer";
    QTest::newRow("device names ignore case") << "waveaudio" << dataFile("chime.wav") << "WaveAudio";
    QTest::newRow("midi, device from the file")
        << "" << copyAs(m_dir, "tune.mid", "TUNE.MID") << "Sequencer";
    QTest::newRow("wave, device from the file")
        << "" << copyAs(m_dir, "chime.wav", "chime.WAV") << "WaveAudio";
    QTest::newRow("riff midi") << "Sequencer" << writeFile(m_dir, "song.RMI", riffMidi())
                               << "Sequencer";
    // Today's sounds, as wave audio.
    for (const char* name : {"chime.mp3", "chime.ogg", "chime.opus", "chime.flac", "chime.m4a"})
        QTest::newRow(name) << "WaveAudio" << dataFile(name) << "WaveAudio";
    QTest::newRow("ogg audio named oga, device from the file")
        << "" << copyAs(m_dir, "chime.ogg", "chime.OGA") << "WaveAudio";
}

void TestMedia::soundPlaysToItsEnd()
{
    QFETCH(QString, device);
    QFETCH(QString, file);
    QFETCH(QString, expectedDevice);

    MMControl control;
    QSignalSpy done(&control, &MMControl::Done);
    openAndPlay(control, device, file);
    QCOMPARE(control.OpenDevice(), expectedDevice);
    QCOMPARE(control.Mode(), MMControl::MediaMode::Playing);

    QVERIFY(done.wait(kEndTimeout));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.first().first().toInt(), MMControl::NotifySuccessful);
    QCOMPARE(control.Mode(), MMControl::MediaMode::Stopped);

    // Played again without closing: from the start, to one more end.
    control.setCommand("Play");
    QVERIFY(done.wait(kEndTimeout));
    QCOMPARE(done.count(), 2);
}

void TestMedia::soundRefusedByDevice_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("file");
    QTest::newRow("wave on the sequencer") << "Sequencer" << dataFile("chime.wav");
    QTest::newRow("midi on wave audio") << "WaveAudio" << dataFile("tune.mid");
    QTest::newRow("unknown device") << "CDAudio" << dataFile("chime.wav");
    QTest::newRow("text named wav") << "WaveAudio" << writeFile(m_dir, "notes.wav", "just text\n");
    QTest::newRow("text, no device") << "" << writeFile(m_dir, "notes.mid", "just text\n");
    QTest::newRow("text named mp3") << "WaveAudio" << writeFile(m_dir, "notes.mp3", "just text\n");
    QTest::newRow("an mp3 on the sequencer") << "Sequencer" << dataFile("chime.mp3");
    QTest::newRow("missing file") << "WaveAudio" << m_dir.filePath("nowhere.wav");
    QTest::newRow("zero bytes named wav") << "WaveAudio" << writeFile(m_dir, "empty.wav", "");
    QTest::newRow("zero bytes, no device") << "" << writeFile(m_dir, "empty.mid", "");
    QTest::newRow("a folder") << "" << m_dir.path();
    // Opening a FIFO for reading would wait for a writer that never comes.
    const QString fifo = m_dir.filePath("pipe.wav");
    if (QFile::exists(fifo) || QProcess::execute("mkfifo", {fifo}) == 0)
        QTest::newRow("a FIFO named wav") << "WaveAudio" << fifo;
    QTest::newRow("no file name") << "" << "";
}

void TestMedia::soundRefusedByDevice()
{
    QFETCH(QString, device);
    QFETCH(QString, file);

    MMControl control;
    openAndPlay(control, device, file);
    QCOMPARE(control.Mode(), MMControl::MediaMode::NotOpen);
    QVERIFY(control.OpenDevice().isEmpty());
    // Closing what never opened is harmless.
    control.setCommand("Close");
    QCOMPARE(control.Mode(), MMControl::MediaMode::NotOpen);
}

void TestMedia::soundStopsWithoutDone()
{
    // A stopped sound never reports an end, so it cannot start a repeat. The
    // second control, started just after it with the same sound, shows that
    // its end would have come by now.
    MMControl stopped, sentinel;
    QSignalSpy stoppedDone(&stopped, &MMControl::Done);
    QSignalSpy sentinelDone(&sentinel, &MMControl::Done);
    openAndPlay(stopped, "WaveAudio", dataFile("chime.wav"));
    stopped.setCommand("Stop");
    QCOMPARE(stopped.Mode(), MMControl::MediaMode::Stopped);
    openAndPlay(sentinel, "WaveAudio", dataFile("chime.wav"));
    QVERIFY(sentinelDone.wait(kEndTimeout));
    QCOMPARE(stoppedDone.count(), 0);

    // "Play" goes on after a stop, to one end; "Close" then leaves nothing open.
    stopped.setCommand("Play");
    QVERIFY(stoppedDone.wait(kEndTimeout));
    QCOMPARE(stoppedDone.count(), 1);
    stopped.setCommand("Close");
    QCOMPARE(stopped.Mode(), MMControl::MediaMode::NotOpen);
    stopped.setCommand("Play");
    QCOMPARE(stopped.Mode(), MMControl::MediaMode::NotOpen);
}

void TestMedia::soundPlaysAgainAfterClose()
{
    // The repeat of a screen saver: close, open and play in the Done handler.
    MMControl control;
    QStringList commands;
    connect(&control, &MMControl::CommandIssued, this,
            [&commands](const QString& command) { commands << command; });
    int ends = 0;
    connect(&control, &MMControl::Done, this, [&] {
        ++ends;
        control.setCommand("Close");
        if (ends < 3)
            openAndPlay(control, "Sequencer", dataFile("tune.mid"));
    });
    openAndPlay(control, "Sequencer", dataFile("tune.mid"));
    QTRY_COMPARE_WITH_TIMEOUT(ends, 3, 3 * kEndTimeout);
    QCOMPARE(commands, QStringList({"Open", "Play", "Close", "Open", "Play", "Close", "Open",
                                    "Play", "Close"}));
    QCOMPARE(control.Mode(), MMControl::MediaMode::NotOpen);
}

void TestMedia::soundDestroyedAtOnce_data()
{
    QTest::addColumn<bool>("untilPlaying");
    QTest::newRow("while the file is still read") << false;
    QTest::newRow("while it plays") << true;
}

void TestMedia::soundDestroyedAtOnce()
{
    // A control destroyed in the middle of a play takes its sound with it and
    // never raises Done; the window's thread goes on (a second control still
    // plays to its end afterwards).
    QFETCH(bool, untilPlaying);
    auto* control = new MMControl;
    QSignalSpy done(control, &MMControl::Done);
    openAndPlay(*control, "WaveAudio", dataFile("chime.wav"));
    if (untilPlaying) {
        QTRY_VERIFY_WITH_TIMEOUT(control->IsSounding(), kEndTimeout);
    }
    delete control;
    QCOMPARE(done.count(), 0);

    MMControl after;
    QSignalSpy afterDone(&after, &MMControl::Done);
    openAndPlay(after, "WaveAudio", dataFile("chime.wav"));
    QVERIFY(afterDone.wait(kEndTimeout));
}

void TestMedia::movieFileAccepted_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("avi") << dataFile("red.avi") << true;
    QTest::newRow("mpg") << dataFile("green.mpg") << true;
    QTest::newRow("mov") << dataFile("blue.mov") << true;
    QTest::newRow("mp4") << dataFile("red.mp4") << true;
    QTest::newRow("mkv") << dataFile("green.mkv") << true;
    QTest::newRow("webm") << dataFile("blue.webm") << true;
    QTest::newRow("movie under another name") << copyAs(m_dir, "red.avi", "clip.txt") << true;
    QTest::newRow("text named avi") << writeFile(m_dir, "notes.avi", "just text\n") << false;
    QTest::newRow("a sound") << copyAs(m_dir, "chime.wav", "chime.mov") << false;
    QTest::newRow("missing") << m_dir.filePath("nowhere.avi") << false;
    QTest::newRow("a folder") << m_dir.path() << false;
}

void TestMedia::movieFileAccepted()
{
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    ActiveMovie movie;
    QCOMPARE(movie.setFileName(file), accepted);
    QCOMPARE(movie.FileName(), file);
    QCOMPARE(movie.CurrentState(), ActiveMovie::State::Stopped);
}

void TestMedia::moviePlaysAndReplays_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("avi") << dataFile("red.avi") << QColor(Qt::red);
    QTest::newRow("mpg") << dataFile("green.mpg") << QColor(Qt::green);
    QTest::newRow("mov") << dataFile("blue.mov") << QColor(Qt::blue);
    QTest::newRow("mp4") << dataFile("red.mp4") << QColor(Qt::red);
    QTest::newRow("mkv") << dataFile("green.mkv") << QColor(Qt::green);
    QTest::newRow("webm") << dataFile("blue.webm") << QColor(Qt::blue);
    QTest::newRow("mpg, one clock reference") << QString() << QColor(Qt::green);
}

void TestMedia::moviePlaysAndReplays()
{
    QFETCH(QString, file);
    QFETCH(QColor, colour);
    if (file.isEmpty())
        file = oneClockReference(m_dir, "green.mpg");
    // Playing and replaying prints nothing: no framework warning at a loop.
    const QString errors = m_dir.filePath("standard error");
    std::optional<StandardErrorCapture> capture(std::in_place, errors);

    QWidget window;
    window.resize(400, 300);
    auto* movie = new ActiveMovie(&window);
    movie->hide();
    window.show();
    QSignalSpy changes(movie, &ActiveMovie::StateChange);
    QVERIFY(movie->setFileName(file));

    // Open: the change to stopped, with the movie's own size known.
    QVERIFY(changes.wait(kEndTimeout));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().last().toInt(), 0);
    QCOMPARE(movie->NativeSize(), QSize(160, 120));
    QCOMPARE(movie->size(), QSize(160, 120));

    // Running shows the movie, hidden control or not, in its own pixels.
    movie->Run();
    QCOMPARE(movie->CurrentState(), ActiveMovie::State::Running);
    QVERIFY(movie->isVisible());
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.last(), change(PlayState::Stopped, PlayState::Running));
    const QImage shot = window.grab().toImage();
    const QColor seen = shot.pixelColor(movie->geometry().center());
    QVERIFY2(std::abs(seen.red() - colour.red()) < 40 && std::abs(seen.green() - colour.green()) < 40 &&
                 std::abs(seen.blue() - colour.blue()) < 40,
             qPrintable(seen.name()));

    // Each end is a change to stopped; each Run plays the file again.
    for (int end = 1; end <= 2; ++end) {
        QTRY_COMPARE_WITH_TIMEOUT(movie->CurrentState(), ActiveMovie::State::Stopped, kEndTimeout);
        QCOMPARE(changes.last(), change(PlayState::Running, PlayState::Stopped));
        movie->Run();
        QCOMPARE(movie->CurrentState(), ActiveMovie::State::Running);
    }

    // A paused movie stays paused; Run goes on.
    movie->Pause();
    QCOMPARE(movie->CurrentState(), ActiveMovie::State::Paused);
    QCOMPARE(changes.last(), change(PlayState::Running, PlayState::Paused));
    movie->Run();
    QTRY_COMPARE_WITH_TIMEOUT(movie->CurrentState(), ActiveMovie::State::Stopped, kEndTimeout);

    capture.reset();
    QFile printed(errors);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    const QByteArray text = printed.readAll();
    QVERIFY2(!text.contains("CRITICAL"), text.constData());
}

void TestMedia::movieThatCannotPlayStaysQuiet()
{
    // An AVI header over garbage passes for a movie by its contents but
    // cannot be played: no change to stopped ever comes from it, so nothing
    // starts it again and again. The good movie beside it shows how long a
    // failure could have taken to be noticed.
    QByteArray broken = "RIFF" + QByteArray("\x00\x10\x00\x00", 4) + "AVI LIST";
    broken += QByteArray(4096, '\x5a');
    const QString brokenFile = writeFile(m_dir, "broken.avi", broken);

    ActiveMovie bad, good;
    QSignalSpy badChanges(&bad, &ActiveMovie::StateChange);
    QSignalSpy goodChanges(&good, &ActiveMovie::StateChange);
    bad.setFileName(brokenFile);
    bad.Run();
    QVERIFY(good.setFileName(dataFile("red.avi")));
    QVERIFY(goodChanges.wait(kEndTimeout));
    good.Run();
    QTRY_COMPARE_WITH_TIMEOUT(good.CurrentState(), ActiveMovie::State::Stopped, kEndTimeout);

    // At most the change to running that Run itself made.
    for (const QVariantList& change : badChanges)
        QCOMPARE_NE(change.last().toInt(), 0);
    QVERIFY(badChanges.count() <= 1);
}

void TestMedia::movieOpenAndWait_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("plays");
    QByteArray broken = "RIFF" + QByteArray("\x00\x10\x00\x00", 4) + "AVI LIST";
    broken += QByteArray(4096, '\x5a');
    QTest::newRow("avi") << dataFile("red.avi") << true;
    QTest::newRow("mpg") << dataFile("green.mpg") << true;
    QTest::newRow("mov") << dataFile("blue.mov") << true;
    QTest::newRow("mp4") << dataFile("red.mp4") << true;
    QTest::newRow("mkv") << dataFile("green.mkv") << true;
    QTest::newRow("webm") << dataFile("blue.webm") << true;
    QTest::newRow("text named avi") << writeFile(m_dir, "words.avi", "just text\n") << false;
    QTest::newRow("zero bytes named mpg") << writeFile(m_dir, "empty.mpg", "") << false;
    QTest::newRow("missing") << m_dir.filePath("nowhere.mov") << false;
    QTest::newRow("a sound named mov") << copyAs(m_dir, "chime.wav", "sound.mov") << false;
    QTest::newRow("movie header over garbage")
        << writeFile(m_dir, "garbage.avi", broken) << false;
}

void TestMedia::movieOpenAndWait()
{
    // The answer is there when the call returns: a chooser can say at once
    // that a file is no movie it can play.
    QFETCH(QString, file);
    QFETCH(bool, plays);
    ActiveMovie movie;
    QSignalSpy changes(&movie, &ActiveMovie::StateChange);
    QCOMPARE(movie.OpenAndWait(file, 10000), plays);
    QCOMPARE(movie.CurrentState(), ActiveMovie::State::Stopped);
    QCOMPARE(movie.FileName(), file);
    if (plays) {
        QCOMPARE(movie.NativeSize(), QSize(160, 120));
        QCOMPARE(changes.count(), 1);
        movie.Run();
        QCOMPARE(movie.CurrentState(), ActiveMovie::State::Running);
        QTRY_COMPARE_WITH_TIMEOUT(movie.CurrentState(), ActiveMovie::State::Stopped, kEndTimeout);
    } else {
        QVERIFY(movie.NativeSize().isEmpty());
        movie.Run(); // nothing to run
        QCOMPARE(movie.CurrentState(), ActiveMovie::State::Stopped);
        QVERIFY(changes.isEmpty());
    }
}

void TestMedia::displaySizes_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QSize>("native");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("expected");
    const QSize movie(160, 120), screen(800, 600);
    QTest::newRow("own size") << 0 << movie << screen << QSize(160, 120);
    QTest::newRow("half") << 1 << movie << screen << QSize(80, 60);
    QTest::newRow("double") << 2 << movie << screen << QSize(320, 240);
    QTest::newRow("sixteenth of the screen") << 3 << movie << screen << QSize(200, 150);
    QTest::newRow("quarter of the screen") << 4 << movie << screen << QSize(400, 300);
    QTest::newRow("sixteenth, other proportions")
        << 3 << QSize(320, 120) << QSize(800, 800) << QSize(327, 122);
    QTest::newRow("out of range shows own size") << 7 << movie << screen << QSize(160, 120);
    QTest::newRow("half of one pixel") << 1 << QSize(1, 1) << screen << QSize(1, 1);
}

void TestMedia::displaySizes()
{
    QFETCH(int, setting);
    QFETCH(QSize, native);
    QFETCH(QSize, screen);
    QFETCH(QSize, expected);
    QCOMPARE(ActiveMovie::DisplaySize(setting, native, screen), expected);
}

QTEST_MAIN(TestMedia)
#include "tst_media.moc"
