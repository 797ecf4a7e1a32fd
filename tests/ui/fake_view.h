#pragma once

#include "ui/main_view.h"

#include <map>
#include <string>
#include <vector>

// A window without a toolkit: holds the controls' state as the real views
// do (option buttons exclusive per container), so tests look at what the
// user would see, whatever the order it was set in.
class FakeView : public ui::MainView {
public:
    struct ErrorBox {
        std::string message;
        std::string title;

        bool operator==(const ErrorBox&) const = default;
    };

    FakeView()
    {
        for (const auto& c : ui::controls) {
            selected_[c.id] = c.selectedAtStart;
            visible_[c.id] = true;
            widthsTwips_[c.id] = c.widthTwips;
        }
    }

    bool isSelected(ui::ControlId id) const override { return selected_.at(id); }
    void select(ui::ControlId id) override
    {
        for (const auto& c : ui::controls) {
            if (c.kind == ui::ControlKind::optionButton && c.container == ui::control(id).container)
                selected_[c.id] = c.id == id;
        }
    }
    bool isVisible(ui::ControlId id) const override { return visible_.at(id); }
    void setVisible(ui::ControlId id, bool visible) override { visible_[id] = visible; }
    void setWidth(ui::ControlId id, int widthTwips) override { widthsTwips_[id] = widthTwips; }
    void setFormClientWidth(int widthTwips) override { formClientWidthTwips = widthTwips; }
    std::string text(ui::ControlId id) const override { return texts_.count(id) ? texts_.at(id) : ""; }
    void setText(ui::ControlId id, std::string_view text) override { texts_[id] = text; }
    void announce(std::string_view text) override { announcements.emplace_back(text); }
    void showError(std::string_view message, std::string_view title) override
    {
        errorBoxes.push_back({std::string(message), std::string(title)});
    }
    calc::NumberFormat numberFormat() const override { return format; }

    int widthTwips(ui::ControlId id) const { return widthsTwips_.at(id); }

    // Stands for the user's own actions.
    void userSelects(ui::ControlId id) { select(id); }
    void userTypes(std::string text) { texts_[ui::ControlId::Text2] = std::move(text); }

    // Everything said to screen readers, oldest first.
    std::vector<std::string> announcements;
    // Every error box shown, oldest first.
    std::vector<ErrorBox> errorBoxes;
    // Nothing until the presenter sets it.
    int formClientWidthTwips = 0;
    calc::NumberFormat format;

private:
    std::map<ui::ControlId, bool> selected_;
    std::map<ui::ControlId, bool> visible_;
    std::map<ui::ControlId, int> widthsTwips_;
    std::map<ui::ControlId, std::string> texts_;
};
