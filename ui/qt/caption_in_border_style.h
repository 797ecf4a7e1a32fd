#pragma once

#include <QProxyStyle>

namespace ui {

// The platform's style, except that a frame's caption sits in the frame's
// top border, as the window's layout was drawn for; styles such as Fusion
// put it above the frame, where it would crowd the controls below. Also
// fitted to the layout's small cells: a push button centres its label's ink,
// mnemonic underline included, rather than its whole line; and in dark
// palettes frame lines and option buttons' circles stand out from the
// window at 3:1 at least.
class CaptionInBorderStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

// The contrast ratio of two colours, 1 to 21 (WCAG 2.1).
double contrastRatio(const QColor& first, const QColor& second);

} // namespace ui
