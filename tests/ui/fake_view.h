#pragma once

#include "ui/main_view.h"

#include <map>
#include <string>
#include <vector>

// A window without a toolkit: holds the controls' state as the real views
// do (option buttons exclusive per container) and records every change.
class FakeView : public ui::MainView {
public:
    FakeView()
    {
        for (const auto& c : ui::controls) {
            selected_[c.id] = c.selectedAtStart;
            visible_[c.id] = true;
        }
    }

    bool isSelected(ui::ControlId id) const override { return selected_.at(id); }
    void select(ui::ControlId id) override
    {
        calls.push_back("select " + name(id));
        for (const auto& c : ui::controls) {
            if (c.kind == ui::ControlKind::optionButton && c.container == ui::control(id).container)
                selected_[c.id] = c.id == id;
        }
    }
    bool isVisible(ui::ControlId id) const override { return visible_.at(id); }
    void setVisible(ui::ControlId id, bool visible) override
    {
        calls.push_back((visible ? "show " : "hide ") + name(id));
        visible_[id] = visible;
    }
    void setWidth(ui::ControlId id, int widthTwips) override
    {
        calls.push_back("width " + name(id) + " " + std::to_string(widthTwips));
    }
    void setFormClientWidth(int widthTwips) override
    {
        calls.push_back("client width " + std::to_string(widthTwips));
    }
    std::string text(ui::ControlId id) const override { return texts_.count(id) ? texts_.at(id) : ""; }
    void setText(ui::ControlId id, std::string_view text) override
    {
        calls.push_back("text " + name(id) + " " + std::string(text));
        texts_[id] = text;
    }
    void showError(std::string_view message, std::string_view title) override
    {
        calls.push_back("error " + std::string(title) + " " + std::string(message));
    }
    calc::NumberFormat numberFormat() const override { return format; }

    // Stands for the user's own actions, which the view does not record.
    void userSelects(ui::ControlId id)
    {
        select(id);
        calls.pop_back();
    }
    void userTypes(std::string text) { texts_[ui::ControlId::Text2] = std::move(text); }

    std::vector<std::string> calls;
    calc::NumberFormat format;

private:
    static std::string name(ui::ControlId id) { return std::string(ui::control(id).name); }

    std::map<ui::ControlId, bool> selected_;
    std::map<ui::ControlId, bool> visible_;
    std::map<ui::ControlId, std::string> texts_;
};
