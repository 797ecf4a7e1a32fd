#pragma once

#include <QList>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace ui {

// What screen readers need beyond the names Qt takes from each widget's
// text. Each call must come before the widget's accessible interface is
// first asked for, that is before the window is first shown.

// Presents a plain top-level widget as a frame, named by its title, rather
// than as the filler Qt takes any QWidget for.
void presentAsFrame(QWidget& window);

// The label names the group of option buttons it stands over, and each
// button is labelled by it instead of by the frame around them.
void labelOptionGroup(QLabel& label, const QList<QAbstractButton*>& buttons);

// The text box reports its text as one run of attributes. Qt 6.4 reports a
// run of no length at every offset, and a screen reader that joins them
// stops one character short of the end.
void readWhole(QLineEdit& box);

// A screen reader says the widget's name each time it is shown, as it does
// a desktop notification. While hidden it is no part of its window's tree.
void presentAsNotification(QWidget& widget);

} // namespace ui
