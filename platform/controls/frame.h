#pragma once

#include <QGroupBox>

// A frame: holds controls (and groups the option buttons among them). With a
// border it shows its caption in the edge; without one (BorderStyle 0) it
// draws nothing of its own, and its caption is kept but not shown.
class Frame : public QGroupBox {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr);
    explicit Frame(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    int m_borderStyle = 1;
};
