#include "main_window.h"

#include "accessibility.h"
#include "announcer.h"
#include "application.h"

#include "calc/number.h"
#include "ui/control_room.h"
#include "ui/font_scale.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFontInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include <algorithm>
#include <limits>
#include <optional>

namespace ui {
namespace {

using enum ControlId;

// Qt lays widgets out in logical pixels of 1/96 inch and scales them for
// the screen itself, so twips convert at the 96 dpi rate.
constexpr int logicalDpi = 96;

int twipsToPixels(int twips, double fontFactor)
{
    return ui::twipsToPixels(twips, logicalDpi, fontFactor);
}

// A control's edges round to the pixel where they fall in its container, so
// that one which ends where its frame ends still does at every factor; a
// frame, whose controls are placed in its own pixels, takes its size whole.
QRect pixelGeometry(const Control& c, int widthTwips, double fontFactor)
{
    const QPoint topLeft(twipsToPixels(c.leftTwips, fontFactor), twipsToPixels(c.topTwips, fontFactor));
    if (c.kind == ControlKind::frame)
        return {topLeft, QSize(twipsToPixels(widthTwips, fontFactor), twipsToPixels(c.heightTwips, fontFactor))};
    return {topLeft, QPoint(twipsToPixels(c.leftTwips + widthTwips, fontFactor) - 1,
                            twipsToPixels(c.topTwips + c.heightTwips, fontFactor) - 1)};
}

// The em of the font the widget draws with, in the pixels it is laid out in.
double emPixels(const QWidget& widget)
{
    return QFontInfo(widget.font()).pointSizeF() * widget.logicalDpiY() / pointsPerInch;
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text a screen reader should say: what is shown, without the '&' that
// marks a mnemonic.
QString visibleText(const Control& c)
{
    return fromUtf8(c.text).remove(QLatin1Char('&'));
}

// The layout's option buttons leave room for an indicator smaller than the
// platform style's (Option3 and Option4 are 12 px high at the design font),
// so each grows to fit its indicator and text: rightwards as far as its
// neighbour begins, and downwards, clear of the caption above, unless that
// would leave its container.
QRect roomFor(const QAbstractButton& optionButton, const Control& c, QRect geometry, double fontFactor)
{
    const int room = twipsToPixels(roomRightTwips(c), fontFactor) - geometry.left();
    geometry.setWidth(std::max(geometry.width(), std::min(optionButton.sizeHint().width(), room)));

    const QStyle& style = *optionButton.style();
    const int textHeight = optionButton.fontMetrics().tightBoundingRect(optionButton.text()).height() + 2;
    const int needed = std::max(style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, &optionButton),
                                textHeight);
    const int extraHeight = std::max(0, needed - geometry.height());
    const QRect container = optionButton.parentWidget()->contentsRect();
    const int roomBelow = std::max(0, container.bottom() - geometry.bottom());
    const int down = std::min(extraHeight, roomBelow);
    geometry.adjust(0, -(extraHeight - down), 0, down);
    return geometry;
}

// Each container's option buttons form one exclusive group. Qt's own
// grouping by parent would also take in the buttons of a nested frame
// (Frame2's inside Frame1): a click on the selected NTFS would then clear it,
// and the unit group would drop out of the Tab order.
QButtonGroup* buttonGroupOf(QWidget* container)
{
    auto* group = container->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
    return group ? group : new QButtonGroup(container);
}

QWidget* createControl(const Control& c, QWidget* container)
{
    const QString text = fromUtf8(c.text);
    switch (c.kind) {
    case ControlKind::frame:
        return new QGroupBox(text, container);
    case ControlKind::label:
        return new QLabel(text, container);
    case ControlKind::optionButton: {
        auto* button = new QRadioButton(text, container);
        buttonGroupOf(container)->addButton(button);
        button->setChecked(c.selectedAtStart);
        return button;
    }
    case ControlKind::textBox: {
        auto* box = new QLineEdit(text, container);
        box->setMaxLength(std::numeric_limits<int>::max());
        return box;
    }
    case ControlKind::pushButton:
        return new QPushButton(text, container);
    case ControlKind::form:
        break;
    }
    Q_UNREACHABLE();
}

// A label names the text box that follows it in keyboard order, for
// screen readers.
void nameTextBoxesByTheirLabels(const std::array<QWidget*, controls.size()>& widgets)
{
    for (std::size_t i = 1; i < controls.size(); ++i) {
        if (controls[i].kind == ControlKind::textBox && controls[i - 1].kind == ControlKind::label)
            static_cast<QLabel*>(widgets[i - 1])->setBuddy(widgets[i]);
    }
}

// A label directly before a run of option buttons in its container names
// their group, for screen readers.
void labelOptionGroups(const std::array<QWidget*, controls.size()>& widgets)
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind != ControlKind::label)
            continue;
        QList<QAbstractButton*> buttons;
        for (std::size_t j = i + 1; j < controls.size() && controls[j].kind == ControlKind::optionButton
                                    && controls[j].container == controls[i].container;
             ++j)
            buttons << static_cast<QAbstractButton*>(widgets[j]);
        if (!buttons.isEmpty())
            labelOptionGroup(*static_cast<QLabel*>(widgets[i]), buttons);
    }
}

bool isEnterKey(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// The character a key types, as the presenter counts it: Return and the
// keypad's Enter type a carriage return. Keys that type nothing give none.
std::optional<int> typedCharacter(const QKeyEvent& key)
{
    if (isEnterKey(key))
        return Presenter::enterKey;
    const QList<uint> codePoints = key.text().toUcs4();
    if (codePoints.size() != 1)
        return std::nullopt;
    return static_cast<int>(codePoints.front());
}

// The sizes title bars and task bars show; larger pictures, for menus and
// launchers, come from the icon theme by the menu entry's icon name.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        // Told the format and not to guess, Qt reads the picture with its own
        // PNG decoder instead of first loading every image plugin to ask it.
        QImageReader reader(QStringLiteral(":/icon/tavrel-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    createControls();
    forwardEvents();
    // Focus starts where Tab brings it into the file-system group, on the
    // selected button; on the first button of the chain, FAT32, a Space
    // would change the user's choice.
    buttonGroupOf(widget(Frame1))->checkedButton()->setFocus();
}

// Qt draws the focus only once a key has moved it, and showing a window
// forgets any key; a keyboard user should see where it is from the first
// frame.
void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setAttribute(Qt::WA_KeyboardFocusChange);
}

// Row by row, so that Qt's focus chain follows the table's tab order.
void MainWindow::createControls()
{
    const Control& form = control(Form1);
    widgets_[0] = this;
    setObjectName(fromUtf8(form.name));
    setWindowTitle(fromUtf8(form.text));
    setWindowIcon(programIcon());
    setAccessibleName(visibleText(form));

    for (std::size_t i = 1; i < controls.size(); ++i) {
        const Control& c = controls[i];
        QWidget* w = createControl(c, widget(c.container));
        w->setObjectName(fromUtf8(c.name));
        w->setAccessibleName(visibleText(c));
        widgets_[i] = w;
    }
    nameTextBoxesByTheirLabels(widgets_);
    labelOptionGroups(widgets_);
    presentAsFrame(*this);
    readWhole(*textBox(Text2));
    readWhole(*textBox(Text1));
    announcer_ = new Announcer(*this);
    // The unit stands beside the result, so a screen reader says it after it.
    widget(Text1)->setAccessibleDescription(visibleText(control(Label6)));
    for (const Control& c : controls)
        widthTwips_[static_cast<std::size_t>(c.id)] = c.widthTwips;
    layOut();
}

// The factor is taken once per font; every control and the window then
// grow by it, the current file system's widths included.
void MainWindow::layOut()
{
    fontFactor_ = fontFactor(emPixels(*this), logicalDpi);
    for (std::size_t i = 1; i < controls.size(); ++i) {
        const Control& c = controls[i];
        const QRect geometry = pixelGeometry(c, widthTwips_[i], fontFactor_);
        widgets_[i]->setGeometry(c.kind == ControlKind::optionButton
                                     ? roomFor(*optionButton(c.id), c, geometry, fontFactor_)
                                     : geometry);
    }
    // A fixed size: the window cannot be maximised or dragged larger.
    setFixedSize(twipsToPixels(clientWidthTwips_, fontFactor_),
                 twipsToPixels(control(Form1).heightTwips, fontFactor_));
}

// A new desktop font reaches the window as a font change of its own.
void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        layOut();
    QWidget::changeEvent(event);
}

void MainWindow::forwardEvents()
{
    // An option button's Click comes when it becomes selected, by mouse,
    // keyboard or code.
    connect(optionButton(Option1), &QAbstractButton::toggled, this, [this](bool selected) {
        if (selected)
            presenter_.onFat32Chosen();
    });
    connect(optionButton(Option2), &QAbstractButton::toggled, this, [this](bool selected) {
        if (selected)
            presenter_.onNtfsChosen();
    });
    connect(static_cast<QPushButton*>(widget(Command1)), &QPushButton::clicked, this,
            [this] { presenter_.onCalculate(); });
    widget(Text2)->installEventFilter(this);
    widget(Command1)->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget(Text2) && event->type() == QEvent::KeyPress) {
        if (const auto character = typedCharacter(static_cast<const QKeyEvent&>(*event)))
            return presenter_.onInputKeyPress(*character);
    }
    // Enter presses the focused push button, as in Windows dialogs; Qt
    // leaves it to default buttons, and this window has none.
    if (watched == widget(Command1) && event->type() == QEvent::KeyPress
        && isEnterKey(static_cast<const QKeyEvent&>(*event))) {
        static_cast<QAbstractButton*>(watched)->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QAbstractButton* MainWindow::optionButton(ControlId id) const
{
    return static_cast<QAbstractButton*>(widget(id));
}

QLineEdit* MainWindow::textBox(ControlId id) const
{
    return static_cast<QLineEdit*>(widget(id));
}

bool MainWindow::isSelected(ControlId optionButtonId) const
{
    return optionButton(optionButtonId)->isChecked();
}

void MainWindow::select(ControlId optionButtonId)
{
    optionButton(optionButtonId)->setChecked(true);
}

// Whether the control is shown when its window is; isVisible() on the widget
// would also say no while the window itself is not yet shown.
bool MainWindow::isVisible(ControlId id) const
{
    return !widget(id)->isHidden();
}

void MainWindow::setVisible(ControlId id, bool visible)
{
    widget(id)->setVisible(visible);
}

void MainWindow::setWidth(ControlId frame, int widthTwips)
{
    widthTwips_[static_cast<std::size_t>(frame)] = widthTwips;
    const Control& c = control(frame);
    widget(frame)->setGeometry(pixelGeometry(c, widthTwips, fontFactor_));
}

void MainWindow::setFormClientWidth(int widthTwips)
{
    clientWidthTwips_ = widthTwips;
    setFixedWidth(twipsToPixels(widthTwips, fontFactor_));
}

std::string MainWindow::text(ControlId textBoxId) const
{
    return textBox(textBoxId)->text().toStdString();
}

void MainWindow::setText(ControlId textBoxId, std::string_view text)
{
    textBox(textBoxId)->setText(fromUtf8(text));
}

void MainWindow::announce(std::string_view text)
{
    announcer_->say(fromUtf8(text));
}

void MainWindow::showError(std::string_view message, std::string_view title)
{
    translateQtTexts();
    QMessageBox::critical(this, fromUtf8(title), fromUtf8(message));
}

calc::NumberFormat MainWindow::numberFormat() const
{
    return calc::numberFormatFor(QLocale::system().decimalPoint().toStdString());
}

} // namespace ui
