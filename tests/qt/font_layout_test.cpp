// The Qt window at desktop fonts from 9 to 16 pt: it grows by one factor,
// and every text fits its control without running into another. The texts
// are found as drawn: each control in turn paints its text in pure red.

#include "control_names.h"

#include "ui/controls.h"
#include "ui/font_scale.h"
#include "ui/qt/application.h"
#include "ui/qt/caption_in_border_style.h"
#include "ui/qt/main_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using ui::ControlId;
using ui::ControlKind;

Q_DECLARE_METATYPE(ControlId)

namespace {

// Whether the rectangle is the table's, grown by factor, each edge within
// the pixel that rounding may take.
bool isScaledTable(const QRect& r, const ui::Control& c, int widthTwips, double factor)
{
    const auto near = [factor](int pixels, int twips) { return std::abs(pixels - twips * factor / 15) <= 1; };
    return near(r.left(), c.leftTwips) && near(r.top(), c.topTwips) && near(r.right() + 1, c.leftTwips + widthTwips)
           && near(r.bottom() + 1, c.topTwips + c.heightTwips);
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 96;
}

// What a text of the control is drawn as, at least: its glyphs' ink and,
// for a mnemonic, the underline below it.
QRectF expectedInk(const QString& shown, const QFont& font, bool underlined)
{
    QPainterPath path;
    path.addText(0, 0, font, shown);
    QRectF ink = path.boundingRect();
    if (underlined) {
        const QFontMetricsF metrics(font);
        ink.setBottom(std::max(ink.bottom(), metrics.underlinePos() + metrics.lineWidth()));
    }
    return ink;
}

struct Case {
    QString family;
    double points;
    ControlId fileSystem;
};

} // namespace

class FontLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void windowGrowsByOneFactor_data();
    void windowGrowsByOneFactor();
    void textsFitTheirControlsAndKeepClearOfOthers_data();
    void textsFitTheirControlsAndKeepClearOfOthers();
    void digitsKeepClearOfTheTextBoxFrame_data();
    void digitsKeepClearOfTheTextBoxFrame();
    void fontChangeWhileRunningKeepsLayoutSelectionsAndTexts();
    void mnemonicUnderlineShows_data();
    void mnemonicUnderlineShows();
    void darkPalettesDrawLinesAndCirclesThatStandOut_data();
    void darkPalettesDrawLinesAndCirclesThatStandOut();

private:
    void addFontRows();
    void openAt(const QString& family, double points, ControlId fileSystem);
    template <class Widget = QWidget>
    Widget* find(ControlId id) const
    {
        return window->findChild<Widget*>(fromUtf8(ui::control(id).name));
    }
    QRect onForm(const QWidget* w) const { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); }
    QImage drawnInRed(QWidget* w);
    QRect redInk(QWidget* w);
    // On the indicator: a wide option button takes clicks only on its
    // indicator and text.
    void clickOn(ControlId optionButton)
    {
        QWidget* w = find(optionButton);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
    }

    QFont designFont;
    std::unique_ptr<ui::MainWindow> window;
};

void FontLayoutTest::initTestCase()
{
    ui::prepareApplication(*qApp);
    designFont = QApplication::font();
}

void FontLayoutTest::cleanup()
{
    window.reset();
    QApplication::setFont(designFont);
    QApplication::setPalette(QPalette());
}

// The platform's own face, and the Chinese face as the desktop's font, as
// GTK and KDE desktops in Chinese set it; each in both layouts.
void FontLayoutTest::addFontRows()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<ControlId>("fileSystem");
    const QString platformFace = QFontInfo(designFont).family();
    for (const QString& family : {platformFace, QStringLiteral("Noto Sans CJK SC")}) {
        for (const double points : {9.0, 10.0, 11.0, 12.0, 14.0, 16.0}) {
            for (const ControlId fileSystem : {ControlId::Option2, ControlId::Option1}) {
                const QString name = QStringLiteral("%1 %2 pt %3")
                                         .arg(family)
                                         .arg(points)
                                         .arg(fileSystem == ControlId::Option1 ? "FAT32" : "NTFS");
                QTest::newRow(qPrintable(name)) << family << points << fileSystem;
            }
        }
    }
}

void FontLayoutTest::openAt(const QString& family, double points, ControlId fileSystem)
{
    QFont font = designFont;
    font.setFamilies({family, QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(points);
    QApplication::setFont(font);
    window = std::make_unique<ui::MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    clickOn(fileSystem);
    QVERIFY(find<QRadioButton>(fileSystem)->isChecked());
}

// The window drawn with the control's text in pure red, so that the rest
// of it (black text, grey frames) can be told apart.
QImage FontLayoutTest::drawnInRed(QWidget* w)
{
    // A frame's own controls keep their colours: only its caption is its.
    constexpr QPalette::ColorRole textRoles[] = {QPalette::WindowText, QPalette::ButtonText, QPalette::Text};
    const QList<QWidget*> inside = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : inside) {
        QPalette own = child->palette();
        for (const auto role : textRoles)
            own.setColor(role, own.color(role));
        child->setPalette(own);
    }
    const QPalette usual = w->palette();
    QPalette red = usual;
    for (const auto role : textRoles)
        red.setColor(role, Qt::red);
    w->setPalette(red);
    const QImage picture = window->grab().toImage();
    w->setPalette(usual);
    for (QWidget* child : inside)
        child->setPalette(QPalette());
    return picture;
}

// Where the control's text is drawn, in form coordinates; empty when none is.
QRect FontLayoutTest::redInk(QWidget* w)
{
    const QImage picture = drawnInRed(w);
    QRect ink;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (isRed(picture.pixel(x, y)))
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

void FontLayoutTest::windowGrowsByOneFactor_data()
{
    addFontRows();
}

// At the design font every control is where the table puts it; at a larger
// one the window and all in it grow by the font's size over 9 pt.
void FontLayoutTest::windowGrowsByOneFactor()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(ControlId, fileSystem);
    openAt(family, points, fileSystem);
    // The font as drawn: its size rounded to whole pixels at 96 dpi.
    const double factor = std::max(1.0, QFontInfo(QApplication::font()).pixelSize() / 12.0);
    QVERIFY(factor >= points / 9 - 0.05 && factor <= points / 9 + 0.05);
    const ui::Layout& layout = fileSystem == ControlId::Option1 ? ui::fat32Layout : ui::ntfsLayout;
    const auto px = [factor](int twips) { return static_cast<int>(std::lround(twips * factor / 15)); };

    QCOMPARE(window->size(), QSize(px(layout.formOuterWidthTwips - ui::formFrameWidthTwips), px(3045)));
    if (points == 9)
        QCOMPARE(window->size(), QSize(fileSystem == ControlId::Option1 ? 289 : 333, 203));
    for (const ui::Control& c : ui::controls) {
        if (c.kind == ControlKind::form || c.kind == ControlKind::optionButton)
            continue;
        const int width = c.id == ControlId::Frame1   ? layout.frame1WidthTwips
                          : c.id == ControlId::Frame2 ? layout.frame2WidthTwips
                                                      : c.widthTwips;
        QVERIFY2(isScaledTable(find(c.id)->geometry(), c, width, factor), c.name.data());
    }
}

void FontLayoutTest::textsFitTheirControlsAndKeepClearOfOthers_data()
{
    addFontRows();
}

void FontLayoutTest::textsFitTheirControlsAndKeepClearOfOthers()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(ControlId, fileSystem);
    openAt(family, points, fileSystem);

    // What each control takes up that another's text must not enter: the
    // boxes and the button whole, the option buttons' indicators, and
    // every text as drawn.
    std::map<ControlId, QRect> taken;
    for (const ui::Control& c : ui::controls) {
        QWidget* w = find(c.id);
        if (c.kind == ControlKind::form || !w || w->isHidden())
            continue;
        if (c.kind == ControlKind::textBox || c.kind == ControlKind::pushButton)
            taken[c.id] = onForm(w);
        if (c.kind == ControlKind::optionButton) {
            QStyleOptionButton option;
            option.initFrom(w);
            const QRect indicator = w->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, w);
            taken[c.id] = indicator.translated(onForm(w).topLeft());
        }
    }
    std::map<ControlId, QRect> inks;
    for (const ui::Control& c : ui::controls) {
        QWidget* w = find(c.id);
        if (c.text.empty() || c.kind == ControlKind::form || c.kind == ControlKind::textBox || w->isHidden())
            continue;
        const QRect ink = redInk(w);
        QVERIFY2(!ink.isEmpty(), c.name.data());
        inks[c.id] = ink;
        taken[c.id] |= ink;

        // Not cut: as wide and as tall as the text's own ink, allowing a
        // pixel of anti-aliasing each way.
        const QString shown = fromUtf8(c.text).remove(u'&');
        const QRectF expected = expectedInk(shown, w->font(), c.kind == ControlKind::pushButton);
        QVERIFY2(ink.width() >= std::floor(expected.width()) - 1 && ink.height() >= std::floor(expected.height()) - 1,
                 qPrintable(QStringLiteral("%1 drawn %2 x %3, its text is %4 x %5")
                                .arg(c.name.data())
                                .arg(ink.width())
                                .arg(ink.height())
                                .arg(expected.width())
                                .arg(expected.height())));
        if (c.kind == ControlKind::frame) {
            // The caption in the top border, inside the frame's sides.
            QVERIFY(onForm(w).contains(ink));
        }
    }
    for (const auto& [id, ink] : inks) {
        for (const auto& [other, room] : taken) {
            if (other == id)
                continue;
            QVERIFY2(!ink.intersects(room),
                     qPrintable(QStringLiteral("the text of %1 (%2,%3 %4x%5) runs into %6 (%7,%8 %9x%10)")
                                    .arg(ui::control(id).name.data())
                                    .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                    .arg(ui::control(other).name.data())
                                    .arg(room.x()).arg(room.y()).arg(room.width()).arg(room.height())));
        }
    }
    for (const ui::Control& c : ui::controls) {
        if (c.kind == ControlKind::form || c.container == ControlId::Form1 || find(c.id)->isHidden())
            continue;
        QVERIFY2(find(c.container)->rect().contains(find(c.id)->geometry()), c.name.data());
    }
    // GB grows no further right than its cell, which ends where TB begins.
    const ui::Control& gb = ui::control(ControlId::Option3);
    const double factor = std::max(1.0, QFontInfo(QApplication::font()).pixelSize() / 12.0);
    QVERIFY(find(ControlId::Option3)->geometry().right() + 1 <= std::lround((gb.leftTwips + gb.widthTwips) * factor / 15));
}

void FontLayoutTest::digitsKeepClearOfTheTextBoxFrame_data()
{
    addFontRows();
}

// A pixel of the box's background at least between the digits and the
// frame, all round; and the digits whole.
void FontLayoutTest::digitsKeepClearOfTheTextBoxFrame()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(ControlId, fileSystem);
    openAt(family, points, fileSystem);
    const QString digits = QStringLiteral("1048579");
    for (const ControlId id : {ControlId::Text2, ControlId::Text1}) {
        auto* box = find<QLineEdit>(id);
        box->setText(digits);
        box->setCursorPosition(0);
        const QRect ink = redInk(box);
        QStyleOptionFrame option;
        option.initFrom(box);
        const int frameWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
        const QRect clear = onForm(box).adjusted(frameWidth + 1, frameWidth + 1, -frameWidth - 1, -frameWidth - 1);
        QVERIFY2(clear.contains(ink),
                 qPrintable(QStringLiteral("%1: digits at %2,%3 %4x%5, clear of the frame %6,%7 %8x%9")
                                .arg(ui::control(id).name.data())
                                .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())
                                .arg(clear.x()).arg(clear.y()).arg(clear.width()).arg(clear.height())));
        QVERIFY(ink.height() >= std::floor(expectedInk(digits, box->font(), false).height()) - 1);
    }
}

// A new desktop font reaches the running window: it grows, and stays in
// the layout, with the selections and texts, that the user left it in.
void FontLayoutTest::fontChangeWhileRunningKeepsLayoutSelectionsAndTexts()
{
    openAt(QFontInfo(designFont).family(), 9, ControlId::Option1);
    QCOMPARE(window->size(), QSize(289, 203));
    find<QLineEdit>(ControlId::Text2)->setText(QStringLiteral("10"));
    find<QLineEdit>(ControlId::Text1)->setText(QStringLiteral("10276"));

    QFont larger = QApplication::font();
    larger.setPointSizeF(12);
    QApplication::setFont(larger);
    // Qt passes the new font on from its event loop.
    QTRY_COMPARE(window->size(), QSize(qRound(4335 * 4 / 3.0 / 15), qRound(3045 * 4 / 3.0 / 15)));
    QCOMPARE(find(ControlId::Frame1)->width(), qRound(4095 * 4 / 3.0 / 15));
    QVERIFY(find<QRadioButton>(ControlId::Option1)->isChecked());
    QVERIFY(find<QRadioButton>(ControlId::Option3)->isChecked());
    QVERIFY(find(ControlId::Option4)->isHidden());
    QCOMPARE(find<QLineEdit>(ControlId::Text2)->text(), QStringLiteral("10"));
    QCOMPARE(find<QLineEdit>(ControlId::Text1)->text(), QStringLiteral("10276"));
    // Laid out as a window opened at that font, option buttons included,
    // which grow by their texts in the new font.
    ui::MainWindow fresh;
    fresh.show();
    QTest::mouseClick(fresh.findChild<QWidget*>("Option1"), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fresh.size(), window->size());
    for (const ui::Control& c : ui::controls) {
        if (c.kind != ControlKind::form)
            QCOMPARE(find(c.id)->geometry(), fresh.findChild<QWidget*>(fromUtf8(c.name))->geometry());
    }

    // Back in NTFS at the new font, and back to the design font.
    clickOn(ControlId::Option2);
    QCOMPARE(window->size(), QSize(qRound(4995 * 4 / 3.0 / 15), qRound(3045 * 4 / 3.0 / 15)));
    QApplication::setFont(designFont);
    QTRY_COMPARE(window->size(), QSize(333, 203));
    QCOMPARE(find(ControlId::Frame2)->width(), 89);
}

void FontLayoutTest::mnemonicUnderlineShows_data()
{
    addFontRows();
}

// The C of 计算(C) is underlined as drawn: the button shows more than it
// would without the mnemonic. Run at the screen scales of 1, 1.5 and 2.
void FontLayoutTest::mnemonicUnderlineShows()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(ControlId, fileSystem);
    openAt(family, points, fileSystem);
    auto* button = find<QPushButton>(ControlId::Command1);
    const auto redPixels = [this, button] {
        const QImage picture = drawnInRed(button);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                count += isRed(picture.pixel(x, y)) ? 1 : 0;
        }
        return count;
    };
    const int underlined = redPixels();
    button->setText(QString(button->text()).remove(u'&'));
    QVERIFY2(underlined > redPixels(), "the underline is cut off");
}

void FontLayoutTest::darkPalettesDrawLinesAndCirclesThatStandOut_data()
{
    QTest::addColumn<QColor>("window");
    // Palettes as Qt derives them from a dark button colour, with lines
    // (Mid) at about 1.3:1, as GTK's Adwaita dark and KDE's Breeze Dark give.
    QTest::newRow("Adwaita dark") << QColor(0x35, 0x35, 0x35);
    QTest::newRow("Breeze Dark") << QColor(0x31, 0x36, 0x3b);
    QTest::newRow("darker still") << QColor(0x20, 0x23, 0x26);
}

// Frame lines and an unchecked option button's circle, as drawn, against
// the window behind them (WCAG 2.1 non-text contrast: 3:1).
void FontLayoutTest::darkPalettesDrawLinesAndCirclesThatStandOut()
{
    QFETCH(QColor, window);
    QApplication::setPalette(QPalette(window));
    openAt(QFontInfo(designFont).family(), 9, ControlId::Option2);
    const QColor background = QApplication::palette().color(QPalette::Window);
    qInfo("palette's lines at %.2f:1", ui::contrastRatio(QApplication::palette().color(QPalette::Mid), background));
    const auto strongest = [&background](const QImage& picture, const QRect& area) {
        double best = 1;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                best = std::max(best, ui::contrastRatio(picture.pixelColor(x, y), background));
        }
        return best;
    };
    // Frame1's left border, half-way down, where nothing else is drawn.
    const QImage frame = find(ControlId::Frame1)->grab().toImage();
    const double frameContrast = strongest(frame, QRect(0, frame.height() / 2, 3, 1));
    auto* fat32 = find<QRadioButton>(ControlId::Option1);
    QVERIFY(!fat32->isChecked());
    QStyleOptionButton option;
    option.initFrom(fat32);
    const QRect circle = fat32->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, fat32);
    const double circleContrast = strongest(fat32->grab().toImage(), circle);
    qInfo("frame line %.2f:1, unchecked circle %.2f:1", frameContrast, circleContrast);
    QVERIFY2(frameContrast >= 3, qPrintable(QString::number(frameContrast)));
    QVERIFY2(circleContrast >= 3, qPrintable(QString::number(circleContrast)));
}

QTEST_MAIN(FontLayoutTest)
#include "font_layout_test.moc"
