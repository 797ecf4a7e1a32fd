#pragma once

class QApplication;

namespace ui {

// What the program sets once for the whole application, before it makes its
// window: its identity on the desktop, the look the window's layout was drawn
// for, and the Simplified Chinese face for its texts.
void prepareApplication(QApplication& app);

// Qt's own texts, such as the message box's OK button, in Simplified Chinese
// like the rest of the window, whatever the user's locale. Called as the first
// box opens, since most runs show none; later calls do nothing.
void translateQtTexts();

} // namespace ui
