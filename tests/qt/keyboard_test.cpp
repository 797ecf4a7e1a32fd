// Keys a keyboard user relies on beyond typing: Enter on the focused push
// button, Enter elsewhere, and a visible focus from the start. Real key
// events through Qt's event loop, on the offscreen platform.

#include "control_names.h"
#include "modal_box_watcher.h"

#include "ui/controls.h"
#include "ui/qt/application.h"
#include "ui/qt/main_window.h"

#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <initializer_list>
#include <memory>

using ui::ControlId;

Q_DECLARE_METATYPE(ControlId)
Q_DECLARE_METATYPE(Qt::Key)

namespace {

// Counts the key presses that reach the widgets it watches, whether their
// own or passed on by a child that did not take them.
class KeyPressCounter : public QObject {
public:
    explicit KeyPressCounter(std::initializer_list<QObject*> watched)
    {
        for (QObject* object : watched)
            object->installEventFilter(this);
    }
    int presses() const { return presses_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses_;
        return false;
    }

private:
    int presses_ = 0;
};

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void enterOnTheFocusedButtonCalculatesOnce_data();
    void enterOnTheFocusedButtonCalculatesOnce();
    void enterInText2CalculatesOnce();
    void enterElsewhereDoesNothing_data();
    void enterElsewhereDoesNothing();
    void focusIsShownFromTheFirstFrame();

private:
    template <class Widget = QWidget>
    Widget* find(ControlId id) const
    {
        return window->findChild<Widget*>(nameOf(id));
    }
    void press(Qt::Key key)
    {
        QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    // From the focus at start, as a user gets there: Tab into Text2, type.
    void typeIntoText2(const QString& text)
    {
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), find(ControlId::Text2));
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    std::unique_ptr<ui::MainWindow> window;
    std::unique_ptr<ModalBoxWatcher> boxes;
};

void KeyboardTest::initTestCase()
{
    ui::prepareApplication(*qApp);
}

void KeyboardTest::init()
{
    boxes = std::make_unique<ModalBoxWatcher>();
    window = std::make_unique<ui::MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void KeyboardTest::cleanup()
{
    window.reset();
    boxes.reset();
}

void KeyboardTest::enterOnTheFocusedButtonCalculatesOnce_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("errorBoxes");
    QTest::newRow("Return") << "2" << Qt::Key_Return << "2056" << 0;
    QTest::newRow("keypad Enter") << "100" << Qt::Key_Enter << "102407" << 0;
    // One refusal, not two: the key presses the button once.
    QTest::newRow("Return on a refusal") << "abc" << Qt::Key_Return << "" << 1;
}

void KeyboardTest::enterOnTheFocusedButtonCalculatesOnce()
{
    QFETCH(QString, input);
    QFETCH(Qt::Key, key);
    QFETCH(QString, result);
    QFETCH(int, errorBoxes);
    typeIntoText2(input);
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), find(ControlId::Command1));
    // The button takes the key it acted on; passed on as well, it would
    // reach the frame and the window too.
    const KeyPressCounter aroundTheButton{find(ControlId::Frame1), window.get()};
    press(key);
    QCOMPARE(aroundTheButton.presses(), 0);
    QCOMPARE(find<QLineEdit>(ControlId::Text1)->text(), result);
    QCOMPARE(boxes->boxesSeen(), errorBoxes);
    QCOMPARE(find<QLineEdit>(ControlId::Text2)->text(), input);
}

// Text2's own Enter must not also reach the button, or a refusal would
// show twice.
void KeyboardTest::enterInText2CalculatesOnce()
{
    typeIntoText2("abc");
    press(Qt::Key_Return);
    QCOMPARE(boxes->boxesSeen(), 1);
    // The user corrects the input where they typed it: the window's focus
    // is there when it is active again (the offscreen platform does not
    // activate it again by itself).
    QCOMPARE(window->focusWidget(), find(ControlId::Text2));
}

void KeyboardTest::enterElsewhereDoesNothing_data()
{
    QTest::addColumn<int>("tabs");
    QTest::addColumn<ControlId>("focus");
    QTest::newRow("on NTFS") << 0 << ControlId::Option2;
    QTest::newRow("in Text1") << 3 << ControlId::Text1;
    QTest::newRow("on GB") << 4 << ControlId::Option3;
}

void KeyboardTest::enterElsewhereDoesNothing()
{
    QFETCH(int, tabs);
    QFETCH(ControlId, focus);
    // A calculation of this input would show a refusal.
    find<QLineEdit>(ControlId::Text2)->setText("abc");
    for (int i = 0; i < tabs; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), find(focus));
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    QCOMPARE(boxes->boxesSeen(), 0);
    QVERIFY(find<QLineEdit>(ControlId::Text1)->text().isEmpty());
    QVERIFY(find<QRadioButton>(ControlId::Option2)->isChecked());
}

// The selected NTFS button has the focus at start; it must look different
// from the same button without it before any key is pressed.
void KeyboardTest::focusIsShownFromTheFirstFrame()
{
    QWidget* option2 = find(ControlId::Option2);
    QCOMPARE(QApplication::focusWidget(), option2);
    const QImage focused = option2->grab().toImage();
    find(ControlId::Text2)->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = option2->grab().toImage();
    QVERIFY2(focused != unfocused, "the focused button is drawn like an unfocused one");
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
