#pragma once

#include <QColor>
#include <QWidget>

// A straight line on a form or frame, given by its two ends in twips in the
// parent's coordinates; two of them, grey above white, make an etched
// separator. It takes no input and no focus.
class Line : public QWidget {
    Q_OBJECT
public:
    explicit Line(QWidget* parent = nullptr);

    void setEnds(double x1, double y1, double x2, double y2);
    QColor BorderColor() const { return m_color; }
    void setBorderColor(const QColor& color);
    // In pixels.
    void setBorderWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    QColor m_color = Qt::black;
    int m_width = 1;
};
