#pragma once

#include "controls/frame.h"
#include "screensaverconfig.h"
#include "storewrites.h"

class CheckBox;
class Frame;
class HScrollBar;
class Label;
class OptionButton;
class QLabel;
class QSpinBox;
class Restoring;
class TextBox;
class UiService;

// The Effects step: how the foreground moves (speed and step, the floating
// image's vapor trail, the movie bouncing or centred), and what a slide show
// shows with its photos (when and where each was taken, a clock, portraits in
// pairs, a blurred fill, the stars a photo needs). Which controls show
// follows the Foreground page's kind.
class EffectsPage : public Frame {
    Q_OBJECT
public:
    EffectsPage(UiService& ui, QWidget* parent);

    // Shows the controls that suit a foreground of this kind.
    void ShowControlsFor(ForegroundKind kind);
    // A first run: no message.
    void SetFirstRunDefaults();
    // Restores the effects of the stored foreground `kind`.
    void Restore(Restoring& restoring, std::optional<ForegroundKind> kind);
    // The writes that go with a foreground of this kind.
    void AddWrites(StoreWrites& writes, ForegroundKind kind) const;

private:
    void HScrollSpeed_Change();
    void txtImageStep_KeyPress(int& KeyAscii);
    void optMovieBounce_Click();
    void optMovieCenter_Click();
    void ShowSpeedAndStep(bool shown);
    void CreateSlideEffects();
    void RestoreSlideEffects(Restoring& restoring);
    bool RestoreSpeed(const QString& text);

    UiService& m_ui;
    HScrollBar* HScrollSpeed = nullptr;
    Label* lblSpeed = nullptr;
    TextBox* txtImageStep = nullptr;
    Label* lblImageStep = nullptr;
    Label* lblNoForegroundImageMessage = nullptr;
    Frame* FrameMovie = nullptr;
    OptionButton* optMovieBounce = nullptr;
    OptionButton* optMovieCenter = nullptr;
    Frame* FrameVapor = nullptr;
    OptionButton* optForeVaporTrail = nullptr;
    OptionButton* optForeNoVaporTrail = nullptr;
    Frame* FrameSlideEffects = nullptr;
    CheckBox* chkSlideCaption = nullptr;
    CheckBox* chkSlideCaptionFile = nullptr; // with the caption only
    CheckBox* chkSlideClock = nullptr;
    CheckBox* chkSlideClockDate = nullptr;   // with the clock only
    CheckBox* chkSlidePanZoom = nullptr;
    CheckBox* chkSlidePairs = nullptr;
    CheckBox* chkSlideBlurFill = nullptr;
    QLabel* lblSlideRating = nullptr;
    QSpinBox* spnSlideRating = nullptr;
};
