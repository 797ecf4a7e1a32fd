/*
 * Registers the window class, creates and shows the main window, then runs its message loop; if
 * either setup step fails, it returns 1.
 */
#include "main_window.h"
#include "message_loop.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    if (!win32::MainWindow::registerClass(instance))
        return 1;
    win32::MainWindow window(instance);
    if (!window.handle())
        return 1;
    ShowWindow(window.handle(), showCommand);
    return win32::runMessageLoop(window.handle());
}
