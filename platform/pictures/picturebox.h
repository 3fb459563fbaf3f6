#pragma once

#include "pictures/pictureloader.h"

#include <QImage>
#include <QWidget>

// A picture box: a child window that shows a picture at its own size, at its
// top-left corner inside the border, on its background colour. With AutoSize
// it takes the picture's size plus its border on both sides; width() and
// height() are that outer size. It always repaints from the picture it holds.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    const LoadedPicture& Picture() const { return m_picture; }
    // A picture whose pixels the box already shows changes nothing, so that
    // assigning the same picture again costs no repaint.
    void setPicture(const LoadedPicture& picture);
    void setPicture(const QImage& picture);
    // Takes the picture away; the box keeps its size.
    void clearPicture();

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    // 0 none, 1 fixed single: the toolkit's sunken edge, 2 pixels each side.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int borderWidth() const { return m_borderStyle == 1 ? 2 : 0; }
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& color);
    // What the parent paints on its own surface (a picture's vapor trail) is
    // over the parent's controls: the box shows that surface's part over it
    // where it holds anything. `surface` is the parent's, at the parent's
    // coordinates, and must outlive the box.
    void setPaintedOver(const QImage* surface) { m_paintedOver = surface; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToPicture();
    const QImage* m_paintedOver = nullptr;

    LoadedPicture m_picture;
    bool m_autoSize = false;
    int m_borderStyle = 1;
    QColor m_backColor;
};

// An image control: draws its picture in its rectangle, with nothing behind
// it of its own. With Stretch the picture is scaled to the control's size
// (decode it at that size and none is scaled at paint); without it the
// control takes the picture's size.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    const LoadedPicture& Picture() const { return m_picture; }
    void setPicture(const LoadedPicture& picture);
    void setPicture(const QImage& picture);
    void clearPicture();
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    // Stretched with its proportions kept: as large as fits, centred, with
    // the parent showing around it.
    bool KeepAspect() const { return m_keepAspect; }
    void setKeepAspect(bool on);
    // Where the whole picture is drawn.
    QRect PictureRect() const;
    // A stretched picture's part drawn over the control, in the picture's
    // pixels (a slide that drifts and zooms); empty: the whole picture.
    QRectF SourceRect() const { return m_source; }
    void setSourceRect(const QRectF& source);
    // 0 none (the default), 1 a one-pixel dark edge drawn over the picture.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // An opaque picture that covers the control spares painting what lies
    // under it.
    void updateOpaque();

    LoadedPicture m_picture;
    QRectF m_source;
    bool m_stretch = false;
    bool m_keepAspect = false;
    int m_borderStyle = 0;
};
