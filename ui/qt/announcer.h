#pragma once

#include <QWidget>

namespace ui {

// Has a screen reader say a text while the focus stays where it is, and
// shows a sighted user nothing: a notification of no size, shown afresh for
// each text. Qt 6.4 has no announcement event, and Orca 43 speaks a text
// change only in the focused box, but says a notification as it is shown.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget& window);

    void say(const QString& text);
};

} // namespace ui
