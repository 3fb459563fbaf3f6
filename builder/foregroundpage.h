#pragma once

#include "controls/frame.h"
#include "screensaverconfig.h"
#include "storewrites.h"

#include <QPointer>

#include <functional>

class ActiveMovie;
class CommandButton;
class FilePicker;
class ImageBox;
class MoviePreview;
class OptionButton;
class PreviewLoader;
class Restoring;
class SlideShowOptions;
class UiService;

// The Foreground step: nothing, a floating image with its preview, a slide
// show of one folder, or a movie with its preview.
class ForegroundPage : public Frame {
    Q_OBJECT
public:
    ForegroundPage(UiService& ui, FilePicker& picker, PreviewLoader& previews, QWidget* parent);

    // Whether a movie may be chosen now; asked when the movie option is
    // selected. Always, until set.
    void SetMovieAllowed(std::function<bool()> allowed) { m_movieAllowed = std::move(allowed); }

    // A first run: no image.
    void SetFirstRunDefaults();
    // Restores the stored `kind`; true when its file or folder was there and
    // the kind is selected, so that its effects are restored too.
    bool Restore(Restoring& restoring, std::optional<ForegroundKind> kind);
    void AddWrites(StoreWrites& writes) const;
    ForegroundKind Kind() const;
    // The recorded image or movie, whichever kind is selected.
    const QString& ForegroundName() const { return m_foregroundName; }
    const QString& SlideShowDir() const { return m_slideShowDir; }
    // Stops a running preview (the window is going away).
    void StopMoviePreview();

signals:
    // The movie was selected and allowed, before its file is asked for.
    void movieChosen();

private:
    void CreateOptions();
    void CreateButtons();
    // What the chosen slide folder holds, shown under the preview.
    void CountSlideFolder();

    void optForeNothing_Click();
    void optForeImage_Click();
    void optForeSlideShow_Click();
    void optForeMovie_Click();
    void cmdForeImage_Click();
    void cmdSlideImages_Click();
    // The slide folder picked as a folder; true when it was taken.
    bool PickSlideFolder(const std::function<void()>& nothingPicked);
    void cmdForeMovie_Click();

    // Loads a picture for the stretched preview at the preview's own size;
    // false (and the preview unchanged) when the file is no picture.
    bool LoadPreview(const QString& fileName);
    // The picked movie's take step, and its branch when nothing was picked.
    bool TakeMovie(const std::function<bool()>& writeFolder);
    void ForgetMovie();

    UiService& m_ui;
    FilePicker& m_picker;
    PreviewLoader& m_previews;
    std::function<bool()> m_movieAllowed;
    QString m_foregroundName;
    QString m_slideShowDir;
    // The choosers' folders.
    QString m_foregroundDir;
    QString m_movieDir;

    ImageBox* ImageForeground = nullptr;
    ActiveMovie* ActiveMovie1 = nullptr;
    Frame* FrameForeground = nullptr;
    OptionButton* optForeNothing = nullptr;
    OptionButton* optForeImage = nullptr;
    OptionButton* optForeSlideShow = nullptr;
    OptionButton* optForeMovie = nullptr;
    // The option whose choice the page shows (a refused Movie goes back to it).
    QPointer<OptionButton> m_foreChosen;
    SlideShowOptions* m_slideShow = nullptr; // its choices and what its folder holds
    CommandButton* cmdSlideImages = nullptr;
    CommandButton* cmdSlideFolder = nullptr; // the folder itself, not a picture in it
    CommandButton* cmdForeImage = nullptr;
    CommandButton* cmdForeMovie = nullptr;
    CommandButton* cmdPreviewMovie = nullptr;
    MoviePreview* m_moviePreview = nullptr;
};
