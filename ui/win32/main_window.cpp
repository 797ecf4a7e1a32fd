#include "main_window.h"

#include "accessibility.h"
#include "dpi.h"
#include "resource_ids.h"
#include "text.h"

#include "calc/number.h"
#include "ui/control_room.h"
#include "ui/font_scale.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace win32 {
namespace {

using ui::ControlId;
using ui::ControlKind;

constexpr wchar_t className[] = L"Tavrel.MainWindow";
constexpr DWORD formStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD formExStyle = 0;

// Control ids start above IDOK and IDCANCEL, which the dialog manager sends
// for Enter and Esc.
constexpr int firstDialogId = 100;

int dialogId(ControlId id) { return firstDialogId + static_cast<int>(id); }

std::optional<ControlId> controlAt(int dialogId)
{
    const int index = dialogId - firstDialogId;
    if (index < 0 || index >= static_cast<int>(ui::controls.size()))
        return std::nullopt;
    return ui::controls[static_cast<std::size_t>(index)].id;
}

// Frames are drawn as group boxes that are siblings of the controls they
// frame, not their parents: then every control is a direct child of the
// form, so the form gets each WM_COMMAND, and the dialog manager walks one
// list for Tab, in the table's order. A control's place on the form is its
// own place plus that of each frame around it.
constexpr POINT positionOnFormTwips(const ui::Control& c)
{
    POINT position{c.leftTwips, c.topTwips};
    for (ControlId id = c.container; id != ControlId::Form1; id = ui::control(id).container) {
        position.x += ui::control(id).leftTwips;
        position.y += ui::control(id).topTwips;
    }
    return position;
}

// A group is an option button run together with the option buttons before
// it in the same container; every other control stands alone, which ends
// the run before it.
bool startsGroup(std::size_t row)
{
    const ui::Control& c = ui::controls[row];
    const ui::Control& previous = ui::controls[row - 1];
    return !(c.kind == ControlKind::optionButton && previous.kind == ControlKind::optionButton &&
             previous.container == c.container);
}

struct WindowClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

WindowClass windowClassOf(ControlKind kind)
{
    switch (kind) {
    case ControlKind::frame:
        return {WC_BUTTONW, BS_GROUPBOX, 0};
    case ControlKind::label:
        return {WC_STATICW, SS_LEFT | SS_NOPREFIX, 0};
    case ControlKind::optionButton:
        // No WS_TABSTOP here: BM_SETCHECK gives it to the checked button of
        // each group, so Tab lands on the selection.
        return {WC_BUTTONW, BS_AUTORADIOBUTTON, 0};
    case ControlKind::textBox:
        return {WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
    case ControlKind::pushButton:
        return {WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON, 0};
    case ControlKind::form:
        break;
    }
    return {WC_STATICW, 0, 0};
}

HFONT messageFont(UINT dpi)
{
    LOGFONTW font{};
    return messageFontAt(dpi, font) ? CreateFontIndirectW(&font) : nullptr;
}

struct FontMeasure {
    double emPixels = 0;
    int lineHeight = 0;
};

// The font's em and line in pixels. A font asked for by character height
// has exactly that em; one asked for by cell height has its em below the
// cell, by the font's internal leading.
FontMeasure measureOf(HFONT font)
{
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    const bool measured = GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    if (!measured)
        return {};
    LOGFONTW asked{};
    const bool byCharacterHeight = GetObjectW(font, sizeof asked, &asked) == sizeof asked && asked.lfHeight < 0;
    const LONG em = byCharacterHeight ? -asked.lfHeight : metrics.tmHeight - metrics.tmInternalLeading;
    return {static_cast<double>(em), static_cast<int>(metrics.tmHeight)};
}

} // namespace

bool MainWindow::registerClass(HINSTANCE instance)
{
    // Loads the Common Controls 6 classes that the manifest asks for.
    const INITCOMMONCONTROLSEX commonControls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&commonControls);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_TAVREL), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_TAVREL), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = className;
    return RegisterClassExW(&windowClass) != 0;
}

MainWindow::MainWindow(HINSTANCE instance)
{
    for (const auto& c : ui::controls)
        widthTwips_[static_cast<std::size_t>(c.id)] = c.widthTwips;
    // The window sizes itself in WM_CREATE, once it knows its DPI.
    CreateWindowExW(formExStyle, className, toUtf16(ui::control(ControlId::Form1).text).c_str(), formStyle,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
}

MainWindow::~MainWindow()
{
    if (form_)
        DestroyWindow(form_);
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->form_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handleMessage(message, wParam, lParam);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return onCreate();
    case WM_ACTIVATE:
        onActivate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_MINIMIZE)
            saveFocus();
        return DefWindowProcW(form_, message, wParam, lParam);
    case WM_SETFOCUS:
        restoreFocus();
        return 0;
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_DPICHANGED:
        onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SETTINGCHANGE:
        onSettingChange(static_cast<UINT>(wParam));
        return DefWindowProcW(form_, message, wParam, lParam);
    case WM_DESTROY:
        onDestroy();
        return 0;
    case WM_NCDESTROY: {
        const LRESULT result = DefWindowProcW(form_, message, wParam, lParam);
        onNcDestroy();
        return result;
    }
    default:
        return DefWindowProcW(form_, message, wParam, lParam);
    }
}

LRESULT MainWindow::onCreate()
{
    dpi_ = dpiOf(form_);
    createControls();
    layout();
    return 0;
}

// Like a dialog, the window gives the focus back to the control that had it
// (after the error box, or a minimise, say) instead of keeping it itself.
void MainWindow::onActivate(bool active)
{
    if (active)
        restoreFocus();
    else
        saveFocus();
}

void MainWindow::saveFocus()
{
    const HWND focus = GetFocus();
    if (focus && IsChild(form_, focus))
        lastFocus_ = focus;
}

// A minimised window keeps the focus itself, for its system menu.
void MainWindow::restoreFocus()
{
    if (IsIconic(form_))
        return;
    SetFocus(lastFocus_ ? lastFocus_ : GetNextDlgTabItem(form_, nullptr, FALSE));
}

void MainWindow::onCommand(int dialogId, int notification)
{
    const auto id = controlAt(dialogId);
    if (!id || notification != BN_CLICKED)
        return;
    // An option button reports every click; only one that selects it counts.
    switch (*id) {
    case ControlId::Option1:
        if (isSelected(ControlId::Option1))
            presenter_.onFat32Chosen();
        break;
    case ControlId::Option2:
        if (isSelected(ControlId::Option2))
            presenter_.onNtfsChosen();
        break;
    case ControlId::Command1:
        presenter_.onCalculate();
        break;
    default:
        break;
    }
}

// Windows suggests the window's place and size on the new monitor; taking
// both keeps the window from moving back and forth between two monitors.
void MainWindow::onDpiChanged(UINT dpi, const RECT& suggested)
{
    dpi_ = dpi;
    refreshFont();
    placeControls();
    SetWindowPos(form_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(form_, nullptr, TRUE);
}

// The user chose another message font, as "make text bigger" does.
void MainWindow::onSettingChange(UINT setting)
{
    if (setting != SPI_SETNONCLIENTMETRICS)
        return;
    fontDpi_ = 0;
    layout();
}

void MainWindow::onDestroy() { PostQuitMessage(0); }

void MainWindow::onNcDestroy()
{
    SetWindowLongPtrW(form_, GWLP_USERDATA, 0);
    form_ = nullptr;
    controls_ = {};
}

// Row by row, so that the dialog manager's Tab order is the table's.
void MainWindow::createControls()
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(form_, GWLP_HINSTANCE));
    for (std::size_t row = 1; row < ui::controls.size(); ++row) {
        const ui::Control& c = ui::controls[row];
        const WindowClass windowClass = windowClassOf(c.kind);
        const DWORD style = WS_CHILD | WS_VISIBLE | windowClass.style | (startsGroup(row) ? WS_GROUP : 0);
        const HWND control = CreateWindowExW(windowClass.exStyle, windowClass.name, toUtf16(c.text).c_str(), style,
                                             0, 0, 0, 0, form_, reinterpret_cast<HMENU>(INT_PTR{dialogId(c.id)}),
                                             instance, nullptr);
        controls_[row] = control;
        if (c.kind == ControlKind::optionButton)
            SendMessageW(control, BM_SETCHECK, c.selectedAtStart ? BST_CHECKED : BST_UNCHECKED, 0);
        if (c.kind == ControlKind::textBox)
            SendMessageW(control, EM_SETLIMITTEXT, 0, 0); // 0: as long as Windows allows
    }
    SetWindowSubclass(handle(ControlId::Text2), inputBoxProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void MainWindow::layout()
{
    refreshFont();
    placeControls();
    sizeWindow();
    InvalidateRect(form_, nullptr, TRUE);
}

// The factor comes from the font the controls will draw with, once per
// font; the controls' own texts and states stay as they are.
void MainWindow::refreshFont()
{
    if (fontDpi_ == dpi_)
        return;
    // The old font goes only once no control draws with it.
    const FontHandle previousFont = std::exchange(font_, FontHandle(messageFont(dpi_)));
    fontDpi_ = dpi_;
    const FontMeasure measure = font_ ? measureOf(font_.get()) : FontMeasure{};
    fontFactor_ = ui::fontFactor(measure.emPixels, static_cast<int>(dpi_));
    lineHeight_ = measure.lineHeight;
    for (std::size_t row = 1; row < ui::controls.size(); ++row)
        SendMessageW(controls_[row], WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

int MainWindow::pixels(int twips) const { return ui::twipsToPixels(twips, static_cast<int>(dpi_), fontFactor_); }

// Edges round where they fall on the form, so a control that ends where its
// frame ends still does at every DPI and factor.
void MainWindow::placeControl(std::size_t row)
{
    const ui::Control& c = ui::controls[row];
    const POINT position = positionOnFormTwips(c);
    const int left = pixels(position.x);
    const int top = pixels(position.y);
    int bottom = pixels(position.y + c.heightTwips);
    // A label writes from its top, so one lower than its font's line (Label1
    // is 14 px at the design font) would cut the feet of its characters; it
    // grows down to the line where nothing is below it.
    if (c.kind == ControlKind::label)
        bottom = std::clamp(top + lineHeight_, bottom, pixels(position.y - c.topTwips + ui::roomDownTwips(c)));
    SetWindowPos(controls_[row], nullptr, left, top, right(row) - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A control that reaches into its right neighbour in the table (Option3
// 15 twips into Option4, 1 px at 96 dpi) reaches no further at a larger
// font: the overlap grows with the DPI only, so its two edges, rounded
// apart, cannot push it into the neighbour's text.
int MainWindow::right(std::size_t row) const
{
    const ui::Control& c = ui::controls[row];
    const int formLeft = positionOnFormTwips(c).x - c.leftTwips;
    const int edge = pixels(formLeft + c.leftTwips + widthTwips_[row]);
    const int roomRight = ui::roomRightTwips(c);
    const int overlapTwips = c.leftTwips + widthTwips_[row] - roomRight;
    if (overlapTwips <= 0)
        return edge;
    return std::min(edge, pixels(formLeft + roomRight) + ui::twipsToPixels(overlapTwips, static_cast<int>(dpi_), 1));
}

void MainWindow::placeControls()
{
    for (std::size_t row = 1; row < ui::controls.size(); ++row)
        placeControl(row);
}

void MainWindow::sizeWindow()
{
    const RECT client{0, 0, pixels(clientWidthTwips_), pixels(ui::control(ControlId::Form1).heightTwips)};
    const RECT outer = windowRectAround(client, formStyle, formExStyle, dpi_);
    SetWindowPos(form_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK MainWindow::inputBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR self)
{
    switch (message) {
    case WM_GETDLGCODE:
        // Enter belongs to the box, not to the dialog manager's default button.
        if (wParam == VK_RETURN)
            return DefSubclassProc(box, message, wParam, lParam) | DLGC_WANTMESSAGE;
        break;
    case WM_CHAR:
        if (reinterpret_cast<MainWindow*>(self)->presenter_.onInputKeyPress(static_cast<int>(wParam)))
            return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, inputBoxProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

bool MainWindow::isSelected(ControlId optionButton) const
{
    return SendMessageW(handle(optionButton), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::select(ControlId optionButton)
{
    const ControlId container = ui::control(optionButton).container;
    for (const auto& c : ui::controls) {
        if (c.kind == ControlKind::optionButton && c.container == container)
            SendMessageW(handle(c.id), BM_SETCHECK, c.id == optionButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

bool MainWindow::isVisible(ControlId id) const
{
    // The control's own flag: IsWindowVisible would also ask the form.
    return (GetWindowLongW(handle(id), GWL_STYLE) & WS_VISIBLE) != 0;
}

void MainWindow::setVisible(ControlId id, bool visible) { ShowWindow(handle(id), visible ? SW_SHOWNA : SW_HIDE); }

// A file-system click changes two frames and the window: each moves alone,
// and nothing else is laid out again.
void MainWindow::setWidth(ControlId frame, int widthTwips)
{
    const auto row = static_cast<std::size_t>(frame);
    widthTwips_[row] = widthTwips;
    placeControl(row);
}

void MainWindow::setFormClientWidth(int widthTwips)
{
    clientWidthTwips_ = widthTwips;
    sizeWindow();
}

std::string MainWindow::text(ControlId textBox) const
{
    const HWND box = handle(textBox);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(box)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(box, text.data(), static_cast<int>(text.size()))));
    return toUtf8(text);
}

void MainWindow::setText(ControlId textBox, std::string_view text)
{
    SetWindowTextW(handle(textBox), toUtf16(text).c_str());
}

void MainWindow::announce(std::string_view text)
{
    win32::announce(form_, toUtf16(text));
}

void MainWindow::showError(std::string_view message, std::string_view title)
{
    MessageBoxW(form_, toUtf16(message).c_str(), toUtf16(title).c_str(), MB_OK | MB_ICONERROR);
}

calc::NumberFormat MainWindow::numberFormat() const
{
    // Up to three characters and the terminator; nothing when the call fails.
    wchar_t separator[4] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4);
    return calc::numberFormatFor(toUtf8(std::wstring_view(separator, length > 0 ? length - 1 : 0)));
}

} // namespace win32
