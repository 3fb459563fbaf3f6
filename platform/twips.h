#pragma once

#include <algorithm>
#include <cmath>

class QScreen;

// Positions of the forms are in twips, 1/1440 inch. One pixel is 1440 / DPI
// twips: 15 at the 96 DPI of a usual screen.
namespace twips {

// Twips per pixel of a screen (by its logical DPI); the primary screen's for
// none, 15 without any screen.
double perPixel(const QScreen* screen = nullptr);
// Twips per pixel of the screen a widget is on. A template so that this
// header needs no widget library: any type with screen() does.
template <class Widget> double perPixel(const Widget* widget)
{
    return perPixel(widget ? widget->screen() : static_cast<const QScreen*>(nullptr));
}

// Twips to pixels on the primary screen.
double toPixels(double twipsValue);

} // namespace twips

// Places a control by the design's twips (1/1440 inch), scaled by the DPI of
// the control's screen: 15 twips a pixel at 96 DPI. Templates, like
// perPixel: any widget type will do.
template <class Widget> void MoveTwips(Widget* control, double left, double top, double width, double height)
{
    const double tpp = twips::perPixel(control);
    const auto pixels = [tpp](double twipsValue) { return int(std::lround(twipsValue / tpp)); };
    control->setGeometry(pixels(left), pixels(top), std::max(0, pixels(width)), std::max(0, pixels(height)));
}
template <class Widget> void MoveTwips(Widget* control, double left, double top)
{
    const double tpp = twips::perPixel(control);
    const auto pixels = [tpp](double twipsValue) { return int(std::lround(twipsValue / tpp)); };
    control->move(pixels(left), pixels(top));
}
