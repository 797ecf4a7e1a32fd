/*
 * Tests ui::Presenter against FakeView, which keeps control state the way a window would. Each
 * test plays the user on the view by selecting options or typing into Text2, calls one presenter
 * handler, then checks what the view shows: visibility, selection, frame and form widths, Text1,
 * error boxes and announcements. The fixture builds the view before the presenter bound to it,
 * while the calculation table builds a fresh pair for each case.
 */
#include "fake_view.h"

#include "calc/outcome.h"
#include "ui/presenter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using enum ui::ControlId;
using calc::Refusal;
using ErrorBox = FakeView::ErrorBox;

const std::string errorTitle = "出错了！";

ErrorBox refusalBox(Refusal reason) { return {std::string(calc::refusalMessage(reason)), errorTitle}; }

class PresenterTest : public testing::Test {
protected:
    void expectLayout(int frame2WidthTwips, int frame1WidthTwips, int formClientWidthTwips) const
    {
        EXPECT_EQ(view.widthTwips(Frame2), frame2WidthTwips);
        EXPECT_EQ(view.widthTwips(Frame1), frame1WidthTwips);
        EXPECT_EQ(view.formClientWidthTwips, formClientWidthTwips);
    }

    FakeView view;
    // Declared after view so that the view is constructed before the presenter that is bound to
    // it.
    ui::Presenter presenter{view};
};

TEST_F(PresenterTest, FatLayoutHidesTbSelectsGbAndNarrows)
{
    view.userSelects(Option4);
    view.userSelects(Option1);
    presenter.onFat32Chosen();
    EXPECT_FALSE(view.isVisible(Option4));
    EXPECT_TRUE(view.isVisible(Option3));
    EXPECT_TRUE(view.isSelected(Option3));
    EXPECT_FALSE(view.isSelected(Option4));
    EXPECT_TRUE(view.isSelected(Option1));
    // Against the NTFS widths of 1335, 4575 and 4995, FAT32 takes 600, 480 and 660 twips off
    // Frame2, Frame1 and the form.
    expectLayout(735, 4095, 4335);
}

TEST_F(PresenterTest, NtfsLayoutShowsTbButKeepsGbAfterFat)
{
    view.userSelects(Option4);
    view.userSelects(Option1);
    presenter.onFat32Chosen();
    view.userSelects(Option2);
    presenter.onNtfsChosen();
    EXPECT_TRUE(view.isVisible(Option4));
    // Returning to NTFS shows Option4 again but leaves Option3, which FAT32 forced, selected.
    EXPECT_TRUE(view.isSelected(Option3));
    EXPECT_FALSE(view.isSelected(Option4));
    expectLayout(1335, 4575, 4995);
}

TEST_F(PresenterTest, NtfsLayoutKeepsAChosenTb)
{
    view.userSelects(Option4);
    presenter.onNtfsChosen();
    EXPECT_TRUE(view.isVisible(Option4));
    EXPECT_TRUE(view.isSelected(Option4));
    expectLayout(1335, 4575, 4995);
}

struct CalculateCase {
    ui::ControlId fileSystem;
    ui::ControlId unit;
    const char* input;
    const char* result; // or nothing for a refusal
    std::optional<Refusal> refusal;
};

TEST(Presenter, CalculateRunsExactlyTheSelectedCalculation)
{
    const CalculateCase cases[] = {
        {Option2, Option3, "100", "102407", {}},
        {Option2, Option4, "1", "1048579", {}},
        {Option1, Option3, "1.3", "1332.4", {}},
        // the same number is a FAT32 size over the limit but a fine NTFS one
        {Option1, Option3, "33", "", Refusal::overFat32Limit},
        {Option2, Option3, "33", "33793", {}},
        {Option2, Option4, "3", "", Refusal::overNtfsLimit},
        {Option2, Option3, "abc", "", Refusal::illegalInput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // A fresh view and presenter for each case, so the error boxes and announcements hold only
        // this case's.
        FakeView view;
        ui::Presenter presenter{view};
        view.userSelects(c.fileSystem);
        view.userSelects(c.unit);
        view.userTypes(c.input);
        presenter.onCalculate();
        EXPECT_EQ(view.text(Text1), c.result);
        // A screen reader hears a result with its unit, and a refusal only
        // from its error box.
        if (c.refusal) {
            // Exactly one box, with the refusal's message and the shared title.
            EXPECT_EQ(view.errorBoxes, std::vector{refusalBox(*c.refusal)});
            EXPECT_TRUE(view.announcements.empty());
        } else {
            EXPECT_TRUE(view.errorBoxes.empty());
            EXPECT_EQ(view.announcements, std::vector{std::string(c.result) + " MB"});
        }
    }
}

TEST_F(PresenterTest, RefusalKeepsTheEarlierResult)
{
    view.userTypes("100");
    presenter.onCalculate();
    view.userTypes("-1");
    presenter.onCalculate();
    EXPECT_EQ(view.errorBoxes, std::vector{refusalBox(Refusal::illegalInput)});
    // A refusal leaves Text1 at the earlier input's result and Text2 as typed.
    EXPECT_EQ(view.text(Text1), "102407");
    EXPECT_EQ(view.text(Text2), "-1");
}

TEST_F(PresenterTest, CalculatesInTheViewsNumberFormat)
{
    view.format = calc::NumberFormat{U','};
    view.userSelects(Option1);
    view.userTypes("1,3");
    presenter.onCalculate();
    // The comma is both read and written: the FAT32 result for 1.3 in the calculation table,
    // 1332.4, comes back as 1332,4.
    EXPECT_EQ(view.text(Text1), "1332,4");
}

TEST_F(PresenterTest, EnterIsConsumedAndCalculatesOtherKeysPass)
{
    view.userTypes("100");
    // Digits, letters, line feed (10), Escape (27) and zero all return false and calculate
    // nothing; only carriage return (13) is consumed and calculates.
    for (const int key : {int{'1'}, int{'a'}, 10, 27, 0}) {
        EXPECT_FALSE(presenter.onInputKeyPress(key)) << key;
    }
    EXPECT_EQ(view.text(Text1), "");
    EXPECT_TRUE(view.errorBoxes.empty());
    EXPECT_TRUE(presenter.onInputKeyPress(13));
    EXPECT_EQ(view.text(Text1), "102407");
}

} // namespace
