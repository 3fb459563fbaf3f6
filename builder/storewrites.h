#pragma once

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

// A yes-or-no choice as the store spells it.
inline QString FlagText(bool on)
{
    return QString::fromLatin1(on ? storekeys::kTrue : storekeys::kFalse);
}
