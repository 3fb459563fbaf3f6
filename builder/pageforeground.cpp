// The Foreground page (step 3): nothing, a floating image with its preview, a
// slide show of one folder, or a movie with its preview button.
#include "frmwizard.h"

#include "activemovie.h"
#include "checkbox.h"
#include "commandbutton.h"
#include "frame.h"
#include "label.h"
#include "optionbutton.h"
#include "picturebox.h"
#include "textbox.h"

void frmWizard::CreateForegroundPage()
{
    Frame* page = fraStep(3);

    ImageForeground = new ImageBox(page);
    ImageForeground->setObjectName(QStringLiteral("ImageForeground"));
    ImageForeground->setStretch(true);
    MoveTwips(ImageForeground, 240, 240, 2295, 3015);
    ImageForeground->setToolTip(QStringLiteral("This is the foreground image you have selected"));

    ActiveMovie1 = new ActiveMovie(page);
    ActiveMovie1->setObjectName(QStringLiteral("ActiveMovie1"));
    MoveTwips(ActiveMovie1, 240, 240, 2340, 1980);
    ActiveMovie1->setToolTip(QStringLiteral("This is the movie you have selected"));

    FrameForeground = new Frame(QStringLiteral("Foreground"), page);
    FrameForeground->setObjectName(QStringLiteral("FrameForeground"));
    MoveTwips(FrameForeground, 5280, 840, 1575, 2175);
    struct Option {
        OptionButton** option;
        const char* name;
        const char* caption;
        double top, width, height;
        const char* tooltip;
    };
    const Option options[] = {
        {&optForeNothing, "optForeNothing", "Nothing", 360, 975, 255,
         "Click here if you do not want any foreground"},
        {&optForeImage, "optForeImage", "Image", 840, 975, 255,
         "Click here if you want an image in the foreground"},
        {&optForeSlideShow, "optForeSlideShow", "Slide Show", 1320, 1215, 255,
         "Click here if you want a slideshow in the foreground"},
        {&optForeMovie, "optForeMovie", "Movie", 1800, 1095, 195,
         "Click here if you want a movie in the foreground"},
    };
    for (const Option& o : options) {
        auto* option = new OptionButton(QString::fromLatin1(o.caption), FrameForeground);
        option->setObjectName(QString::fromLatin1(o.name));
        MoveTwips(option, 240, o.top, o.width, o.height);
        option->setToolTip(QString::fromLatin1(o.tooltip));
        *o.option = option;
    }

    FrameSlideShow = new Frame(QStringLiteral("Slide Show Images"), page);
    FrameSlideShow->setObjectName(QStringLiteral("FrameSlideShow"));
    MoveTwips(FrameSlideShow, 2880, 960, 2175, 1335);
    lblSeconds = new Label(QStringLiteral("Seconds Between "), FrameSlideShow);
    lblSeconds->setObjectName(QStringLiteral("lblSeconds"));
    MoveTwips(lblSeconds, 120, 360, 1335, 255);
    txtSlideShowSeconds = new TextBox(FrameSlideShow);
    txtSlideShowSeconds->setObjectName(QStringLiteral("txtSlideShowSeconds"));
    txtSlideShowSeconds->setText(QStringLiteral("1"));
    MoveTwips(txtSlideShowSeconds, 1560, 360, 375, 285);
    txtSlideShowSeconds->setToolTip(QStringLiteral("Enter a number of seconds between slides"));
    chkSlideShowFit = new CheckBox(QStringLiteral("Fit Images To Screen"), FrameSlideShow);
    chkSlideShowFit->setObjectName(QStringLiteral("chkSlideShowFit"));
    MoveTwips(chkSlideShowFit, 240, 840, 1815, 255);
    chkSlideShowFit->setToolTip(QStringLiteral("Click here if you want slides to stretch to screen size"));
    FrameSlideShow->hide();

    struct Button {
        CommandButton** button;
        const char* name;
        const char* caption;
        double left, top;
        const char* tooltip;
    };
    const Button buttons[] = {
        {&cmdSlideImages, "cmdSlideImages", "Choose &Slides . . .", 2880, 2520,
         "Press this button to select slide directory"},
        {&cmdForeImage, "cmdForeImage", "Choose &Image . . .", 2880, 3360,
         "Press this button to select a foreground image"},
        {&cmdForeMovie, "cmdForeMovie", "Choose &Movie . . .", 5040, 3240,
         "Press here to select a movie"},
        {&cmdPreviewMovie, "cmdPreviewMovie", "&Preview Movie", 5040, 3840,
         "Press here to preview the selected movie"},
    };
    for (const Button& b : buttons) {
        auto* button = new CommandButton(QString::fromLatin1(b.caption), page);
        button->setObjectName(QString::fromLatin1(b.name));
        MoveTwips(button, b.left, b.top, 1815, 495);
        button->setToolTip(QString::fromLatin1(b.tooltip));
        button->hide();
        *b.button = button;
    }

    optForeNothing->setValue(true);

    connect(optForeNothing, &OptionButton::Click, this, &frmWizard::optForeNothing_Click);
    connect(optForeImage, &OptionButton::Click, this, &frmWizard::optForeImage_Click);
    connect(optForeSlideShow, &OptionButton::Click, this, &frmWizard::optForeSlideShow_Click);
    connect(optForeMovie, &OptionButton::Click, this, &frmWizard::optForeMovie_Click);
    connect(cmdForeImage, &CommandButton::Click, this, &frmWizard::cmdForeImage_Click);
    connect(cmdSlideImages, &CommandButton::Click, this, &frmWizard::cmdSlideImages_Click);
    connect(cmdForeMovie, &CommandButton::Click, this, &frmWizard::cmdForeMovie_Click);
    connect(cmdPreviewMovie, &CommandButton::Click, this, &frmWizard::cmdPreviewMovie_Click);
    connect(ActiveMovie1, &ActiveMovie::StateChange, this, &frmWizard::ActiveMovie1_StateChange);
    connect(txtSlideShowSeconds, &TextBox::KeyPress, this, &frmWizard::txtSlideShowSeconds_KeyPress);
}

void frmWizard::optForeNothing_Click() {}

void frmWizard::optForeImage_Click() {}

void frmWizard::optForeSlideShow_Click() {}

void frmWizard::optForeMovie_Click() {}

void frmWizard::cmdForeImage_Click() {}

void frmWizard::cmdSlideImages_Click() {}

void frmWizard::cmdForeMovie_Click() {}

void frmWizard::cmdPreviewMovie_Click() {}

void frmWizard::ActiveMovie1_StateChange(int, int) {}

void frmWizard::txtSlideShowSeconds_KeyPress(int&) {}
