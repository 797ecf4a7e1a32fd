/*
 * Gives screen readers a richer view of chosen widgets through an accessibility factory. Each
 * public call marks a widget with a dynamic property, drops any interface Qt has already made for
 * it, and installs the factory if it is not yet installed. When Qt next asks for that widget,
 * interfaceFor reads the marks and builds the matching class. Unmarked widgets get nullptr and are
 * left to Qt.
 */
#include "accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

namespace ui {
namespace {

// Dynamic properties carry the marks from the window to the factory, which
// Qt calls with nothing but the object.
constexpr char frameProperty[] = "tavrelAccessibleFrame";
constexpr char groupLabelProperty[] = "tavrelAccessibleGroupLabel";
constexpr char groupButtonsProperty[] = "tavrelAccessibleGroupButtons";
constexpr char textBoxProperty[] = "tavrelAccessibleTextBox";
constexpr char notificationProperty[] = "tavrelAccessibleNotification";

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

// An option button of a group named by a label. Qt's own interface for a
// radio button is private, so this one gives its state and action itself.
class LabelledOptionButton : public QAccessibleWidget {
public:
    LabelledOptionButton(QAbstractButton* button, QLabel* label)
        : QAccessibleWidget(button, QAccessible::RadioButton), label_(label)
    {
    }

    // The base state says nothing of checking, so checkable and checked are set from the button on
    // every call.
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
            // Every Label relation from the base is dropped and all others are kept, so the group
            // label added below becomes the button's only label.
            if (relation.second != QAccessible::Label)
                found << relation;
        }
        // The label is added only when the caller asks for Label relations and the label still
        // exists.
        if ((match & QAccessible::Label) && label_)
            found << qMakePair(QAccessible::queryAccessibleInterface(label_.data()), QAccessible::Label);
        return found;
    }

    QStringList actionNames() const override { return QStringList{toggleAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& actionName) override
    {
        // The toggle goes through click(), so the button emits the same signals as it does for a
        // mouse click.
        if (actionName == toggleAction())
            button()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }

private:
    QAbstractButton* button() const { return static_cast<QAbstractButton*>(widget()); }

    // A guarded pointer: if the label is deleted first, the relation is left out rather than
    // pointing at freed memory.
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
        // The buttons are reported only for a Labelled request, each one paired with its own
        // interface.
        if (match & QAccessible::Labelled) {
            for (const QPointer<QObject>& button : buttons_) {
                if (button)
                    found << qMakePair(QAccessible::queryAccessibleInterface(button.data()), QAccessible::Labelled);
            }
        }
        return found;
    }

private:
    // Guarded pointers, so a button that is deleted after the label was built is skipped in
    // relations.
    QList<QPointer<QObject>> buttons_;
};

// True only for a widget that is marked as a notification and is hidden; a null interface or an
// object that is not a widget gives false.
bool isHiddenNotification(const QAccessibleInterface* accessible)
{
    const auto* widget = accessible ? qobject_cast<const QWidget*>(accessible->object()) : nullptr;
    return widget && widget->property(notificationProperty).toBool() && widget->isHidden();
}

// The window as a frame, whose children are its widgets but a notification
// not being shown: that one says nothing until it is.
class Frame : public QAccessibleWidget {
public:
    explicit Frame(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    // The count, lookup and index all use the same filtered list, rebuilt on each call, so they
    // agree and shift together when a notification is shown or hidden.
    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override { return children().value(index); }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // An interface that was filtered out, or was never a child, gives -1.
        return static_cast<int>(children().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    QList<QAccessibleInterface*> children() const
    {
        QList<QAccessibleInterface*> found;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && !isHiddenNotification(child))
                found << child;
        }
        return found;
    }
};

// A single-line text box, as Qt's own interface for it presents it, but for
// its attributes: one run over the whole text. Qt's interface is private,
// so this one serves the text and its editing itself.
class TextBox : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    explicit TextBox(QLineEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    // Each cast returns this pointer adjusted for that base, as multiple inheritance needs; other
    // interface types go to the base.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        // Only Value is the box's text; the name, the description and the rest come from the base.
        return t == QAccessible::Value ? box()->text() : QAccessibleWidget::text(t);
    }

    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            box()->setText(text);
        else
            QAccessibleWidget::setText(t, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (box()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int length = characterCount();
        // For the text "12.5", any offset from 0 to 4, the end included, gives the run 0 to 4 with
        // no attributes; 5 or -1 gives -1 and -1.
        if (offset < 0 || offset > length) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = length;
        return {};
    }

    QString text(int startOffset, int endOffset) const override
    {
        return box()->text().mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return static_cast<int>(box()->text().size()); }

    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A line edit holds at most one selection, so only index 0 can report one; any other
        // index, or no selection, reports 0 to 0.
        if (selectionIndex != 0 || !box()->hasSelectedText())
            return;
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    // Adding a selection replaces the existing one, since the box holds only index 0.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        // QLineEdit takes a start and a length, so the end offset becomes endOffset - startOffset.
        if (selectionIndex == 0)
            box()->setSelection(startOffset, endOffset - startOffset);
    }

    // On the screen, from where the box draws its cursor, scrolling included.
    QRect characterRect(int offset) const override
    {
        // Measured on the displayed text, so masked echo modes are measured as they are drawn;
        // offsets past that text give an empty rect.
        const QString shown = box()->displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QFontMetrics metrics = box()->fontMetrics();
        const QRect cursor = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The cursor's x is shifted by the width between the cursor and the offset: with the
        // cursor after "abc" at x 40, offset 1 is at 40 + width("a") - width("abc").
        const int left = cursor.x() + metrics.horizontalAdvance(shown.left(offset))
                         - metrics.horizontalAdvance(shown.left(box()->cursorPosition()));
        return {box()->mapToGlobal(QPoint(left, cursor.y())),
                QSize(metrics.horizontalAdvance(shown.mid(offset, 1)), cursor.height())};
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        // Tests each character's rect in turn; -1 when no rect holds the point.
        for (int offset = 0; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point))
                return offset;
        }
        return -1;
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // Each move scrolls the box so the cursor is visible, so the end goes first and the start
        // last, which leaves the start in view.
        box()->setCursorPosition(endIndex);
        box()->setCursorPosition(startIndex);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override
    {
        // Each edit builds the new string from the current text and sets it whole.
        box()->setText(box()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override { box()->setText(box()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(widget()); }
};

QAccessibleInterface* interfaceFor(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // The marks are checked in order, frame first, so a widget with several marks gets the first
    // that matches.
    if (widget->property(frameProperty).toBool())
        return new Frame(widget);
    if (widget->property(notificationProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (auto* box = qobject_cast<QLineEdit*>(widget); box && box->property(textBoxProperty).toBool())
        return new TextBox(box);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A button without the property gives a null QObject*, which qobject_cast keeps null, so
        // the button falls through to the next test.
        if (auto* label = qobject_cast<QLabel*>(button->property(groupLabelProperty).value<QObject*>()))
            return new LabelledOptionButton(button, label);
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QVariant buttons = label->property(groupButtonsProperty);
        // An absent property gives an invalid variant, so an unmarked label goes on to nullptr.
        if (buttons.isValid())
            return new OptionGroupLabel(label, buttons.value<QList<QObject*>>());
    }
    return nullptr;
}

// Qt asks the factories installed last first, so this one comes before
// Qt's own for widgets.
void installFactoryOnce()
{
    // A function-local static runs its initialiser only once, even across threads, so every public
    // call can ask for the factory.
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
    // Querying returns Qt's cached interface, or makes one; deleting it by id clears the cache, so
    // the factory builds the next one.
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
        // Each button points back at the label and the label gets the whole list, so the relation
        // can be found from either end.
        button->setProperty(groupLabelProperty, QVariant::fromValue<QObject*>(&label));
        objects << button;
        forgetInterface(*button);
    }
    label.setProperty(groupButtonsProperty, QVariant::fromValue(objects));
    forgetInterface(label);
}

void readWhole(QLineEdit& box)
{
    installFactoryOnce();
    box.setProperty(textBoxProperty, true);
    forgetInterface(box);
}

void presentAsNotification(QWidget& widget)
{
    installFactoryOnce();
    widget.setProperty(notificationProperty, true);
    forgetInterface(widget);
}

} // namespace ui
