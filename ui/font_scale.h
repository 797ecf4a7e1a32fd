#pragma once

namespace ui {

// The control table is the layout at the design font, 9 pt, the platform
// default it was drawn for. A larger desktop font grows the whole window by
// one factor, as a dialog laid out in dialog units grows; a smaller one
// leaves every pixel where the table puts it.
inline constexpr double designFontPoints = 9;
inline constexpr int pointsPerInch = 72;

// The factor for a font whose em is emPixels high at dpi: its size over the
// design font's at the same dpi, exactly 1 at or below the design font.
double fontFactor(double emPixels, int dpi);

// Twips to pixels at dpi, grown by factor; rounded to the nearest pixel,
// halves away from zero. At factor 1 this is MulDiv(twips, dpi, 1440), so
// the design font keeps the table's exact pixels.
int twipsToPixels(int twips, int dpi, double factor);

} // namespace ui
