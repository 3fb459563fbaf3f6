// The movie, bouncing or centred, replayed at the next display size.
//
// The movie's place is worked out in twips, as the design has it: the window
// switches its scale to twips for the handler and back to pixels before it
// lets pending events run. The movie control keeps its place in twips exactly,
// so steps of less than a pixel still add up.
#include "frmscreensaver.h"

#include "activemovie.h"
#include "system.h"
#include "timer.h"

void frmScreenSaver::PrepareMovie()
{
    // Handed over unchecked: a missing or unplayable file leaves the control
    // idle and raises no state change, so nothing is ever played.
    ActiveMovie1->setFileName(Config.ForegroundImageFileName);
    PlaceMovie();
    // A centred movie never moves: its timer keeps interval 0.
    if (!Config.ForegroundMovieCentered)
        TimerMovie->setInterval(SpeedInterval());
}

void frmScreenSaver::PlaceMovie()
{
    if (Config.ForegroundMovieCentered) {
        const double tpp = twips::perPixel(this);
        const double screenWidth = ScreenWidthPx * tpp;
        const double screenHeight = ScreenHeightPx * tpp;
        ActiveMovie1->Move((screenWidth - ActiveMovie1->Width()) / 2,
                           (screenHeight - ActiveMovie1->Height()) / 2);
    } else {
        // The window's own top-left corner, which is the screen's.
        const double tpp = twips::perPixel(this);
        ActiveMovie1->Move(x() * tpp, y() * tpp);
    }
}

void frmScreenSaver::TimerMovie_Timer()
{
    const double tpp = twips::perPixel(this);
    const double screenWidth = ScreenWidthPx * tpp;
    const double screenHeight = ScreenHeightPx * tpp;

    if (MovieStepX == 0) {
        MovieStepX = Config.ImageStep;
        MovieStepY = Config.ImageStep;
    }

    // Both edges of an axis are tested where the movie stands now, and each
    // negates the step: a movie bigger than the screen, past both edges, goes
    // on in its direction.
    const double left = ActiveMovie1->Left();
    const double top = ActiveMovie1->Top();
    if (ActiveMovie1->Height() + top > screenHeight)
        MovieStepY = int16_t(-MovieStepY);
    if (top < 0)
        MovieStepY = int16_t(-MovieStepY);
    if (ActiveMovie1->Width() + left > screenWidth)
        MovieStepX = int16_t(-MovieStepX);
    if (left < 0)
        MovieStepX = int16_t(-MovieStepX);

    ActiveMovie1->Move(left + MovieStepX, top + MovieStepY);

    DoEvents();
}

void frmScreenSaver::ActiveMovie1_StateChange(int, int)
{
    if (ActiveMovie1->CurrentState() != 0)
        return;
    const int size = ActiveMovie1->MovieWindowSize();
    if (size >= 0 && size <= 3)
        ActiveMovie1->setMovieWindowSize(size + 1);
    else if (size == 4)
        ActiveMovie1->setMovieWindowSize(0);
    PlaceMovie();
    ActiveMovie1->Run();
}
