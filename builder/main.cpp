// Screen Saver Lumiframe: the builder, a wizard that makes the screen saver.
#include "controls/fontlookup.h"
#include "dialoguiservice.h"
#include "frmwizard.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The wizard shows text at once: the system's fonts are read while the
    // toolkit connects to the display.
    const FontLookup fonts;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    DialogUiService ui;
    frmWizard form(ui);
    // Ends when the wizard has closed and its confirmation box, if any, too.
    QObject::connect(&form, &frmWizard::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!form.Form_Load())
        return 0;
    form.Show();
    return QApplication::exec();
}
