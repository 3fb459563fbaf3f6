#pragma once

#include "media/mediabackend.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

// A stand-in for the media library, for the tests of pages and of the
// engine's parts that do not test playback itself: no media framework starts
// and nothing is decoded. While it lives, every player the programs open is
// one of its streams. Every file opens (its `ready` raised from the event
// loop, as the library does); a play goes on until the test ends it
// (EndPlays) as the file's end would. A movie is 160 x 120 and shows one red
// frame, as the red test movie does.
class RecordingMediaPlayers final : public MediaPlayers
{
public:
    RecordingMediaPlayers() { UseMediaPlayers(this); }
    ~RecordingMediaPlayers() override { UseMediaPlayers(nullptr); }
    RecordingMediaPlayers(const RecordingMediaPlayers&) = delete;
    RecordingMediaPlayers& operator=(const RecordingMediaPlayers&) = delete;

    std::unique_ptr<MediaStream> OpenSound(const QString& file, MediaStream::Events events) override
    {
        opened << QStringLiteral("sound ") + file;
        return std::make_unique<Stream>(*this, false, std::move(events));
    }
    std::unique_ptr<MediaStream> OpenMovie(const QString& file, QWidget*,
                                           MediaStream::Events events) override
    {
        opened << QStringLiteral("movie ") + file;
        return std::make_unique<Stream>(*this, true, std::move(events));
    }

    // Every play going on reaches the file's end.
    void EndPlays()
    {
        for (Stream* stream : m_streams)
            if (stream->playing)
                stream->end();
    }
    // The streams playing now.
    int Playing() const
    {
        return int(std::count_if(m_streams.begin(), m_streams.end(),
                                 [](Stream* s) { return s->playing; }));
    }

    // What was opened, in order: "sound <file>" or "movie <file>".
    QStringList opened;

private:
    static constexpr QSize kMovieSize{160, 120};

    class Stream final : public MediaStream
    {
    public:
        Stream(RecordingMediaPlayers& players, bool movie, MediaStream::Events events)
            : m_players(players), m_events(std::move(events))
        {
            m_players.m_streams.push_back(this);
            post([this, movie] {
                if (m_events.ready)
                    m_events.ready(movie, movie ? kMovieSize : QSize());
            });
        }
        ~Stream() override
        {
            auto& streams = m_players.m_streams;
            streams.erase(std::remove(streams.begin(), streams.end(), this), streams.end());
        }

        void Play() override
        {
            playing = true;
            if (m_events.frame) {
                QImage frame(kMovieSize, QImage::Format_RGB32);
                frame.fill(Qt::red);
                post([this, frame] { m_events.frame(frame); });
            }
        }
        void Pause() override { playing = false; }
        void Rewind() override { playing = false; }
        bool IsPlaying() const override { return playing; }
        void SetVideoSize(QSize) override {}

        void end()
        {
            playing = false;
            post([this] {
                if (m_events.ended)
                    m_events.ended(true);
            });
        }

        bool playing = false;

    private:
        // From the event loop, and never once the stream is gone.
        template <class F> void post(F f) { QTimer::singleShot(0, &m_context, std::move(f)); }

        RecordingMediaPlayers& m_players;
        MediaStream::Events m_events;
        QObject m_context;
    };

    std::vector<Stream*> m_streams;
};
