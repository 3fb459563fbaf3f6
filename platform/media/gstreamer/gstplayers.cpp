// The media library: movies and sounds on GStreamer's playbin. Loaded by the
// programs when a movie or a sound is first needed (../mediabackend.h).
#include "media/mediabackend.h"

#include <QFile>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPaintEngine>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <gst/video/videooverlay.h>
#ifdef Q_OS_LINUX
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// playbin's "flags": what it plays. Only sound for a sound; pictures and
// sound for a movie.
constexpr guint kPlayVideo = 0x1;
constexpr guint kPlayAudio = 0x2;
constexpr guint kSoftVolume = 0x10;
// The largest video frame side played, in pixels (8K is 7680).
constexpr int kMaxVideoSide = 8192;

using MessageRef = std::shared_ptr<GstMessage>;

// The window GStreamer draws a movie into: a native child of the host that
// takes no input (events go to the host beneath) and that Qt never paints.
// The host is made native too, alone of its ancestors: the windowing system
// then moves the movie with the host, as the toolkit moves no native window
// inside a widget that has none.
class VideoWindow : public QWidget {
public:
    VideoWindow(QWidget* host, GstElement* sink)
        : QWidget(nativeHost(host)), m_sink(GST_ELEMENT(gst_object_ref(sink)))
    {
        setAttribute(Qt::WA_DontCreateNativeAncestors);
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(host->rect());
        winId();
        if (QWindow* window = windowHandle())
            window->setFlag(Qt::WindowTransparentForInput);
        m_handle = guintptr(winId());
        gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(m_sink), m_handle);
        show();
    }
    ~VideoWindow() override { gst_object_unref(m_sink); }

    // The window's handle, read on any thread.
    guintptr Handle() const { return m_handle; }

    QPaintEngine* paintEngine() const override { return nullptr; }

protected:
    // The sink draws its last frame again where the window was covered.
    void paintEvent(QPaintEvent*) override { gst_video_overlay_expose(GST_VIDEO_OVERLAY(m_sink)); }
    // The sink centres each frame in the window's size as it last asked the
    // X server, over a connection of its own: asked before the server had
    // the new size, it would centre a small frame in the old large window,
    // outside the new one, for a whole play. The toolkit's connection is
    // emptied first, so the server has the size the sink then asks for.
    void resizeEvent(QResizeEvent*) override
    {
#ifdef Q_OS_LINUX
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            if (xcb_connection_t* connection = x11->connection())
                std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#endif
        gst_video_overlay_expose(GST_VIDEO_OVERLAY(m_sink));
    }

private:
    static QWidget* nativeHost(QWidget* host)
    {
        host->setAttribute(Qt::WA_DontCreateNativeAncestors);
        host->setAttribute(Qt::WA_NativeWindow);
        host->winId();
        return host;
    }

    GstElement* m_sink;
    guintptr m_handle = 0;
};

// A sink for a movie drawn into a window of ours, when the windowing system
// has one GStreamer can draw into (X11); null otherwise.
GstElement* makeOverlaySink()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return gst_element_factory_make("ximagesink", nullptr);
}

class GstStream final : public QObject, public MediaStream {
public:
    GstStream(const QString& file, QWidget* host, Events events)
        : m_events(std::move(events)), m_movie(host != nullptr)
    {
        m_pipeline = gst_element_factory_make("playbin", nullptr);
        if (!m_pipeline) {
            failSoon();
            return;
        }
        gst_object_ref_sink(m_pipeline);
        GError* error = nullptr;
        gchar* uri = gst_filename_to_uri(QFile::encodeName(file).constData(), &error);
        if (!uri) {
            g_clear_error(&error);
            failSoon();
            return;
        }
        g_object_set(m_pipeline, "uri", uri, nullptr);
        g_free(uri);
        g_object_set(m_pipeline, "flags", m_movie ? kPlayVideo | kPlayAudio | kSoftVolume
                                                  : kPlayAudio | kSoftVolume, nullptr);
        if (m_movie && !buildVideoSink(host)) {
            failSoon();
            return;
        }
        GstBus* bus = gst_element_get_bus(m_pipeline);
        gst_bus_set_sync_handler(bus, &GstStream::onBusMessage, this, nullptr);
        gst_object_unref(bus);
        if (gst_element_set_state(m_pipeline, GST_STATE_PAUSED) == GST_STATE_CHANGE_FAILURE)
            failSoon();
    }

    ~GstStream() override
    {
        m_closing = true;
        if (m_pipeline) {
            // Joins the streaming threads: nothing is posted from them after it.
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
            GstBus* bus = gst_element_get_bus(m_pipeline);
            gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
            gst_object_unref(bus);
        }
        delete m_window;
        if (m_appSink)
            gst_object_unref(m_appSink);
        if (m_sizeFilter)
            gst_object_unref(m_sizeFilter);
        if (m_pipeline)
            gst_object_unref(m_pipeline);
    }

    void Play() override
    {
        if (m_failed || !m_pipeline)
            return;
        if (m_ended) {
            m_ended = false;
            seekToStart();
        }
        m_wantPlaying = true;
        gst_element_set_state(m_pipeline, GST_STATE_PLAYING);
    }

    void Pause() override
    {
        m_wantPlaying = false;
        m_playing = false;
        if (!m_failed && m_pipeline)
            gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    }

    void Rewind() override
    {
        Pause();
        m_ended = false;
        seekToStart();
    }

    bool IsPlaying() const override { return m_playing; }

    void SetVideoSize(QSize size) override
    {
        if (m_window)
            m_window->resize(size);
        if (!m_sizeFilter || size.isEmpty() || size == m_videoSize)
            return;
        m_videoSize = size;
        // Scaled before it is turned.
        const QSize stored = m_quarterTurn ? size.transposed() : size;
        GstCaps* caps = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, stored.width(),
                                            "height", G_TYPE_INT, stored.height(),
                                            "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
        g_object_set(m_sizeFilter, "caps", caps, nullptr);
        gst_caps_unref(caps);
        // A paused movie shows its frame at the new size at once: it is
        // decoded again where it stands.
        if (m_ready && !m_wantPlaying && !m_ended && !m_failed)
            seekTo(currentPosition());
    }

private:
    bool buildVideoSink(QWidget* host)
    {
        GstElement* sink = makeOverlaySink();
        const bool overlay = sink != nullptr;
        if (!sink) {
            sink = gst_element_factory_make("appsink", nullptr);
            if (!sink)
                return false;
        }
        GstElement* bin = gst_bin_new(nullptr);
        GstElement* scale = gst_element_factory_make("videoscale", nullptr);
        GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
        GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
        GstElement* bound = gst_element_factory_make("capsfilter", nullptr);
        // A phone's movie is stored on its side with a tag that says how to
        // turn it: turned here, as it was filmed.
        GstElement* flip = gst_element_factory_make("videoflip", nullptr);
        if (!scale || !convert || !filter || !bound || !flip) {
            for (GstElement* element : {sink, bin, scale, convert, filter, bound, flip})
                if (element)
                    gst_object_unref(gst_object_ref_sink(element));
            return false;
        }
        // Frames larger than any screen are refused while the decoder asks
        // what it may give, before it allocates one: a small file can declare
        // frames of gigabytes.
        GstCaps* sane = gst_caps_new_simple("video/x-raw", "width", GST_TYPE_INT_RANGE, 1, kMaxVideoSide,
                                            "height", GST_TYPE_INT_RANGE, 1, kMaxVideoSide, nullptr);
        g_object_set(bound, "caps", sane, nullptr);
        gst_caps_unref(sane);
        g_object_set(flip, "video-direction", GST_VIDEO_ORIENTATION_AUTO, nullptr);
        // Turned last: the frame is scaled on its side to the window's size
        // turned back (SetVideoSize), so that the turn, which comes with the
        // stream's tags, never changes what the scaler was set up for.
        gst_bin_add_many(GST_BIN(bin), bound, scale, filter, flip, convert, sink, nullptr);
        gst_element_link_many(bound, scale, filter, flip, convert, sink, nullptr);
        GstPad* target = gst_element_get_static_pad(bound, "sink");
        gst_element_add_pad(bin, gst_ghost_pad_new("sink", target));
        gst_object_unref(target);
        g_object_set(m_pipeline, "video-sink", bin, nullptr);

        if (overlay) {
            // Scaled here: the X sink draws at the size it is given.
            m_sizeFilter = GST_ELEMENT(gst_object_ref(filter));
            g_object_set(sink, "handle-events", FALSE, "force-aspect-ratio", TRUE, nullptr);
            m_window = new VideoWindow(host, sink);
            return true;
        }
        // Frames at their own size, as 32-bit RGB the host paints scaled.
        GstCaps* caps = gst_caps_from_string("video/x-raw,format=BGRx");
        g_object_set(sink, "caps", caps, "max-buffers", 2u, "drop", TRUE, nullptr);
        gst_caps_unref(caps);
        m_appSink = GST_ELEMENT(gst_object_ref(sink));
        GstAppSinkCallbacks callbacks{};
        callbacks.new_preroll = [](GstAppSink* appSink, gpointer self) {
            return static_cast<GstStream*>(self)->takeSample(gst_app_sink_pull_preroll(appSink));
        };
        callbacks.new_sample = [](GstAppSink* appSink, gpointer self) {
            return static_cast<GstStream*>(self)->takeSample(gst_app_sink_pull_sample(appSink));
        };
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        return true;
    }

    // On a streaming thread: the newest frame replaces one not yet shown.
    GstFlowReturn takeSample(GstSample* sample)
    {
        if (!sample)
            return GST_FLOW_OK;
        QImage image;
        GstVideoInfo info;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        GstVideoFrame frame;
        if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) && buffer &&
            gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) {
            image = QImage(static_cast<const uchar*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                           GST_VIDEO_FRAME_WIDTH(&frame), GST_VIDEO_FRAME_HEIGHT(&frame),
                           GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), QImage::Format_RGB32)
                        .copy();
            gst_video_frame_unmap(&frame);
        }
        gst_sample_unref(sample);
        if (image.isNull())
            return GST_FLOW_OK;
        {
            QMutexLocker lock(&m_frameLock);
            m_frame = std::move(image);
        }
        if (!m_framePosted.exchange(true))
            QMetaObject::invokeMethod(this, [this] { deliverFrame(); }, Qt::QueuedConnection);
        return GST_FLOW_OK;
    }

    void deliverFrame()
    {
        QImage image;
        {
            QMutexLocker lock(&m_frameLock);
            image = std::move(m_frame);
            m_frame = QImage();
        }
        m_framePosted = false;
        if (!image.isNull() && !m_failed && m_events.frame)
            m_events.frame(image);
    }

    // On any thread: what matters is handled on the window's thread; the bus
    // keeps nothing, as nobody reads it.
    static GstBusSyncReply onBusMessage(GstBus*, GstMessage* message, gpointer data)
    {
        auto* self = static_cast<GstStream*>(data);
        // A sink that went down to its first state (a replay from the
        // file's start) forgets the window it was given, and asks again
        // before its next frame: without the answer it would draw into a
        // window of its own that nobody sees.
        if (gst_is_video_overlay_prepare_window_handle_message(message) && self->m_window) {
            gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(GST_MESSAGE_SRC(message)),
                                                self->m_window->Handle());
            gst_message_unref(message);
            return GST_BUS_DROP;
        }
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR:
        case GST_MESSAGE_EOS:
        case GST_MESSAGE_ASYNC_DONE:
        case GST_MESSAGE_STATE_CHANGED:
            if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_STATE_CHANGED &&
                GST_MESSAGE_SRC(message) != GST_OBJECT(self->m_pipeline))
                break;
            if (!self->m_closing) {
                MessageRef ref(gst_message_ref(message), gst_message_unref);
                QMetaObject::invokeMethod(self, [self, ref] { self->handle(ref.get()); },
                                          Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        gst_message_unref(message);
        return GST_BUS_DROP;
    }

    void handle(GstMessage* message)
    {
        if (m_failed)
            return;
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ERROR:
            fail();
            break;
        case GST_MESSAGE_ASYNC_DONE:
            if (!m_ready)
                becomeReady();
            if (m_seekPending) {
                m_seekPending = false;
                seekTo(0);
            }
            break;
        case GST_MESSAGE_STATE_CHANGED: {
            GstState old, now, pending;
            gst_message_parse_state_changed(message, &old, &now, &pending);
            m_playing = now == GST_STATE_PLAYING && m_wantPlaying;
            break;
        }
        case GST_MESSAGE_EOS:
            if (!m_ready || m_ended)
                break;
            m_ended = true;
            m_playing = false;
            if (m_events.ended)
                m_events.ended(currentPosition() > 0 || duration() > 0);
            break;
        default:
            break;
        }
    }

    void becomeReady()
    {
        m_ready = true;
        m_replayByRestart = containsElement(GST_BIN(m_pipeline), "mpegpsdemux");
        gint videoStreams = 0;
        g_object_get(m_pipeline, "n-video", &videoStreams, nullptr);
        QSize natural;
        if (m_movie && videoStreams > 0) {
            m_quarterTurn = turnsQuarter();
            GstPad* pad = nullptr;
            g_signal_emit_by_name(m_pipeline, "get-video-pad", 0, &pad);
            if (pad) {
                if (GstCaps* caps = gst_pad_get_current_caps(pad)) {
                    GstVideoInfo info;
                    if (gst_video_info_from_caps(&info, caps)) {
                        const int parN = std::max(1, GST_VIDEO_INFO_PAR_N(&info));
                        const int parD = std::max(1, GST_VIDEO_INFO_PAR_D(&info));
                        natural = QSize(int(gint64(GST_VIDEO_INFO_WIDTH(&info)) * parN / parD),
                                        GST_VIDEO_INFO_HEIGHT(&info));
                    }
                    gst_caps_unref(caps);
                }
                gst_object_unref(pad);
            }
        }
        // The size as shown: turned as a phone's tag asks.
        if (m_quarterTurn)
            natural.transpose();
        if (m_events.ready)
            m_events.ready(videoStreams > 0 && !natural.isEmpty(), natural);
    }

    // Whether the movie's tags say it is stored a quarter turn from how it
    // was filmed (a phone held upright).
    bool turnsQuarter() const
    {
        GstTagList* tags = nullptr;
        g_signal_emit_by_name(m_pipeline, "get-video-tags", 0, &tags);
        if (!tags)
            return false;
        gchar* orientation = nullptr;
        bool quarter = false;
        if (gst_tag_list_get_string(tags, GST_TAG_IMAGE_ORIENTATION, &orientation) && orientation)
            quarter = g_str_has_suffix(orientation, "-90") || g_str_has_suffix(orientation, "-270");
        g_free(orientation);
        gst_tag_list_unref(tags);
        return quarter;
    }

    // A repeat seeks back on the same pipeline: it is never rebuilt for a
    // loop. (A segment seek would spare the flush, but GStreamer 1.22 ends an
    // MP3's replayed segment at once.)
    void seekToStart()
    {
        if (!m_ready) {
            m_seekPending = true;
            return;
        }
        seekTo(0);
    }

    void seekTo(gint64 position)
    {
        if (m_replayByRestart) {
            // Played again from the file's first byte; a paused frame takes a
            // new size with the next frame decoded.
            if (position == 0)
                restart();
            return;
        }
        gst_element_seek(m_pipeline, 1.0, GST_FORMAT_TIME,
                         GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                         GST_SEEK_TYPE_SET, position, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    }

    // Back to the file's start without a seek: every element starts again
    // from its first state, then returns to the state it was in.
    void restart()
    {
        const GstState target = m_wantPlaying ? GST_STATE_PLAYING : GST_STATE_PAUSED;
        gst_element_set_state(m_pipeline, GST_STATE_READY);
        gst_element_set_state(m_pipeline, target);
    }

    static bool containsElement(GstBin* bin, const char* factoryName)
    {
        GstIterator* elements = gst_bin_iterate_recurse(bin);
        GValue item = G_VALUE_INIT;
        bool found = false;
        bool more = true;
        while (more && !found) {
            switch (gst_iterator_next(elements, &item)) {
            case GST_ITERATOR_OK: {
                GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
                found = factory && std::strcmp(GST_OBJECT_NAME(factory), factoryName) == 0;
                g_value_reset(&item);
                break;
            }
            case GST_ITERATOR_RESYNC: gst_iterator_resync(elements); break;
            default: more = false; break;
            }
        }
        g_value_unset(&item);
        gst_iterator_free(elements);
        return found;
    }

    gint64 currentPosition() const
    {
        gint64 position = 0;
        if (!gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &position) || position < 0)
            return 0;
        return position;
    }

    gint64 duration() const
    {
        gint64 length = 0;
        if (!gst_element_query_duration(m_pipeline, GST_FORMAT_TIME, &length) || length < 0)
            return 0;
        return length;
    }

    void fail()
    {
        if (m_failed)
            return;
        m_failed = true;
        m_playing = false;
        if (m_pipeline)
            gst_element_set_state(m_pipeline, GST_STATE_NULL);
        if (m_events.failed)
            m_events.failed();
    }

    // Raised from the event loop, like every other event.
    void failSoon()
    {
        QMetaObject::invokeMethod(this, [this] { fail(); }, Qt::QueuedConnection);
    }

    Events m_events;
    const bool m_movie;
    GstElement* m_pipeline = nullptr;
    GstElement* m_sizeFilter = nullptr; // scales a movie drawn by the sink
    bool m_quarterTurn = false;         // its tag says so by a quarter turn
    GstElement* m_appSink = nullptr;    // hands frames to the host
    QPointer<VideoWindow> m_window;
    QSize m_videoSize;
    bool m_ready = false;
    bool m_failed = false;
    bool m_ended = false;
    bool m_wantPlaying = false;
    bool m_playing = false;
    bool m_seekPending = false;
    // An MPEG program stream's demuxer turns a time seek into a byte offset
    // through the rate of the stream's clock references; a file whose packs
    // all carry the same one gives a rate of 0 and a GStreamer-CRITICAL on
    // standard error at every seek. Such streams are replayed without one.
    bool m_replayByRestart = false;
    std::atomic<bool> m_closing{false};
    QMutex m_frameLock;
    QImage m_frame; // the newest frame not yet delivered
    std::atomic<bool> m_framePosted{false};
};

class GstPlayers final : public MediaPlayers {
public:
    std::unique_ptr<MediaStream> OpenSound(const QString& file, MediaStream::Events events) override
    {
        return std::make_unique<GstStream>(file, nullptr, std::move(events));
    }
    std::unique_ptr<MediaStream> OpenMovie(const QString& file, QWidget* host,
                                           MediaStream::Events events) override
    {
        return std::make_unique<GstStream>(file, host, std::move(events));
    }
};

} // namespace

extern "C" Q_DECL_EXPORT MediaPlayers* LumiframeMediaPlayers()
{
#if defined(__SANITIZE_ADDRESS__)
    // The framework's streaming threads come from GLib's shared pool, whose
    // idle threads end on their own some seconds after a pipeline stops. One
    // that ends while the leak checker scans the threads at exit crashes the
    // checker; in the sanitizer build they are kept (and reused) instead.
    g_thread_pool_set_max_idle_time(0);
    g_thread_pool_set_max_unused_threads(-1);
#endif
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
        qWarning("The media framework cannot start: %s", error ? error->message : "");
        g_clear_error(&error);
        return nullptr;
    }
    GstElementFactory* playbin = gst_element_factory_find("playbin");
    if (!playbin) {
        qWarning("The media framework has no player (its base plug-ins are missing)");
        return nullptr;
    }
    gst_object_unref(playbin);
    static GstPlayers players;
    return &players;
}
