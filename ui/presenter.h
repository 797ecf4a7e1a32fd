#pragma once

#include "main_view.h"

namespace ui {

// Everything the window does in answer to the user. It holds no state of its
// own: the controls hold it all.
class Presenter {
public:
    explicit Presenter(MainView& view) : view_(view) {}

    // Option1 (FAT32) became selected.
    void onFat32Chosen();
    // Option2 (NTFS) became selected.
    void onNtfsChosen();
    // Command1 was pressed, by click or Alt+C.
    void onCalculate();
    // A character was typed into Text2. Returns true when the key is consumed
    // and must not reach the text box.
    bool onInputKeyPress(int characterCode);

    static constexpr int enterKey = 13;

private:
    void applyLayout(const Layout& layout);

    MainView& view_;
};

} // namespace ui
