#include "main_window.h"

#include "application.h"

#include <QButtonGroup>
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

#include <algorithm>
#include <limits>
#include <optional>

namespace ui {
namespace {

using enum ControlId;

// Qt lays widgets out in logical pixels of 1/96 inch and scales them for
// the screen itself, so twips convert at the 96 dpi rate.
int twipsToPixels(int twips)
{
    return qRound(static_cast<double>(twips) / twipsPerPixelAt96Dpi);
}

QRect pixelGeometry(const Control& c)
{
    return {twipsToPixels(c.leftTwips), twipsToPixels(c.topTwips), twipsToPixels(c.widthTwips),
            twipsToPixels(c.heightTwips)};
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
// platform style's (Option3 and Option4 are 12 px high), so each grows to
// fit its indicator and text: rightwards, and about its vertical centre.
QRect roomFor(const QWidget& optionButton, QRect geometry)
{
    const QSize needed = optionButton.sizeHint();
    const int extraHeight = std::max(0, needed.height() - geometry.height());
    geometry.setWidth(std::max(geometry.width(), needed.width()));
    geometry.adjust(0, -extraHeight / 2, 0, extraHeight - extraHeight / 2);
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

// The character a key types, as the presenter counts it: Return and the
// keypad's Enter type a carriage return. Keys that type nothing give none.
std::optional<int> typedCharacter(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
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

// Row by row, so that Qt's focus chain follows the table's tab order.
void MainWindow::createControls()
{
    const Control& form = control(Form1);
    widgets_[0] = this;
    setObjectName(fromUtf8(form.name));
    setWindowTitle(fromUtf8(form.text));
    setWindowIcon(programIcon());
    setAccessibleName(visibleText(form));
    // A fixed size: the window cannot be maximised or dragged larger.
    setFixedSize(pixelGeometry(form).size());

    for (std::size_t i = 1; i < controls.size(); ++i) {
        const Control& c = controls[i];
        QWidget* w = createControl(c, widget(c.container));
        w->setObjectName(fromUtf8(c.name));
        w->setAccessibleName(visibleText(c));
        w->setGeometry(c.kind == ControlKind::optionButton ? roomFor(*w, pixelGeometry(c)) : pixelGeometry(c));
        widgets_[i] = w;
    }
    nameTextBoxesByTheirLabels(widgets_);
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
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget(Text2) && event->type() == QEvent::KeyPress) {
        if (const auto character = typedCharacter(static_cast<const QKeyEvent&>(*event)))
            return presenter_.onInputKeyPress(*character);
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
    QWidget* w = widget(frame);
    w->resize(twipsToPixels(widthTwips), w->height());
}

void MainWindow::setFormClientWidth(int widthTwips)
{
    setFixedWidth(twipsToPixels(widthTwips));
}

std::string MainWindow::text(ControlId textBoxId) const
{
    return textBox(textBoxId)->text().toStdString();
}

void MainWindow::setText(ControlId textBoxId, std::string_view text)
{
    textBox(textBoxId)->setText(fromUtf8(text));
}

void MainWindow::showError(std::string_view message, std::string_view title)
{
    translateQtTexts();
    QMessageBox::critical(this, fromUtf8(title), fromUtf8(message));
}

calc::NumberFormat MainWindow::numberFormat() const
{
    return {static_cast<char32_t>(QLocale::system().decimalPoint().toUcs4().value(0, u'.'))};
}

} // namespace ui
