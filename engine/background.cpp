// Tiled background: one tile per tick of TimerTile.
#include "frmscreensaver.h"

void frmScreenSaver::TimerTile_Timer() {}
