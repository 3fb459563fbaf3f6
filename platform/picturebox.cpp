/*
 * Two widgets that paint a stored image: the setters record state and resize the widget where its
 * mode asks for that, and paintEvent later draws from the stored fields.
 */
#include "picturebox.h"

#include <QPainter>
#include <QPalette>

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    m_backColor = palette().color(QPalette::Base);
}

void PictureBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    fitToPicture();
    update();
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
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

void PictureBox::fitToPicture()
{
    // A 100x80 picture with border style 1 gives 104x84; a null picture leaves the size alone.
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.width() + 2 * borderWidth(), m_picture.height() + 2 * borderWidth());
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_backColor);
    const int b = borderWidth();
    if (!m_picture.isNull())
        painter.drawImage(b, b, m_picture);
    // Drawn after the picture, so an oversized picture cannot cover the edge; only the outer of
    // the two border pixels gets a line.
    if (b > 0) {
        // A sunken 3D edge, as the toolkit's default single border.
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 0, 0, height() - 1);
        painter.setPen(palette().color(QPalette::Light));
        // The light lines come last and so own the two corners they share with the dark ones.
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
}

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {}

void ImageBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    // While stretched, the widget keeps its size and paintEvent scales the picture to it.
    if (!m_stretch && !m_picture.isNull())
        resize(m_picture.size());
    update();
}

void ImageBox::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_stretch)
        painter.drawImage(rect(), m_picture);
    else
        painter.drawImage(0, 0, m_picture);
}
