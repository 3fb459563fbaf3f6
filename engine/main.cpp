// Lumifram: the screen saver engine.
#include "frmscreensaver.h"
#include "mediabackend.h"
#include "dialoguiservice.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    SelectMediaBackend();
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
