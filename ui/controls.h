#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ui {

// The window's controls, named as the program knows them.
enum class ControlId {
    Form1,
    Frame1,
    Label3,
    Option1,
    Option2,
    Label4,
    Text2,
    Command1,
    Label1,
    Text1,
    Frame2,
    Option3,
    Option4,
    Label6,
};

enum class ControlKind { form, frame, label, optionButton, textBox, pushButton };

// Geometry is in twips: 1440 per inch, 15 per pixel at 96 dpi.
inline constexpr int twipsPerInch = 1440;
inline constexpr int twipsPerPixelAt96Dpi = 15;

struct Control {
    ControlId id;
    std::string_view name; // also the widget's object name
    ControlKind kind;
    ControlId container;   // the form is its own
    std::string_view text; // UTF-8; '&' marks a mnemonic on push buttons
    int leftTwips;
    int topTwips;
    int widthTwips;
    int heightTwips;
    int tabIndex;          // frames and labels take no focus; -1 for the form
    bool selectedAtStart;  // option buttons only
};

// Every control, the form first and each container before what it holds,
// in the order of ControlId so that control() is a lookup, and in tab order.
inline constexpr std::array<Control, 14> controls = {{
    // id                  name        kind                       container           text                          left   top  width height tab selected
    {ControlId::Form1,    "Form1",    ControlKind::form,         ControlId::Form1,  "Tavrel",                        0,    0, 4995, 3045, -1, false},
    {ControlId::Frame1,   "Frame1",   ControlKind::frame,        ControlId::Form1,  "计算",                        120,  120, 4575, 2175, 0,  false},
    {ControlId::Label3,   "Label3",   ControlKind::label,        ControlId::Frame1, "文件系统：",                  120,  240,  975,  255, 1,  false},
    {ControlId::Option1,  "Option1",  ControlKind::optionButton, ControlId::Frame1, "FAT32",                       120,  480, 1335,  255, 2,  false},
    {ControlId::Option2,  "Option2",  ControlKind::optionButton, ControlId::Frame1, "NTFS",                        120,  840, 1455,  255, 3,  true},
    {ControlId::Label4,   "Label4",   ControlKind::label,        ControlId::Frame1, "期望分区大小（可输入小数）：", 120, 1200, 2655,  255, 4,  false},
    {ControlId::Text2,    "Text2",    ControlKind::textBox,      ControlId::Frame1, "",                            120, 1440, 2775,  270, 5,  false},
    {ControlId::Command1, "Command1", ControlKind::pushButton,   ControlId::Frame1, "计算(&C)",                   1080, 1800, 1095,  255, 6,  false},
    {ControlId::Label1,   "Label1",   ControlKind::label,        ControlId::Form1,  "计算结果：",                  120, 2550, 1095,  215, 7,  false},
    {ControlId::Text1,    "Text1",    ControlKind::textBox,      ControlId::Form1,  "",                           1200, 2520, 1935,  270, 8,  false},
    {ControlId::Frame2,   "Frame2",   ControlKind::frame,        ControlId::Frame1, "单位",                       3000, 1320, 1335,  495, 9,  false},
    {ControlId::Option3,  "Option3",  ControlKind::optionButton, ControlId::Frame2, "GB",                          120,  240,  615,  180, 10, true},
    {ControlId::Option4,  "Option4",  ControlKind::optionButton, ControlId::Frame2, "TB",                          720,  240,  495,  180, 11, false},
    {ControlId::Label6,   "Label6",   ControlKind::label,        ControlId::Form1,  "MB",                         3240, 2520,  735,  255, 14, false},
}};

constexpr bool rowsFollowIds()
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (static_cast<std::size_t>(controls[i].id) != i)
            return false;
    }
    return true;
}
static_assert(rowsFollowIds());

// Both toolkits take the keyboard order from the order of creation, so a
// front end that creates the controls row by row gets the table's tab order.
constexpr bool rowsFollowTabOrder()
{
    for (std::size_t i = 1; i < controls.size(); ++i) {
        if (controls[i].tabIndex <= controls[i - 1].tabIndex)
            return false;
    }
    return true;
}
static_assert(rowsFollowTabOrder());

constexpr const Control& control(ControlId id) { return controls[static_cast<std::size_t>(id)]; }

inline constexpr int formClientWidthTwips = control(ControlId::Form1).widthTwips;

// The widths that change between the file systems' layouts. The outer width
// counts the window's frame, taken as 120 twips, so the NTFS layout shows
// the whole client width.
struct Layout {
    int frame2WidthTwips;
    int frame1WidthTwips;
    int formOuterWidthTwips;
};
inline constexpr Layout fat32Layout{735, 4095, 4455};
inline constexpr Layout ntfsLayout{1335, 4575, 5115};
inline constexpr int formFrameWidthTwips = ntfsLayout.formOuterWidthTwips - formClientWidthTwips;

inline constexpr std::string_view errorTitle = "出错了！";

} // namespace ui
