// The page's entry: lays the form out, then hands the page's events to the
// presenter. The runtime stays after main returns, as the page does.

#include "dom.h"
#include "page_view.h"

#include "ui/presenter.h"

#include <emscripten/emscripten.h>

namespace {

ui::PageView view;
ui::Presenter presenter{view};

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tavrel_fat32Chosen() { presenter.onFat32Chosen(); }
EMSCRIPTEN_KEEPALIVE void tavrel_ntfsChosen() { presenter.onNtfsChosen(); }
EMSCRIPTEN_KEEPALIVE void tavrel_calculate() { presenter.onCalculate(); }
EMSCRIPTEN_KEEPALIVE int tavrel_inputKeyPress(int characterCode) { return presenter.onInputKeyPress(characterCode); }
EMSCRIPTEN_KEEPALIVE void tavrel_layOut() { view.layOut(); }

} // extern "C"

int main()
{
    view.layOut();
    view.focusFileSystem();
    ui::dom::forwardEvents();
}
