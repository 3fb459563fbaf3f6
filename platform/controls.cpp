/*
 * Gives unlike controls one common set of functions for tag, caption, index and place. Tag and
 * index live in dynamic properties of the object, captions are found by trying one control class
 * after another, and places are converted between twips and whole pixels. The tag, caption and
 * index functions accept null; the ones for places need a real control.
 */
#include "controls.h"

#include "checkbox.h"
#include "commandbutton.h"
#include "frame.h"
#include "label.h"
#include "optionbutton.h"
#include "twips.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

#include <cmath>

QString Tag(const QObject* control)
{
    // A control never given a tag yields an empty string, the same as null.
    return control ? control->property("Tag").toString() : QString();
}

void SetTag(QObject* control, const QString& tag)
{
    if (control)
        control->setProperty("Tag", tag);
}

bool HasCaption(const QObject* control)
{
    if (!control)
        return false;
    // A top-level window of whatever class has a caption, its title.
    if (const auto* widget = qobject_cast<const QWidget*>(control); widget && widget->isWindow())
        return true;
    return qobject_cast<const Label*>(control) || qobject_cast<const QAbstractButton*>(control) ||
           qobject_cast<const QGroupBox*>(control) || qobject_cast<const QLabel*>(control);
}

QString Caption(const QObject* control)
{
    if (!control)
        return {};
    // The first matching class decides. Label and Frame come before QLabel and QGroupBox, so their
    // own Caption is used wherever both would match. The window test is last: a button shown as a
    // window gives its text, not its title. SetCaption keeps the same order, so what it writes is
    // what is read here.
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
    if (const auto* widget = qobject_cast<const QWidget*>(control); widget && widget->isWindow())
        return widget->windowTitle();
    return {};
}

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

namespace {
// Rounds to the nearest pixel: 100 twips at 15 per pixel are 6.67, so 7.
int toPixels(double twipsValue, double tpp) { return int(std::lround(twipsValue / tpp)); }
} // namespace

void MoveTwips(QWidget* control, double left, double top, double width, double height)
{
    // Position and size are rounded separately, and a negative width or height becomes 0.
    const double tpp = twips::perPixel(control);
    control->setGeometry(toPixels(left, tpp), toPixels(top, tpp), std::max(0, toPixels(width, tpp)),
                         std::max(0, toPixels(height, tpp)));
}

void MoveTwips(QWidget* control, double left, double top)
{
    const double tpp = twips::perPixel(control);
    control->move(toPixels(left, tpp), toPixels(top, tpp));
}

// Worked out from the whole pixel, so it can differ from the value given to MoveTwips: 100 twips
// at 15 per pixel come back as 105.
double LeftTwips(const QWidget* control) { return control->x() * twips::perPixel(control); }

int ControlIndex(const QObject* control)
{
    const QVariant index = control ? control->property("Index") : QVariant();
    // -1 stands for no index, so that 0 stays usable as a real one.
    return index.isValid() ? index.toInt() : -1;
}
