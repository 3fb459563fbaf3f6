#include "sessionprocess.h"

// Elsewhere the engine runs in the process the session started.
void RunEngineProcess() {}

void ReportEngineEnded(int) {}
