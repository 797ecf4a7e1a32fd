#include "accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QVariant>

namespace ui {
namespace {

// Dynamic properties carry the marks from the window to the factory, which
// Qt calls with nothing but the object.
constexpr char frameProperty[] = "tavrelAccessibleFrame";
constexpr char groupLabelProperty[] = "tavrelAccessibleGroupLabel";
constexpr char groupButtonsProperty[] = "tavrelAccessibleGroupButtons";

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// An option button of a group named by a label. Qt's own interface for a
// radio button is private, so this one gives its state and action itself.
class LabelledOptionButton : public QAccessibleWidget {
public:
    LabelledOptionButton(QAbstractButton* button, QLabel* label)
        : QAccessibleWidget(button, QAccessible::RadioButton), label_(label)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    Relations relations(QAccessible::Relation match) const override
    {
        Relations found;
        // Qt would add the frame around the button as its label too.
        for (const auto& relation : QAccessibleWidget::relations(match)) {
            if (relation.second != QAccessible::Label)
                found << relation;
        }
        if ((match & QAccessible::Label) && label_)
            found << qMakePair(QAccessible::queryAccessibleInterface(label_.data()), QAccessible::Label);
        return found;
    }

    QStringList actionNames() const override { return QStringList{toggleAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& actionName) override
    {
        if (actionName == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    QPointer<QLabel> label_;
};

// A label that names a group of option buttons.
class OptionGroupLabel : public QAccessibleWidget {
public:
    OptionGroupLabel(QLabel* label, const QList<QObject*>& buttons)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
        for (QObject* button : buttons)
            buttons_ << button;
    }

    Relations relations(QAccessible::Relation match) const override
    {
        Relations found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            for (const QPointer<QObject>& button : buttons_) {
                if (button)
                    found << qMakePair(QAccessible::queryAccessibleInterface(button.data()), QAccessible::Labelled);
            }
        }
        return found;
    }

private:
    QList<QPointer<QObject>> buttons_;
};

QAccessibleInterface* interfaceFor(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (widget->property(frameProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (auto* label = qobject_cast<QLabel*>(button->property(groupLabelProperty).value<QObject*>()))
            return new LabelledOptionButton(button, label);
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QVariant buttons = label->property(groupButtonsProperty);
        if (buttons.isValid())
            return new OptionGroupLabel(label, buttons.value<QList<QObject*>>());
    }
    return nullptr;
}

// Qt asks the factories installed last first, so this one comes before
// Qt's own for widgets.
void installFactoryOnce()
{
    static const bool installed = [] {
        QAccessible::installFactory(interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

// Qt makes a widget's interface as soon as a change to it is announced,
// which happens while the window is built once a screen reader listens.
// Dropping that one sends the next request to the factory.
void forgetInterface(QObject& object)
{
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void presentAsFrame(QWidget& window)
{
    installFactoryOnce();
    window.setProperty(frameProperty, true);
    forgetInterface(window);
}

void labelOptionGroup(QLabel& label, const QList<QAbstractButton*>& buttons)
{
    installFactoryOnce();
    QList<QObject*> objects;
    for (QAbstractButton* button : buttons) {
        button->setProperty(groupLabelProperty, QVariant::fromValue<QObject*>(&label));
        objects << button;
        forgetInterface(*button);
    }
    label.setProperty(groupButtonsProperty, QVariant::fromValue(objects));
    forgetInterface(label);
}

} // namespace ui
