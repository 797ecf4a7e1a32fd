#include "page_view.h"

#include "dom.h"
#include "page_scale.h"

#include "calc/number.h"
#include "ui/font_scale.h"

namespace ui {
namespace {

using enum ControlId;

int toPixels(int twips, double factor)
{
    return twipsToPixels(twips, cssDpi, factor);
}

// Frames sit directly in the form in the markup, each after the control
// before it in tab order: Frame2 nested in Frame1's element would take the
// keyboard to the unit before Text1. So a frame is placed by the sum of its
// containers' offsets, and every other control in its own container.
bool sitsInTheFormInTheMarkup(const Control& c)
{
    return c.kind == ControlKind::frame;
}

// Each edge rounds where it falls in the container, as the desktop windows
// round them, so that a control ending at its frame's edge still does at
// every factor.
dom::Box pixelBox(const Control& c, int widthTwips, double factor)
{
    int left = toPixels(c.leftTwips, factor);
    int top = toPixels(c.topTwips, factor);
    const int width = c.kind == ControlKind::frame ? toPixels(widthTwips, factor)
                                                   : toPixels(c.leftTwips + widthTwips, factor) - left;
    const int height = c.kind == ControlKind::frame ? toPixels(c.heightTwips, factor)
                                                    : toPixels(c.topTwips + c.heightTwips, factor) - top;
    if (sitsInTheFormInTheMarkup(c)) {
        for (const Control* outer = &control(c.container); outer->id != Form1; outer = &control(outer->container)) {
            left += toPixels(outer->leftTwips, factor);
            top += toPixels(outer->topTwips, factor);
        }
    }
    return {left, top, width, height};
}

} // namespace

PageView::PageView()
{
    for (const Control& c : controls)
        widthTwips_[static_cast<std::size_t>(c.id)] = c.widthTwips;
}

void PageView::layOut()
{
    factor_ = pageFactor(dom::pageFontPixels(), dom::availableWidthPixels());
    // The design font is 9 pt, 12 CSS pixels.
    dom::setFontPixels(designFontPoints * cssDpi / pointsPerInch * factor_);
    for (const Control& c : controls)
        place(c);
}

void PageView::place(const Control& c)
{
    if (c.kind == ControlKind::form) {
        dom::place(c.name, {0, 0, toPixels(clientWidthTwips_, factor_), toPixels(c.heightTwips, factor_)});
        return;
    }
    dom::place(c.name, pixelBox(c, widthTwips_[static_cast<std::size_t>(c.id)], factor_));
}

void PageView::focusFileSystem()
{
    dom::focus(control(isSelected(Option1) ? Option1 : Option2).name);
}

bool PageView::isSelected(ControlId optionButton) const
{
    return dom::isChecked(control(optionButton).name);
}

void PageView::select(ControlId optionButton)
{
    dom::check(control(optionButton).name);
}

bool PageView::isVisible(ControlId id) const
{
    return !dom::isHidden(control(id).name);
}

void PageView::setVisible(ControlId id, bool visible)
{
    dom::setHidden(control(id).name, !visible);
}

void PageView::setWidth(ControlId frame, int widthTwips)
{
    widthTwips_[static_cast<std::size_t>(frame)] = widthTwips;
    place(control(frame));
}

void PageView::setFormClientWidth(int widthTwips)
{
    clientWidthTwips_ = widthTwips;
    place(control(Form1));
}

std::string PageView::text(ControlId textBox) const
{
    return dom::value(control(textBox).name);
}

void PageView::setText(ControlId textBox, std::string_view text)
{
    dom::setValue(control(textBox).name, text);
}

void PageView::announce(std::string_view text)
{
    dom::announce(text);
}

void PageView::showError(std::string_view message, std::string_view title)
{
    dom::showError(message, title);
}

calc::NumberFormat PageView::numberFormat() const
{
    return calc::numberFormatFor(dom::decimalSeparator());
}

} // namespace ui
