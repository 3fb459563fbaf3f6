#pragma once

#include "frmscreensaver.h"
#include "timer.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPainter>
#include <QPoint>

// The running screen saver's controls and timers, found by their design
// names, as the parts keep them to themselves.
template <class Control> Control* engineControl(const frmScreenSaver& form, const char* name)
{
    if (auto* found = form.findChild<Control*>(QLatin1String(name)))
        return found;
    if (auto* part = dynamic_cast<QObject*>(form.foreground()))
        return part->findChild<Control*>(QLatin1String(name));
    return nullptr;
}

inline Timer* engineTimer(const frmScreenSaver& form, const char* name)
{
    return engineControl<Timer>(form, name);
}

// The named timer's interval passes once: its handler runs, whether the timer
// runs or the test has stopped it.
inline void tick(const frmScreenSaver& form, const char* timer)
{
    emit engineTimer(form, timer)->fired();
}

// What a vapor trail leaves on a transparent surface of `size`: a copy of
// `picture` at each position, the later ones over the earlier.
inline QImage trailOf(const QImage& picture, const QList<QPoint>& positions, QSize size)
{
    QImage trail(size, QImage::Format_ARGB32_Premultiplied);
    trail.fill(Qt::transparent);
    QPainter painter(&trail);
    for (const QPoint& at : positions)
        painter.drawImage(at, picture);
    return trail;
}

// The saver window's surface, transparent where nothing was ever painted.
inline QImage surfaceOf(const frmScreenSaver& form)
{
    return form.surface().isNull() ? trailOf({}, {}, form.size()) : form.surface();
}
