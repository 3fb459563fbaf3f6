#pragma once

#include <QString>
#include <QWidget>

// The movie control: plays one movie file in its own rectangle.
// (Placeholder: playback comes with the media work.)
class ActiveMovie : public QWidget {
    Q_OBJECT
public:
    explicit ActiveMovie(QWidget* parent = nullptr);

    QString FileName() const { return m_fileName; }
    // False when the file is no movie that can be opened.
    bool setFileName(const QString& fileName);
    // 0 stopped, 1 paused, 2 running.
    int CurrentState() const { return m_state; }
    // 0 own size, 1 half, 2 double, 3 a sixteenth of the screen, 4 a quarter.
    int MovieWindowSize() const { return m_windowSize; }
    void setMovieWindowSize(int size) { m_windowSize = size; }
    void Run();
    void Pause();
    void Stop();

signals:
    void StateChange(int oldState, int newState);

private:
    QString m_fileName;
    int m_state = 0;
    int m_windowSize = 0;
};
