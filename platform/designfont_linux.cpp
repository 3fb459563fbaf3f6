#include "designfont.h"

// The design's faces are not installed here. Nimbus Sans (fonts-urw-base35,
// installed with the project) has the widths of the sans faces the design was
// laid out with; at the same point size its texts fit the design's boxes.
QFont DesignFont(const QString& family, double points, bool bold)
{
    Q_UNUSED(family);
    QFont font(QStringLiteral("Nimbus Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}
