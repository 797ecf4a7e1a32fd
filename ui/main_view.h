#pragma once

#include "controls.h"

#include "calc/number_format.h"

#include <string>
#include <string_view>

namespace ui {

// What the presenter needs of the window. Each toolkit's view implements it
// by looking the control up by id; it shows values and decides nothing.
class MainView {
public:
    virtual ~MainView() = default;

    virtual bool isSelected(ControlId optionButton) const = 0;
    // Selecting an option button clears the others in its container.
    virtual void select(ControlId optionButton) = 0;
    virtual bool isVisible(ControlId id) const = 0;
    virtual void setVisible(ControlId id, bool visible) = 0;
    virtual void setWidth(ControlId frame, int widthTwips) = 0;
    virtual void setFormClientWidth(int widthTwips) = 0;

    // Texts are UTF-8.
    virtual std::string text(ControlId textBox) const = 0;
    virtual void setText(ControlId textBox, std::string_view text) = 0;

    // Has a screen reader say the text now, where the toolkit can: a result
    // lands in Text1 while the focus stays in Text2, away from the reader.
    virtual void announce(std::string_view text) = 0;

    // A modal error box owned by the window, with one OK button.
    virtual void showError(std::string_view message, std::string_view title) = 0;

    // How the user's locale writes numbers.
    virtual calc::NumberFormat numberFormat() const = 0;
};

} // namespace ui
