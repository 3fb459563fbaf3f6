/*
 * Shows lines of text in a corner of a monitor and composes the caption and clock strings for
 * them. Show() stores the lines, sizes and places the widget through Lay(), and drops the cached
 * image; the next paint event has Look() draw it again, and later ones only copy it. The free
 * functions keep no state of the widget: they choose the next corner and turn dates, times and
 * photo facts into text.
 */
#include "slideoverlay.h"

#include "pictures/photoinfo.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <algorithm>

SlideOverlay::SlideOverlay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void SlideOverlay::Show(const QStringList& lines, Corner corner, const QRect& monitor)
{
    m_lines = lines;
    m_corner = corner;
    // Painting compares only the cached image's size and pixel ratio, so new text of the same size
    // would otherwise keep showing the old.
    m_look = QImage();
    if (m_lines.isEmpty()) {
        hide();
        return;
    }
    Lay(monitor);
    show();
    raise();
    update();
}

void SlideOverlay::Lay(const QRect& monitor)
{
    const QSize area = monitor.size();
    // Small beside the photo: about a fortieth of the monitor's height a
    // line, never under 12 pixels.
    QFont face = font();
    // A monitor 1080 pixels high gives 27; one 400 high would give 10 and gets 12.
    face.setPixelSize(std::max(12, area.height() / 40));
    setFont(face);
    const QFontMetrics metrics(face);
    int width = 0;
    for (const QString& line : m_lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int pad = metrics.height() / 2;
    // Line spacing includes the gap below a line, so the last line's gap is taken off again. Both
    // sides are capped at the monitor's size.
    const QSize size(std::min(width + 2 * pad, area.width()),
                     std::min(int(m_lines.size()) * metrics.lineSpacing() + 2 * pad - metrics.leading(),
                              area.height()));
    const int margin = std::max(8, area.height() / 36);
    const bool right = m_corner == BottomRight || m_corner == TopRight;
    const bool bottom = m_corner == BottomLeft || m_corner == BottomRight;
    // The monitor's own offset is added because the geometry is in the parent's coordinates. On a
    // monitor 1920 by 1080 at x 0 the margin is 30, so a band 300 wide on the right starts at
    // 1590.
    setGeometry(monitor.x() + (right ? area.width() - margin - size.width() : margin),
                monitor.y() + (bottom ? area.height() - margin - size.height() : margin), size.width(),
                size.height());
}

void SlideOverlay::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // The image is kept in device pixels, so a move to a display with another scale redraws it as
    // a resize does. A null image after Show() fails the size test too.
    if (m_look.size() != size() * ratio || m_look.devicePixelRatio() != ratio)
        m_look = Look();
    QPainter(this).drawImage(QPoint(0, 0), m_look);
}

QImage SlideOverlay::Look() const
{
    const qreal ratio = devicePixelRatioF();
    QImage look(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    look.setDevicePixelRatio(ratio);
    look.fill(Qt::transparent);
    QPainter painter(&look);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    // The same padding as in Lay(), which sized the widget by it; changing one alone would shift
    // or clip the text.
    const int pad = metrics.height() / 2;
    QPainterPath band;
    band.addRoundedRect(QRectF(rect()), pad * 0.6, pad * 0.6);
    // Dark enough over a white photo for white letters to read well.
    painter.fillPath(band, QColor(0, 0, 0, 165));
    const bool right = m_corner == BottomRight || m_corner == TopRight;
    const int flags = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    int top = pad;
    for (const QString& line : m_lines) {
        const QRect box(pad, top, width() - 2 * pad, metrics.height());
        // A soft shadow keeps the letters apart from a bright photo that
        // shows through the band.
        painter.setPen(QColor(0, 0, 0, 170));
        painter.drawText(box.translated(1, 1), flags, line);
        painter.setPen(Qt::white);
        painter.drawText(box, flags, line);
        top += metrics.lineSpacing();
    }
    return look;
}

SlideOverlay::Corner NextCorner(SlideOverlay::Corner corner, int avoided)
{
    // Relies on the enum listing the corners in order round the monitor. From BottomLeft (0) with
    // 1 avoided, the step lands on 1 and moves on to 2; from TopLeft (3) it wraps to 0. The
    // default of -1 matches no corner.
    auto next = SlideOverlay::Corner((int(corner) + 1) % 4);
    if (int(next) == avoided)
        next = SlideOverlay::Corner((int(next) + 1) % 4);
    return next;
}

QString LongDate(const QDate& date, const QLocale& locale)
{
    // The language's long form, its weekday and the separator after or
    // before it taken out.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Only a run of four d's is the weekday, so the day number's d or dd stays: "dddd, MMMM d,
    // yyyy" becomes "MMMM d, yyyy". The second alternative takes a separator standing before a
    // weekday at the end.
    static const QRegularExpression weekday(QStringLiteral("\\s*d{4}[,.]?\\s*|\\s*[,.]?\\s*d{4}"));
    format.remove(weekday);
    format = format.trimmed();
    // With nothing left but the weekday, the full long form is used instead.
    if (format.isEmpty())
        return locale.toString(date, QLocale::LongFormat);
    return locale.toString(date, format);
}

QString ClockTime(const QTime& time, const QLocale& locale)
{
    // Hours and minutes: seconds ticking in a corner draw the eye.
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Takes the separator along with the seconds, so "h:mm:ss AP" becomes "h:mm AP"; a format
    // without seconds passes unchanged.
    static const QRegularExpression seconds(QStringLiteral("[:.]s{1,2}"));
    format.remove(seconds);
    return locale.toString(time, format);
}

QStringList SlideCaption(const PhotoFacts& facts, const QString& path, const QDateTime& fileTime,
                         bool withFile, const QLocale& locale)
{
    QStringList lines;
    const QDateTime taken = facts.taken.isValid() ? facts.taken : fileTime;
    if (taken.isValid())
        lines << LongDate(taken.date(), locale);
    QString place;
    if (!facts.city.isEmpty() && !facts.country.isEmpty())
        place = facts.city + QStringLiteral(", ") + facts.country;
    else if (!facts.city.isEmpty() || !facts.country.isEmpty())
        place = facts.city + facts.country;
    // Tagged names win over the position. The reader may be null, and an empty answer falls
    // through to the folder's name.
    if (place.isEmpty() && facts.hasPosition)
        if (PhotoInfo* reader = PhotoInfoReader())
            place = reader->NearestTown(facts.latitude, facts.longitude);
    const QFileInfo file(path);
    if (place.isEmpty())
        place = file.absoluteDir().dirName();
    // A file directly in the root directory has no folder name, and the caption then goes without
    // this line.
    if (!place.isEmpty())
        lines << place;
    if (withFile)
        lines << file.fileName();
    return lines;
}
