#include "announcer.h"

#include "accessibility.h"

namespace ui {

Announcer::Announcer(QWidget& window) : QWidget(&window)
{
    setObjectName(QStringLiteral("announcer"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    presentAsNotification(*this);
    hide();
}

// Named while hidden, so that the screen reader hears the new text only as
// the notification shows.
void Announcer::say(const QString& text)
{
    hide();
    setAccessibleName(text);
    show();
}

} // namespace ui
