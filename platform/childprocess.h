#pragma once

class QProcess;

// Makes `child`, before it is started, end with this process however this
// one ends (killed at logout included): a program this one started for
// itself (the builder's preview) must not outlive it.
void EndsWithThisProcess(QProcess& child);
