#pragma once

#include <QObject>
#include <QString>

class MMControl;
class PartContext;

// The sound, played once or repeated for as long as the screen saver runs.
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    explicit SoundPlayer(PartContext& context);

    // The sound start of start-up.
    void StartSound();
    // The window unloads: silence at once.
    void Stop();

private:
    void MMControl1_Done(int notifyCode);

    PartContext& m_context;
    // The control carries its design name as its object name.
    MMControl* MMControl1 = nullptr;
    // The sound file, kept for every repeat.
    QString SoundFile;
};
