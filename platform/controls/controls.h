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
QString Caption(const QObject* control);
// False, and nothing changes, when the kind has no caption.
bool SetCaption(QObject* control, const QString& caption);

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
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

private:
    QMap<int, T*> m_items;
};

