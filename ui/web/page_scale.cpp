/*
 * Turns the page's font size and available width into the factor that scales the form.
 */
#include "page_scale.h"

#include "ui/controls.h"
#include "ui/font_scale.h"

#include <algorithm>

namespace ui {

double pageFactor(double pageFontPixels, int availableWidthPixels)
{
    const double designWidthPixels = static_cast<double>(formClientWidthTwips) / twipsPerPixelAt96Dpi;
    const double fitting = availableWidthPixels / designWidthPixels;
    // The width limit wins over the font factor, but the floor of 1 wins over both.
    return std::max(1.0, std::min(fontFactor(pageFontPixels, cssDpi), fitting));
}

} // namespace ui
