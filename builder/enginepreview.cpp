/*
 * Runs the engine as a child process over a throwaway settings folder built from the wizard's
 * choices. Start writes the folder's ini file, points the child at it through its environment, and
 * keeps both process and folder only once the child has started. The folder goes as soon as the
 * child reports its store read, or at the latest in Finished, which also clears the process
 * pointer that Running tests.
 */
#include "enginepreview.h"

#include "childprocess.h"
#include "files/system.h"
#include "settingsstore.h"
#include "store/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

EnginePreview::EnginePreview(QObject* parent) : QObject(parent) {}

EnginePreview::~EnginePreview()
{
    // Disconnecting first keeps the kill from reaching Finished, which would emit ended from an
    // object half destroyed. The wait, at most two seconds, lets the child exit before its
    // QProcess and folder go.
    if (m_engine && m_engine->state() != QProcess::NotRunning) {
        m_engine->disconnect(this);
        m_engine->kill();
        m_engine->waitForFinished(2000);
    }
}

bool EnginePreview::Running() const { return m_engine && m_engine->state() != QProcess::NotRunning; }

bool EnginePreview::Start(const StoreWrites& writes, QString& problem)
{
    // A second call during a preview succeeds without applying the new writes.
    if (Running())
        return true;
    // A folder of the user's alone (0700), gone with the preview.
    auto store = std::make_unique<QTemporaryDir>();
    if (!store->isValid()) {
        problem = store->errorString();
        return false;
    }
    const QString application = QString::fromLatin1(kApplicationName);
    const QString folder = store->filePath(application);
    QList<inifile::Write> values;
    for (const StoreWrite& write : writes)
        values.append({write.section, write.key, write.text});
    QFile file(QDir(folder).filePath(application + QStringLiteral(".ini")));
    const QByteArray text = inifile::withValues(QByteArray(), values);
    // The order matters: the folder must exist before the open, and the flush brings out a write
    // error that buffering would hide.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size() ||
        !file.flush()) {
        problem = file.errorString();
        return false;
    }
    file.close();

    auto* engine = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), store->path());
    // A preview: it never holds the real screen saver's place, and says
    // when it has read its store, which then goes at once (a wizard killed
    // later leaves no folder behind).
    environment.insert(QStringLiteral("LUMIFRAME_PREVIEW"), QStringLiteral("1"));
    engine->setProcessEnvironment(environment);
    engine->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(engine, &QProcess::readyReadStandardOutput, this, [this, engine] {
        if (engine->readAllStandardOutput().contains("store read"))
            m_store.reset();
    });
    // Ended with the wizard, however the wizard ends.
    EndsWithThisProcess(*engine);
    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(ExecutableFileName(QStringLiteral("Lumifram")));
    connect(engine, &QProcess::finished, this, &EnginePreview::Finished);
    engine->start(program, {QStringLiteral("/s")});
    if (!engine->waitForStarted()) {
        problem = engine->errorString();
        delete engine;
        return false;
    }
    m_engine = engine;
    // Until here the local pointer owns the folder, so each earlier return removes it.
    m_store = std::move(store);
    return true;
}

void EnginePreview::Finished()
{
    // Deleted later because this slot runs inside the process's own finished signal.
    m_engine->deleteLater();
    m_engine = nullptr;
    m_store.reset();
    // Emitted last, so that a receiver already finds Running false and may call Start again.
    emit ended();
}
