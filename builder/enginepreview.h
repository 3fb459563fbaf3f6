#pragma once

#include "storewrites.h"

#include <QObject>
#include <QString>

#include <memory>

class QProcess;
class QTemporaryDir;

// The screen saver as the wizard's choices stand, before Finish: the real
// engine, full-screen, over a private store that holds only those choices
// (the user's own store is never touched) and asks for no password.
class EnginePreview : public QObject {
    Q_OBJECT
public:
    explicit EnginePreview(QObject* parent = nullptr);
    ~EnginePreview() override; // a preview still running is ended

    // Starts the engine over `writes`; false, with the reason, when it could
    // not be started (its private store or the program itself).
    bool Start(const StoreWrites& writes, QString& problem);
    bool Running() const;

signals:
    // The engine ended, by the usual key, click or move.
    void ended();

private:
    void Finished();

    std::unique_ptr<QTemporaryDir> m_store;
    QProcess* m_engine = nullptr; // a child
};
