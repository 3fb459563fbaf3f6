#pragma once

#include <QMap>
#include <QString>

class QObject;
class QWidget;

// What every control of a form carries: a free text `Tag`, a caption (for the
// kinds that have one) and a place given in twips.

QString Tag(const QObject* control);
void SetTag(QObject* control, const QString& tag);

// The control's caption: a window's title, a button's, check box's or option's
// text, a frame's or a label's caption. Nothing for kinds without one (a text
// box, a picture, a line).
bool HasCaption(const QObject* control);
QString Caption(const QObject* control);
// False, and nothing changes, when the kind has no caption.
bool SetCaption(QObject* control, const QString& caption);

// Places a control by the design's twips (1/1440 inch), scaled by the DPI of
// the control's screen: 15 twips a pixel at 96 DPI.
void MoveTwips(QWidget* control, double left, double top, double width, double height);
void MoveTwips(QWidget* control, double left, double top);
// The control's left edge in twips.
double LeftTwips(const QWidget* control);

// Controls that repeat form an array addressed by index: fraStep(3).
// The array does not own them (their parent widget does).
template <class T>
class ControlArray {
public:
    T* operator()(int index) const { return m_items.value(index, nullptr); }
    void add(int index, T* control)
    {
        m_items.insert(index, control);
        control->setProperty("Index", index);
    }
    int Count() const { return int(m_items.size()); }
    int LBound() const { return m_items.isEmpty() ? 0 : m_items.firstKey(); }
    int UBound() const { return m_items.isEmpty() ? -1 : m_items.lastKey(); }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    QMap<int, T*> m_items;
};

// The index a control holds in its array, or -1.
int ControlIndex(const QObject* control);
