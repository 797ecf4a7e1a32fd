/*
 * Turns the control table's twips into pixels at a given dpi, growing them by one factor when the
 * desktop font is larger than the 9 pt design font.
 */
#include "font_scale.h"

#include "controls.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui {

double fontFactor(double emPixels, int dpi)
{
    if (!(emPixels > 0) || dpi <= 0)
        return 1;
    // At 96 dpi the design em is 9 * 96 / 72 = 12 px, so a 15 px em gives 15 / 12 = 1.25.
    const double designEmPixels = designFontPoints * dpi / pointsPerInch;
    return std::max(1.0, emPixels / designEmPixels);
}

int twipsToPixels(int twips, int dpi, double factor)
{
    if (factor == 1) {
        // In integers, so that the design font rounds as Windows' MulDiv does.
        const std::int64_t scaled = std::int64_t{twips} * dpi;
        const std::int64_t half = twipsPerInch / 2;
        // Halves round away from zero: 15 twips at 144 dpi is 2160, and (2160 + 720) / 1440 gives
        // 2.
        return static_cast<int>((scaled + (scaled < 0 ? -half : half)) / twipsPerInch);
    }
    return static_cast<int>(std::lround(twips * factor * dpi / twipsPerInch));
}

} // namespace ui
