#pragma once

#include <QScrollBar>

// A horizontal scroll bar. An arrow click moves the value by SmallChange, a
// click in the track by LargeChange. Change runs whenever the value changes,
// by the user or by code.
class HScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit HScrollBar(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Value() const { return value(); }
    int SmallChange() const { return singleStep(); }
    int LargeChange() const { return pageStep(); }
    void setMin(int v) { setMinimum(v); }
    void setMax(int v) { setMaximum(v); }
    void setSmallChange(int v) { setSingleStep(v); }
    void setLargeChange(int v) { setPageStep(v); }
    // A value outside Min to Max is refused (false) and changes nothing.
    bool setValue(int v);

signals:
    void Change();
};
