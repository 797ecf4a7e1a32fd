#include "per_monitor_dpi.h"

namespace win32 {
namespace {

template <typename Function>
void lookUp(HMODULE module, const char* name, Function*& function)
{
    // Through void (*)(), which converts to any function pointer without
    // the warning a direct cast from FARPROC gives.
    function = reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

const PerMonitorDpiFunctions& perMonitorDpiFunctions()
{
    static const PerMonitorDpiFunctions functions = [] {
        // Loaded already: the program imports the rest of user32.
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        PerMonitorDpiFunctions found{};
        lookUp(user32, "GetDpiForWindow", found.getDpiForWindow);
        lookUp(user32, "AdjustWindowRectExForDpi", found.adjustWindowRectExForDpi);
        lookUp(user32, "SystemParametersInfoForDpi", found.systemParametersInfoForDpi);
        return found;
    }();
    return functions;
}

} // namespace win32
