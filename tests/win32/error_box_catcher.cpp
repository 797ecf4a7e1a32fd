/*
 * Finds and dismisses message boxes shown on the test's thread. The constructor clears the shared
 * list and starts a 20 ms thread timer. Each tick enumerates the thread's top-level windows, reads
 * every visible dialog-class window into the list and clicks its OK button. take hands over the
 * list and empties it.
 */
#include "error_box_catcher.h"

#include <utility>

namespace {

// At file scope because the timer callback receives no pointer to the catcher.
std::vector<CaughtBox> caught;

bool hasClass(HWND window, const wchar_t* name)
{
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    return lstrcmpiW(className, name) == 0;
}

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

BOOL CALLBACK readPart(HWND part, LPARAM boxParam)
{
    auto& box = *reinterpret_cast<CaughtBox*>(boxParam);
    if (hasClass(part, L"Button"))
        ++box.buttonCount;
    if (!hasClass(part, L"Static"))
        return TRUE;
    // An icon static gives the icon, which is compared with the system's shared error icon; a
    // static with text is the message, and the last such static wins.
    if ((GetWindowLongW(part, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        const auto icon = reinterpret_cast<HICON>(SendMessageW(part, STM_GETICON, 0, 0));
        box.hasErrorIcon = icon && icon == LoadIconW(nullptr, IDI_ERROR);
    } else if (GetWindowTextLengthW(part) > 0) {
        box.message = windowText(part);
    }
    return TRUE;
}

BOOL CALLBACK catchIfMessageBox(HWND window, LPARAM)
{
    if (!hasClass(window, L"#32770") || !IsWindowVisible(window))
        return TRUE;
    CaughtBox box;
    box.title = windowText(window);
    box.owner = GetWindow(window, GW_OWNER);
    EnumChildWindows(window, readPart, reinterpret_cast<LPARAM>(&box));
    caught.push_back(std::move(box));
    // Clicking OK ends the box's modal loop, so the call that showed it returns to the test.
    SendMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    return TRUE;
}

void CALLBACK catchMessageBoxes(HWND, UINT, UINT_PTR, DWORD)
{
    EnumThreadWindows(GetCurrentThreadId(), catchIfMessageBox, 0);
}

} // namespace

ErrorBoxCatcher::ErrorBoxCatcher() : timer_(SetTimer(nullptr, 0, 20, catchMessageBoxes)) { caught.clear(); }

ErrorBoxCatcher::~ErrorBoxCatcher() { KillTimer(nullptr, timer_); }

std::vector<CaughtBox> ErrorBoxCatcher::take() { return std::exchange(caught, {}); }
