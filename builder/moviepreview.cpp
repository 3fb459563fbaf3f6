#include "moviepreview.h"

#include "controls/commandbutton.h"
#include "media/activemovie.h"

#include <QEvent>

namespace {

// How long the movie control may take to open a movie before it counts as
// one it cannot play (milliseconds). A broken file fails at once; this bounds
// a file the player hangs on, and leaves room for the first movie of a
// session, which starts the media framework and reads its decoders from disk.
constexpr int kMovieOpenWait = 10000;

const QString kPreviewCaption = QStringLiteral("&Preview Movie");

// Keeps the movie inside its box on the page, with the movie's proportions,
// at the box's top left: the control sizes itself to the movie.
class MovieBox : public QObject {
public:
    MovieBox(ActiveMovie* movie, QSize box) : QObject(movie), m_movie(movie), m_box(box)
    {
        movie->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            const QSize native = m_movie->NativeSize();
            const QSize fitted = native.isEmpty() ? m_box
                                 : native.width() <= m_box.width() && native.height() <= m_box.height()
                                     ? native
                                     : native.scaled(m_box, Qt::KeepAspectRatio);
            if (m_movie->size() != fitted)
                m_movie->resize(fitted);
        }
        return false;
    }

private:
    ActiveMovie* m_movie;
    QSize m_box;
};

} // namespace

MoviePreview::MoviePreview(ActiveMovie* movie, CommandButton* button)
    : QObject(movie), m_movie(movie), m_button(button)
{
    new MovieBox(movie, movie->size());
    connect(button, &CommandButton::Click, this, &MoviePreview::Button_Click);
    connect(movie, &ActiveMovie::StateChange, this, &MoviePreview::Movie_StateChange);
}

bool MoviePreview::Open(const QString& fileName)
{
    const QString previous = m_movie->NativeSize().isEmpty() ? QString() : m_movie->FileName();
    // Input waits meanwhile, so nothing acts on the page halfway through.
    if (m_movie->OpenAndWait(fileName, kMovieOpenWait))
        return true;
    m_movie->setFileName(previous);
    return false;
}

void MoviePreview::Hide()
{
    m_movie->hide();
    if (m_movie->CurrentState() == PlayState::Running) {
        m_movie->Pause();
        m_button->setText(kPreviewCaption);
    }
}

void MoviePreview::Stop()
{
    if (m_movie->CurrentState() != PlayState::Stopped)
        m_movie->Stop();
}

void MoviePreview::Button_Click()
{
    if (m_movie->CurrentState() != PlayState::Running) {
        m_movie->Run();
        // A movie that cannot run leaves the button as it is.
        if (m_movie->CurrentState() == PlayState::Running)
            m_button->setText(QStringLiteral("&Stop Movie"));
    } else {
        m_movie->Pause();
        m_button->setText(kPreviewCaption);
    }
}

void MoviePreview::Movie_StateChange(PlayState, PlayState)
{
    if (m_movie->CurrentState() == PlayState::Stopped)
        m_button->setText(kPreviewCaption);
}
