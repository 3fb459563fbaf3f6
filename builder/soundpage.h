#pragma once

#include "controls/frame.h"
#include "storewrites.h"

#include <functional>

class CheckBox;
class CommandButton;
class FilePicker;
class Label;
class MMControl;
class Restoring;
class UiService;

// The Sound step: no sound, or a wave or MIDI file, played once or repeated,
// with a button that tries it.
class SoundPage : public Frame {
    Q_OBJECT
public:
    SoundPage(UiService& ui, FilePicker& picker, QWidget* parent);

    // Whether a sound may be chosen now; asked when "No Sound" is cleared.
    // Always, until set.
    void SetSoundAllowed(std::function<bool()> allowed) { m_soundAllowed = std::move(allowed); }

    // A first run: no sound, not repeated.
    void SetFirstRunDefaults();
    void Restore(Restoring& restoring);
    void AddWrites(StoreWrites& writes) const;
    // "No Sound" ticked (the restore error handler).
    void SetNoSound();
    // A sound is chosen: "No Sound" is not ticked.
    bool SoundOn() const;
    // Shows no sound selected, the controls of a sound hidden, without
    // touching the choice (a movie was chosen meanwhile).
    void ShowNoSoundSelected();
    const QString& SoundName() const { return m_soundName; }
    // Stops a playing test sound at once (the window is going away).
    void StopTestSound();

private:
    void chkNoSound_Click();
    void cmdSelectSound_Click();
    void cmdTestSound_Click();
    void MMControl1_Done(int NotifyCode);
    void ShowSelectedSound();

    UiService& m_ui;
    FilePicker& m_picker;
    std::function<bool()> m_soundAllowed;
    QString m_soundName;
    QString m_soundDir; // the chooser's folder
    bool m_testStopped = false; // the test sound stopped: a late done plays nothing

    Label* lblSoundSelectionName = nullptr;
    CheckBox* chkNoSound = nullptr;
    CommandButton* cmdSelectSound = nullptr;
    CheckBox* chkRepeatSound = nullptr;
    CommandButton* cmdTestSound = nullptr;
    // Never shown: the page drives it through its properties.
    MMControl* MMControl1 = nullptr;
};
