#include "fake_view.h"

#include "calc/outcome.h"
#include "ui/presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum ui::ControlId;
using Calls = std::vector<std::string>;

const std::string illegalInput = "error 出错了！ 对不起！无法计算！输入值非法！";

class PresenterTest : public testing::Test {
protected:
    FakeView view;
    ui::Presenter presenter{view};
};

TEST_F(PresenterTest, FatLayoutHidesTbSelectsGbAndNarrowsInOrder)
{
    view.userSelects(Option4);
    view.userSelects(Option1);
    presenter.onFat32Chosen();
    EXPECT_EQ(view.calls, (Calls{"hide Option4", "select Option3", "width Frame2 735", "width Frame1 4095",
                                 "client width 4335"}));
    EXPECT_TRUE(view.isSelected(Option3));
    EXPECT_FALSE(view.isSelected(Option4));
}

TEST_F(PresenterTest, NtfsLayoutShowsTbButKeepsGbAfterFat)
{
    view.userSelects(Option4);
    view.userSelects(Option1);
    presenter.onFat32Chosen();
    view.calls.clear();
    view.userSelects(Option2);
    presenter.onNtfsChosen();
    EXPECT_EQ(view.calls, (Calls{"show Option4", "width Frame2 1335", "width Frame1 4575", "client width 4995"}));
    EXPECT_TRUE(view.isSelected(Option3));
}

TEST_F(PresenterTest, NtfsLayoutLeavesAVisibleTbAlone)
{
    presenter.onNtfsChosen();
    EXPECT_EQ(view.calls, (Calls{"width Frame2 1335", "width Frame1 4575", "client width 4995"}));
}

struct CalculateCase {
    ui::ControlId fileSystem;
    ui::ControlId unit;
    const char* input;
    std::string call;
};

TEST_F(PresenterTest, CalculateRunsExactlyTheSelectedCalculation)
{
    const CalculateCase cases[] = {
        {Option2, Option3, "100", "text Text1 102407"},
        {Option2, Option4, "1", "text Text1 1048579"},
        {Option1, Option3, "1.3", "text Text1 1332.4"},
        // the same number is a FAT32 size over the limit but a fine NTFS one
        {Option1, Option3, "33", "error 出错了！ 对不起！无法计算！因为容量超过了FAT32文件系统允许的最大容量32GB！"},
        {Option2, Option3, "33", "text Text1 33793"},
        {Option2, Option4, "3", "error 出错了！ 对不起！无法计算！因为容量超过了NTFS文件系统允许的最大容量2TB！"},
        {Option2, Option3, "abc", illegalInput},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        view.userSelects(c.fileSystem);
        view.userSelects(c.unit);
        view.userTypes(c.input);
        view.calls.clear();
        presenter.onCalculate();
        EXPECT_EQ(view.calls, Calls{c.call});
    }
}

TEST_F(PresenterTest, RefusalKeepsTheEarlierResult)
{
    view.userTypes("100");
    presenter.onCalculate();
    view.userTypes("-1");
    presenter.onCalculate();
    EXPECT_EQ(view.calls.back(), illegalInput);
    EXPECT_EQ(view.text(Text1), "102407");
}

TEST_F(PresenterTest, CalculatesInTheViewsNumberFormat)
{
    view.format = calc::NumberFormat{U','};
    view.userSelects(Option1);
    view.userTypes("1,3");
    presenter.onCalculate();
    EXPECT_EQ(view.text(Text1), "1332,4");
}

TEST_F(PresenterTest, EnterIsConsumedAndCalculatesOtherKeysPass)
{
    view.userTypes("100");
    for (const int key : {int{'1'}, int{'a'}, 10, 27, 0}) {
        EXPECT_FALSE(presenter.onInputKeyPress(key)) << key;
    }
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(presenter.onInputKeyPress(13));
    EXPECT_EQ(view.calls, Calls{"text Text1 102407"});
}

} // namespace
