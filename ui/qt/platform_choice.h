#pragma once

namespace ui {

// Picks the window system before Qt starts, unless the user chose one with
// QT_QPA_PLATFORM or -platform. On a Wayland desktop whose compositor draws
// the title bars the window is a native Wayland one. Where the compositor
// leaves them to the program (GNOME's, weston), Qt 6.4 draws its own: a
// maximise button that works although the window has none, a fixed size
// that the title bar throws off, the error box far from its window. There
// the window goes through XWayland, where the desktop's window manager
// draws them, if X is there; without X, Qt's own decorations stay.
void choosePlatform(int argc, char* argv[]);

} // namespace ui
