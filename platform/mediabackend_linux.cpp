/*
 * Chooses GStreamer as Qt's media backend unless the variable is already set, even to nothing.
 */
#include "mediabackend.h"

#include <QByteArray>
#include <QtGlobal>

void SelectMediaBackend()
{
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("gstreamer"));
}
