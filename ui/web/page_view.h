#pragma once

#include "ui/main_view.h"

#include <array>

namespace ui {

// Form1 in the browser: the controls are the page's elements, named by id
// as in the control table; this view places them from the table and shows
// what the presenter sets.
class PageView : public MainView {
public:
    PageView();

    // Places every control and sizes the form for the page's font and width.
    void layOut();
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

private:
    void place(const Control& c);

    // The widths of the current layout, which a new font or width keeps.
    std::array<int, controls.size()> widthTwips_{};
    int clientWidthTwips_ = formClientWidthTwips;
    double factor_ = 1;
};

} // namespace ui
