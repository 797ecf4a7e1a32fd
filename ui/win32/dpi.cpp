/*
 * Wraps the DPI calls so that one code path serves every Windows: each function uses the
 * per-monitor function when perMonitorDpiFunctions has it, and otherwise falls back to the
 * system-wide call at the screen's DPI.
 */
#include "dpi.h"

#include "per_monitor_dpi.h"

namespace win32 {
namespace {

UINT screenDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // A zero or failed reading falls back to Windows' default of 96.
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

UINT dpiOf(HWND window)
{
    if (const auto getDpiForWindow = perMonitorDpiFunctions().getDpiForWindow)
        return getDpiForWindow(window);
    return screenDpi();
}

RECT windowRectAround(RECT client, DWORD style, DWORD exStyle, UINT dpi)
{
    if (const auto adjustWindowRectExForDpi = perMonitorDpiFunctions().adjustWindowRectExForDpi)
        adjustWindowRectExForDpi(&client, style, FALSE, exStyle, dpi);
    else
        AdjustWindowRectEx(&client, style, FALSE, exStyle);
    return client;
}

bool messageFontAt(UINT dpi, LOGFONTW& font)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (const auto systemParametersInfoForDpi = perMonitorDpiFunctions().systemParametersInfoForDpi) {
        if (!systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
            return false;
        font = metrics.lfMessageFont;
        return true;
    }
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return false;
    font = metrics.lfMessageFont;
    // Given at the screen's DPI.
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(screenDpi()));
    return true;
}

} // namespace win32
