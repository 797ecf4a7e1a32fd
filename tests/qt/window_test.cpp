// Form1 as Qt draws it, driven with real key and mouse events on the
// offscreen platform. What the presenter decides is tested without a toolkit
// in tests/ui; these tests check that the Qt window shows the table and
// carries the user's actions to the presenter and its answers back.

#include "control_names.h"
#include "modal_box_watcher.h"

#include "calc/outcome.h"
#include "ui/controls.h"
#include "ui/qt/application.h"
#include "ui/qt/main_window.h"

#include <QAccessible>
#include <QClipboard>
#include <QGlyphRun>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextLayout>

#include <algorithm>
#include <memory>

using ui::ControlId;

Q_DECLARE_METATYPE(ControlId)
Q_DECLARE_METATYPE(Qt::Key)

namespace {

QString shownRefusal(calc::Refusal reason)
{
    return fromUtf8(calc::refusalMessage(reason));
}

bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() < 0x80; });
}

int pixels(int twips)
{
    return twips / ui::twipsPerPixelAt96Dpi;
}

QRect tableGeometry(const ui::Control& c)
{
    return {pixels(c.leftTwips), pixels(c.topTwips), pixels(c.widthTwips), pixels(c.heightTwips)};
}

const char* qtClassOf(ui::ControlKind kind)
{
    switch (kind) {
    case ui::ControlKind::form: return "ui::MainWindow";
    case ui::ControlKind::frame: return "QGroupBox";
    case ui::ControlKind::label: return "QLabel";
    case ui::ControlKind::optionButton: return "QRadioButton";
    case ui::ControlKind::textBox: return "QLineEdit";
    case ui::ControlKind::pushButton: return "QPushButton";
    }
    return "";
}

// Why the Chinese characters of a text would not render in the Simplified
// Chinese face, in the given font; empty when they do.
QString simplifiedChineseFaceProblem(QString text, const QFont& font)
{
    text.removeIf([](QChar ch) { return ch.unicode() < 0x80; });
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.isEmpty())
        return QStringLiteral("nothing was laid out");
    for (const QGlyphRun& run : runs) {
        if (run.rawFont().familyName() != QStringLiteral("Noto Sans CJK SC"))
            return QStringLiteral("drawn in ") + run.rawFont().familyName();
        if (run.glyphIndexes().contains(0))
            return QStringLiteral("a character has no glyph and shows as a box");
    }
    return {};
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsFollowTheTable_data();
    void controlsFollowTheTable();
    void startsInTheNtfsLayoutWithAFixedSize();
    void focusStartsOnTheSelectedFileSystem();
    void namesTheDesktopEntryItIsInstalledAs();
    void textBoxesAreNamedByTheirLabels_data();
    void textBoxesAreNamedByTheirLabels();
    void chineseTextsRenderInTheSimplifiedChineseFace_data();
    void chineseTextsRenderInTheSimplifiedChineseFace();
    void framesDrawTheirCaptionInTheTopBorder_data();
    void framesDrawTheirCaptionInTheTopBorder();
    void tabGoesFromTheFileSystemToText2Command1Text1AndTheUnit();

    void enterInText2CalculatesAndIsConsumed_data();
    void enterInText2CalculatesAndIsConsumed();
    void enterInText1DoesNothing();
    void commandRunsByClickAndByAltC_data();
    void commandRunsByClickAndByAltC();

    void fileSystemClicksReshapeTheWindow_data();
    void fileSystemClicksReshapeTheWindow();
    void arrowKeysChooseTheFileSystemToo();

    void refusalShowsAnErrorBoxAndKeepsTheEarlierResult_data();
    void refusalShowsAnErrorBoxAndKeepsTheEarlierResult();
    void megabytePasteIsKeptAndRefused();

private:
    template <class Widget = QWidget>
    Widget* find(ControlId id) const
    {
        return window->findChild<Widget*>(nameOf(id));
    }
    void typeIntoText2(const QString& text);
    void pressEnterIn(ControlId textBox);

    std::unique_ptr<ui::MainWindow> window;
    // Answers every box, so a refusal no test expects fails it, not hangs it.
    std::unique_ptr<ModalBoxWatcher> boxes;
};

// What the program sets up before it makes its window.
void WindowTest::initTestCase()
{
    ui::prepareApplication(*qApp);
}

void WindowTest::init()
{
    boxes = std::make_unique<ModalBoxWatcher>();
    window = std::make_unique<ui::MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void WindowTest::cleanup()
{
    window.reset();
    boxes.reset();
}

void WindowTest::typeIntoText2(const QString& text)
{
    auto* text2 = find<QLineEdit>(ControlId::Text2);
    text2->setFocus();
    text2->selectAll();
    QTest::keyClicks(text2, text);
}

void WindowTest::pressEnterIn(ControlId textBox)
{
    QWidget* box = find(textBox);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
}

void WindowTest::controlsFollowTheTable_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < ui::controls.size(); ++i)
        QTest::newRow(ui::controls[i].name.data()) << static_cast<int>(i);
}

void WindowTest::controlsFollowTheTable()
{
    QFETCH(int, row);
    const ui::Control& c = ui::controls[static_cast<std::size_t>(row)];
    QWidget* w = c.kind == ui::ControlKind::form ? window.get() : find(c.id);
    QVERIFY2(w, "no widget has the control's name");
    QCOMPARE(w->objectName(), fromUtf8(c.name));
    QVERIFY(w->inherits(qtClassOf(c.kind)));
    QCOMPARE(shownText(*w), fromUtf8(c.text));
    if (!c.text.empty())
        QCOMPARE(w->accessibleName(), fromUtf8(c.text).remove(u'&'));
    if (c.kind == ui::ControlKind::form)
        return;
    QCOMPARE(w->parentWidget(), c.container == ControlId::Form1 ? window.get() : find(c.container));

    const QRect table = tableGeometry(c);
    if (c.kind == ui::ControlKind::optionButton) {
        // Option buttons grow to fit indicator and text, rightwards and
        // downwards by a pixel or two.
        QVERIFY(w->geometry().contains(table));
        QCOMPARE(w->x(), table.x());
        QVERIFY(qAbs(w->geometry().center().y() - table.center().y()) <= 1);
        QStyleOptionButton option;
        option.initFrom(w);
        QVERIFY(w->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, w).width()
                >= w->fontMetrics().horizontalAdvance(shownText(*w)));
        QVERIFY(w->height() >= w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, w));
    } else {
        QCOMPARE(w->geometry(), table);
    }
}

void WindowTest::startsInTheNtfsLayoutWithAFixedSize()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Tavrel"));
    QVERIFY(window->windowIcon().availableSizes().contains(QSize(32, 32)));
    // 4995 x 3045 twips, and no way to make it larger
    QCOMPARE(window->size(), QSize(333, 203));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));

    QVERIFY(!find<QRadioButton>(ControlId::Option1)->isChecked());
    QVERIFY(find<QRadioButton>(ControlId::Option2)->isChecked());
    QVERIFY(find<QRadioButton>(ControlId::Option3)->isChecked());
    QVERIFY(!find<QRadioButton>(ControlId::Option4)->isChecked());
    QVERIFY(find(ControlId::Option4)->isVisible());
    QVERIFY(find<QLineEdit>(ControlId::Text1)->text().isEmpty());
    QVERIFY(find<QLineEdit>(ControlId::Text2)->text().isEmpty());
    QVERIFY(!find<QLineEdit>(ControlId::Text1)->isReadOnly());
    QCOMPARE(find(ControlId::Frame1)->width(), 305);
    QCOMPARE(find(ControlId::Frame2)->width(), 89);
    // Nothing is a default button: Enter belongs to Text2 alone.
    QVERIFY(!find<QPushButton>(ControlId::Command1)->autoDefault());
    QVERIFY(!find<QPushButton>(ControlId::Command1)->isDefault());
}

// Tabbing into an option group lands on its selected button, and so does
// the focus at start: a Space there must not change the choice.
void WindowTest::focusStartsOnTheSelectedFileSystem()
{
    QCOMPARE(QApplication::focusWidget(), find(ControlId::Option2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(find<QRadioButton>(ControlId::Option2)->isChecked());
    QVERIFY(!find<QRadioButton>(ControlId::Option1)->isChecked());
    QCOMPARE(window->width(), 333);
}

// Desktops find the window's menu entry, and so its name and icon, by the
// name the entry is installed under.
void WindowTest::namesTheDesktopEntryItIsInstalledAs()
{
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(TAVREL_APP_ID));
}

void WindowTest::textBoxesAreNamedByTheirLabels_data()
{
    QTest::addColumn<ControlId>("textBox");
    QTest::addColumn<QString>("name");
    QTest::newRow("Text2") << ControlId::Text2 << QStringLiteral("期望分区大小（可输入小数）：");
    QTest::newRow("Text1") << ControlId::Text1 << QStringLiteral("计算结果：");
}

void WindowTest::textBoxesAreNamedByTheirLabels()
{
    QFETCH(ControlId, textBox);
    QFETCH(QString, name);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(find(textBox));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

void WindowTest::chineseTextsRenderInTheSimplifiedChineseFace_data()
{
    QTest::addColumn<ControlId>("id");
    for (const ui::Control& c : ui::controls) {
        if (!isAscii(fromUtf8(c.text)))
            QTest::newRow(c.name.data()) << c.id;
    }
}

// The ctest run uses the C locale, where Qt would fall back to another
// face of the CJK fonts, with other glyph shapes for the same characters.
void WindowTest::chineseTextsRenderInTheSimplifiedChineseFace()
{
    QFETCH(ControlId, id);
    QWidget* w = find(id);
    const QString problem = simplifiedChineseFaceProblem(shownText(*w), w->font());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void WindowTest::framesDrawTheirCaptionInTheTopBorder_data()
{
    QTest::addColumn<ControlId>("frame");
    QTest::newRow("Frame1") << ControlId::Frame1;
    QTest::newRow("Frame2") << ControlId::Frame2;
}

// The controls inside a frame were placed for a caption that sits in the
// frame's top border; a border drawn below the caption would crowd them.
void WindowTest::framesDrawTheirCaptionInTheTopBorder()
{
    QFETCH(ControlId, frame);
    auto* box = find<QGroupBox>(frame);
    const QImage picture = box->grab().toImage();
    // Right of the caption, the first row that differs from the top one is
    // the top border.
    const int x = picture.width() - 10 * static_cast<int>(picture.devicePixelRatio());
    int borderRow = 1;
    while (borderRow < picture.height() && picture.pixel(x, borderRow) == picture.pixel(x, 0))
        ++borderRow;
    const int captionHeight = box->fontMetrics().height() * static_cast<int>(picture.devicePixelRatio());
    QVERIFY2(borderRow < captionHeight,
             qPrintable(QStringLiteral("border at row %1, below a caption %2 high").arg(borderRow).arg(captionHeight)));
}

void WindowTest::tabGoesFromTheFileSystemToText2Command1Text1AndTheUnit()
{
    find(ControlId::Option2)->setFocus(Qt::TabFocusReason);
    // Each radio group is one stop, at the button that last had focus, as
    // usual in Qt.
    const QStringList expected{"Text2", "Command1", "Text1", "Option3", "Option2"};
    QStringList visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void WindowTest::enterInText2CalculatesAndIsConsumed_data()
{
    QTest::addColumn<ControlId>("fileSystem");
    QTest::addColumn<QString>("input");
    QTest::addColumn<Qt::Key>("key");
    // What the key types: a carriage return on X11, other things elsewhere,
    // so the key itself must count, not only its text.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::newRow("Return, NTFS 100 GB") << ControlId::Option2 << "100" << Qt::Key_Return << "\r" << "102407";
    QTest::newRow("keypad Enter, NTFS 100 GB") << ControlId::Option2 << "100" << Qt::Key_Enter << "\r" << "102407";
    QTest::newRow("keypad Enter typing a line feed")
        << ControlId::Option2 << "100" << Qt::Key_Enter << "\n" << "102407";
    QTest::newRow("keypad Enter typing nothing") << ControlId::Option2 << "100" << Qt::Key_Enter << "" << "102407";
    // the locale's full stop, both ways
    QTest::newRow("Return, FAT32 1.3 GB") << ControlId::Option1 << "1.3" << Qt::Key_Return << "\r" << "1332.4";
}

void WindowTest::enterInText2CalculatesAndIsConsumed()
{
    QFETCH(ControlId, fileSystem);
    QFETCH(QString, input);
    QFETCH(Qt::Key, key);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QTest::mouseClick(find(fileSystem), Qt::LeftButton);
    typeIntoText2(input);
    auto* text2 = find<QLineEdit>(ControlId::Text2);
    QSignalSpy boxSawEnter(text2, &QLineEdit::returnPressed);
    QTest::sendKeyEvent(QTest::Click, text2, key, typed,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(find<QLineEdit>(ControlId::Text1)->text(), result);
    QCOMPARE(text2->text(), input);
    QCOMPARE(boxSawEnter.count(), 0);
}

void WindowTest::enterInText1DoesNothing()
{
    auto* text1 = find<QLineEdit>(ControlId::Text1);
    text1->setText("5");
    QSignalSpy boxSawEnter(text1, &QLineEdit::returnPressed);
    // Text2 is empty: a calculation would refuse it in a box.
    pressEnterIn(ControlId::Text1);
    QCOMPARE(boxSawEnter.count(), 1);
    QCOMPARE(boxes->boxesSeen(), 0);
    QCOMPARE(find<QLineEdit>(ControlId::Text1)->text(), QStringLiteral("5"));
}

void WindowTest::commandRunsByClickAndByAltC_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("click") << false;
    QTest::newRow("Alt+C") << true;
}

void WindowTest::commandRunsByClickAndByAltC()
{
    QFETCH(bool, byKeyboard);
    typeIntoText2("100");
    if (byKeyboard)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    else
        QTest::mouseClick(find(ControlId::Command1), Qt::LeftButton);
    // A mnemonic presses the button visibly, and releases it a moment later.
    QTRY_COMPARE(find<QLineEdit>(ControlId::Text1)->text(), QStringLiteral("102407"));
    QCOMPARE(find<QLineEdit>(ControlId::Text2)->text(), QStringLiteral("100"));
}

void WindowTest::fileSystemClicksReshapeTheWindow_data()
{
    QTest::addColumn<QList<ControlId>>("clicks");
    QTest::addColumn<ControlId>("fileSystem");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("frame1Width");
    QTest::addColumn<int>("frame2Width");
    QTest::addColumn<bool>("tbShown");
    // Widths in pixels: the NTFS layout shows the whole 4995-twip client
    // area, the FAT32 one is 660 twips (44 px) narrower.
    using enum ControlId;
    QTest::newRow("NTFS, already chosen") << QList{Option2} << Option2 << 333 << 305 << 89 << true;
    QTest::newRow("FAT32") << QList{Option1} << Option1 << 289 << 273 << 49 << false;
    QTest::newRow("FAT32 twice") << QList{Option1, Option1} << Option1 << 289 << 273 << 49 << false;
    QTest::newRow("TB, then FAT32") << QList{Option4, Option1} << Option1 << 289 << 273 << 49 << false;
    QTest::newRow("TB, FAT32, NTFS again") << QList{Option4, Option1, Option2} << Option2 << 333 << 305 << 89 << true;
}

void WindowTest::fileSystemClicksReshapeTheWindow()
{
    QFETCH(QList<ControlId>, clicks);
    QFETCH(ControlId, fileSystem);
    QFETCH(int, windowWidth);
    QFETCH(int, frame1Width);
    QFETCH(int, frame2Width);
    QFETCH(bool, tbShown);
    for (ControlId id : clicks)
        QTest::mouseClick(find(id), Qt::LeftButton);

    QVERIFY(find<QRadioButton>(fileSystem)->isChecked());
    QCOMPARE(find<QRadioButton>(ControlId::Option1)->isChecked(), fileSystem == ControlId::Option1);
    QCOMPARE(window->size(), QSize(windowWidth, 203));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(find(ControlId::Frame1)->width(), frame1Width);
    QCOMPARE(find(ControlId::Frame2)->width(), frame2Width);
    QCOMPARE(find(ControlId::Option4)->isVisible(), tbShown);
    // Whatever the path, the unit ends as GB.
    QVERIFY(find<QRadioButton>(ControlId::Option3)->isChecked());
    QVERIFY(!find<QRadioButton>(ControlId::Option4)->isChecked());
}

void WindowTest::arrowKeysChooseTheFileSystemToo()
{
    QWidget* option2 = find(ControlId::Option2);
    option2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(option2, Qt::Key_Up);
    QVERIFY(find<QRadioButton>(ControlId::Option1)->isChecked());
    QCOMPARE(window->width(), 289);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(find<QRadioButton>(ControlId::Option2)->isChecked());
    QCOMPARE(window->width(), 333);
}

void WindowTest::refusalShowsAnErrorBoxAndKeepsTheEarlierResult_data()
{
    QTest::addColumn<QList<ControlId>>("choices");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    using enum ControlId;
    using calc::Refusal;
    QTest::newRow("not a number") << QList{Option2} << "abc" << shownRefusal(Refusal::illegalInput);
    QTest::newRow("over the FAT32 limit") << QList{Option1} << "33" << shownRefusal(Refusal::overFat32Limit);
    QTest::newRow("over the NTFS limit") << QList{Option4} << "3" << shownRefusal(Refusal::overNtfsLimit);
}

void WindowTest::refusalShowsAnErrorBoxAndKeepsTheEarlierResult()
{
    QFETCH(QList<ControlId>, choices);
    QFETCH(QString, input);
    QFETCH(QString, message);
    typeIntoText2("100");
    pressEnterIn(ControlId::Text2);
    QCOMPARE(find<QLineEdit>(ControlId::Text1)->text(), QStringLiteral("102407"));

    for (ControlId id : choices)
        QTest::mouseClick(find(id), Qt::LeftButton);
    typeIntoText2(input);
    pressEnterIn(ControlId::Text2);

    QCOMPARE(boxes->boxesSeen(), 1);
    const ModalBoxWatcher::Box& box = boxes->lastBox();
    QCOMPARE(box.title, QStringLiteral("出错了！"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QCOMPARE(box.parent, window.get());
    QVERIFY(box.modal);
    const QString problem = simplifiedChineseFaceProblem(box.text, box.font);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(find<QLineEdit>(ControlId::Text1)->text(), QStringLiteral("102407"));
    QCOMPARE(find<QLineEdit>(ControlId::Text2)->text(), input);
}

// No length limit cuts a paste short, and a number far too long for a
// double is refused without hanging.
void WindowTest::megabytePasteIsKeptAndRefused()
{
    const QString megabyte(1 << 20, u'9');
    QApplication::clipboard()->setText(megabyte);
    auto* text2 = find<QLineEdit>(ControlId::Text2);
    text2->setFocus();
    QTest::keySequence(text2, QKeySequence::Paste);
    QCOMPARE(text2->text().size(), megabyte.size());

    pressEnterIn(ControlId::Text2);
    QCOMPARE(boxes->boxesSeen(), 1);
    QCOMPARE(boxes->lastBox().text, shownRefusal(calc::Refusal::illegalInput));
    QCOMPARE(text2->text().size(), megabyte.size());
    QVERIFY(find<QLineEdit>(ControlId::Text1)->text().isEmpty());
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
