#pragma once

#include "ui/controls.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <string_view>

// How the window tests find a control and read what it shows.

inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The control's name, which is also its widget's object name.
inline QString nameOf(ui::ControlId id)
{
    return fromUtf8(ui::control(id).name);
}

// The text a control shows, whatever its kind.
inline QString shownText(const QWidget& w)
{
    if (auto* frame = qobject_cast<const QGroupBox*>(&w))
        return frame->title();
    if (auto* label = qobject_cast<const QLabel*>(&w))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(&w))
        return button->text();
    if (auto* box = qobject_cast<const QLineEdit*>(&w))
        return box->text();
    return w.windowTitle();
}
