#include "dom.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

// Every text crosses as UTF-8 with its length, as std::string_view holds it.
// Strings coming back are malloc'ed by the page and freed by ownedString.

EM_JS(void, jsPlace, (const char* id, int idLength, int left, int top, int width, int height), {
    var style = document.getElementById(UTF8ToString(id, idLength)).style;
    style.left = left + "px";
    style.top = top + "px";
    style.width = width + "px";
    style.height = height + "px";
});

EM_JS(void, jsSetFontPixels, (double pixels), {
    document.documentElement.style.setProperty("--font", pixels + "px");
});

EM_JS(double, jsPageFontPixels, (), {
    return parseFloat(getComputedStyle(document.documentElement).fontSize);
});

EM_JS(int, jsAvailableWidthPixels, (), {
    return document.documentElement.clientWidth;
});

EM_JS(int, jsIsChecked, (const char* id, int idLength), {
    return document.getElementById(UTF8ToString(id, idLength)).control.checked;
});

EM_JS(void, jsCheck, (const char* id, int idLength), {
    document.getElementById(UTF8ToString(id, idLength)).control.checked = true;
});

EM_JS(int, jsIsHidden, (const char* id, int idLength), {
    return document.getElementById(UTF8ToString(id, idLength)).hidden;
});

EM_JS(void, jsSetHidden, (const char* id, int idLength, int hidden), {
    document.getElementById(UTF8ToString(id, idLength)).hidden = !!hidden;
});

EM_JS(void, jsFocus, (const char* id, int idLength), {
    var element = document.getElementById(UTF8ToString(id, idLength));
    (element.control || element).focus({focusVisible: true});
});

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

// A new text node each time, so that the same result twice is said twice.
EM_JS(void, jsAnnounce, (const char* text, int textLength), {
    document.getElementById("announcement").replaceChildren(UTF8ToString(text, textLength));
});

EM_JS(void, jsShowError, (const char* message, int messageLength, const char* title, int titleLength), {
    document.getElementById("errorMessage").textContent = UTF8ToString(message, messageLength);
    document.getElementById("errorTitle").textContent = UTF8ToString(title, titleLength);
    // The result already said leaves the live region: coming back into the
    // tree as the box closes, it would be said again.
    document.getElementById("announcement").replaceChildren();
    document.getElementById("errorBox").showModal();
});

EM_JS(char*, jsDecimalSeparator, (), {
    var parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
    var separator = parts.find(function(part) { return part.type == "decimal"; });
    var text = separator ? separator.value : "";
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

EM_JS(void, jsForwardEvents, (), {
    function on(id, type, handler) { document.getElementById(id).addEventListener(type, handler); }
    // An option button"s Click comes when it becomes selected.
    on("Option1", "change", function() { _tavrel_fat32Chosen(); });
    on("Option2", "change", function() { _tavrel_ntfsChosen(); });
    on("Command1", "click", function() { _tavrel_calculate(); });
    on("Text2", "keydown", function(event) {
        // Keys that end an input method"s composition belong to it.
        if (event.isComposing || event.keyCode == 229)
            return;
        // The character the key types; Enter, on keyboards and keypads, a carriage return.
        var code = event.key == "Enter" ? 13 : Array.from(event.key).length == 1 ? event.key.codePointAt(0) : 0;
        if (code && _tavrel_inputKeyPress(code))
            event.preventDefault();
    });
    // Closing the box gives the focus back to where it was, as the platform does.
    on("errorOk", "click", function() { document.getElementById("errorBox").close(); });
    window.addEventListener("resize", function() { _tavrel_layOut(); });
    document.documentElement.classList.add("ready");
    performance.mark("tavrel-ready");
});

namespace {

std::string ownedString(char* text)
{
    const std::unique_ptr<char, decltype(&std::free)> owner(text, &std::free);
    return text;
}

int length(std::string_view text)
{
    return static_cast<int>(text.size());
}

} // namespace

namespace ui::dom {

void place(std::string_view id, Box box)
{
    jsPlace(id.data(), length(id), box.left, box.top, box.width, box.height);
}

void setFontPixels(double pixels) { jsSetFontPixels(pixels); }
double pageFontPixels() { return jsPageFontPixels(); }
int availableWidthPixels() { return jsAvailableWidthPixels(); }

bool isChecked(std::string_view id) { return jsIsChecked(id.data(), length(id)) != 0; }
void check(std::string_view id) { jsCheck(id.data(), length(id)); }
bool isHidden(std::string_view id) { return jsIsHidden(id.data(), length(id)) != 0; }
void setHidden(std::string_view id, bool hidden) { jsSetHidden(id.data(), length(id), hidden); }

void focus(std::string_view id) { jsFocus(id.data(), length(id)); }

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

void forwardEvents() { jsForwardEvents(); }

} // namespace ui::dom
