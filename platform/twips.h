#pragma once

class QScreen;

// Positions of the forms are in twips, 1/1440 inch. One pixel is 1440 / DPI
// twips: 15 at the 96 DPI of a usual screen.
namespace twips {

enum class ScaleMode { Twips, Pixels };

// Twips per pixel of a screen (by its logical DPI); the primary screen's for
// none, 15 without any screen.
double perPixel(const QScreen* screen = nullptr);
// Twips per pixel of the screen a widget is on. A template so that this
// header needs no widget library: any type with screen() does.
template <class Widget> double perPixel(const Widget* widget)
{
    return perPixel(widget ? widget->screen() : static_cast<const QScreen*>(nullptr));
}

inline double toPixels(double twipsValue, double tpp) { return twipsValue / tpp; }
inline double fromPixels(double pixels, double tpp) { return pixels * tpp; }
double toPixels(double twipsValue);
double fromPixels(double pixels);

} // namespace twips
