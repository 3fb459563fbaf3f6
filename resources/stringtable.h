#pragma once

#include <QString>

#include <optional>

// The builder's string table: its visible texts by number (US English).
// Nothing for a number the table does not hold.
std::optional<QString> LoadResString(int id);
