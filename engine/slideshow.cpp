// The slide show of a folder's pictures.
#include "frmscreensaver.h"

void frmScreenSaver::PrepareSlideshow() {}

void frmScreenSaver::TimerSlides_Timer() {}
