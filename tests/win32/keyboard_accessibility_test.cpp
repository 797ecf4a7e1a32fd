// What keyboard and screen-reader users meet in the Win32 window: Enter on
// the focused button, the focus kept over a minimise, the names oleacc
// gives each control, and the result said through UI Automation. Keys are
// posted to the focused control and go through the program's own message
// loop, where the dialog manager sees them.

#include "error_box_catcher.h"
#include "message_pump.h"

#include "main_window.h"
#include "ui_automation.h"

#include <gtest/gtest.h>

#include <oleacc.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using enum ui::ControlId;
using ui::ControlId;

// What the stand-in for UI Automation below was asked to say.
struct Notification {
    HWND window;
    int kind;
    int processing;
    std::wstring text;
    std::wstring activityId;
};
std::vector<Notification> notifications;

// A provider that only counts its references, for the one window it is for.
struct FakeProvider final : IUnknown {
    HWND window = nullptr;
    LONG references = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
};
FakeProvider provider;

HRESULT WINAPI fakeHostProviderFromHwnd(HWND window, IUnknown** result)
{
    provider.window = window;
    provider.AddRef();
    *result = &provider;
    return S_OK;
}

HRESULT WINAPI fakeRaiseNotificationEvent(IUnknown* from, int kind, int processing, BSTR text, BSTR activityId)
{
    notifications.push_back(
        {static_cast<FakeProvider*>(from)->window, kind, processing, std::wstring(text, SysStringLen(text)),
         std::wstring(activityId, SysStringLen(activityId))});
    return S_OK;
}

} // namespace

// Windows 10 (1709 on) as the window meets it, recording instead of speaking.
const win32::UiAutomationFunctions& win32::uiAutomationFunctions()
{
    static const UiAutomationFunctions recorder{fakeHostProviderFromHwnd, fakeRaiseNotificationEvent,
                                                SysAllocStringLen, SysFreeString};
    return recorder;
}

namespace {

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

class KeyboardAccessibilityTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool registered = win32::MainWindow::registerClass(GetModuleHandleW(nullptr));
        ASSERT_TRUE(registered);
        // As a screen reader's process has it, to ask oleacc for objects.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    static void TearDownTestSuite() { CoUninitialize(); }

    void SetUp() override
    {
        ASSERT_NE(window.handle(), nullptr);
        ShowWindow(window.handle(), SW_SHOWNORMAL);
        pump();
        notifications.clear();
        provider.references = 0;
        ASSERT_EQ(GetFocus(), handle(Option2));
    }

    void TearDown() override { EXPECT_EQ(provider.references, 0) << "a provider was not released"; }

    void pump() { pumpMessages(window.handle()); }

    HWND handle(ControlId id) const { return window.handle(id); }
    std::wstring text(ControlId id) const { return windowText(handle(id)); }
    bool isChecked(ControlId id) const { return SendMessageW(handle(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

    void type(std::wstring_view characters)
    {
        for (const wchar_t c : characters)
            PostMessageW(GetFocus(), WM_CHAR, c, 1);
        pump();
    }
    void press(UINT key)
    {
        const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
        PostMessageW(GetFocus(), WM_KEYDOWN, key, 1 | scanCode);
        PostMessageW(GetFocus(), WM_KEYUP, key, 1 | scanCode | ((KF_REPEAT | KF_UP) << 16));
        pump();
    }
    void pressTab(int times)
    {
        for (int i = 0; i < times; ++i)
            press(VK_TAB);
    }

    win32::MainWindow window{GetModuleHandleW(nullptr)};
    ErrorBoxCatcher errorBoxes;
};

struct EnterCase {
    const char* where;
    int tabs; // from the focus at start, on NTFS
    ControlId focus;
    std::wstring typed;
    std::wstring result;
    std::size_t errorBoxes;
};

// Enter calculates where Windows' dialogs have it do so, and once: in
// Text2, which takes the key itself, and on the focused push button.
TEST_F(KeyboardAccessibilityTest, EnterInText2OrOnTheFocusedButtonCalculatesOnce)
{
    const EnterCase cases[] = {
        {"in Text2", 1, Text2, L"2", L"2056", 0},
        {"on Command1", 2, Command1, L"2", L"2056", 0},
        {"in Text2, refused", 1, Text2, L"abc", L"", 1},
        {"on Command1, refused", 2, Command1, L"abc", L"", 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.where);
        SetWindowTextW(handle(Text1), L"");
        SetWindowTextW(handle(Text2), L"");
        SetFocus(handle(Option2));
        pressTab(1);
        type(row.typed);
        pressTab(row.tabs - 1);
        ASSERT_EQ(GetFocus(), handle(row.focus));
        press(VK_RETURN);
        EXPECT_EQ(text(Text1), row.result);
        EXPECT_EQ(text(Text2), row.typed);
        EXPECT_EQ(errorBoxes.take().size(), row.errorBoxes);
        // The focus stays where the key was pressed.
        EXPECT_EQ(GetFocus(), handle(row.focus));
    }
}

TEST_F(KeyboardAccessibilityTest, EnterOnTheFileSystemTheUnitOrInText1DoesNothing)
{
    // A calculation of this input would show a refusal.
    SetWindowTextW(handle(Text2), L"abc");
    const struct {
        int tabs;
        ControlId focus;
    } places[] = {{0, Option2}, {3, Text1}, {4, Option3}};
    for (const auto& place : places) {
        SCOPED_TRACE(ui::control(place.focus).name);
        SetFocus(handle(Option2));
        pressTab(place.tabs);
        ASSERT_EQ(GetFocus(), handle(place.focus));
        press(VK_RETURN);
        EXPECT_TRUE(errorBoxes.take().empty());
        EXPECT_EQ(text(Text1), L"");
        EXPECT_TRUE(isChecked(Option2));
        EXPECT_TRUE(isChecked(Option3));
    }
}

// Typing after a restore goes on in Text2, and an arrow key moves in the
// text instead of choosing another file system.
TEST_F(KeyboardAccessibilityTest, FocusSurvivesMinimiseAndRestore)
{
    pressTab(1);
    type(L"1");
    ASSERT_EQ(GetFocus(), handle(Text2));
    PostMessageW(window.handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    pump();
    ASSERT_TRUE(IsIconic(window.handle()));
    PostMessageW(window.handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    pump();
    ASSERT_FALSE(IsIconic(window.handle()));
    EXPECT_EQ(GetFocus(), handle(Text2));
    // Windows restores a window that stayed active (no other window to
    // activate) by focusing the form itself, which passes the focus on.
    SetFocus(window.handle());
    pump();
    EXPECT_EQ(GetFocus(), handle(Text2));
    press(VK_LEFT);
    type(L"0");
    press(VK_END);
    type(L"0");
    EXPECT_TRUE(isChecked(Option2));
    EXPECT_EQ(text(Text2), L"010");
    press(VK_RETURN);
    EXPECT_EQ(text(Text1), L"10245");
}

struct Heard {
    ControlId id;
    std::wstring name;
    std::wstring shortcut;
};

// oleacc's own objects: what any MSAA or UI Automation screen reader starts
// from. A text box is named by the label just before it in the dialog
// manager's order, and the button's mnemonic is its shortcut.
TEST_F(KeyboardAccessibilityTest, ScreenReadersHearEachControlAsShown)
{
    const Heard rows[] = {
        {Form1, L"Tavrel", L""},
        {Frame1, L"计算", L""},
        {Label3, L"文件系统：", L""},
        {Option1, L"FAT32", L""},
        {Option2, L"NTFS", L""},
        {Label4, L"期望分区大小（可输入小数）：", L""},
        {Text2, L"期望分区大小（可输入小数）：", L""},
        {Command1, L"计算(C)", L"Alt+C"},
        {Label1, L"计算结果：", L""},
        {Text1, L"计算结果：", L""},
        {Frame2, L"单位", L""},
        {Option3, L"GB", L""},
        {Option4, L"TB", L""},
        {Label6, L"MB", L""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(ui::control(row.id).name);
        const HWND control = row.id == Form1 ? window.handle() : handle(row.id);
        IAccessible* accessible = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&accessible)),
                  S_OK);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        BSTR shortcut = nullptr;
        accessible->get_accName(self, &name);
        accessible->get_accKeyboardShortcut(self, &shortcut);
        EXPECT_EQ(std::wstring(name, SysStringLen(name)), row.name);
        EXPECT_EQ(std::wstring(shortcut, SysStringLen(shortcut)), row.shortcut);
        SysFreeString(name);
        SysFreeString(shortcut);
        accessible->Release();
    }
}

// Each result is said once, with its unit, as the user's action completed.
TEST_F(KeyboardAccessibilityTest, AResultIsSaidWithItsUnit)
{
    pressTab(1);
    type(L"100");
    press(VK_RETURN);
    SetWindowTextW(handle(Text2), L"abc");
    press(VK_RETURN);
    errorBoxes.take();
    ASSERT_EQ(notifications.size(), 1u);
    EXPECT_EQ(notifications[0].window, window.handle());
    EXPECT_EQ(notifications[0].text, L"102407 MB");
    EXPECT_EQ(notifications[0].kind, 2);       // NotificationKind_ActionCompleted
    EXPECT_EQ(notifications[0].processing, 1); // NotificationProcessing_ImportantMostRecent
    EXPECT_FALSE(notifications[0].activityId.empty());
}

} // namespace
