// Lumifram: the screen saver engine.
#include "frmscreensaver.h"
#include "passworddigesttool.h"
#include "dialoguiservice.h"
#include "saverwindow.h"

#include <QApplication>

#include <cstring>
#include <iostream>

int main(int argc, char* argv[])
{
    // Before the run switches, whose rule would read its "s" as "run".
    if (argc == 2 && std::strcmp(argv[1], kPasswordDigestSwitch) == 0)
        return RunPasswordDigestTool(std::cin, std::cout, std::cerr);

    SelectSaverWindowSystem();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    DialogUiService ui;
    frmScreenSaver form(ui);
    QObject::connect(&form, &frmScreenSaver::unloaded, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!form.Form_Load(QApplication::arguments().mid(1)))
        return 0;
    return QApplication::exec();
}
