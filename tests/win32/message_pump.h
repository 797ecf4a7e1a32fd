#pragma once

#include "message_loop.h"

#include <windows.h>

// Handles every queued message, as the program's loop would. A WM_QUIT left
// by an earlier test's window is dropped.
inline void pumpMessages(HWND form)
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT)
            win32::dispatchMessage(form, message);
    }
}
