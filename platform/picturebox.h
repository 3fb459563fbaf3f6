#pragma once

#include <QImage>
#include <QWidget>

// A picture box: a child window that shows a picture at its own size. With
// AutoSize it takes the picture's size plus its border; Width/Height are the
// outer size. With AutoRedraw its drawing persists.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    const QImage& Picture() const { return m_picture; }
    void setPicture(const QImage& picture);

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    // 0 none, 1 fixed single (a thin border).
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    int borderWidth() const { return m_borderStyle == 1 ? 2 : 0; }
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on) { m_autoRedraw = on; }
    QColor BackColor() const { return m_backColor; }
    void setBackColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToPicture();

    QImage m_picture;
    bool m_autoSize = false;
    bool m_autoRedraw = false;
    int m_borderStyle = 1;
    QColor m_backColor;
};

// An image control: draws its picture in its rectangle; with Stretch the
// picture is scaled to the control's size, without it the control takes the
// picture's size.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    const QImage& Picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    bool m_stretch = false;
};
