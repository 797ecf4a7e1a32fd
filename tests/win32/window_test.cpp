#include "error_box_catcher.h"
#include "message_pump.h"

#include "main_window.h"
#include "text.h"

#include "calc/outcome.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using enum ui::ControlId;
using ui::ControlId;

const std::wstring errorTitle = L"出错了！";

std::wstring shownRefusal(calc::Refusal reason)
{
    return win32::toUtf16(calc::refusalMessage(reason));
}

// Wine gives every window the screen's DPI.
int screenDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// While it lives, every edit control this thread creates is watched from
// below: it sees the characters that reach the control's own procedure,
// after the window's subclass has taken what it consumes.
class EditControlSpy {
public:
    EditControlSpy() : hook_(SetWindowsHookExW(WH_CBT, onCreate, nullptr, GetCurrentThreadId())) {}
    ~EditControlSpy()
    {
        UnhookWindowsHookEx(hook_);
        received_.clear();
    }
    EditControlSpy(const EditControlSpy&) = delete;
    EditControlSpy& operator=(const EditControlSpy&) = delete;

    // The characters the edit control itself received since the last call.
    std::wstring take(HWND edit) { return std::exchange(received_[edit].characters, {}); }

private:
    struct Watched {
        WNDPROC procedure = nullptr;
        std::wstring characters;
    };

    // Before the window has a chance to subclass it, the spy puts itself
    // under the control's procedure.
    static LRESULT CALLBACK onCreate(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto created = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        if (code == HCBT_CREATEWND && GetClassNameW(created, className, 16) && lstrcmpiW(className, WC_EDITW) == 0)
            received_[created].procedure = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(created, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc)));
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static LRESULT CALLBACK editProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
    {
        Watched& watched = received_[edit];
        if (message == WM_CHAR)
            watched.characters += static_cast<wchar_t>(wParam);
        return CallWindowProcW(watched.procedure, edit, message, wParam, lParam);
    }

    HHOOK hook_;
    static inline std::map<HWND, Watched> received_;
};

// Sets the user's decimal symbol, as in the Region settings, while it lives.
class UserDecimalSeparator {
public:
    explicit UserDecimalSeparator(const std::wstring& separator)
    {
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_, 4);
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator.c_str());
    }
    ~UserDecimalSeparator() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved_); }
    UserDecimalSeparator(const UserDecimalSeparator&) = delete;
    UserDecimalSeparator& operator=(const UserDecimalSeparator&) = delete;

private:
    wchar_t saved_[4] = {};
};

// The window as the user meets it: shown, and fed through the program's own
// message loop. Keys are posted to the focused control as the keyboard
// queues them; TranslateMessage and the dialog manager do the rest.
class WindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const bool registered = win32::MainWindow::registerClass(GetModuleHandleW(nullptr));
        ASSERT_TRUE(registered);
    }

    void SetUp() override { showAs({SW_SHOWNORMAL}); }

    // Shows the window with each command in turn, as the program or the
    // user would.
    void showAs(const std::vector<int>& showCommands)
    {
        ASSERT_NE(window.handle(), nullptr);
        for (const int command : showCommands) {
            ShowWindow(window.handle(), command);
            pump();
        }
    }

    void pump() { pumpMessages(window.handle()); }

    HWND handle(ControlId id) const { return window.handle(id); }
    std::wstring text(ControlId id) const { return windowText(handle(id)); }
    bool isChecked(ControlId id) const { return SendMessageW(handle(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    int pixels(int twips) const { return MulDiv(twips, screenDpi(), 1440); }
    int clientWidth() const
    {
        RECT client{};
        GetClientRect(window.handle(), &client);
        return client.right;
    }
    int width(ControlId id) const
    {
        RECT bounds{};
        GetWindowRect(handle(id), &bounds);
        return bounds.right - bounds.left;
    }

    void click(ControlId id)
    {
        SendMessageW(handle(id), BM_CLICK, 0, 0);
        pump();
    }
    void focus(ControlId id)
    {
        SetFocus(handle(id));
        pump();
    }
    void type(std::wstring_view characters)
    {
        for (const wchar_t c : characters)
            PostMessageW(GetFocus(), WM_CHAR, c, 1);
        pump();
    }
    void press(UINT key) { postKey(key, WM_KEYDOWN, WM_KEYUP, 0); }
    void pressWithAlt(UINT key) { postKey(key, WM_SYSKEYDOWN, WM_SYSKEYUP, KF_ALTDOWN << 16); }
    // Clears Text2 and types into it, as the user would.
    void enterInput(std::wstring_view input)
    {
        SetWindowTextW(handle(Text2), L"");
        focus(Text2);
        type(input);
    }

    // Made before the window, so it watches the window's edit controls.
    EditControlSpy edits;
    win32::MainWindow window{GetModuleHandleW(nullptr)};
    ErrorBoxCatcher errorBoxes;

private:
    void postKey(UINT key, UINT down, UINT up, LPARAM flags)
    {
        const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
        const LPARAM released = (KF_REPEAT | KF_UP) << 16;
        PostMessageW(GetFocus(), down, key, 1 | scanCode | flags);
        PostMessageW(GetFocus(), up, key, 1 | scanCode | flags | released);
        pump();
    }
};

TEST_F(WindowTest, StartsInTheNtfsLayoutWithGbAndEmptyBoxes)
{
    EXPECT_TRUE(isChecked(Option2));
    EXPECT_FALSE(isChecked(Option1));
    EXPECT_TRUE(isChecked(Option3));
    EXPECT_FALSE(isChecked(Option4));
    EXPECT_TRUE(IsWindowVisible(handle(Option4)));
    EXPECT_EQ(text(Text1), L"");
    EXPECT_EQ(text(Text2), L"");
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_EQ(client.right, pixels(4995));
    EXPECT_EQ(client.bottom, pixels(3045));
    EXPECT_EQ(GetFocus(), handle(Option2));
}

struct FirstShow {
    const char* name;
    std::vector<int> showCommands;
};

void PrintTo(const FirstShow& show, std::ostream* out) { *out << show.name; }

// The ways the window can first come into view: as a double-click starts
// it, and from a shortcut set to start it minimised, restored later.
class FirstShowTest : public WindowTest, public testing::WithParamInterface<FirstShow> {
protected:
    void SetUp() override { showAs(GetParam().showCommands); }
};

INSTANTIATE_TEST_SUITE_P(WindowTest, FirstShowTest,
                         testing::Values(FirstShow{"Shown", {SW_SHOWNORMAL}},
                                         FirstShow{"MinimisedThenRestored", {SW_SHOWMINNOACTIVE, SW_RESTORE}},
                                         FirstShow{"MinimisedActiveThenRestored", {SW_SHOWMINIMIZED, SW_RESTORE}}),
                         [](const auto& info) { return std::string(info.param.name); });

// As in a dialog, the focus starts on the selected button of the first
// group, so a Space pressed before anything else leaves NTFS chosen.
TEST_P(FirstShowTest, FocusStartsOnTheSelectedFileSystemAndSpaceKeepsIt)
{
    EXPECT_EQ(GetFocus(), handle(Option2));
    press(VK_SPACE);
    EXPECT_TRUE(isChecked(Option2));
    EXPECT_FALSE(isChecked(Option1));
    EXPECT_TRUE(IsWindowVisible(handle(Option4)));
    EXPECT_EQ(clientWidth(), pixels(4995));
}

TEST_F(WindowTest, ShowsItsTextsInChinese)
{
    EXPECT_EQ(windowText(window.handle()), L"Tavrel");
    const struct {
        ControlId id;
        std::wstring text;
    } rows[] = {
        {Frame1, L"计算"},
        {Label3, L"文件系统："},
        {Label4, L"期望分区大小（可输入小数）："},
        {Command1, L"计算(&C)"},
        {Label1, L"计算结果："},
        {Frame2, L"单位"},
        {Label6, L"MB"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(text(row.id), row.text);
}

// At the screen's DPI, which under Wine is every window's.
TEST_F(WindowTest, WritesInTheUsersMessageFont)
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    for (const auto& c : ui::controls) {
        if (c.id == Form1)
            continue;
        LOGFONTW font{};
        const auto handleOfFont = reinterpret_cast<HFONT>(SendMessageW(handle(c.id), WM_GETFONT, 0, 0));
        ASSERT_NE(handleOfFont, nullptr) << c.name;
        GetObjectW(handleOfFont, sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, metrics.lfMessageFont.lfFaceName) << c.name;
        EXPECT_EQ(font.lfHeight, metrics.lfMessageFont.lfHeight) << c.name;
    }
}

TEST_F(WindowTest, CanBeMinimisedButNeitherMaximisedNorResized)
{
    const auto style = GetWindowLongW(window.handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
}

TEST_F(WindowTest, TextBoxesTakeLongPastesAndTheInputIsRefusedCleanly)
{
    // Past an edit control's default limit of 30000 characters.
    const std::wstring longInput(40000, L'9');
    for (const ControlId box : {Text1, Text2}) {
        focus(box);
        SendMessageW(handle(box), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(longInput.c_str()));
        EXPECT_EQ(text(box).size(), longInput.size()) << ui::control(box).name;
    }
    press(VK_RETURN);
    const std::vector<CaughtBox> boxes = errorBoxes.take();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, shownRefusal(calc::Refusal::illegalInput));
}

TEST_F(WindowTest, TabVisitsTheControlsInTheirOrder)
{
    focus(Option2);
    for (const ControlId next : {Text2, Command1, Text1, Option3, Option2}) {
        press(VK_TAB);
        EXPECT_EQ(GetFocus(), handle(next)) << ui::control(next).name;
    }
}

TEST_F(WindowTest, TabLandsOnTheSelectedFileSystem)
{
    click(Option1);
    focus(Option3);
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), handle(Option1));
}

TEST_F(WindowTest, FramesHoldTheirControlsInBothLayouts)
{
    for (const ControlId fileSystem : {Option2, Option1}) {
        click(fileSystem);
        for (const auto& c : ui::controls) {
            if (c.container == Form1 || !IsWindowVisible(handle(c.id)))
                continue;
            RECT inner{};
            RECT frame{};
            GetWindowRect(handle(c.id), &inner);
            GetWindowRect(handle(c.container), &frame);
            EXPECT_TRUE(inner.left > frame.left && inner.top > frame.top && inner.right <= frame.right &&
                        inner.bottom <= frame.bottom)
                << c.name << " in " << ui::control(c.container).name << " after " << ui::control(fileSystem).name;
        }
    }
}

struct LayoutCase {
    const char* what;
    std::vector<ControlId> clicks;
    bool tbVisible;
    int clientWidthTwips;
    int frame1WidthTwips;
    int frame2WidthTwips;
};

TEST_F(WindowTest, FileSystemChoiceReshapesTheWindowAndKeepsGb)
{
    const LayoutCase cases[] = {
        {"FAT32", {Option1}, false, 4335, 4095, 735},
        {"FAT32 then NTFS", {Option1, Option2}, true, 4995, 4575, 1335},
        {"TB, FAT32, NTFS", {Option4, Option1, Option2}, true, 4995, 4575, 1335},
        {"NTFS again", {Option2}, true, 4995, 4575, 1335},
    };
    for (const auto& layout : cases) {
        SCOPED_TRACE(layout.what);
        click(Option2);
        click(Option3);
        for (const ControlId option : layout.clicks)
            click(option);
        EXPECT_EQ(IsWindowVisible(handle(Option4)) != FALSE, layout.tbVisible);
        // Whichever way the user went, GB is the unit afterwards.
        EXPECT_TRUE(isChecked(Option3));
        EXPECT_FALSE(isChecked(Option4));
        EXPECT_EQ(clientWidth(), pixels(layout.clientWidthTwips));
        EXPECT_EQ(width(Frame1), pixels(layout.frame1WidthTwips));
        EXPECT_EQ(width(Frame2), pixels(layout.frame2WidthTwips));
    }
}

TEST_F(WindowTest, ArrowKeyChoosesFat32)
{
    focus(Option2);
    press(VK_UP);
    EXPECT_TRUE(isChecked(Option1));
    EXPECT_FALSE(IsWindowVisible(handle(Option4)));
    EXPECT_EQ(clientWidth(), pixels(4335));
}

struct EnterCase {
    ControlId fileSystem;
    ControlId unit;
    std::wstring typed;
    std::wstring result;
    std::wstring decimalSeparator = L".";
};

TEST_F(WindowTest, EnterInText2CalculatesAndIsConsumed)
{
    const EnterCase cases[] = {
        {Option2, Option3, L"100", L"102407"},
        {Option2, Option4, L"1", L"1048579"},
        {Option1, Option3, L"1.1", L"1126.8"},
        // Full-width digits, as a Chinese input method may type them.
        {Option2, Option3, L"１００", L"102407"},
        // The decimal symbol of the user's Region settings, read at each
        // calculation; one that is part of a number, or longer than one
        // character, leaves the full stop.
        {Option1, Option3, L"1,1", L"1126,8", L","},
        {Option2, Option4, L"0,5", L"524294", L","},
        {Option1, Option3, L"1\x066B" L"1", L"1126\x066B" L"8", L"\x066B"},
        {Option1, Option3, L"1.1", L"1126.8", L"-"},
        {Option1, Option3, L"1.1", L"1126.8", L" "},
        {Option1, Option3, L"1.1", L"1126.8", L",,"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << ui::control(row.fileSystem).name << " "
                                        << win32::toUtf8(row.typed) << " " << win32::toUtf8(row.decimalSeparator));
        const UserDecimalSeparator separator(row.decimalSeparator);
        SetWindowTextW(handle(Text1), L"");
        click(row.fileSystem);
        click(row.unit);
        enterInput(row.typed);
        press(VK_RETURN);
        EXPECT_EQ(text(Text1), row.result);
        // The edit control got the typed characters, and not the Enter.
        EXPECT_EQ(edits.take(handle(Text2)), row.typed);
        EXPECT_EQ(text(Text2), row.typed);
        EXPECT_TRUE(errorBoxes.take().empty());
    }
}

TEST_F(WindowTest, EnterInText1DoesNotCalculate)
{
    enterInput(L"abc");
    focus(Text1);
    type(L"5");
    press(VK_RETURN);
    EXPECT_EQ(text(Text1), L"5");
    EXPECT_TRUE(errorBoxes.take().empty());
}

TEST_F(WindowTest, AltCCalculatesLikeTheButton)
{
    click(Option1);
    enterInput(L"10");
    pressWithAlt('C');
    EXPECT_EQ(text(Text1), L"10276");
    EXPECT_EQ(text(Text2), L"10");
}

struct RefusalCase {
    ControlId fileSystem;
    ControlId unit;
    std::wstring good;
    std::wstring goodResult;
    std::wstring bad;
    std::wstring message;
};

TEST_F(WindowTest, RefusalShowsTheErrorBoxAndKeepsTheEarlierResult)
{
    const RefusalCase cases[] = {
        {Option2, Option3, L"100", L"102407", L"abc", shownRefusal(calc::Refusal::illegalInput)},
        {Option1, Option3, L"32", L"32892", L"32.0001", shownRefusal(calc::Refusal::overFat32Limit)},
        {Option2, Option4, L"2", L"2097158", L"3", shownRefusal(calc::Refusal::overNtfsLimit)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.bad.size());
        click(row.fileSystem);
        click(row.unit);
        enterInput(row.good);
        press(VK_RETURN);
        enterInput(row.bad);
        press(VK_RETURN);

        const std::vector<CaughtBox> boxes = errorBoxes.take();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, errorTitle);
        EXPECT_EQ(boxes[0].message, row.message);
        EXPECT_EQ(boxes[0].owner, window.handle());
        EXPECT_TRUE(boxes[0].hasErrorIcon);
        EXPECT_EQ(boxes[0].buttonCount, 1);
        EXPECT_EQ(text(Text1), row.goodResult);
        // The user can correct the input straight away.
        EXPECT_EQ(GetFocus(), handle(Text2));
    }
}

TEST_F(WindowTest, FollowsAChangeOfDpi)
{
    const auto fontHeight = [this] {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(handle(Label4), WM_GETFONT, 0, 0)), sizeof font, &font);
        return std::abs(font.lfHeight);
    };
    const long heightAt96 = fontHeight();
    const auto at144 = [](int twips) { return MulDiv(twips, 144, 1440); };
    // Windows suggests the window grown by the DPI's ratio, at a place on
    // the new monitor, which the window takes whole.
    RECT suggested{0, 0, at144(4995), at144(3045)};
    AdjustWindowRectEx(&suggested, static_cast<DWORD>(GetWindowLongW(window.handle(), GWL_STYLE)), FALSE, 0);
    OffsetRect(&suggested, 200 - suggested.left, 100 - suggested.top);
    // Not where the window already is, or a window that kept its place
    // would pass.
    RECT before{};
    GetWindowRect(window.handle(), &before);
    ASSERT_FALSE(before.left == suggested.left && before.top == suggested.top);
    SendMessageW(window.handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    pump();
    RECT placed{};
    GetWindowRect(window.handle(), &placed);
    EXPECT_EQ(placed.left, 200);
    EXPECT_EQ(placed.top, 100);
    EXPECT_EQ(clientWidth(), at144(4995));
    EXPECT_EQ(width(Frame1), at144(4575));
    EXPECT_GT(fontHeight(), heightAt96);

    click(Option1);
    EXPECT_EQ(clientWidth(), at144(4335));
    EXPECT_EQ(width(Frame2), at144(735));
}

} // namespace
