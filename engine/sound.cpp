// The sound, played once or repeated.
#include "frmscreensaver.h"

void frmScreenSaver::StartSound() {}

void frmScreenSaver::MMControl1_Done(int) {}
