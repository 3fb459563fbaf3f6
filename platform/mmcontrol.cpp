#include "mmcontrol.h"

MMControl::MMControl(QObject* parent) : QObject(parent) {}

void MMControl::setCommand(const QString& command) { m_lastCommand = command; }
