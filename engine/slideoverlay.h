#pragma once

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QStringList>
#include <QWidget>

struct PhotoFacts;

// A few lines of small text in a corner of a monitor, over whatever the
// slide shows: white on a translucent dark band, readable on a white photo
// as on a black one. It takes no input. The caption of a slide and the clock
// are each one.
class SlideOverlay : public QWidget {
    Q_OBJECT
public:
    enum Corner { BottomLeft, BottomRight, TopRight, TopLeft };

    explicit SlideOverlay(QWidget* parent);

    // In a corner of `monitor`, the part of the parent that a monitor
    // shows. Nothing shows for no lines.
    void Show(const QStringList& lines, Corner corner, const QRect& monitor);
    const QStringList& Lines() const { return m_lines; }
    Corner Where() const { return m_corner; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Lay(const QRect& monitor);
    // The band and its lines, drawn once for what they say and where: a
    // fade or a drifting slide under them repaints them at every frame.
    QImage Look() const;

    QStringList m_lines;
    Corner m_corner = BottomLeft;
    QImage m_look;
};

// The corner after `corner`, going round the monitor, never `avoided`.
SlideOverlay::Corner NextCorner(SlideOverlay::Corner corner, int avoided = -1);

// A date as the user's language writes it in full, without the weekday
// ("3 June 2023", "June 3, 2023").
QString LongDate(const QDate& date, const QLocale& locale = QLocale());

// The clock's time as the user's language writes it, in hours and minutes.
QString ClockTime(const QTime& time, const QLocale& locale = QLocale());

// A slide's caption: when it was taken (its tags, else `fileTime`), where
// (its tags' city and country, else the town nearest its GPS position, else
// its folder's name), and with `withFile` its file's name.
QStringList SlideCaption(const PhotoFacts& facts, const QString& path, const QDateTime& fileTime,
                         bool withFile, const QLocale& locale = QLocale());
