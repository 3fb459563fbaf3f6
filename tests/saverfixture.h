#pragma once

// The screen saver's window on a store of the test's own, its message boxes
// recorded: what the suites that run it in this process start from. The
// store is written before run() starts it.
#include "frmscreensaver.h"
#include "testsupport.h"
#include "uiservice.h"

#include <QStringList>

struct SaverFixture {
    bool run(const QStringList& arguments = {"/s"}) { return form.Form_Load(arguments); }

    TestStore store;
    RecordingUiService ui;
    frmScreenSaver form{ui};
};
