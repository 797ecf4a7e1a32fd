/*
 * Implements the main view on the page's elements: every call looks up the control's name in the
 * control table and passes it to the dom functions, so each element's id must be that name.
 */
#include "page_view.h"

#include "dom.h"

#include "calc/number.h"

namespace ui {

using enum ControlId;

void PageView::focusFileSystem()
{
    // Option2 takes the focus whenever Option1 is not checked.
    dom::focusUnlessPlaced(control(isSelected(Option1) ? Option1 : Option2).name);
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
    // Visible means not hidden.
    return !dom::isHidden(control(id).name);
}

void PageView::setVisible(ControlId id, bool visible)
{
    dom::setHidden(control(id).name, !visible);
}

void PageView::setWidth(ControlId frame, int widthTwips)
{
    dom::setWidthTwips(control(frame).name, widthTwips);
}

void PageView::setFormClientWidth(int widthTwips)
{
    // The form is sized by name like a frame, so its width reaches the layout sheet's
    // --Form1-width.
    dom::setWidthTwips(control(Form1).name, widthTwips);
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
