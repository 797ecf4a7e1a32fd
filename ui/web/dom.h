#pragma once

#include <string>
#include <string_view>

// The page's side of the view: each function does one thing to the element
// whose id is a control's name, or to the page. They show and report; the
// presenter decides.
namespace ui::dom {

struct Box {
    int left;
    int top;
    int width;
    int height;
};

// Positions the element in its containing element, in CSS pixels.
void place(std::string_view id, Box box);
// Sets the size of the form's (and the error box's) text.
void setFontPixels(double pixels);
// The page's font size in CSS pixels, which the user's browser settings set.
double pageFontPixels();
// The width the form may take without the page scrolling sideways.
int availableWidthPixels();

// Option buttons: the element is the label that holds the radio input.
bool isChecked(std::string_view id);
void check(std::string_view id);
bool isHidden(std::string_view id);
void setHidden(std::string_view id, bool hidden);

// Moves the keyboard focus to the control, showing where it is.
void focus(std::string_view id);

// Text boxes; texts are UTF-8.
std::string value(std::string_view id);
void setValue(std::string_view id, std::string_view text);

// Says the text through the page's polite live region.
void announce(std::string_view text);
// Opens the modal error box; closing it gives the focus back.
void showError(std::string_view message, std::string_view title);
// The decimal separator of the browser's language.
std::string decimalSeparator();

// Reports the user's actions to the exported tavrel_* functions and a change
// of the page's width to tavrel_layOut; marks the page as ready for input.
void forwardEvents();

} // namespace ui::dom
