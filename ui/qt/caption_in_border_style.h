#pragma once

#include <QProxyStyle>

namespace ui {

// The platform's style, except that a frame's caption sits in the frame's
// top border, as the window's layout was drawn for; styles such as Fusion
// put it above the frame, where it would crowd the controls below.
class CaptionInBorderStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

} // namespace ui
