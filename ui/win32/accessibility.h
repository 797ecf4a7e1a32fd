#pragma once

#include <windows.h>

#include <string_view>

namespace win32 {

// Has a screen reader say the text now, as the outcome of what the user
// just did, through UI Automation's notification event. Windows before 10
// (1709) has none, and the text is then only shown.
void announce(HWND window, std::wstring_view text);

} // namespace win32
