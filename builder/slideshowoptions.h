#pragma once

#include "storewrites.h"

#include <QObject>
#include <QString>

#include <functional>

class CheckBox;
class Frame;
class ImageBox;
class Label;
class PreviewLoader;
class QLabel;
class QWidget;
class Restoring;
class SlideFolderCount;
class TextBox;
class UiService;

// The Foreground step's slide show: the frame of its choices (the seconds
// between slides, fit, whole, shuffle, subfolders, fade, every monitor) and,
// under the page's preview, what the chosen folder holds: its path, its
// pictures counted while they are, its first picture in the preview.
class SlideShowOptions : public QObject {
    Q_OBJECT
public:
    // Made on `page`. The frame may grow to the left edge of `beside` (the
    // Foreground frame) to show its captions whole; `preview` shows the
    // folder's first picture while `chosen` says the slide show is the
    // page's choice.
    SlideShowOptions(UiService& ui, PreviewLoader& previews, ImageBox* preview, const Frame* beside,
                     std::function<bool()> chosen, QWidget* page);

    // The choices' frame.
    void Show();
    void Hide();
    // The seconds between slides take the focus, where they can.
    void FocusSeconds();
    // "Include subfolders".
    bool Subfolders() const;
    void SetSubfolders(bool subfolders);

    // The choices as stored (the folder is the page's).
    void Restore(Restoring& restoring);
    // The choices, with `folder` written among them where the design
    // writes it.
    void AddWrites(StoreWrites& writes, const QString& folder) const;

    // Shows what `folder` holds, counting it afresh; a blank one hides it.
    void CountFolder(const QString& folder);
    void HideFolder();

signals:
    // "Include subfolders" was clicked.
    void subfoldersClicked();

private:
    void CreateChoices(const Frame* beside, QWidget* page);
    void ShowFolder();
    void txtSlideShowSeconds_KeyPress(int& KeyAscii);

    UiService& m_ui;
    PreviewLoader& m_previews;
    ImageBox* m_preview;
    std::function<bool()> m_chosen;

    // The controls carry their design names as object names.
    Frame* FrameSlideShow = nullptr;
    Label* lblSeconds = nullptr;
    TextBox* txtSlideShowSeconds = nullptr;
    CheckBox* chkSlideShowFit = nullptr;
    CheckBox* chkSlideShowWhole = nullptr; // with Fit: each slide whole
    CheckBox* chkSlideShowShuffle = nullptr;
    CheckBox* chkSlideShowSubfolders = nullptr;
    CheckBox* chkSlideShowFade = nullptr;
    CheckBox* chkSlideShowAllMonitors = nullptr;
    QLabel* lblSlideFolder = nullptr;         // the folder's path, elided in the middle
    QLabel* lblSlideCount = nullptr;          // its pictures, or that it holds none
    SlideFolderCount* m_slideCount = nullptr; // a child
};
