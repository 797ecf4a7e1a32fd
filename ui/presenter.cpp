/*
 * Answers the window's events by driving the view and the calculators. The option handlers show or
 * hide the TB choice and apply the widths of a layout. onCalculate reads the input and shows
 * either the result or an error box. Every value is read back from the view on each call.
 */
#include "presenter.h"

#include "calc/partition.h"

#include <string>

namespace ui {

using enum ControlId;

void Presenter::onFat32Chosen()
{
    view_.setVisible(Option4, false);
    // With TB hidden, GB is selected so that a TB choice from NTFS cannot stay in force unseen.
    view_.select(Option3);
    applyLayout(fat32Layout);
}

void Presenter::onNtfsChosen()
{
    // The unit stays as it was (GB after a visit to FAT32).
    if (!view_.isVisible(Option4))
        view_.setVisible(Option4, true);
    applyLayout(ntfsLayout);
}

void Presenter::applyLayout(const Layout& layout)
{
    view_.setWidth(Frame2, layout.frame2WidthTwips);
    view_.setWidth(Frame1, layout.frame1WidthTwips);
    // The view takes the client width: NTFS gives 5115 - 120 = 4995, the form's full width, and
    // FAT32 gives 4335.
    view_.setFormClientWidth(layout.formOuterWidthTwips - formFrameWidthTwips);
}

void Presenter::onCalculate()
{
    const auto present = [this](const calc::Outcome& outcome) {
        if (outcome.isRefusal())
            view_.showError(outcome.text(), errorTitle);
        else {
            view_.setText(Text1, outcome.text());
            // Said with its unit, as the window shows it.
            view_.announce(outcome.text() + ' ' + std::string(control(Label6).text));
        }
    };
    const calc::NumberFormat format = view_.numberFormat();
    // Each option is tested on its own, so with neither selected nothing is calculated.
    if (view_.isSelected(Option1))
        present(calc::calcfat32(view_.text(Text2), format));
    if (view_.isSelected(Option2)) {
        const auto unit = view_.isSelected(Option4) ? calc::SizeUnit::TB : calc::SizeUnit::GB;
        present(calc::calcntfs(view_.text(Text2), unit, format));
    }
}

bool Presenter::onInputKeyPress(int characterCode)
{
    if (characterCode != enterKey)
        return false;
    onCalculate();
    return true;
}

} // namespace ui
