// The floating image, with or without its vapor trail.
#include "frmscreensaver.h"

#include "timer.h"

void frmScreenSaver::PrepareFloatingImage() { TimerBounce->setInterval(SpeedInterval()); }

void frmScreenSaver::TimerBounce_Timer() {}
