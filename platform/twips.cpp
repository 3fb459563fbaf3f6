/*
 * Converts between twips and pixels, reading the primary screen's DPI afresh when no screen is
 * given.
 */
#include "twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace twips {

double perPixel(const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    // The fallback keeps toPixels from dividing by zero.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double toPixels(double twipsValue) { return twipsValue / perPixel(); }
double fromPixels(double pixels) { return pixels * perPixel(); }

} // namespace twips
