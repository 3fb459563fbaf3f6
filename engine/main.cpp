// Lumifram: the screen saver engine.
#include "dialoguiservice.h"
#include "frmscreensaver.h"
#include "heap.h"
#include "passworddigesttool.h"
#include "saverwindow/saverwindow.h"
#include "sessionprocess.h"
#include "terminal.h"

#include <QApplication>

#include <cstring>
#include <iostream>

int main(int argc, char* argv[])
{
    // Before the run switches, whose rule would read its "s" as "run".
    if (argc == 2 && std::strcmp(argv[1], kPasswordDigestSwitch) == 0)
        return RunPasswordDigestTool(std::cin, std::cout, std::cerr, StandardInputIsTerminal());
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return RunHelp(std::cout);

    // From here on the session waits for the screen to be given back, not
    // for every thread of ours to end.
    RunEngineProcess();
    KeepHeapSteady();
    SelectSaverWindowSystem();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    DialogUiService ui;
    frmScreenSaver form(ui);
    QObject::connect(&form, &frmScreenSaver::unloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // Ended already during start-up (a key while a chosen file's share was
    // waited for): the quit it asked for found no loop running.
    if (!form.Form_Load(QApplication::arguments().mid(1)) || form.isUnloaded()) {
        ReportEngineEnded(0);
        return 0;
    }
    const int status = QApplication::exec();
    ReportEngineEnded(status);
    return status;
}
