#include "ui/control_room.h"

#include <gtest/gtest.h>

namespace {

using ui::ControlId;

struct RoomCase {
    ControlId id;
    int rightTwips;
    int downTwips;
};

// GB may grow only to where TB begins; a label only to the control below
// it; a control with nothing beside or below it to its container's edge.
TEST(ControlRoom, ReachesTheNextControlOfItsContainerOrItsEdge)
{
    const RoomCase cases[] = {
        {ControlId::Option3, 720, 495},   // TB's left; Frame2's bottom
        {ControlId::Option4, 1335, 495},  // Frame2's width in the NTFS layout
        // The table lets a label and the control under it overlap by a
        // pixel (15 twips); the next one further down bounds it.
        {ControlId::Label3, 4575, 840},   // NTFS
        {ControlId::Option1, 4575, 840},  // NTFS below it
        {ControlId::Label4, 3000, 1800},  // the unit frame beside it; the button
        {ControlId::Text2, 3000, 1800},   // the unit frame beside it; the button below
        {ControlId::Label1, 1200, 3045},  // the result box beside it; the form's bottom
        {ControlId::Label6, 4995, 3045},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ui::control(c.id).name);
        EXPECT_EQ(ui::roomRightTwips(ui::control(c.id)), c.rightTwips);
        EXPECT_EQ(ui::roomDownTwips(ui::control(c.id)), c.downTwips);
    }
}

} // namespace
