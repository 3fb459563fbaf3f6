#include "mediabackend.h"

// Elsewhere Qt's own choice of backend stands.
void SelectMediaBackend() {}
