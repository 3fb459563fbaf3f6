#include "files/systemname.h"

// File names here are UTF-16 through and through: nothing to bridge.
QString OpenableFileName(const QString& name) { return name; }
