#include "per_monitor_dpi.h"

// Windows before 10 (1607) as the window meets it: none of the per-monitor
// DPI functions are there.
const win32::PerMonitorDpiFunctions& win32::perMonitorDpiFunctions()
{
    static constexpr PerMonitorDpiFunctions none{};
    return none;
}
