/*
 * Draws a line as a widget of its own: place rounds the ends from twips to whole pixels and fits
 * the widget round them, and paintEvent repeats that rounding, less the widget's position, to find
 * them inside it.
 */
#include "controls/line.h"

#include "twips.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

Line::Line(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Line::setEnds(double x1, double y1, double x2, double y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    place();
}

void Line::setBorderColor(const QColor& color)
{
    m_color = color;
    update();
}

void Line::setBorderWidth(int width)
{
    m_width = std::max(1, width);
    place();
}

void Line::place()
{
    const double tpp = twips::perPixel(this);
    const int x1 = int(std::lround(m_x1 / tpp)), y1 = int(std::lround(m_y1 / tpp));
    const int x2 = int(std::lround(m_x2 / tpp)), y2 = int(std::lround(m_y2 / tpp));
    // The added width leaves room for the thickness: level ends at pixels 10 and 50 with width 2
    // give a widget 42 wide and 2 high.
    setGeometry(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + m_width,
                std::abs(y2 - y1) + m_width);
    // Swapping one diagonal for the other leaves the geometry as it was, so the repaint must be
    // asked for.
    update();
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double tpp = twips::perPixel(this);
    const QPointF a(std::lround(m_x1 / tpp) - x(), std::lround(m_y1 / tpp) - y());
    const QPointF b(std::lround(m_x2 / tpp) - x(), std::lround(m_y2 / tpp) - y());
    if (a.y() == b.y()) {
        painter.fillRect(QRectF(std::min(a.x(), b.x()), a.y(), std::abs(b.x() - a.x()) + 1, m_width), m_color);
    } else if (a.x() == b.x()) {
        painter.fillRect(QRectF(a.x(), std::min(a.y(), b.y()), m_width, std::abs(b.y() - a.y()) + 1), m_color);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_color, m_width));
        painter.drawLine(a + QPointF(0.5, 0.5), b + QPointF(0.5, 0.5));
    }
}
