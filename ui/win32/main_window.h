#pragma once

#include "ui/main_view.h"
#include "ui/presenter.h"

#include <windows.h>

#include <array>
#include <memory>
#include <type_traits>

namespace win32 {

// Form1 as a Win32 window, built from the control table. It shows what the
// presenter says and tells it what the user did; it decides nothing.
class MainWindow final : public ui::MainView {
public:
    // Once per process, before the first window; false when Windows refuses.
    static bool registerClass(HINSTANCE instance);

    // Creates the window and its controls, hidden; handle() is null when
    // Windows refuses.
    explicit MainWindow(HINSTANCE instance);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND handle() const { return form_; }
    HWND handle(ui::ControlId id) const { return controls_[static_cast<std::size_t>(id)]; }

    bool isSelected(ui::ControlId optionButton) const override;
    void select(ui::ControlId optionButton) override;
    bool isVisible(ui::ControlId id) const override;
    void setVisible(ui::ControlId id, bool visible) override;
    void setWidth(ui::ControlId frame, int widthTwips) override;
    void setFormClientWidth(int widthTwips) override;
    std::string text(ui::ControlId textBox) const override;
    void setText(ui::ControlId textBox, std::string_view text) override;
    void announce(std::string_view text) override;
    void showError(std::string_view message, std::string_view title) override;
    calc::NumberFormat numberFormat() const override;

private:
    struct FontDeleter {
        void operator()(HFONT font) const { DeleteObject(font); }
    };
    using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK inputBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR subclassId, DWORD_PTR self);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT onCreate();
    void onActivate(bool active);
    void saveFocus();
    void restoreFocus();
    void onCommand(int dialogId, int notification);
    void onDpiChanged(UINT dpi, const RECT& suggested);
    void onSettingChange(UINT setting);
    void onDestroy();
    void onNcDestroy();

    void createControls();
    // Places every control and sizes the window for the current DPI, in the
    // message font at that DPI, grown by that font's factor.
    void layout();
    // Takes the message font afresh when the DPI or the font has changed.
    void refreshFont();
    void placeControl(std::size_t row);
    // The control's right edge on the form, in pixels.
    int right(std::size_t row) const;
    void placeControls();
    void sizeWindow();
    int pixels(int twips) const;

    HWND form_ = nullptr;
    std::array<HWND, ui::controls.size()> controls_{};
    std::array<int, ui::controls.size()> widthTwips_{};
    int clientWidthTwips_ = ui::formClientWidthTwips;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    UINT fontDpi_ = 0; // 0: the font is to be taken afresh
    double fontFactor_ = 1;
    int lineHeight_ = 0;
    FontHandle font_;
    HWND lastFocus_ = nullptr;
    ui::Presenter presenter_{*this};
};

} // namespace win32
