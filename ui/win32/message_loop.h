#pragma once

#include <windows.h>

namespace win32 {

// Hands one message on, letting the dialog manager take Tab, the arrow keys
// in an option group and the Alt mnemonics of the window's controls first.
void dispatchMessage(HWND window, MSG& message);

// Runs until the window posts WM_QUIT; returns the exit code it carries.
int runMessageLoop(HWND window);

} // namespace win32
