/*
 * Pumps the thread's messages until WM_QUIT, giving the dialog manager for the given window each
 * message before the usual translate and dispatch.
 */
#include "message_loop.h"

namespace win32 {

void dispatchMessage(HWND window, MSG& message)
{
    if (IsDialogMessageW(window, &message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int runMessageLoop(HWND window)
{
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        dispatchMessage(window, message);
    return static_cast<int>(message.wParam);
}

} // namespace win32
