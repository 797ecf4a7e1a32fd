#include "accessibility.h"

#include "ui_automation.h"

namespace win32 {
namespace {

// The values of UI Automation's NotificationKind and NotificationProcessing,
// which headers for Windows 7 do not declare.
constexpr int notificationKindActionCompleted = 2;
// A newer result replaces one not yet said.
constexpr int notificationProcessingImportantMostRecent = 1;

constexpr std::wstring_view activityId = L"Tavrel.Result";

} // namespace

void announce(HWND window, std::wstring_view text)
{
    const UiAutomationFunctions& uia = uiAutomationFunctions();
    if (!uia.raiseNotificationEvent)
        return;
    IUnknown* provider = nullptr;
    if (FAILED(uia.hostProviderFromHwnd(window, &provider)) || !provider)
        return;
    const BSTR display = uia.allocString(text.data(), static_cast<UINT>(text.size()));
    const BSTR activity = uia.allocString(activityId.data(), static_cast<UINT>(activityId.size()));
    if (display && activity)
        uia.raiseNotificationEvent(provider, notificationKindActionCompleted,
                                   notificationProcessingImportantMostRecent, display, activity);
    uia.freeString(activity);
    uia.freeString(display);
    provider->Release();
}

} // namespace win32
