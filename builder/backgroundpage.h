#pragma once

#include "controls/frame.h"
#include "storewrites.h"

#include <QColor>

#include <optional>

class CommandButton;
class FilePicker;
class ImageBox;
class OptionButton;
class PictureBox;
class PreviewLoader;
class Restoring;
class UiService;

// The Background step: a plain colour, or an image centred on the colour or
// tiled, with the colour's swatch and the image's preview.
class BackgroundPage : public Frame {
    Q_OBJECT
public:
    BackgroundPage(UiService& ui, FilePicker& picker, PreviewLoader& previews, QWidget* parent);

    // A first run: a black swatch, no image.
    void SetFirstRunDefaults();
    void Restore(Restoring& restoring);
    // The swatch shows `color` (the restore error handler's colour).
    void ShowColor(const QColor& color);
    void AddWrites(StoreWrites& writes) const;
    // A stored colour the swatch can take: red + 256 green + 65536 blue.
    static std::optional<QColor> StoredColor(const QString& text);
    // The recorded image, whether or not the image option is selected.
    const QString& BackgroundName() const { return m_backgroundName; }

private:
    void OptBkgColor_Click();
    void OptBkgImage_Click();
    void optBkgCenteredImage_Click();
    void optBkgTiledImage_Click();
    void cmdColor_Click();
    void cmdBkgImage_Click();
    // Only the colour: the image's controls hidden.
    void ShowColorOnly();
    bool LoadPreview(const QString& fileName);

    UiService& m_ui;
    FilePicker& m_picker;
    PreviewLoader& m_previews;
    QString m_backgroundName;
    QString m_backgroundDir; // the image chooser's folder

    ImageBox* ImageBackground = nullptr;
    Frame* Frame1 = nullptr;
    OptionButton* optBkgColor = nullptr;
    OptionButton* optBkgImage = nullptr;
    Frame* FrameBackgroundImage = nullptr;
    OptionButton* optBkgCenteredImage = nullptr;
    OptionButton* optBkgTiledImage = nullptr;
    PictureBox* PictureBoxColor = nullptr;
    CommandButton* cmdColor = nullptr;
    CommandButton* cmdBkgImage = nullptr;
};
