#pragma once

#include "controls.h"

#include <algorithm>

namespace ui {

// How far a control may reach without meeting another of its container, in
// twips from the container's left or top: rightwards to the next control
// that shares some of its rows, downwards to the next that shares some of
// its columns, or else to the container's edge. A toolkit whose text or
// indicator needs more room than the table gives grows the control this far.

constexpr bool sharesRows(const Control& a, const Control& b)
{
    return a.topTwips < b.topTwips + b.heightTwips && b.topTwips < a.topTwips + a.heightTwips;
}

constexpr bool sharesColumns(const Control& a, const Control& b)
{
    return a.leftTwips < b.leftTwips + b.widthTwips && b.leftTwips < a.leftTwips + a.widthTwips;
}

constexpr int roomRightTwips(const Control& c)
{
    int room = control(c.container).widthTwips;
    for (const Control& other : controls) {
        if (other.id != c.id && other.container == c.container && sharesRows(c, other)
            && other.leftTwips > c.leftTwips)
            room = std::min(room, other.leftTwips);
    }
    return room;
}

constexpr int roomDownTwips(const Control& c)
{
    int room = control(c.container).heightTwips;
    for (const Control& other : controls) {
        if (other.id != c.id && other.container == c.container && sharesColumns(c, other)
            && other.topTwips >= c.topTwips + c.heightTwips)
            room = std::min(room, other.topTwips);
    }
    return room;
}

} // namespace ui
