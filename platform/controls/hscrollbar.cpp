/*
 * Passes the slider's valueChanged on as Change, so setting the value it already has returns true
 * without emitting.
 */
#include "controls/hscrollbar.h"

HScrollBar::HScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    connect(this, &QAbstractSlider::valueChanged, this, [this](int) { emit Change(); });
}

bool HScrollBar::setValue(int v)
{
    if (v < minimum() || v > maximum())
        return false;
    QScrollBar::setValue(v);
    return true;
}
