// Form1 as a screen reader meets it: the role, name, labels and key binding
// of every control, read through Qt's accessibility interfaces, the same
// ones its AT-SPI bridge serves on Linux.

#include "control_names.h"

#include "ui/controls.h"
#include "ui/qt/application.h"
#include "ui/qt/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using ui::ControlId;

Q_DECLARE_METATYPE(ControlId)
Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

// The names of what labels the interface, in the order a screen reader
// reads them, the first being the one it says.
QStringList labelsOf(const QAccessibleInterface& accessible)
{
    QStringList names;
    for (const auto& relation : accessible.relations(QAccessible::Label))
        names << relation.first->text(QAccessible::Name);
    return names;
}

QStringList labelledBy(const QAccessibleInterface& accessible)
{
    QStringList names;
    for (const auto& relation : accessible.relations(QAccessible::Labelled))
        names << relation.first->text(QAccessible::Name);
    return names;
}

// The names a widget had each time it was shown: Qt tells a screen reader
// of every show, as AT-SPI's showing state.
class ShowingNames : public QObject {
public:
    explicit ShowingNames(QWidget& widget) { widget.installEventFilter(this); }

    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            names << static_cast<QWidget*>(watched)->accessibleName();
        return false;
    }
};

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyControlIsHeardAsASightedUserReadsIt_data();
    void everyControlIsHeardAsASightedUserReadsIt();
    void theButtonsKeyIsAltC();
    void aFileSystemButtonIsCheckedAndTurnedOnLikeAnyOther();
    void theResultChangesText1AndIsDescribedInMegabytes();
    void eachResultIsShownOnceAsANotificationThatDrawsNothing();
    void textBoxesReportOneAttributeRunOverTheirText();

private:
    QAccessibleInterface* accessibleOf(ControlId id) const
    {
        QWidget* w = id == ControlId::Form1 ? window.get() : window->findChild<QWidget*>(nameOf(id));
        return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    }

    std::unique_ptr<ui::MainWindow> window;
};

void AccessibilityTest::initTestCase()
{
    ui::prepareApplication(*qApp);
}

void AccessibilityTest::init()
{
    window = std::make_unique<ui::MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void AccessibilityTest::cleanup()
{
    window.reset();
}

void AccessibilityTest::everyControlIsHeardAsASightedUserReadsIt_data()
{
    QTest::addColumn<ControlId>("id");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("labels");   // what labels it, the first said
    QTest::addColumn<QStringList>("labelling"); // what it labels
    using enum ControlId;
    using R = QAccessible::Role;
    const QString frame1 = QStringLiteral("计算");
    const QString fileSystem = QStringLiteral("文件系统：");
    const QString unit = QStringLiteral("单位");
    const QStringList none;
    // clang-format off
    QTest::newRow("Form1")    << Form1    << R::Window       << "Tavrel"                        << none << none;
    QTest::newRow("Frame1")   << Frame1   << R::Grouping     << frame1                          << none
        << QStringList{"文件系统：", "FAT32", "NTFS", "期望分区大小（可输入小数）：", "期望分区大小（可输入小数）：", "计算(C)", "单位"};
    QTest::newRow("Label3")   << Label3   << R::StaticText   << fileSystem                      << QStringList{frame1} << QStringList{"FAT32", "NTFS"};
    QTest::newRow("Option1")  << Option1  << R::RadioButton  << "FAT32"                         << QStringList{fileSystem} << none;
    QTest::newRow("Option2")  << Option2  << R::RadioButton  << "NTFS"                          << QStringList{fileSystem} << none;
    QTest::newRow("Label4")   << Label4   << R::StaticText   << "期望分区大小（可输入小数）："   << QStringList{frame1} << QStringList{"期望分区大小（可输入小数）："};
    QTest::newRow("Text2")    << Text2    << R::EditableText << "期望分区大小（可输入小数）："   << QStringList{"期望分区大小（可输入小数）：", frame1} << none;
    QTest::newRow("Command1") << Command1 << R::Button       << "计算(C)"                       << QStringList{frame1} << none;
    QTest::newRow("Label1")   << Label1   << R::StaticText   << "计算结果："                    << none << QStringList{"计算结果："};
    QTest::newRow("Text1")    << Text1    << R::EditableText << "计算结果："                    << QStringList{"计算结果："} << none;
    QTest::newRow("Frame2")   << Frame2   << R::Grouping     << unit                            << QStringList{frame1} << QStringList{"GB", "TB"};
    QTest::newRow("Option3")  << Option3  << R::RadioButton  << "GB"                            << QStringList{unit} << none;
    QTest::newRow("Option4")  << Option4  << R::RadioButton  << "TB"                            << QStringList{unit} << none;
    QTest::newRow("Label6")   << Label6   << R::StaticText   << "MB"                            << none << none;
    // clang-format on
}

void AccessibilityTest::everyControlIsHeardAsASightedUserReadsIt()
{
    QFETCH(ControlId, id);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, labelling);
    QAccessibleInterface* accessible = accessibleOf(id);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(labelsOf(*accessible), labels);
    QCOMPARE(labelledBy(*accessible), labelling);
}

void AccessibilityTest::theButtonsKeyIsAltC()
{
    QAccessibleActionInterface* actions = accessibleOf(ControlId::Command1)->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{"Alt+C"});
}

// The interface that names FAT32's group must still say whether it is
// chosen, and choose it when a screen reader asks.
void AccessibilityTest::aFileSystemButtonIsCheckedAndTurnedOnLikeAnyOther()
{
    QAccessibleInterface* fat32 = accessibleOf(ControlId::Option1);
    QAccessibleInterface* ntfs = accessibleOf(ControlId::Option2);
    QVERIFY(fat32->state().checkable);
    QVERIFY(!fat32->state().checked);
    QVERIFY(ntfs->state().checked);
    QVERIFY(ntfs->state().focused);
    fat32->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(window->findChild<QRadioButton*>(nameOf(ControlId::Option1))->isChecked());
    QVERIFY(fat32->state().checked);
    QVERIFY(!ntfs->state().checked);
    // The FAT32 layout: narrower, without TB.
    QCOMPARE(window->width(), 289);
}

void AccessibilityTest::theResultChangesText1AndIsDescribedInMegabytes()
{
    QAccessibleInterface* text1 = accessibleOf(ControlId::Text1);
    QCOMPARE(text1->text(QAccessible::Description), QStringLiteral("MB"));
    auto* text2 = window->findChild<QLineEdit*>(nameOf(ControlId::Text2));
    text2->setFocus();
    QTest::keyClicks(text2, "100");
    QTest::keyClick(text2, Qt::Key_Return);
    QCOMPARE(text1->text(QAccessible::Value), QStringLiteral("102407"));
    QCOMPARE(text1->textInterface()->text(0, text1->textInterface()->characterCount()), QStringLiteral("102407"));
}

// Orca 43 says a notification as it is shown; it drops the text inserted
// into Text1, which has no focus. The focus stays in Text2 and the
// notification takes no room, so a sighted user sees nothing new.
void AccessibilityTest::eachResultIsShownOnceAsANotificationThatDrawsNothing()
{
    QWidget* notification = nullptr;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (QAccessible::queryAccessibleInterface(child)->role() == QAccessible::Notification)
            notification = child;
    }
    QVERIFY(notification);
    QVERIFY(notification->isHidden());
    ShowingNames showings(*notification);
    auto* text2 = window->findChild<QLineEdit*>(nameOf(ControlId::Text2));
    text2->setFocus();
    QTest::keyClicks(text2, "100");
    QTest::keyClick(text2, Qt::Key_Return);
    QTest::keyClick(text2, Qt::Key_Return);
    QCOMPARE(showings.names, (QStringList{"102407 MB", "102407 MB"}));
    QCOMPARE(QApplication::focusWidget(), text2);
    QVERIFY(!window->findChild<QLineEdit*>(nameOf(ControlId::Text1))->hasSelectedText());
    QVERIFY(notification->geometry().isEmpty());
    QCOMPARE(notification->focusPolicy(), Qt::NoFocus);
}

// Qt 6.4's own interface reports a run of no length at every offset; a
// screen reader that joins them stops one character short.
void AccessibilityTest::textBoxesReportOneAttributeRunOverTheirText()
{
    for (const ControlId id : {ControlId::Text2, ControlId::Text1}) {
        window->findChild<QLineEdit*>(nameOf(id))->setText(QStringLiteral("abc"));
        QAccessibleTextInterface* text = accessibleOf(id)->textInterface();
        QVERIFY(text);
        for (int offset = 0; offset < 3; ++offset) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            QCOMPARE(start, 0);
            QCOMPARE(end, 3);
        }
    }
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
