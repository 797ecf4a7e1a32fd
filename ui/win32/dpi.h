#pragma once

#include <windows.h>

namespace win32 {

// DPI as the window meets it on every Windows from 7 on. Windows 10 (1607
// on) gives each window its monitor's DPI; before that the program is
// system-DPI aware (the manifest's dpiAware) and every window has the
// screen's.

// The DPI that window is drawn at.
UINT dpiOf(HWND window);

// The window rectangle around client for a frame of style and exStyle at
// dpi. Before Windows 10 the frame is the system's, at the screen's DPI.
RECT windowRectAround(RECT client, DWORD style, DWORD exStyle, UINT dpi);

// The user's message font sized for dpi; false when Windows gives none.
bool messageFontAt(UINT dpi, LOGFONTW& font);

} // namespace win32
