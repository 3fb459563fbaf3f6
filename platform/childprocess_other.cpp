#include "childprocess.h"

// Elsewhere the child is ended by this process's own end only when it ends
// normally (the preview's destructor).
void EndsWithThisProcess(QProcess&) {}
