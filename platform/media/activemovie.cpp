/*
 * Takes one movie from opening to its end on top of a media stream that reports back through
 * callbacks. setFileName starts the stream and onReady supplies the native size from which the
 * widget's size is computed. m_phase tracks the file while m_state holds what listeners are told,
 * and the two can differ: a short movie has ended but still counts as running until its minimum
 * time is over. Callbacks come from the event loop, so OpenAndWait runs a nested one until the
 * phase is settled.
 */
#include "media/activemovie.h"

#include "media/mediabackend.h"
#include "twips.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// A movie by its contents, whatever its name says. Containers that carry
// either sound or pictures pass here; one without pictures fails once opened.
bool holdsMovie(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    static const QStringList containers = {
        QStringLiteral("application/ogg"), QStringLiteral("application/vnd.ms-asf"),
        QStringLiteral("application/x-matroska"), QStringLiteral("application/vnd.rn-realmedia")};
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    // The ancestors count too, so a type that merely derives from a listed container passes.
    QStringList names = type.allAncestors();
    names.prepend(type.name());
    return std::any_of(names.cbegin(), names.cend(), [](const QString& name) {
        return name.startsWith(QLatin1String("video/")) || containers.contains(name);
    });
}

} // namespace

ActiveMovie::ActiveMovie(QWidget* parent) : QWidget(parent)
{
    // Qt clears nothing before paintEvent, which must therefore cover the whole exposed area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Defined here because the header only forward-declares MediaStream, and unique_ptr needs the
// complete type to delete it.
ActiveMovie::~ActiveMovie() = default;

double ActiveMovie::twipsPerPixel() const
{
    return twips::perPixel(parentWidget() ? parentWidget() : this);
}

QSize ActiveMovie::DisplaySize(int windowSize, QSize native, QSize screen)
{
    // Also keeps byArea from dividing by zero.
    if (native.isEmpty())
        return native;
    // Scales both sides by the square root of the area ratio. A 640x480 movie at 1/16 of a
    // 1920x1080 screen: 129600 / 307200 = 0.4219, root 0.6495, giving 416x312.
    auto byArea = [&](double fraction) {
        const double scale = std::sqrt(fraction * screen.width() * screen.height() /
                                       (double(native.width()) * native.height()));
        return QSize(std::max(1, int(std::lround(native.width() * scale))),
                     std::max(1, int(std::lround(native.height() * scale))));
    };
    switch (windowSize) {
    case 1:
        return QSize(std::max(1, int(std::lround(native.width() / 2.0))),
                     std::max(1, int(std::lround(native.height() / 2.0))));
    case 2:
        return native * 2;
    case 3:
        return byArea(1.0 / 16);
    case 4:
        return byArea(1.0 / 4);
    default:
        return native;
    }
}

void ActiveMovie::syncPlaceFromWidget() const
{
    // While the widget sits where Move put it, the exact twips stand. At 15 twips per pixel, Move
    // to 100 lands on pixel 7, which read back would give 105.
    if (pos() == m_placedAt)
        return;
    const double tpp = twipsPerPixel();
    m_left = x() * tpp;
    m_top = y() * tpp;
    m_placedAt = pos();
}

double ActiveMovie::Left() const
{
    syncPlaceFromWidget();
    return m_left;
}

double ActiveMovie::Top() const
{
    syncPlaceFromWidget();
    return m_top;
}

double ActiveMovie::Width() const { return width() * twipsPerPixel(); }
double ActiveMovie::Height() const { return height() * twipsPerPixel(); }

void ActiveMovie::Move(double left, double top)
{
    const double tpp = twipsPerPixel();
    m_left = left;
    m_top = top;
    // Recorded before move(), so that a handler reading Left or Top during the move doesn't
    // replace the exact twips with rounded ones.
    m_placedAt = QPoint(int(std::lround(left / tpp)), int(std::lround(top / tpp)));
    move(m_placedAt);
}

void ActiveMovie::applyGeometry()
{
    if (m_nativeSize.isEmpty())
        return;
    const QScreen* shown = screen();
    const QSize screenSize = shown ? shown->geometry().size() : QSize(800, 600);
    resize(DisplaySize(m_windowSize, m_nativeSize, screenSize));
}

void ActiveMovie::setMovieWindowSize(int size)
{
    m_windowSize = size;
    applyGeometry();
}

void ActiveMovie::close()
{
    m_player.reset();
    // Voids a delayed end still waiting from the previous file.
    ++m_loadId;
    m_phase = Phase::Empty;
    m_state = State::Stopped;
    m_nativeSize = QSize();
    m_image = QImage();
}

bool ActiveMovie::setFileName(const QString& fileName)
{
    close();
    m_fileName = fileName;
    update();

    if (fileName.isEmpty() || !holdsMovie(fileName))
        return false;
    MediaPlayers* players = MediaBackend();
    if (!players)
        return false;
    MediaStream::Events events;
    events.ready = [this](bool hasVideo, QSize natural) { onReady(hasVideo, natural); };
    events.ended = [this](bool playedSomething) { onEnded(playedSomething); };
    events.failed = [this] { fail(); };
    events.frame = [this](const QImage& frame) { onFrame(frame); };
    // Opened paused: the first frame is decoded, which gives the movie's own
    // size before it ever runs.
    m_player = players->OpenMovie(fileName, this, std::move(events));
    // Setting this after OpenMovie is early enough: the stream's events are queued, so onReady
    // can't run before it.
    m_phase = Phase::Opening;
    return true;
}

bool ActiveMovie::OpenAndWait(const QString& fileName, int timeoutMs)
{
    if (!setFileName(fileName))
        return false;
    if (m_phase == Phase::Opening) {
        QEventLoop loop;
        // The loop is the timer's context, so a timer left over from an early finish dies with it.
        QTimer::singleShot(std::max(0, timeoutMs), &loop, &QEventLoop::quit);
        m_openWait = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_openWait = nullptr;
    }
    // Still opening means the time ran out.
    if (m_phase == Phase::Opening) {
        close();
        update();
        return false;
    }
    return m_phase != Phase::Failed && m_phase != Phase::Empty;
}

void ActiveMovie::setState(State state)
{
    if (state == m_state)
        return;
    const State old = m_state;
    // Stored before the signal, so a handler can call Run from inside it and isn't turned away as
    // already running.
    m_state = state;
    emit StateChange(old, state);
}

void ActiveMovie::Run()
{
    if (m_phase == Phase::Empty || m_phase == Phase::Failed || m_state == State::Running)
        return;
    // Stop leaves this phase too, so Run after Stop starts over, while Run after Pause carries on.
    if (m_phase == Phase::Ended) {
        m_player->Rewind();
        m_phase = Phase::Open;
    }
    show();
    m_runClock.start();
    m_player->Play();
    setState(State::Running);
}

void ActiveMovie::Pause()
{
    if (m_state != State::Running)
        return;
    m_player->Pause();
    setState(State::Paused);
}

void ActiveMovie::Stop()
{
    if (m_state == State::Stopped)
        return;
    m_player->Pause();
    m_phase = Phase::Ended;
    setState(State::Stopped);
}

void ActiveMovie::fail()
{
    if (m_phase == Phase::Failed)
        return;
    m_phase = Phase::Failed;
    if (m_openWait)
        m_openWait->quit();
    ++m_loadId;
    // Paused rather than destroyed, because this runs inside one of the stream's own callbacks.
    if (m_player)
        m_player->Pause();
    m_state = State::Stopped; // quietly: an event here would only start it again
}

void ActiveMovie::onReady(bool hasVideo, QSize natural)
{
    if (m_phase != Phase::Opening)
        return;
    if (!hasVideo) {
        fail(); // sound only: there is no movie to show
        return;
    }
    m_nativeSize = natural;
    m_phase = Phase::Open;
    applyGeometry();
    // Sent explicitly, since resize() raises no immediate event when the size is unchanged or the
    // widget is hidden.
    m_player->SetVideoSize(size());
    if (m_openWait)
        m_openWait->quit();
    // Emitted directly because setState drops a change to the same state. If Run was called during
    // opening, the movie is already running and nothing is raised.
    if (m_state == State::Stopped)
        emit StateChange(m_state, State::Stopped);
}

void ActiveMovie::onEnded(bool playedSomething)
{
    if (m_state != State::Running || m_phase != Phase::Open)
        return;
    if (!playedSomething && m_nativeSize.isEmpty()) {
        fail(); // nothing could ever be decoded
        return;
    }
    m_phase = Phase::Ended;
    // An end 300 ms after Run leaves 700 ms to wait, during which the state stays Running.
    const qint64 wait = std::max<qint64>(0, MinimumRunMs - m_runClock.elapsed());
    if (wait == 0) {
        setState(State::Stopped);
        return;
    }
    // A movie that ends almost at once shows its last frame for the rest of
    // MinimumRunMs: a loop over it then never spins.
    QTimer::singleShot(int(wait), this, [this, id = m_loadId] {
        // Another file or a failure changes the id, and Pause or Stop changes the state; either
        // cancels this end.
        if (id == m_loadId && m_phase == Phase::Ended && m_state == State::Running)
            setState(State::Stopped);
    });
}

void ActiveMovie::onFrame(const QImage& frame)
{
    if (m_phase == Phase::Empty || m_phase == Phase::Failed)
        return;
    m_image = frame;
    update();
}

void ActiveMovie::resizeEvent(QResizeEvent*)
{
    // During opening the native size is unknown; onReady passes the size on afterwards.
    if (m_player && m_phase != Phase::Opening)
        m_player->SetVideoSize(size());
}

void ActiveMovie::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_image.isNull())
        painter.fillRect(event->rect(), Qt::black);
    else
        painter.drawImage(rect(), m_image);
}
