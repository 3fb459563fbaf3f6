#pragma once

#include <QObject>
#include <QString>

// The media control: plays a wave or MIDI file, driven by command names.
// (Placeholder: playback comes with the media work.)
class MMControl : public QObject {
    Q_OBJECT
public:
    explicit MMControl(QObject* parent = nullptr);

    bool Notify = false;
    bool Wait = false;
    bool Shareable = false;
    QString DeviceType;
    QString FileName;

    QString Command() const { return m_lastCommand; }
    // Carries out "Open", "Play", "Stop" or "Close" at once.
    void setCommand(const QString& command);

signals:
    // A play has finished.
    void Done(int notifyCode);

private:
    QString m_lastCommand;
};
