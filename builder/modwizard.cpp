/*
 * Replaces numbers carried by a form's controls with texts from the string table, and fills topic
 * markers in texts. ApplyResourceTexts titles the form, then walks its child widgets depth first;
 * each tag or tooltip goes through ResourceId, and only a number with a table entry changes
 * anything. FillTopicMarkers works apart from that walk, on plain strings.
 */
#include "modwizard.h"

#include "controls/controls.h"
#include "controls/line.h"
#include "conversions.h"
#include "stringtable.h"

#include <QRegularExpression>
#include <QWidget>

#include <limits>

std::optional<int16_t> ResourceId(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^\\s*([+-]?)\\s*(\\d+(?:\\.\\d*)?|\\.\\d+)\\s*$"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    double value = match.captured(2).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    if (match.captured(1) == QLatin1String("-"))
        value = -value;
    value = RoundHalfEven(value);
    // Checked after rounding and before the cast, which is undefined for a double out of range:
    // "32767.5" rounds to 32768 and is refused, while "-2.5" gives -2.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return int16_t(value);
}

namespace {

// The table's text for a number carried as text, if both exist.
std::optional<QString> TextFor(const QString& number)
{
    const std::optional<int16_t> id = ResourceId(number);
    if (!id)
        return std::nullopt;
    return LoadResString(*id);
}

void ApplyToControl(QObject* control)
{
    if (const auto text = TextFor(Tag(control)))
        SetCaption(control, *text); // refused by kinds without a caption
    auto* widget = qobject_cast<QWidget*>(control);
    if (widget && !qobject_cast<Line*>(widget)) {
        if (const auto text = TextFor(widget->toolTip()))
            widget->setToolTip(*text);
    }
}

// The form's controls in the order they were made, parents before their
// children; windows of their own are left out.
void ApplyToChildren(QObject* parent)
{
    // This runs over the live child list, so setting a text must not add or remove children of
    // this parent.
    for (QObject* child : parent->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && widget->isWindow())
            continue;
        if (!child->isWidgetType())
            continue;
        ApplyToControl(child);
        ApplyToChildren(child);
    }
}

} // namespace

void ApplyResourceTexts(QWidget& form)
{
    if (const auto text = TextFor(Tag(&form)))
        form.setWindowTitle(*text);
    ApplyToChildren(&form);
}

QString FillTopicMarkers(const QString& text, const QString& topic, const QString& topic2)
{
    auto fill = [](const QString& in, const QString& marker, const QString& with) {
        QString out;
        qsizetype from = 0;
        // With "a<TOPIC_TEXT>b" the marker is found at 1, "a" and the topic are appended, and the
        // search goes on at 13, leaving "b" for the tail.
        for (qsizetype at = in.indexOf(marker, from); at >= 0; at = in.indexOf(marker, from)) {
            out += in.mid(from, at - from);
            out += with;
            from = at + marker.size();
        }
        out += in.mid(from);
        return out;
    };
    QString result = fill(text, QStringLiteral("<TOPIC_TEXT>"), topic);
    if (!topic2.isEmpty())
        result = fill(result, QStringLiteral("<TOPIC_TEXT2>"), topic2);
    return result;
}
