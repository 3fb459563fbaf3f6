#include "designfont.h"

// Windows has the design's faces.
QFont DesignFont(const QString& family, double points, bool bold)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
