#include "paintedsurface.h"

#include "pictures/picturebox.h"
#include "pictures/updatepacer.h"

#include <QPainter>
#include <QWidget>

PaintedSurface::PaintedSurface(QWidget* window) : m_window(window) {}

void PaintedSurface::Paint(const QImage& picture, int x, int y, QSize size)
{
    if (picture.isNull())
        return;
    if (m_image.size() != m_window->size())
        Resize();
    if (size.isEmpty())
        size = picture.size();
    const QRect target(QPoint(x, y), size);
    {
        QPainter painter(&m_image);
        if (size == picture.size())
            painter.drawImage(target.topLeft(), picture);
        else
            painter.drawImage(target, picture);
    }
    // Every copy is kept on the surface at once; the screen shows them at
    // most once a display frame (a 1 ms trail would flush at every tick).
    if (!m_pacer)
        m_pacer = new UpdatePacer(m_window);
    m_pacer->update(target);
    // A child that covers the window is not repainted with the window's
    // region: it is asked to repaint its own part.
    for (const auto& [control, pacer] : m_under) {
        if (control && control->isVisible() && control->geometry().intersects(target))
            pacer->update(target.translated(-control->pos()));
    }
}

void PaintedSurface::ShowOver(PictureBox* control)
{
    control->setPaintedOver(&m_image);
    m_under.emplace_back(control, new UpdatePacer(control));
}

void PaintedSurface::Resize()
{
    if (m_image.size() == m_window->size())
        return;
    QImage grown(m_window->size(), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!m_image.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, m_image);
    }
    m_image = std::move(grown);
}

void PaintedSurface::Draw(QPainter& painter, const QRect& rect) const
{
    if (!m_image.isNull())
        painter.drawImage(rect, m_image, rect);
}
