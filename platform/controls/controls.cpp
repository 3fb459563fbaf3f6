/*
 * Reads and writes a control's tag and caption through a plain QObject pointer, finding the
 * control's kind by runtime casts. The tag lives in a dynamic property, while captions stay in the
 * widgets themselves. A null control reads as empty text, and the setters ignore it.
 */
#include "controls/controls.h"

#include "controls/checkbox.h"
#include "controls/commandbutton.h"
#include "controls/frame.h"
#include "controls/label.h"
#include "controls/optionbutton.h"
#include "twips.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

#include <cmath>

QString Tag(const QObject* control)
{
    return control ? control->property("Tag").toString() : QString();
}

void SetTag(QObject* control, const QString& tag)
{
    if (control)
        control->setProperty("Tag", tag);
}

QString Caption(const QObject* control)
{
    if (!control)
        return {};
    // The first cast that fits decides, so Label is tried before the toolkit's QLabel.
    if (const auto* label = qobject_cast<const Label*>(control))
        return label->Caption();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* frame = qobject_cast<const Frame*>(control))
        return frame->Caption();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    // Tried last: a label or button can itself be a window, and its own text then wins over the
    // window title.
    if (const auto* widget = qobject_cast<const QWidget*>(control); widget && widget->isWindow())
        return widget->windowTitle();
    return {};
}

// Keep the casts in the same order as in Caption, or a text set here could be read back from
// another place.
bool SetCaption(QObject* control, const QString& caption)
{
    if (!control)
        return false;
    if (auto* label = qobject_cast<Label*>(control)) {
        label->setCaption(caption);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(caption);
        return true;
    }
    if (auto* frame = qobject_cast<Frame*>(control)) {
        frame->setCaption(caption);
        return true;
    }
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(caption);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(caption);
        return true;
    }
    if (auto* widget = qobject_cast<QWidget*>(control); widget && widget->isWindow()) {
        widget->setWindowTitle(caption);
        return true;
    }
    return false;
}

