// Finish: writing the screen saver.
#include "frmwizard.h"

void frmWizard::Finish()
{
    // Nothing is written yet: Finish arrives with the pages whose choices it
    // writes.
}
