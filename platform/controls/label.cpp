/*
 * Keeps the caption as given and derives the displayed text from it in showCaption, which runs
 * again when the caption, elision or word wrap is set, and on a resize while eliding.
 */
#include "controls/label.h"

Label::Label(QWidget* parent) : Label(QString(), parent) {}

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setCaption(caption);
}

void Label::setCaption(const QString& caption)
{
    m_caption = caption;
    showCaption();
}

void Label::showCaption()
{
    QString shown = m_caption;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (m_elideMiddle) {
        const QString elided = fontMetrics().elidedText(shown, Qt::ElideMiddle, width());
        // Compared with the text after its line breaks are converted, so a caption that merely
        // held CR LF gets no tooltip.
        setToolTip(elided == shown ? QString() : m_caption);
        shown = elided;
    }
    setText(shown);
}

void Label::setElideMiddle(bool on)
{
    m_elideMiddle = on;
    showCaption();
}

void Label::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (m_elideMiddle)
        showCaption();
}

void Label::setWordWrap(bool on)
{
    QLabel::setWordWrap(on);
    showCaption();
}

void Label::setBackStyle(int style)
{
    setAutoFillBackground(style == 1);
}
