#pragma once

#include "media/playstate.h"

#include <QElapsedTimer>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class MediaStream;
class QEventLoop;

// The movie control: plays one movie file in its own rectangle. The media
// library draws the frames into a native window of its own inside the
// control where the windowing system allows it (X11), so frames are never
// copied through the toolkit; elsewhere (offscreen) the control paints the
// frames it is handed. The library is loaded when a file is first set.
//
// Setting FileName opens the file: once it is open (its first frame decoded,
// so its own size is known) the control shows that frame and raises
// StateChange(old, Stopped), the change to stopped. Run plays it; at each end
// it raises StateChange(Running, Stopped) and shows the last frame, and the next Run plays
// the file again from its start. A file that turns out unplayable raises no
// event and plays nothing, so nothing can loop on it.
//
// Run shows the control: a running movie is always seen at the control's
// place, also when the control was hidden. Hide it again to hide the movie.
//
// Place and size are in twips (1/1440 inch) of the parent's scale, kept
// exactly so that moves of less than a pixel add up; the control itself sits
// at the nearest pixel. The size is the control's own choice, from the movie
// and MovieWindowSize.
class ActiveMovie : public QWidget {
    Q_OBJECT
public:
    explicit ActiveMovie(QWidget* parent = nullptr);
    ~ActiveMovie() override;

    QString FileName() const { return m_fileName; }
    // False, with nothing open, when the file is missing or holds no movie.
    // An empty name closes the open movie without any event.
    bool setFileName(const QString& fileName);
    // Opens the file as setFileName does, then waits until it is known
    // whether it plays: true once its first frame is decoded (the change to
    // stopped has then been raised), false when it is no movie or cannot be
    // played. Waits at most timeoutMs milliseconds, letting events other than
    // user input run meanwhile; a file still undecided then is closed and
    // counts as one that cannot be played. A wait that stays: the builder's
    // pick takes a movie or refuses it by whether it plays, before it returns.
    bool OpenAndWait(const QString& fileName, int timeoutMs);

    // The shortest time from Run to the change to stopped at the movie's end,
    // in milliseconds.
    static constexpr int MinimumRunMs = 1000;

    using State = PlayState;
    State CurrentState() const { return m_state; }

    // The display size: 0 the movie's own size, 1 half of it, 2 double, 3 a
    // sixteenth of the screen's area, 4 a quarter of it, the movie's
    // proportions kept. Other values are kept and show the own size.
    int MovieWindowSize() const { return m_windowSize; }
    void setMovieWindowSize(int size);

    void Run();
    void Pause();
    void Stop();

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void Move(double left, double top);

    // The movie's own size in pixels; empty until the file is open.
    QSize NativeSize() const { return m_nativeSize; }
    // The display size in pixels for a setting, a movie size and a screen size.
    static QSize DisplaySize(int windowSize, QSize native, QSize screen);

signals:
    void StateChange(PlayState oldState, PlayState newState);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Phase { Empty, Opening, Open, Ended, Failed };

    double twipsPerPixel() const;
    void syncPlaceFromWidget() const;
    void applyGeometry();
    void setState(State state);
    void onReady(bool hasVideo, QSize natural);
    void onEnded(bool playedSomething);
    void onFrame(const QImage& frame);
    void close();
    void fail();

    QString m_fileName;
    State m_state = State::Stopped;
    int m_windowSize = 0;
    Phase m_phase = Phase::Empty;
    QSize m_nativeSize;
    // The control's place in twips; resynchronised from the widget when
    // someone moved the widget by pixels.
    mutable double m_left = 0;
    mutable double m_top = 0;
    mutable QPoint m_placedAt{-1, -1};
    // Counts opened files; a delayed end belongs to one of them.
    quint64 m_loadId = 0;
    QImage m_image; // the last frame handed over, when the control paints them

    QElapsedTimer m_runClock;       // since the last Run
    QEventLoop* m_openWait = nullptr; // OpenAndWait's, while it waits

    std::unique_ptr<MediaStream> m_player;
};
