#pragma once

#include <QLabel>

// A label: plain text, no markup. Its caption is kept exactly as given; a CR LF
// (or a lone CR) shows as a line break. With WordWrap the text breaks between
// words to the label's width; blanks keep their width, so a run of them can
// push the next word onto the next line.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

    bool WordWrap() const { return wordWrap(); }
    void setWordWrap(bool on);
    // 0 transparent (the default), 1 opaque in the parent's background.
    void setBackStyle(int style);
    // A one-line caption too wide for the label shows its middle as "…"; the
    // whole caption is then its tooltip.
    void setElideMiddle(bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCaption();

    QString m_caption;
    bool m_elideMiddle = false;
};
