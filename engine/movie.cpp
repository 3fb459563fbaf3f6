// The movie, bouncing or centred, replayed at the next display size.
#include "frmscreensaver.h"

void frmScreenSaver::PrepareMovie() {}

void frmScreenSaver::PlaceMovie() {}

void frmScreenSaver::TimerMovie_Timer() {}

void frmScreenSaver::ActiveMovie1_StateChange(int, int) {}
