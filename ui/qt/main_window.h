#pragma once

#include "ui/main_view.h"
#include "ui/presenter.h"

#include <QWidget>

#include <array>

class QAbstractButton;
class QLineEdit;

namespace ui {

class Announcer;

// Form1 in Qt Widgets: builds the controls from the control table, shows
// what the presenter sets and reports the user's actions to it.
class MainWindow : public QWidget, public MainView {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    // MainView's control-wise overloads would hide the window's own.
    using QWidget::isVisible;
    using QWidget::setVisible;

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void forwardEvents();
    // Places every control and sizes the window for the font in use.
    void layOut();

    QWidget* widget(ControlId id) const { return widgets_[static_cast<std::size_t>(id)]; }
    QAbstractButton* optionButton(ControlId id) const;
    QLineEdit* textBox(ControlId id) const;

    std::array<QWidget*, controls.size()> widgets_{};
    // The widths of the current layout, which a change of font keeps.
    std::array<int, controls.size()> widthTwips_{};
    int clientWidthTwips_ = formClientWidthTwips;
    double fontFactor_ = 1;
    Announcer* announcer_ = nullptr;
    Presenter presenter_{*this};
};

} // namespace ui
