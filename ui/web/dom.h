#pragma once

#include <string>
#include <string_view>

// The page's side of the view: each function does one thing to the element
// whose id is a control's name, or to the page. They show and report; the
// presenter decides. The layout sheet places the controls; the page's own
// script (page.js) carries the user's actions here and shows errors.
namespace ui::dom {

// Sets the width the layout sheet gives the control, in twips.
void setWidthTwips(std::string_view id, int widthTwips);

// Option buttons: the element is the label that holds the radio input.
bool isChecked(std::string_view id);
void check(std::string_view id);
bool isHidden(std::string_view id);
void setHidden(std::string_view id, bool hidden);

// Moves the keyboard focus to the control, showing where it is, unless the
// user has already put it somewhere.
void focusUnlessPlaced(std::string_view id);

// Text boxes; texts are UTF-8.
std::string value(std::string_view id);
void setValue(std::string_view id, std::string_view text);

// Says the text through the page's polite live region.
void announce(std::string_view text);
// Opens the modal error box; closing it gives the focus back.
void showError(std::string_view message, std::string_view title);
// The decimal separator of the browser's language.
std::string decimalSeparator();

// Hands the exported tavrel_* functions to the page's script, which from
// then on reports the user's actions to them and marks the page ready.
void connect();

} // namespace ui::dom
