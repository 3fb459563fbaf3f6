/*
 * On Linux, presets Qt's media backend variable unless it exists, even empty.
 */
#include "mediabackend.h"

#include <QByteArray>
#include <QtGlobal>

void SelectMediaBackend()
{
#if defined(Q_OS_LINUX)
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("gstreamer"));
#endif
}
