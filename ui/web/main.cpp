// The page's entry. The layout sheet has shown the form already and the user
// may have used it: a file system chosen before now is laid out as a click
// would have; then the page's events go to the presenter. The runtime stays
// after main returns, as the page does.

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

} // extern "C"

int main()
{
    if (view.isSelected(ui::ControlId::Option1))
        presenter.onFat32Chosen();
    view.focusFileSystem();
    ui::dom::connect();
}
