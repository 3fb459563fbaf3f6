// The floor for a fade's frames: a full-screen Qt window that, at the pace
// of a fade (16 ms), blends one picture of W x H pixels, centred, over what
// it showed before, in one pass, and puts it on the screen. Its processor
// time over a second is one blending pass plus one put a frame.
//   floor_fade W H
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace
{
class Blending : public QWidget
{
public:
    Blending(QSize picture) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        for (int i = 0; i < 2; ++i) {
            m_pictures[i] = QImage(picture, QImage::Format_RGB32);
            m_pictures[i].fill(i ? qRgb(200, 40, 90) : qRgb(20, 160, 220));
        }
        connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_frame;
            update(place());
        });
        m_timer.start(16);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setOpacity(0.5);
        painter.drawImage(place().topLeft(), m_pictures[m_frame % 2]);
    }

private:
    QRect place() const
    {
        QRect place(QPoint(0, 0), m_pictures[0].size());
        place.moveCenter(rect().center());
        return place;
    }
    QImage m_pictures[2];
    QTimer m_timer;
    int m_frame = 0;
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    Blending window(QSize(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()));
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();
    return QApplication::exec();
}
