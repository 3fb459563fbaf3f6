#pragma once

#include <QFont>
#include <QString>

// The font of a design ("Tahoma" 8.25, "MS Sans Serif" 8.25) as this system
// shows it: where the named face is not installed, a face of about its
// widths at a size that keeps the design's texts inside their controls.
QFont DesignFont(const QString& family, double points, bool bold = false);
