#include "movieplayer.h"

#include "files/system.h"
#include "media/activemovie.h"
#include "partcontext.h"
#include "rules.h"
#include "screensaverconfig.h"
#include "timer.h"
#include "twips.h"

MoviePlayer::MoviePlayer(PartContext& context) : m_context(context)
{
    ActiveMovie1 = std::make_unique<ActiveMovie>(&context.Host());
    ActiveMovie1->setObjectName(QStringLiteral("ActiveMovie1"));
    MoveTwips(ActiveMovie1.get(), 3120, 3840, 3990, 420);
    ActiveMovie1->hide();
    // Above everything else on the window; it takes no input at all.
    ActiveMovie1->raise();
    context.WatchControl(ActiveMovie1.get(), PartContext::ControlInput::None);

    TimerMovie = new Timer(this);
    TimerMovie->setObjectName(QStringLiteral("TimerMovie"));
    connect(TimerMovie, &Timer::fired, this, &MoviePlayer::TimerMovie_Timer);
    connect(ActiveMovie1.get(), &ActiveMovie::StateChange, this, &MoviePlayer::ActiveMovie1_StateChange);
}

MoviePlayer::~MoviePlayer() = default;

void MoviePlayer::Start()
{
    // Handed over unchecked: a missing or unplayable file leaves the control
    // idle and raises no state change, so nothing is ever played.
    ActiveMovie1->setFileName(m_context.Choices().ForegroundImageFileName);
    PlaceMovie();
    // A centred movie never moves: its timer keeps interval 0.
    if (!m_context.Choices().ForegroundMovieCentered)
        TimerMovie->setInterval(m_context.SpeedInterval());
}

void MoviePlayer::Stop()
{
    TimerMovie->setEnabled(false);
    // It ends with the window, not a moment later with the process, and
    // raises no event that could start it again.
    ActiveMovie1->setFileName(QString());
}

void MoviePlayer::PlaceMovie()
{
    const double tpp = twips::perPixel(&m_context.Host());
    if (m_context.Choices().ForegroundMovieCentered) {
        const double screenWidth = m_context.ScreenSize().width() * tpp;
        const double screenHeight = m_context.ScreenSize().height() * tpp;
        ActiveMovie1->Move((screenWidth - ActiveMovie1->Width()) / 2,
                           (screenHeight - ActiveMovie1->Height()) / 2);
    } else {
        // The window's own top-left corner, which is the screen's.
        ActiveMovie1->Move(m_context.Host().x() * tpp, m_context.Host().y() * tpp);
    }
}

void MoviePlayer::TimerMovie_Timer()
{
    const double tpp = twips::perPixel(&m_context.Host());
    const double screenWidth = m_context.ScreenSize().width() * tpp;
    const double screenHeight = m_context.ScreenSize().height() * tpp;

    if (MovieStepX == 0) {
        MovieStepX = m_context.Choices().ImageStep;
        MovieStepY = m_context.Choices().ImageStep;
    }

    // Both edges of an axis are tested where the movie stands now, and each
    // negates the step: a movie bigger than the screen, past both edges, goes
    // on in its direction.
    const double left = ActiveMovie1->Left();
    const double top = ActiveMovie1->Top();
    MovieStepY = MovieAxisStep(top, ActiveMovie1->Height(), screenHeight, MovieStepY);
    MovieStepX = MovieAxisStep(left, ActiveMovie1->Width(), screenWidth, MovieStepX);

    ActiveMovie1->Move(left + MovieStepX, top + MovieStepY);
}

void MoviePlayer::ActiveMovie1_StateChange(PlayState, PlayState)
{
    if (ActiveMovie1->CurrentState() != PlayState::Stopped)
        return;
    const int size = ActiveMovie1->MovieWindowSize();
    if (size >= 0 && size <= 3)
        ActiveMovie1->setMovieWindowSize(size + 1);
    else if (size == 4)
        ActiveMovie1->setMovieWindowSize(0);
    PlaceMovie();
    ActiveMovie1->Run();
}
