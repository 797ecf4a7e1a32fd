#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

// Answers message boxes as a user would while it lives: whenever the event
// loop runs (as it does inside a modal box's own loop), it looks for the
// active modal box, notes what it shows and presses its first button.
class ModalBoxWatcher {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QList<QMessageBox::StandardButton> buttons;
        QStringList buttonTexts;
        QFont font;
        QWidget* parent = nullptr;
        bool modal = false;
    };

    ModalBoxWatcher()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answerModalBox(); });
        timer_.start(0);
    }

    int boxesSeen() const { return static_cast<int>(boxes_.size()); }
    const Box& lastBox() const { return boxes_.back(); }

private:
    void answerModalBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered_)
            return;
        answered_ = box;
        Box seen{box->windowTitle(), box->text(), box->icon(), {}, {}, box->font(), box->parentWidget(),
                 box->isModal()};
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << box->standardButton(button);
            seen.buttonTexts << button->text();
        }
        boxes_ << seen;
        if (!box->buttons().isEmpty())
            box->buttons().front()->click();
        else
            box->reject();
    }

    QTimer timer_;
    QPointer<QMessageBox> answered_;
    QList<Box> boxes_;
};
