#pragma once

#include "storedchoices.h"
#include "storekeys.h"

#include <QString>
#include <QVector>

// One write to the store. Finish gathers the pages' writes, in page order,
// and writes them together.
struct StoreWrite {
    QString section;
    QString key;
    QString text;
    bool operator==(const StoreWrite&) const = default;
};
using StoreWrites = QVector<StoreWrite>;

// A write to section "Data", where the screen saver's choices live.
inline void AddData(StoreWrites& writes, const char* key, const QString& text)
{
    writes.append({QString::fromLatin1(storekeys::kData), QString::fromLatin1(key), text});
}

// A stored choice (storedchoices.h), written as its codec spells `value`.
template <class Choice, class Value>
void AddChoice(StoreWrites& writes, const Choice& choice, const Value& value)
{
    AddData(writes, choice.key, choice.text(value));
}

// No password: "Password" "False", and " " for its value.
inline void AddNoPassword(StoreWrites& writes)
{
    AddChoice(writes, stored::Password, false);
    AddChoice(writes, stored::PasswordValue, QString::fromLatin1(storekeys::kNoPasswordValue));
}
