/*
 * Finds, once per process, the UI Automation notification function and the helpers needed to call
 * it, loading both libraries from the system folder by full path. A function-local static holds
 * the result, so the lookup runs on the first call and every later caller shares it.
 */
#include "ui_automation.h"

#include <string>

namespace win32 {
namespace {

template <typename Function>
void lookUp(HMODULE module, const char* name, Function*& function)
{
    // Through void (*)(), which converts to any function pointer without
    // the warning a direct cast from FARPROC gives.
    function = module ? reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)))
                      : nullptr;
}

// From the system folder only, never from beside the program.
HMODULE loadSystemLibrary(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // Zero means failure, and a length at or past MAX_PATH means the path did not fit, so nothing
    // is loaded.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    return LoadLibraryW((std::wstring(folder, length) + L'\\' + name).c_str());
}

} // namespace

const UiAutomationFunctions& uiAutomationFunctions()
{
    static const UiAutomationFunctions functions = [] {
        UiAutomationFunctions found{};
        const HMODULE uiAutomation = loadSystemLibrary(L"uiautomationcore.dll");
        lookUp(uiAutomation, "UiaRaiseNotificationEvent", found.raiseNotificationEvent);
        if (!found.raiseNotificationEvent)
            return UiAutomationFunctions{};
        const HMODULE oleAutomation = loadSystemLibrary(L"oleaut32.dll");
        lookUp(uiAutomation, "UiaHostProviderFromHwnd", found.hostProviderFromHwnd);
        lookUp(oleAutomation, "SysAllocStringLen", found.allocString);
        lookUp(oleAutomation, "SysFreeString", found.freeString);
        // All or nothing: one missing function empties the whole set.
        if (!found.hostProviderFromHwnd || !found.allocString || !found.freeString)
            return UiAutomationFunctions{};
        return found;
    }();
    return functions;
}

} // namespace win32
