#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <utility>
#include <vector>

class PictureBox;
class QPainter;
class QWidget;
class UpdatePacer;

// What the parts paint on the saver window and keep there (the vapor trail's
// copies, the tiles): a picture of the window's size, made when first painted
// on (8 MB at 1920x1080), shown on the window and over the controls it is
// shown over, each repainted at most once a display frame.
class PaintedSurface {
public:
    explicit PaintedSurface(QWidget* window);

    // Paints `picture` at (x, y), scaled to `size` unless that is empty.
    void Paint(const QImage& picture, int x, int y, QSize size = QSize());
    // `control` shows the surface over its own picture from now on.
    void ShowOver(PictureBox* control);
    // The window's size changed: what is painted keeps its place.
    void Resize();
    // Draws the part `rect` of it (window coordinates).
    void Draw(QPainter& painter, const QRect& rect) const;

    const QImage& Image() const { return m_image; }

private:
    QWidget* m_window;
    QImage m_image;
    UpdatePacer* m_pacer = nullptr; // the window's child: made on the first paint
    // The controls the surface is shown over, each repainted at its own pace.
    std::vector<std::pair<QPointer<PictureBox>, UpdatePacer*>> m_under;
};
