#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

// The string-table number a text names: digits with optional blanks and an
// optional sign (a decimal fraction is rounded to the nearest whole number,
// ties to the even one). Nothing when the text is no such number or the
// number does not fit 16 bits.
std::optional<int16_t> ResourceId(const QString& text);

// Gives a form and its controls their texts from the string table, by the
// numbers they carry: each control by its Tag (caption) and tooltip.
// Each replacement stands alone: a text that is no number, a number the table
// lacks or a control that takes no caption leaves that one text as it was.
// Windows owned by the form (an open About box) are forms of their own and
// are not walked.
void ApplyResourceTexts(QWidget& form);

// Fills the markers "<TOPIC_TEXT>" (always) and "<TOPIC_TEXT2>" (only when
// topic2 is not empty) from left to right; inserted text is not searched.
QString FillTopicMarkers(const QString& text, const QString& topic, const QString& topic2);
