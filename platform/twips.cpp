#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace twips {

namespace {
double perPixelOf(const QScreen* screen)
{
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}
} // namespace

double perPixel() { return perPixelOf(QGuiApplication::primaryScreen()); }

double perPixel(const QWidget* widget)
{
    return perPixelOf(widget && widget->screen() ? widget->screen()
                                                 : QGuiApplication::primaryScreen());
}

double toPixels(double twipsValue) { return twipsValue / perPixel(); }
double fromPixels(double pixels) { return pixels * perPixel(); }

} // namespace twips
