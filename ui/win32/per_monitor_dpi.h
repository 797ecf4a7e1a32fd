#pragma once

#include <windows.h>

namespace win32 {

// The per-monitor DPI functions of Windows 10 (1607 on), null where Windows
// lacks them. They are looked up as the program runs, not imported: one
// import that Windows 7 lacks would stop the loader from starting it at all.
struct PerMonitorDpiFunctions {
    using GetDpiForWindow = UINT WINAPI(HWND window);
    using AdjustWindowRectExForDpi = BOOL WINAPI(RECT* rect, DWORD style, BOOL menu, DWORD exStyle, UINT dpi);
    using SystemParametersInfoForDpi = BOOL WINAPI(UINT action, UINT param, void* value, UINT update, UINT dpi);

    GetDpiForWindow* getDpiForWindow;
    AdjustWindowRectExForDpi* adjustWindowRectExForDpi;
    SystemParametersInfoForDpi* systemParametersInfoForDpi;
};

// Looked up once. The window tests also link a stand-in that finds none, to
// run the window as Windows 7 has it.
const PerMonitorDpiFunctions& perMonitorDpiFunctions();

} // namespace win32
