#include "caption_in_border_style.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// In pixels: where the caption starts, the gap the border leaves either side
// of it, and the rounding of the border's corners.
constexpr int captionIndent = 5;
constexpr int captionGap = 1;
constexpr qreal cornerRadius = 1.5;

// The least contrast of a line that marks a control's extent against the
// window behind it (WCAG 2.1, non-text contrast). An option button's ring is
// a curve that anti-aliasing softens, so it aims higher.
constexpr double leastLineContrast = 3;
constexpr double ringContrast = 4.5;

double relativeLuminance(const QColor& color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

bool isDark(const QPalette& palette)
{
    return relativeLuminance(palette.color(QPalette::Window)) < relativeLuminance(palette.color(QPalette::WindowText));
}

// The colour for lines around controls: the palette's own where it stands
// out enough, else moved towards the text colour until it does. Light
// palettes keep the platform's look.
QColor lineColor(const QPalette& palette, double leastContrast)
{
    const QColor window = palette.color(QPalette::Window);
    const QColor text = palette.color(QPalette::WindowText);
    QColor line = palette.color(QPalette::Mid);
    if (!isDark(palette))
        return line;
    for (double towardsText = 0; contrastRatio(line, window) < leastContrast && towardsText < 1;) {
        towardsText += 0.05;
        line = QColor::fromRgbF(static_cast<float>(window.redF() + (text.redF() - window.redF()) * towardsText),
                                static_cast<float>(window.greenF() + (text.greenF() - window.greenF()) * towardsText),
                                static_cast<float>(window.blueF() + (text.blueF() - window.blueF()) * towardsText));
    }
    return line;
}

} // namespace

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}


QRect CaptionInBorderStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                           SubControl part, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr)
        return QProxyStyle::subControlRect(control, option, part, widget);

    // The border runs through the middle of the caption's line.
    const int captionHeight = box->fontMetrics.height();
    const QRect frame = box->rect.adjusted(0, captionHeight / 2, 0, 0);
    switch (part) {
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxContents:
        return frame.adjusted(1, 1, -1, -1); // inside the one-pixel border
    case SC_GroupBoxLabel:
        return {box->rect.left() + captionIndent, box->rect.top(),
                box->fontMetrics.size(Qt::TextShowMnemonic, box->text + u' ').width(), captionHeight};
    default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

void CaptionInBorderStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect caption = proxy()->subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
    const QRectF frame = proxy()->subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);

    painter->save();
    painter->setClipRegion(QRegion(box->rect).subtracted(caption.adjusted(-captionGap, 0, captionGap, 0)));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(lineColor(box->palette, leastLineContrast));
    // Half-pixel insets put the one-pixel line on whole pixels.
    painter->drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter->restore();

    proxy()->drawItemText(painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                          box->state.testFlag(State_Enabled), box->text, QPalette::WindowText);
}

} // namespace ui

namespace ui {

// The base style centres the label's line in the button, and clips it
// there; a tall line, as CJK faces have, then loses the mnemonic underline
// below the baseline. Centring the ink instead keeps it in the same cell.
void CaptionInBorderStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButtonLabel || button == nullptr || button->text.isEmpty()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QFontMetrics& metrics = button->fontMetrics;
    const QRect glyphs = metrics.tightBoundingRect(QString(button->text).remove(u'&'));
    const int inkTop = glyphs.top();
    const int inkBottom = std::max(glyphs.bottom() + 1, metrics.underlinePos() + metrics.lineWidth() + 1);
    const int baseline = button->rect.top() + (button->rect.height() - (inkBottom - inkTop)) / 2 - inkTop;
    QStyleOptionButton centred = *button;
    centred.rect.setTop(baseline - metrics.ascent());
    centred.rect.setHeight(metrics.height());
    QProxyStyle::drawControl(element, &centred, painter, widget);
}

// An unchecked option button in a dark palette is a circle hardly darker
// than the window; a ring in the line colour marks it.
void CaptionInBorderStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                         const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorRadioButton || !isDark(option->palette))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(lineColor(option->palette, ringContrast), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
}

} // namespace ui
