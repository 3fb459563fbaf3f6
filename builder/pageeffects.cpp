// The Effects page (step 4).
#include "frmwizard.h"

void frmWizard::ShowEffectControls()
{
    // The page's controls arrive with the Effects page; until then there is
    // nothing to show or hide.
}
