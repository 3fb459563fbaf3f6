#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

class QProcess;

// A store and a runtime folder of the test's own: XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR point into a temporary folder for the fixture's life.
class TestStore {
public:
    TestStore();
    ~TestStore();

    QString folder() const { return m_dir.path(); }
    QString iniPath() const;

    // The copyright marker and the "Data" keys, as the builder's Finish writes them.
    void writeMarker();
    void writeData(const QMap<QString, QString>& keys);
    // The marker and a complete colour screen saver as the builder's Finish
    // writes it (black, no foreground, no sound, no password), with the
    // given keys written over those defaults.
    void writeColourSaver(const QMap<QString, QString>& overrides = {});
    // Replaces the store file with raw bytes (a damaged store).
    void writeRaw(const QByteArray& bytes);

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QByteArray m_oldRuntime;
};

// A folder under the test's temporary folder, made on demand.
QString makeFolder(const QString& parent, const QString& name);

// A file of tests/data.
QString dataFile(const QString& name);

// Colours of a decoded, scaled or played picture come back near, not equal:
// each channel within the tolerance.
bool near(QRgb actual, const QColor& expected, int tolerance = 40);
bool near(const QColor& actual, const QColor& expected, int tolerance = 40);

// The running children of process `parent` whose program is named `name`
// (as /proc shows it, at most 15 characters), by their process numbers.
QList<qint64> childProcesses(qint64 parent, const QString& name);
// The engine's own process, under the one a test started (which only waits
// for it): waited for a moment after the start; the started one itself
// where there is none.
qint64 engineProcessOf(qint64 started);
// Kills a started engine at once: its own process first, so that its windows
// and input are gone once the one started has ended.
void killEngine(QProcess& started);
