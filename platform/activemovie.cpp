#include "activemovie.h"

#include "playersource.h"
#include "twips.h"
#include "videoimage.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QMimeDatabase>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVideoSink>

#include <algorithm>
#include <cmath>

namespace {

// How long an opened movie may take to show its first frame before it is
// opened again, and the shortest time between two ends of a movie that
// showed nothing (milliseconds). A video output that fails to start, which
// happens while the user-interface thread is busy, shows nothing at all.
constexpr int kFrameWait = 1000;
constexpr int kOpenRetries = 2;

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
    // Ancestor types count too, so a format derived from one of the containers passes even when
    // its own name does not start with "video/".
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent);
    QStringList names = type.allAncestors();
    names.prepend(type.name());
    return std::any_of(names.cbegin(), names.cend(), [](const QString& name) {
        return name.startsWith(QLatin1String("video/")) || containers.contains(name);
    });
}

} // namespace

ActiveMovie::ActiveMovie(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole area it is asked for, so the toolkit need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ActiveMovie::~ActiveMovie()
{
    if (!m_player)
        return;
    disconnect(m_player, nullptr, this, nullptr);
    disconnect(m_sink, nullptr, this, nullptr);
    if (!isLoading() || m_player->source().isEmpty()) {
        m_player->stop(); // silent at once, before the pipeline is torn down
        // Its file before the player: Qt 6.4's player crashes when its
        // decoder's pads go while the player itself is being destroyed.
        ClearPlayerFile(*m_player);
        return;
    }
    // Still reading the file, so nothing plays yet; tearing the player down
    // now could hang, so it goes, with its outputs, once it has read the file.
    QMediaPlayer* player = m_player;
    player->setParent(nullptr);
    m_audio->setParent(player);
    m_sink->setParent(player);
    connect(player, &QMediaPlayer::mediaStatusChanged, player,
            [player](QMediaPlayer::MediaStatus status) {
                if (status != QMediaPlayer::LoadingMedia)
                    DiscardPlayer(player);
            });
}

double ActiveMovie::twipsPerPixel() const
{
    return twips::perPixel(parentWidget() ? parentWidget() : this);
}

QSize ActiveMovie::DisplaySize(int windowSize, QSize native, QSize screen)
{
    // An empty size is handed back as it is; byArea would divide by zero.
    if (native.isEmpty())
        return native;
    auto byArea = [&](double fraction) {
        // The area grows with the square of the scale, hence the root. A 640x480 movie at a
        // quarter of a 1920x1080 screen: 518400 / 307200 = 1.6875, root about 1.299, giving
        // 831x624.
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
    // While the widget is still where Move put it, the exact twips stand. Reading them back from
    // pixels would lose the fraction: at 15 twips per pixel, a left of 20 sits at pixel 1, which
    // would read back as 15.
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
    // Recorded before the widget moves, so that a handler asking for Left or Top during the move
    // finds the two positions equal and gets the exact values.
    m_placedAt = QPoint(int(std::lround(left / tpp)), int(std::lround(top / tpp)));
    move(m_placedAt);
}

void ActiveMovie::applyGeometry()
{
    // Before the file is open there is no size to work from; onReady calls this again once there
    // is.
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

bool ActiveMovie::setFileName(const QString& fileName)
{
    if (m_player) {
        m_player->stop();
        ClearPlayerFile(*m_player);
    }
    ++m_loadId;
    m_phase = Phase::Empty;
    m_state = State::Stopped;
    m_nativeSize = QSize();
    m_frame = QVideoFrame();
    m_image = QImage();
    m_imageStale = false;
    m_fileName = fileName;
    update();

    if (fileName.isEmpty() || !holdsMovie(fileName))
        return false;

    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_audio = new QAudioOutput(this);
        m_sink = new QVideoSink(this);
        m_player->setAudioOutput(m_audio);
        m_player->setVideoOutput(m_sink);
        // Queued: the handlers raise StateChange, whose handler may run or
        // reload the player; that must not happen inside the player's own
        // notification.
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &ActiveMovie::onFrame,
                Qt::QueuedConnection);
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &ActiveMovie::onStatusChanged,
                Qt::QueuedConnection);
        connect(m_player, &QMediaPlayer::errorOccurred, this, &ActiveMovie::onError,
                Qt::QueuedConnection);
    }
    if (!SetPlayerFile(*m_player, fileName))
        return false;
    m_phase = Phase::Opening;
    m_openRetries = 0;
    m_framesSinceLoad = 0;
    ++m_loadId;
    // Paused, the player decodes the first frame: that gives the movie's own
    // size before it ever runs.
    m_player->pause();
    return true;
}

bool ActiveMovie::OpenAndWait(const QString& fileName, int timeoutMs)
{
    if (!setFileName(fileName))
        return false;
    if (m_phase == Phase::Opening) {
        QEventLoop loop;
        QTimer::singleShot(std::max(0, timeoutMs), &loop, &QEventLoop::quit);
        m_openWait = &loop;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_openWait = nullptr;
    }
    if (m_phase == Phase::Opening) {
        setFileName(QString());
        m_fileName = fileName;
        return false;
    }
    return m_phase != Phase::Failed && m_phase != Phase::Empty;
}

void ActiveMovie::setState(State state)
{
    if (state == m_state)
        return;
    const State old = m_state;
    // Stored before the signal, so a handler that calls Run at once sees the new state and is not
    // turned away.
    m_state = state;
    emit StateChange(old, state);
}

void ActiveMovie::reload()
{
    // Setting the source again plays the file whole; a rewind by seeking
    // plays only part of an MPEG program stream.
    m_framesSinceLoad = 0;
    ++m_loadId;
    ClearPlayerFile(*m_player);
    if (!SetPlayerFile(*m_player, m_fileName))
        fail(); // the file has gone since it was opened
}

void ActiveMovie::awaitFirstFrame()
{
    QTimer::singleShot(kFrameWait, this, [this, id = m_loadId] {
        if (id != m_loadId || m_phase != Phase::Opening || m_framesSinceLoad > 0)
            return;
        if (++m_openRetries > kOpenRetries) {
            fail();
            return;
        }
        reload();
        if (m_state == State::Running)
            m_player->play();
        else
            m_player->pause();
    });
}

void ActiveMovie::Run()
{
    if (m_phase == Phase::Empty || m_phase == Phase::Failed || m_state == State::Running)
        return;
    if (m_phase == Phase::Ended) {
        reload();
        m_phase = Phase::Open;
    }
    show();
    m_runClock.start();
    m_player->play();
    setState(State::Running);
}

void ActiveMovie::Pause()
{
    if (m_state != State::Running)
        return;
    m_player->pause();
    setState(State::Paused);
}

void ActiveMovie::Stop()
{
    if (m_state == State::Stopped)
        return;
    m_player->stop();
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
    // After an error the player has stopped by itself; stopping it again
    // would only hold up this thread.
    if (m_player->playbackState() != QMediaPlayer::StoppedState)
        m_player->stop();
    m_state = State::Stopped; // quietly: an event here would only start it again
}

void ActiveMovie::onFrame(const QVideoFrame& frame)
{
    // The sink is handed an empty frame at each end and reload; the last
    // picture stays until the next one.
    if (!frame.isValid() || m_phase == Phase::Empty || m_phase == Phase::Failed)
        return;
    m_frame = frame;
    m_imageStale = true;
    ++m_framesSinceLoad;
    if (frame.size() != m_nativeSize) {
        m_nativeSize = frame.size();
        applyGeometry();
    }
    update();
    if (m_phase == Phase::Opening) {
        m_phase = Phase::Open;
        if (m_openWait)
            m_openWait->quit();
        if (m_state == State::Stopped)
            emit StateChange(m_state, State::Stopped);
    }
}

void ActiveMovie::onStatusChanged()
{
    if (!m_player || m_phase == Phase::Empty || m_phase == Phase::Failed)
        return;
    switch (m_player->mediaStatus()) {
    case QMediaPlayer::InvalidMedia:
        fail();
        break;
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        if (!m_player->hasVideo())
            fail(); // sound only: there is no movie to show
        else if (m_phase == Phase::Opening && m_framesSinceLoad == 0)
            awaitFirstFrame();
        break;
    case QMediaPlayer::EndOfMedia:
        if (m_state != State::Running)
            break;
        if (m_framesSinceLoad == 0) {
            if (m_nativeSize.isEmpty()) {
                fail(); // nothing could ever be decoded
            } else {
                // It played before: report this end, but not at once, so
                // that a movie failing again and again never spins.
                QTimer::singleShot(kFrameWait, this, [this, id = m_loadId] {
                    if (id == m_loadId && m_phase == Phase::Open && m_state == State::Running) {
                        m_phase = Phase::Ended;
                        setState(State::Stopped);
                    }
                });
            }
            break;
        }
        reportEnd();
        break;
    default:
        break;
    }
}

void ActiveMovie::reportEnd()
{
    m_phase = Phase::Ended;
    const qint64 wait = std::max<qint64>(0, MinimumRunMs - m_runClock.elapsed());
    if (wait == 0) {
        setState(State::Stopped);
        return;
    }
    // A movie that ends almost at once shows its last frame for the rest of
    // MinimumRunMs: a loop over it then never spins.
    QTimer::singleShot(int(wait), this, [this, id = m_loadId] {
        if (id == m_loadId && m_phase == Phase::Ended && m_state == State::Running)
            setState(State::Stopped);
    });
}

bool ActiveMovie::isLoading() const
{
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    return status == QMediaPlayer::LoadingMedia || status == QMediaPlayer::NoMedia;
}

void ActiveMovie::onError()
{
    if (m_player && m_player->error() != QMediaPlayer::NoError && m_phase != Phase::Empty)
        fail();
}

void ActiveMovie::paintEvent(QPaintEvent* event)
{
    if (m_imageStale || (m_image.size() != size() && m_frame.isValid())) {
        const QImage image = VideoFrameImage(m_frame, size());
        if (!image.isNull())
            m_image = image;
        m_imageStale = false;
    }
    QPainter painter(this);
    if (m_image.isNull())
        painter.fillRect(event->rect(), Qt::black);
    else
        painter.drawImage(rect(), m_image);
}
