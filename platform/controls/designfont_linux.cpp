#include "controls/designfont.h"

// The design's sans faces are not installed here. DejaVu Sans Condensed
// (fonts-dejavu-extra, installed with the project) has nearly their widths and,
// at the same point size, their 13-pixel line at 96 DPI, so that two lines fill
// a 390-twip label as designed.
QFont DesignFont(const QString& family, double points, bool bold)
{
    Q_UNUSED(family);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}
