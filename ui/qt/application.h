#pragma once

class QApplication;

namespace ui {

// What the program sets once for the whole application, before it makes its
// window: its identity on the desktop, Qt's own texts in the user's language,
// and the look the window's layout was drawn for.
void prepareApplication(QApplication& app);

} // namespace ui
