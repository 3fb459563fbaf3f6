#pragma once

class QWidget;

// Positions of the design are in twips, 1/1440 inch. One pixel is 1440 / DPI
// twips: 15 at the 96 DPI of a usual screen.
namespace twips {

enum class ScaleMode { Twips, Pixels };

// Twips per pixel of the primary screen (by its logical DPI).
double perPixel();
double perPixel(const QWidget* widget);

inline double toPixels(double twipsValue, double tpp) { return twipsValue / tpp; }
inline double fromPixels(double pixels, double tpp) { return pixels * tpp; }
double toPixels(double twipsValue);
double fromPixels(double pixels);

} // namespace twips
