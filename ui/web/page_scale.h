#pragma once

namespace ui {

// CSS pixels are 1/96 inch, so twips convert at the 96 dpi rate.
inline constexpr int cssDpi = 96;

// The factor the page grows the window by: the page's font over the design
// font, as on the desktop, but no more than lets the whole NTFS layout fit
// the width the page has, and never below 1.
double pageFactor(double pageFontPixels, int availableWidthPixels);

} // namespace ui
