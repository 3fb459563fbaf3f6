#include "controls/designfont.h"

// The design's own system (Windows) has its faces.
QFont DesignFont(const QString& family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
