/*
 * Carries each ui::dom call to the page's JavaScript. Each C++ wrapper passes a pointer and byte
 * length. Each EM_JS body finds the element by its id and reads or changes it. Strings coming back
 * pass through ownedString. Until connect runs, the page's script has nothing to report the user's
 * actions to.
 */
#include "dom.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

// Every text crosses as UTF-8 with its length, as std::string_view holds it.
// Strings coming back are malloc'ed by the page and freed by ownedString.
// tavrelPage is page.js, which the page loads before this module.

EM_JS(void, jsSetWidthTwips, (const char* id, int idLength, int widthTwips), {
    document.getElementById("Form1").style.setProperty("--" + UTF8ToString(id, idLength) + "-width", widthTwips);
});

// An option button's id names its label; its control property is the radio input inside, whose
// checked flag reads back as nonzero when selected.
EM_JS(int, jsIsChecked, (const char* id, int idLength), {
    return document.getElementById(UTF8ToString(id, idLength)).control.checked;
});

EM_JS(void, jsCheck, (const char* id, int idLength), {
    document.getElementById(UTF8ToString(id, idLength)).control.checked = true;
});

EM_JS(int, jsIsHidden, (const char* id, int idLength), {
    return document.getElementById(UTF8ToString(id, idLength)).hidden;
});

// The double negation turns the int from C++ into the boolean that the hidden property takes.
EM_JS(void, jsSetHidden, (const char* id, int idLength, int hidden), {
    document.getElementById(UTF8ToString(id, idLength)).hidden = !!hidden;
});

// Any element other than the body holding the focus means the user placed it. Otherwise the focus
// goes to the label's input, or to the element itself when it has no control. focusVisible asks
// the browser to draw the focus ring.
EM_JS(void, jsFocusUnlessPlaced, (const char* id, int idLength), {
    if (document.activeElement && document.activeElement != document.body)
        return;
    var element = document.getElementById(UTF8ToString(id, idLength));
    (element.control || element).focus({focusVisible: true});
});

// lengthBytesUTF8 leaves out the terminating zero that stringToUTF8 writes, hence the extra byte.
EM_JS(char*, jsValue, (const char* id, int idLength), {
    var text = document.getElementById(UTF8ToString(id, idLength)).value;
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

EM_JS(void, jsSetValue, (const char* id, int idLength, const char* text, int textLength), {
    document.getElementById(UTF8ToString(id, idLength)).value = UTF8ToString(text, textLength);
});

EM_JS(void, jsAnnounce, (const char* text, int textLength), {
    tavrelPage.announce(UTF8ToString(text, textLength));
});

EM_JS(void, jsShowError, (const char* message, int messageLength, const char* title, int titleLength), {
    tavrelPage.showError(UTF8ToString(message, messageLength), UTF8ToString(title, titleLength));
});

// Copied as jsValue copies, so the C++ side frees both alike.
EM_JS(char*, jsDecimalSeparator, (), {
    var text = tavrelPage.decimalSeparator();
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// Refers to the exported tavrel_ functions by the underscored names Emscripten gives them.
EM_JS(void, jsConnect, (), {
    tavrelPage.connect({
        fat32Chosen: _tavrel_fat32Chosen,
        ntfsChosen: _tavrel_ntfsChosen,
        calculate: _tavrel_calculate,
        inputKeyPress: _tavrel_inputKeyPress
    });
});

namespace {

// The returned string copies up to the terminating zero before the unique_ptr is destroyed, so the
// buffer is freed only after the copy.
std::string ownedString(char* text)
{
    const std::unique_ptr<char, decltype(&std::free)> owner(text, &std::free);
    return text;
}

// The EM_JS functions take int lengths, so each size is narrowed here.
int length(std::string_view text)
{
    return static_cast<int>(text.size());
}

} // namespace

namespace ui::dom {

// The layout sheet reads the width from a custom property on Form1 named after the id. For
// example, Frame1 with 3000 sets --Frame1-width to 3000.
void setWidthTwips(std::string_view id, int widthTwips) { jsSetWidthTwips(id.data(), length(id), widthTwips); }

bool isChecked(std::string_view id) { return jsIsChecked(id.data(), length(id)) != 0; }
void check(std::string_view id) { jsCheck(id.data(), length(id)); }
bool isHidden(std::string_view id) { return jsIsHidden(id.data(), length(id)) != 0; }
void setHidden(std::string_view id, bool hidden) { jsSetHidden(id.data(), length(id), hidden); }

void focusUnlessPlaced(std::string_view id) { jsFocusUnlessPlaced(id.data(), length(id)); }

// The page's copy is freed once it is held in the returned std::string.
std::string value(std::string_view id) { return ownedString(jsValue(id.data(), length(id))); }

void setValue(std::string_view id, std::string_view text)
{
    jsSetValue(id.data(), length(id), text.data(), length(text));
}

void announce(std::string_view text) { jsAnnounce(text.data(), length(text)); }

void showError(std::string_view message, std::string_view title)
{
    jsShowError(message.data(), length(message), title.data(), length(title));
}

std::string decimalSeparator() { return ownedString(jsDecimalSeparator()); }

void connect() { jsConnect(); }

} // namespace ui::dom
