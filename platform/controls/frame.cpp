#include "controls/frame.h"

Frame::Frame(QWidget* parent) : Frame(QString(), parent) {}

Frame::Frame(const QString& caption, QWidget* parent) : QGroupBox(parent)
{
    setCaption(caption);
}

void Frame::setCaption(const QString& caption)
{
    m_caption = caption;
    // Without a border the caption must not show, nor take an Alt key.
    setTitle(m_borderStyle == 0 ? QString() : caption);
}

void Frame::setBorderStyle(int style)
{
    m_borderStyle = style;
    setCaption(m_caption);
    update();
}

void Frame::paintEvent(QPaintEvent* event)
{
    if (m_borderStyle != 0)
        QGroupBox::paintEvent(event);
}
