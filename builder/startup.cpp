// Loading and unloading the wizard window.
#include "frmabout.h"
#include "frmwizard.h"

#include "frame.h"
#include "modwizard.h"
#include "singleinstance.h"

bool frmWizard::Form_Load()
{
    // One builder per user: a second one ends here, having written nothing.
    m_instance = std::make_unique<SingleInstance>(QStringLiteral("Screen Saver Lumiframe"));
    if (!m_instance->isFirst())
        return false;
    FinishAllowed = false;
    for (const auto& frame : fraStep)
        MoveTwips(frame, -10000, 0);
    ApplyResourceTexts(*this);
    ShowStep(0);
    return true;
}

void frmWizard::Form_Unload()
{
    // The builder's other windows close with it.
    if (m_about)
        m_about->Unload();
}
