#pragma once

#include <windows.h>

namespace win32 {

// UI Automation's notification event (Windows 10 1709 on) and what calling
// it takes, null where Windows lacks any of them. They are looked up as the
// program runs, not imported, so that the program still starts on Windows 7.
struct UiAutomationFunctions {
    // The provider is an IRawElementProviderSimple, used here only as the
    // IUnknown it derives from.
    using HostProviderFromHwnd = HRESULT WINAPI(HWND window, IUnknown** provider);
    using RaiseNotificationEvent = HRESULT WINAPI(IUnknown* provider, int kind, int processing, BSTR displayString,
                                                  BSTR activityId);
    using AllocString = BSTR WINAPI(const OLECHAR* text, UINT length);
    using FreeString = void WINAPI(BSTR text);

    HostProviderFromHwnd* hostProviderFromHwnd;
    RaiseNotificationEvent* raiseNotificationEvent;
    AllocString* allocString;
    FreeString* freeString;
};

// Looked up once. A test may link a stand-in of its own instead: the real
// one is alone in its object file, which the linker then leaves out.
const UiAutomationFunctions& uiAutomationFunctions();

} // namespace win32
