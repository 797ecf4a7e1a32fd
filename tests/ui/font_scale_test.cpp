#include "ui/controls.h"
#include "ui/font_scale.h"

#include <gtest/gtest.h>

namespace {

struct FactorCase {
    double emPixels;
    int dpi;
    double factor;
};

TEST(FontScale, FactorIsTheFontOverTheDesignFontAndNeverBelowOne)
{
    const FactorCase cases[] = {
        {12, 96, 1},            // 9 pt at 96 dpi: the design font itself
        {11, 96, 1},            // a smaller font keeps the table's pixels
        {8, 96, 1},
        {15, 96, 1.25},         // 11.25 pt, the message font at -15 px
        {24, 96, 2},
        {16, 96, 4.0 / 3},      // 12 pt
        {18, 144, 1},           // 9 pt at 150 %: the DPI alone does not grow it
        {36, 192, 1.5},         // 13.5 pt at 200 %
        {0, 96, 1},             // no measure: the table as it is
        {-12, 96, 1},
        {20, 0, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.emPixels << " px at " << row.dpi << " dpi");
        EXPECT_DOUBLE_EQ(ui::fontFactor(row.emPixels, row.dpi), row.factor);
    }
}

struct PixelCase {
    int twips;
    int dpi;
    double factor;
    int pixels;
};

TEST(FontScale, TwipsBecomePixelsByDpiAndFactor)
{
    const PixelCase cases[] = {
        {4995, 96, 1, 333},     // the client area at the design font
        {3045, 96, 1, 203},
        {660, 96, 1, 44},       // what FAT32 takes off
        {255, 144, 1, 26},      // 25.5: halves round up, as MulDiv does
        {-255, 144, 1, -26},    // and away from zero below it
        {4995, 120, 1, 416},    // 416.25
        {4995, 96, 1.25, 416},
        {3045, 96, 2, 406},
        {255, 96, 1.5, 26},     // 25.5
        {0, 192, 2, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.twips << " twips at " << row.dpi << " dpi x" << row.factor);
        EXPECT_EQ(ui::twipsToPixels(row.twips, row.dpi, row.factor), row.pixels);
    }
}

// Every position and size of the table lands on the pixel that dividing by
// 15 twips per pixel gives at 96 dpi, so nothing moves at the design font.
TEST(FontScale, DesignFontKeepsEveryPixelOfTheTable)
{
    for (const auto& c : ui::controls) {
        SCOPED_TRACE(c.name);
        for (const int twips : {c.leftTwips, c.topTwips, c.widthTwips, c.heightTwips})
            EXPECT_EQ(ui::twipsToPixels(twips, 96, ui::fontFactor(12, 96)), (twips + 7) / 15);
    }
}

} // namespace
