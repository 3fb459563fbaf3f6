/*
 * Puts a plain window over each monitor area that the given window does not cover whole. update()
 * compares the screens' areas with those already covered and, when they differ, replaces the whole
 * set. Its first call also switches on following: from then until clear(), screen signals lead
 * back to it through refreshSoon(). Input on a cover leaves as its ending or moved signal, which
 * the set passes on as its own.
 */
#include "monitorcovers.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

MonitorCover::MonitorCover(const QColor& colour, const QRect& geometry)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_colour(colour)
{
    setWindowTitle(QStringLiteral("Lumifram"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without tracking, Qt reports moves only while a button is held down.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BlankCursor);
    setGeometry(geometry);
}

void MonitorCover::setColour(const QColor& colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void MonitorCover::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_colour);
}

void MonitorCover::mousePressEvent(QMouseEvent*) { emit ending(); }

void MonitorCover::mouseMoveEvent(QMouseEvent* event) { emit moved(event->globalPosition()); }

void MonitorCover::keyPressEvent(QKeyEvent*) { emit ending(); }

void MonitorCover::closeEvent(QCloseEvent* event)
{
    // Closed from outside: an ending input like any other (a password is
    // still asked); the covers themselves go by deletion.
    event->ignore();
    emit ending();
}

MonitorCovers::MonitorCovers(QWidget* window, std::function<void(QWidget*)> prepare)
    : QObject(window), m_window(window), m_prepare(std::move(prepare))
{
    auto* app = qGuiApp;
    // The loop below reaches only the screens present now, so a later one gets its geometry watch
    // here.
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        refreshSoon();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &MonitorCovers::refreshSoon);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &MonitorCovers::refreshSoon);
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
}

void MonitorCovers::refreshSoon()
{
    // Queued: a screen being removed is still listed while its signal runs.
    if (m_active)
        QTimer::singleShot(0, this, [this] {
            // Tested again because clear() may have run since the call was queued.
            if (m_active)
                update();
        });
}

MonitorCovers::~MonitorCovers()
{
    // Covers have no parent widget, so nothing else would delete them along with this object.
    for (const QPointer<MonitorCover>& cover : m_covers)
        delete cover.data();
}

void MonitorCovers::watch(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &MonitorCovers::refreshSoon);
}

void MonitorCovers::setColour(const QColor& colour)
{
    // Kept for covers made later too.
    m_colour = colour;
    for (const QPointer<MonitorCover>& cover : m_covers) {
        if (cover)
            cover->setColour(colour);
    }
}

void MonitorCovers::update()
{
    m_active = true;
    if (!m_window)
        return;
    const QRect own = m_window->geometry();
    QList<QRect> wanted;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->geometry();
        // With the window at (0,0) sized 1920x1080, a screen at (1920,0) is wanted, while one
        // mirroring the window is not. Two screens sharing one area get a single cover.
        if (!own.contains(area) && !wanted.contains(area))
            wanted.append(area);
    }
    // The order counts: the same areas listed differently rebuild the set.
    if (wanted == m_areas)
        return;

    // New covers are shown before the old ones go, so that no monitor shows
    // the desktop in between.
    QList<QPointer<MonitorCover>> old = m_covers;
    m_covers.clear();
    m_areas = wanted;
    for (const QRect& area : wanted) {
        // Black stands in until setColour() has given a valid colour.
        auto* cover = new MonitorCover(m_colour.isValid() ? m_colour : Qt::black, area);
        if (m_prepare)
            m_prepare(cover);
        connect(cover, &MonitorCover::ending, this, &MonitorCovers::ending);
        connect(cover, &MonitorCover::moved, this, &MonitorCovers::moved);
        // Repeated after m_prepare, so the cover has its area whatever that callback did to the
        // window.
        cover->setGeometry(area);
        cover->show();
        m_covers.append(cover);
    }
    for (const QPointer<MonitorCover>& cover : old)
        retire(cover);
    emit changed();
}

void MonitorCovers::clear()
{
    m_active = false;
    for (const QPointer<MonitorCover>& cover : m_covers)
        retire(cover);
    m_covers.clear();
    // With the areas forgotten, a later update() builds covers again even if the screens are
    // unchanged.
    m_areas.clear();
}

void MonitorCovers::retire(MonitorCover* cover)
{
    // Gone from the screen at once; deleted later, as the input that ends the
    // screen saver may be running in the cover's own event handler.
    if (!cover)
        return;
    cover->hide();
    cover->deleteLater();
}

QList<QWidget*> MonitorCovers::covers() const
{
    QList<QWidget*> widgets;
    for (const QPointer<MonitorCover>& cover : m_covers) {
        if (cover)
            widgets.append(cover);
    }
    return widgets;
}
