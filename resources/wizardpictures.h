#pragma once

#include <QImage>

// The builder's design pictures, compiled in.
enum class WizardPictureId {
    Introduction, // step pictures
    Password,
    Effects,
    Sound,
    Finished,     // the Finished page's larger picture
    WindowIcon,
    AboutIcon,    // 32 x 31
    Confirmation, // the confirmation box's picture
};

// A null image when the picture is missing from the build.
QImage WizardPicture(WizardPictureId id);

