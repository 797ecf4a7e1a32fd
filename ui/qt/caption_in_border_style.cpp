#include "caption_in_border_style.h"

#include <QPainter>
#include <QStyleOptionGroupBox>

namespace ui {
namespace {

// In pixels: where the caption starts, the gap the border leaves either side
// of it, and the rounding of the border's corners.
constexpr int captionIndent = 5;
constexpr int captionGap = 1;
constexpr qreal cornerRadius = 1.5;

} // namespace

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
    painter->setPen(box->palette.color(QPalette::Mid));
    // Half-pixel insets put the one-pixel line on whole pixels.
    painter->drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter->restore();

    proxy()->drawItemText(painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, box->palette,
                          box->state.testFlag(State_Enabled), box->text, QPalette::WindowText);
}

} // namespace ui
