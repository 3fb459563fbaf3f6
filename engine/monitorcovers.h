#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>

class QScreen;

// One monitor beside the screen saver's own, covered in one colour. Its input
// is handed on: a click or a key ends, a mouse move is tested like one over
// the screen saver's window.
class MonitorCover : public QWidget {
    Q_OBJECT
public:
    MonitorCover(const QColor& colour, const QRect& geometry);

    void setColour(const QColor& colour);

signals:
    void ending();
    // The pointer's position on the whole desktop, in pixels.
    void moved(QPointF globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QColor m_colour;
};

// Covers every monitor that the screen saver's window does not cover whole,
// and follows monitors added, removed, moved or resized while it runs.
class MonitorCovers : public QObject {
    Q_OBJECT
public:
    // `window` is the screen saver's window, and the parent; `prepare` readies
    // each new cover before it is shown (the platform's window flags).
    MonitorCovers(QWidget* window, std::function<void(QWidget*)> prepare);
    ~MonitorCovers() override;

    void setColour(const QColor& colour);
    // Covers what is there now, and from now on what comes.
    void update();
    // All covers go, and no new ones come.
    void clear();

    QList<QWidget*> covers() const;

signals:
    void ending();
    void moved(QPointF globalPosition);
    // The set of covers changed (a monitor came or went).
    void changed();

private:
    void watch(QScreen* screen);
    void refreshSoon();
    static void retire(MonitorCover* cover);

    QPointer<QWidget> m_window;
    std::function<void(QWidget*)> m_prepare;
    QColor m_colour;
    QList<QPointer<MonitorCover>> m_covers;
    QList<QRect> m_areas; // what the covers were made for
    bool m_active = false;
};
