#pragma once

#include "ui/main_view.h"

namespace ui {

// Form1 in the browser: the controls are the page's elements, named by id
// as in the control table and placed by the layout sheet made from it; this
// view shows what the presenter sets.
class PageView : public MainView {
public:
    // Focus starts where Tab brings it into the file-system group, on the
    // selected button, as in the desktop windows.
    void focusFileSystem();

    bool isSelected(ControlId optionButton) const override;
    void select(ControlId optionButton) override;
    bool isVisible(ControlId id) const override;
    void setVisible(ControlId id, bool visible) override;
    void setWidth(ControlId frame, int widthTwips) override;
    void setFormClientWidth(int widthTwips) override;
    std::string text(ControlId textBox) const override;
    void setText(ControlId textBox, std::string_view text) override;
    void announce(std::string_view text) override;
    void showError(std::string_view message, std::string_view title) override;
    calc::NumberFormat numberFormat() const override;
};

} // namespace ui
