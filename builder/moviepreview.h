#pragma once

#include "media/playstate.h"

#include <QObject>
#include <QString>

class ActiveMovie;
class CommandButton;

// The Foreground page's movie preview: the movie control, kept inside its
// box with the movie's proportions, and the button that runs and pauses it.
class MoviePreview : public QObject {
    Q_OBJECT
public:
    MoviePreview(ActiveMovie* movie, CommandButton* button);

    // Hands a movie to the control and waits (a few seconds at most) until
    // it has opened it; false, and the control's movie as it was, when it
    // cannot play it.
    bool Open(const QString& fileName);
    // Hides the preview, pausing it when it plays: a hidden preview is not
    // heard either.
    void Hide();
    // Stops a running preview (the window is going away).
    void Stop();

private:
    void Button_Click();
    void Movie_StateChange(PlayState oldState, PlayState newState);

    ActiveMovie* m_movie;
    CommandButton* m_button;
};
