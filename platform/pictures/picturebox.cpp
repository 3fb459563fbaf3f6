/*
 * Two widgets that hold a LoadedPicture and paint from it whenever asked. Their setters store a
 * value, adjust the widget's size where the picture dictates it, and request a repaint. PictureBox
 * fills its own background and border, so it is opaque throughout. ImageBox lets its parent show
 * through, and so must work out again whether it covers itself after each change of picture,
 * layout or size.
 */
#include "picturebox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {

// Compares no pixels: copies that share their data have the same cache key, while a second decode
// of the same file counts as a new picture.
bool samePicture(const LoadedPicture& a, const LoadedPicture& b)
{
    return a.image.cacheKey() == b.image.cacheKey() && a.size == b.size && a.part == b.part;
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    m_backColor = palette().color(QPalette::Base);
    // The box paints every pixel of itself: what lies under it is not painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setPicture(const LoadedPicture& picture)
{
    if (samePicture(picture, m_picture))
        return;
    m_picture = picture;
    fitToPicture();
    update();
}

void PictureBox::setPicture(const QImage& picture) { setPicture(LoadedPicture::fromImage(picture)); }

void PictureBox::clearPicture()
{
    // A picture may have a size but no image, so both are checked before the call is skipped.
    if (m_picture.isNull() && m_picture.size.isEmpty())
        return;
    m_picture = {};
    update();
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    // Switching it off leaves the box at its present size.
    fitToPicture();
}

void PictureBox::setBorderStyle(int style)
{
    m_borderStyle = style;
    fitToPicture();
    update();
}

void PictureBox::setBackColor(const QColor& color)
{
    m_backColor = color;
    update();
}

// A 200x100 picture with the 2-pixel border makes the box 204x104. Without a picture the size is
// left alone.
void PictureBox::fitToPicture()
{
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.size.width() + 2 * borderWidth(),
               m_picture.size.height() + 2 * borderWidth());
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const int b = borderWidth();
    const QRect inside = rect().adjusted(b, b, -b, -b);
    if (!m_picture.isNull()) {
        // Only the background the picture leaves uncovered is filled.
        const QRect pictureRect(inside.topLeft(), m_picture.size);
        // Only the decoded part covers anything, and only as far as the border's inner edge.
        const QRect covered = m_picture.partIn(pictureRect) & inside;
        const bool opaque = !m_picture.image.hasAlphaChannel();
        QRegion background(event->rect());
        // Under a picture with alpha the background must be filled as well, or old pixels would
        // show through it.
        if (opaque)
            background -= covered;
        for (const QRect& r : background)
            painter.fillRect(r, m_backColor);
        // A picture larger than the box would otherwise run over the border.
        painter.setClipRect(inside);
        m_picture.draw(painter, pictureRect);
        painter.setClipping(false);
    } else {
        painter.fillRect(event->rect(), m_backColor);
    }
    if (b > 0) {
        // A sunken 3D edge, as the toolkit's default single border: shadow
        // outside and dark shadow inside on the top and left, highlight
        // outside and light inside on the bottom and right.
        const int r = width() - 1, btm = height() - 1;
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, 0, r - 1, 0);
        painter.drawLine(0, 0, 0, btm - 1);
        painter.setPen(palette().color(QPalette::Shadow));
        painter.drawLine(1, 1, r - 2, 1);
        painter.drawLine(1, 1, 1, btm - 2);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawLine(0, btm, r, btm);
        painter.drawLine(r, 0, r, btm);
        painter.setPen(palette().color(QPalette::Midlight));
        painter.drawLine(1, btm - 1, r - 1, btm - 1);
        painter.drawLine(r - 1, 1, r - 1, btm - 1);
    }
    if (m_paintedOver && !m_paintedOver->isNull()) {
        // The box's rectangle in the parent's coordinates, cut to the surface. Subtracting pos()
        // turns it back: with the box at (30, 20), surface pixel (35, 25) lands at (5, 5).
        const QRect part = QRect(pos(), size()) & m_paintedOver->rect();
        painter.drawImage(part.topLeft() - pos(), *m_paintedOver, part);
    }
}

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {}

void ImageBox::setPicture(const LoadedPicture& picture)
{
    if (samePicture(picture, m_picture))
        return;
    m_picture = picture;
    if (!m_stretch && !m_picture.isNull())
        resize(m_picture.size);
    updateOpaque();
    update();
}

void ImageBox::setPicture(const QImage& picture) { setPicture(LoadedPicture::fromImage(picture)); }

void ImageBox::clearPicture()
{
    m_picture = {};
    updateOpaque();
    update();
}

void ImageBox::setStretch(bool on)
{
    m_stretch = on;
    if (!m_stretch && !m_picture.isNull())
        resize(m_picture.size);
    updateOpaque();
    update();
}

void ImageBox::setKeepAspect(bool on)
{
    m_keepAspect = on;
    updateOpaque();
    update();
}

QRect ImageBox::PictureRect() const
{
    if (!m_stretch || m_picture.isNull())
        return QRect(QPoint(0, 0), m_picture.size);
    if (!m_keepAspect)
        return rect();
    // A 4000x3000 picture in an 800x800 control becomes 800x600, starting 100 pixels down. At
    // least one pixel is kept each way, so a very thin picture does not vanish.
    QRect fitted(QPoint(0, 0), m_picture.size.scaled(size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    fitted.moveCenter(rect().center());
    return fitted;
}

void ImageBox::setSourceRect(const QRectF& source)
{
    if (source == m_source)
        return;
    m_source = source;
    update();
}

void ImageBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new size can open or close a gap around the picture.
    updateOpaque();
}

// True only for a picture without alpha, decoded whole, whose rectangle is exactly the control's.
// If the attribute stayed on with a gap left, the parent would not be painted there and stale
// pixels would remain.
void ImageBox::updateOpaque()
{
    const bool covers = !m_picture.isNull() && !m_picture.image.hasAlphaChannel() &&
                        m_picture.part == QRect(QPoint(0, 0), m_picture.size) &&
                        PictureRect() == rect();
    setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void ImageBox::setBorderStyle(int style)
{
    m_borderStyle = style;
    update();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull() && m_borderStyle == 0)
        return;
    QPainter painter(this);
    // A source part is used only with a stretched picture decoded whole; otherwise the picture is
    // drawn as usual.
    if (!m_picture.isNull() && m_stretch && !m_source.isEmpty() &&
        m_picture.part == QRect(QPoint(0, 0), m_picture.size)) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(PictureRect()), m_picture.image, m_source);
    } else if (!m_picture.isNull()) {
        m_picture.draw(painter, PictureRect());
    }
    if (m_borderStyle == 1) {
        painter.setPen(palette().color(QPalette::Shadow));
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // hence the -1.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
