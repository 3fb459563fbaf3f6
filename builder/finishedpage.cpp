/*
 * Builds the whole page in its constructor: a heading, eight instruction labels and a preview
 * button, placed in twips. The instruction texts come from ScreenSaverInstructions, which is given
 * the engine's path beside the wizard's own program. The page starts nothing itself; a click is
 * passed on as previewAsked.
 */
#include "finishedpage.h"

#include "controls/controls.h"
#include "controls/label.h"
#include "controls/screensaverinstructions.h"
#include "files/system.h"
#include "twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

FinishedPage::FinishedPage(QWidget* parent) : Frame(parent)
{
    auto makeLabel = [this](double top, double width, double height, const QString& caption) {
        auto* label = new Label(caption, this);
        label->setWordWrap(true);
        MoveTwips(label, 2880, top, width, height);
        return label;
    };
    Label1 = makeLabel(720, 3975, 735,
                       QStringLiteral("HOW TO USE YOUR NEW SCREEN SAVER:") + QString(25, QLatin1Char(' ')) +
                           QStringLiteral("(Do Only After Pressing the \"Finish\" Button Below!)"));
    Label1->setObjectName(QStringLiteral("Label1"));

    const QString engine = QDir(QCoreApplication::applicationDirPath())
                               .filePath(ExecutableFileName(QStringLiteral("Lumifram")));
    // Native separators, so that the path reads as the user's system writes it.
    const QStringList steps = ScreenSaverInstructions(QDir::toNativeSeparators(engine));
    struct Place {
        // The address of the member pointer, so that the loop can fill in the page's own fields.
        Label** label;
        const char* name;
        double top, width, height;
    };
    // Tops step by 240 twips while most heights are 255, so neighbouring rows overlap by 15:
    // Label2 ends at 1695, Label3 starts at 1680. The last ends at 3495, above the button at 3720.
    const Place places[] = {
        {&Label2, "Label2", 1440, 3975, 255}, {&Label3, "Label3", 1680, 3975, 255},
        {&Label4, "Label4", 1920, 3975, 255}, {&Label5, "Label5", 2160, 3855, 255},
        {&Label6, "Label6", 2400, 3975, 255}, {&Label7, "Label7", 2640, 3975, 255},
        {&Label8, "Label8", 2880, 3975, 255}, {&Label9, "Label9", 3120, 4095, 375},
    };
    for (int i = 0; i < 8; ++i) {
        // A list shorter than eight leaves the remaining labels empty, since value() returns an
        // empty string past the end; lines after the eighth are not shown.
        Label* label = makeLabel(places[i].top, places[i].width, places[i].height, steps.value(i));
        label->setObjectName(QString::fromLatin1(places[i].name));
        // One line each: a line too long for its label (a long path) shows
        // its middle elided and the whole line as its tooltip.
        if (places[i].height < 300) {
            // Undoes the wrapping makeLabel turned on. At 375 twips high, Label9 fails the test
            // and keeps it.
            label->setWordWrap(false);
            label->setElideMiddle(true);
        }
        *places[i].label = label;
    }

    // Its access key clashes with no other button of the wizard's.
    cmdPreview = new QPushButton(QStringLiteral("Pre&view"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdPreview->setToolTip(QStringLiteral("Press here to watch the screen saver as you have made it, "
                                          "before you finish"));
    MoveTwips(cmdPreview, 2880, 3720, 1815, 495);
    connect(cmdPreview, &QPushButton::clicked, this, &FinishedPage::previewAsked);
}
