#pragma once

#include <windows.h>

#include <string>
#include <vector>

// What was seen of one message box before it was closed.
struct CaughtBox {
    std::wstring title;
    std::wstring message;
    HWND owner = nullptr;
    bool hasErrorIcon = false;
    int buttonCount = 0;
};

// While it lives, a thread timer looks for message boxes of this thread,
// from inside the box's own modal loop, reads each one and presses its OK
// button. Any box is caught, whatever its title, so a wrong one fails a test
// instead of hanging it.
class ErrorBoxCatcher {
public:
    ErrorBoxCatcher();
    ~ErrorBoxCatcher();
    ErrorBoxCatcher(const ErrorBoxCatcher&) = delete;
    ErrorBoxCatcher& operator=(const ErrorBoxCatcher&) = delete;

    // Every box caught since the last call.
    std::vector<CaughtBox> take();

private:
    UINT_PTR timer_;
};
