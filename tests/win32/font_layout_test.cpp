// The Win32 window at larger message fonts, as "make text bigger" sets
// them: it grows by one factor, and every text fits its control without
// running into another. The message font is changed for this Wine session
// only (never written to the prefix's registry) and put back afterwards.

#include "main_window.h"
#include "message_pump.h"

#include "ui/control_room.h"
#include "ui/controls.h"
#include "ui/font_scale.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

namespace {

using enum ui::ControlId;
using ui::ControlId;
using ui::ControlKind;

std::wstring windowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

NONCLIENTMETRICSW currentMetrics()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics;
}

// For this session only: without SPIF_UPDATEINIFILE Wine keeps the change
// out of the prefix's registry.
void setMessageFontHeight(const NONCLIENTMETRICSW& base, LONG height)
{
    NONCLIENTMETRICSW metrics = base;
    metrics.lfMessageFont.lfHeight = height;
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
}

// How a text is drawn in a control's font: its advance, its line, and the
// ink of its glyphs from the top of that line.
struct TextMeasure {
    SIZE extent{};
    TEXTMETRICW line{};
    int inkTop = 0;
    int inkBottom = 0;
};

TextMeasure measure(HWND control, const std::wstring& text)
{
    TextMeasure m;
    const HDC dc = GetDC(control);
    const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &m.extent);
    GetTextMetricsW(dc, &m.line);
    m.inkTop = m.line.tmHeight;
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    for (const wchar_t c : text) {
        GLYPHMETRICS glyph{};
        if (GetGlyphOutlineW(dc, c, GGO_METRICS, &glyph, 0, nullptr, &identity) == GDI_ERROR)
            continue;
        m.inkTop = std::min<int>(m.inkTop, m.line.tmAscent - glyph.gmptGlyphOrigin.y);
        m.inkBottom = std::max<int>(m.inkBottom, m.line.tmAscent - glyph.gmptGlyphOrigin.y +
                                                     static_cast<int>(glyph.gmBlackBoxY));
    }
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return m;
}

std::wstring withoutMnemonic(std::wstring text)
{
    text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
    return text;
}

RECT onForm(HWND form, HWND control)
{
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool intersects(const RECT& a, const RECT& b)
{
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

std::string describe(const RECT& r)
{
    std::ostringstream text;
    text << '(' << r.left << ',' << r.top << ")-(" << r.right << ',' << r.bottom << ')';
    return text.str();
}

// Once per process, for both suites.
bool windowClassRegistered()
{
    static const bool registered = win32::MainWindow::registerClass(GetModuleHandleW(nullptr));
    return registered;
}

struct FontCase {
    LONG messageFontHeight;
    ControlId fileSystem;
};

std::string nameOf(const testing::TestParamInfo<FontCase>& info)
{
    std::ostringstream name;
    name << "MessageFont" << -info.param.messageFontHeight << "px" << (info.param.fileSystem == Option1 ? "Fat32" : "Ntfs");
    return name.str();
}

// The window shown at the case's message font; the desktop's own metrics
// are put back after it.
template <typename Case>
class ShownWindowTest : public testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(windowClassRegistered()); }

    void SetUp() override
    {
        setMessageFontHeight(usual, this->GetParam().messageFontHeight);
        window = std::make_unique<win32::MainWindow>(GetModuleHandleW(nullptr));
        ASSERT_NE(window->handle(), nullptr);
        ShowWindow(window->handle(), SW_SHOWNORMAL);
        pump();
    }

    void TearDown() override
    {
        window.reset();
        pump();
        ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof usual, &usual, 0));
    }

    // Also after the window is gone, for the messages its end left.
    void pump() { pumpMessages(window ? window->handle() : nullptr); }

    NONCLIENTMETRICSW usual = currentMetrics();
    std::unique_ptr<win32::MainWindow> window;
};

class FontLayoutTest : public ShownWindowTest<FontCase> {
protected:
    void SetUp() override
    {
        ShownWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        click(GetParam().fileSystem);
    }

    void click(ControlId id)
    {
        SendMessageW(window->handle(id), BM_CLICK, 0, 0);
        pump();
    }
    HWND handle(ControlId id) const { return window->handle(id); }
    bool shown(ControlId id) const { return IsWindowVisible(handle(id)) != FALSE; }
    SIZE clientSize(HWND w) const
    {
        RECT r{};
        GetClientRect(w, &r);
        return {r.right, r.bottom};
    }
    // The factor the window should grow by: the message font's em over the
    // 12 px of the 9-pt design font, at the 96 dpi Wine runs these at.
    double factor() const { return std::max(1.0, -GetParam().messageFontHeight / 12.0); }
    int scaled(int twips) const { return static_cast<int>(std::lround(twips * factor() / 15)); }
};

TEST_P(FontLayoutTest, WindowGrowsByTheFontsFactor)
{
    const ui::Layout& layout = GetParam().fileSystem == Option1 ? ui::fat32Layout : ui::ntfsLayout;
    const SIZE client = clientSize(window->handle());
    EXPECT_EQ(client.cx, scaled(layout.formOuterWidthTwips - ui::formFrameWidthTwips));
    EXPECT_EQ(client.cy, scaled(ui::control(Form1).heightTwips));
    for (const auto& c : ui::controls) {
        if (c.id == Form1)
            continue;
        const RECT r = onForm(window->handle(), handle(c.id));
        const int width = c.id == Frame1 ? layout.frame1WidthTwips : c.id == Frame2 ? layout.frame2WidthTwips
                                                                                    : c.widthTwips;
        EXPECT_NEAR(r.right - r.left, width * factor() / 15, 1) << c.name;
        // A label lower than its font's line grows down to it.
        if (c.kind == ControlKind::label)
            EXPECT_GE(r.bottom - r.top, std::floor(c.heightTwips * factor() / 15)) << c.name;
        else
            EXPECT_NEAR(r.bottom - r.top, c.heightTwips * factor() / 15, 1) << c.name;
        if (c.container != Form1 && shown(c.id)) {
            const RECT frame = onForm(window->handle(), handle(c.container));
            EXPECT_TRUE(r.left > frame.left && r.top > frame.top && r.right <= frame.right && r.bottom <= frame.bottom)
                << c.name << " " << describe(r) << " in " << describe(frame);
        }
    }
}

// Each text's ink on the form, placed as the control draws it: labels from
// their top left, option buttons after their check circle and centred
// upright, push buttons centred, frame captions in the top border.
TEST_P(FontLayoutTest, TextsFitTheirControlsAndKeepClearOfOthers)
{
    const HWND form = window->handle();
    std::map<ControlId, RECT> inks;
    std::map<ControlId, RECT> taken;
    for (const auto& c : ui::controls) {
        if (c.id == Form1 || !shown(c.id))
            continue;
        const HWND control = handle(c.id);
        const RECT box = onForm(form, control);
        const SIZE size = clientSize(control);
        if (c.kind == ControlKind::textBox || c.kind == ControlKind::pushButton)
            taken[c.id] = box;
        if (c.kind == ControlKind::textBox)
            continue;
        const TextMeasure text = measure(control, withoutMnemonic(windowText(control)));
        SCOPED_TRACE(c.name);
        int left = 0;
        int lineTop = 0;
        switch (c.kind) {
        case ControlKind::label:
            EXPECT_LE(text.extent.cx, size.cx);
            break;
        case ControlKind::optionButton: {
            SIZE ideal{};
            SendMessageW(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
            EXPECT_LE(ideal.cx, size.cx) << "check circle and text";
            left = ideal.cx - text.extent.cx;
            lineTop = (size.cy - text.line.tmHeight) / 2;
            RECT circle{box.left, box.top, box.left + left, box.bottom};
            taken[c.id] = circle;
            break;
        }
        case ControlKind::pushButton: {
            const int edge = 2 * GetSystemMetrics(SM_CXEDGE);
            EXPECT_LE(text.extent.cx + 2 * edge, size.cx);
            left = (size.cx - text.extent.cx) / 2;
            lineTop = (size.cy - text.line.tmHeight) / 2;
            break;
        }
        case ControlKind::frame:
            left = 8 * static_cast<int>(factor());
            EXPECT_LE(left + text.extent.cx, size.cx);
            break;
        default:
            break;
        }
        EXPECT_GE(lineTop + text.inkTop, 0) << "ink above the control";
        EXPECT_LE(lineTop + text.inkBottom, size.cy) << "ink below the control";
        const RECT ink{box.left + left, box.top + lineTop + text.inkTop,
                       box.left + left + text.extent.cx, box.top + lineTop + text.inkBottom};
        inks[c.id] = ink;
        if (c.kind != ControlKind::frame)
            UnionRect(&taken[c.id], &taken[c.id], &ink);
    }
    for (const auto& [id, ink] : inks) {
        for (const auto& [other, room] : taken) {
            if (other == id)
                continue;
            EXPECT_FALSE(intersects(ink, room)) << "the text of " << ui::control(id).name << " " << describe(ink)
                                                << " runs into " << ui::control(other).name << " " << describe(room);
        }
    }
}

// Side by side in the table, Option3 reaches 15 twips (1 px at 96 dpi) into
// Option4, and Label1 into Text1. At a larger font that touch stays 1 px:
// rounding the two edges apart must not let one run into the other's text.
TEST_P(FontLayoutTest, NeighboursInARowOverlapNoMoreThanTheTableDoes)
{
    const ui::Layout& layout = GetParam().fileSystem == Option1 ? ui::fat32Layout : ui::ntfsLayout;
    const auto widthTwips = [&layout](const ui::Control& c) {
        return c.id == Frame1 ? layout.frame1WidthTwips : c.id == Frame2 ? layout.frame2WidthTwips : c.widthTwips;
    };
    int pairs = 0;
    for (const auto& a : ui::controls) {
        for (const auto& b : ui::controls) {
            if (a.id == Form1 || b.id == Form1 || a.container != b.container || !ui::sharesRows(a, b)
                || a.leftTwips >= b.leftTwips || !shown(a.id) || !shown(b.id))
                continue;
            ++pairs;
            const int touchTwips = std::max(0, a.leftTwips + widthTwips(a) - b.leftTwips);
            const RECT left = onForm(window->handle(), handle(a.id));
            const RECT right = onForm(window->handle(), handle(b.id));
            EXPECT_LE(left.right - right.left, std::lround(touchTwips / 15.0))
                << a.name << " " << describe(left) << " reaches into " << b.name << " " << describe(right);
        }
    }
    EXPECT_GE(pairs, 2);
}

// Where the box draws dark pixels in its client area, as on the screen.
RECT darkInk(HWND box)
{
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT client{};
    GetClientRect(box, &client);
    const HDC screen = GetDC(box);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const HBITMAP picture = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, picture);
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    GdiFlush();
    RECT ink{client.right, client.bottom, 0, 0};
    const auto* pixels = static_cast<const DWORD*>(bits);
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            const DWORD pixel = pixels[y * client.right + x];
            const int brightness = (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel)) / 3;
            if (brightness < 128) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
        }
    }
    SelectObject(memory, previous);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(box, screen);
    return ink;
}

// The digits whole inside the sunken frame and, once the box has grown
// with the font, a pixel of its own background above and below them. At
// the design font the table's 18 px box leaves none below them in this
// font, whose line is tall for its em; that is the table's and stays.
TEST_P(FontLayoutTest, DigitsKeepClearOfTheTextBoxFrame)
{
    const int clearance = factor() > 1 ? 1 : 0;
    for (const ControlId id : {Text2, Text1}) {
        SCOPED_TRACE(ui::control(id).name);
        SetWindowTextW(handle(id), L"1048579");
        pump();
        const RECT ink = darkInk(handle(id));
        const SIZE client = clientSize(handle(id));
        const TextMeasure digits = measure(handle(id), L"1048579");
        EXPECT_GE(ink.top, clearance) << describe(ink);
        EXPECT_LE(ink.bottom, client.cy - clearance) << describe(ink);
        EXPECT_GE(ink.bottom - ink.top, digits.inkBottom - digits.inkTop) << describe(ink);
        // The side bearings of 1 and 9 aside.
        EXPECT_GE(ink.right - ink.left, digits.extent.cx - 4) << describe(ink);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowTest, FontLayoutTest,
                         testing::Values(FontCase{-12, Option2}, FontCase{-12, Option1}, FontCase{-15, Option2},
                                         FontCase{-15, Option1}, FontCase{-19, Option2}, FontCase{-19, Option1},
                                         FontCase{-24, Option2}, FontCase{-24, Option1}),
                         nameOf);

struct DpiCase {
    UINT dpi;
    LONG messageFontHeight; // at 96 dpi; Windows gives it grown to the window's dpi
    int overlapPixels;      // the table's 15 twips at that dpi, rounded
};

void PrintTo(const DpiCase& c, std::ostream* out)
{
    *out << c.dpi << " dpi, message font " << -c.messageFontHeight << " px at 96 dpi, overlap " << c.overlapPixels
         << " px";
}

std::string dpiCaseName(const testing::TestParamInfo<DpiCase>& info)
{
    std::ostringstream name;
    name << info.param.dpi << "DpiMessageFont" << -info.param.messageFontHeight << "px";
    return name.str();
}

// On a monitor at 125 %, 150 % or 200 % Windows tells the window its new DPI
// (WM_DPICHANGED). The 15 twips by which Option3 reaches into Option4, and
// Label1 into Text1, are then 1.25, 1.5 or 2 px: they round to that DPI's
// pixels, at every font, not to 96 dpi's single pixel.
class DpiNeighbourTest : public ShownWindowTest<DpiCase> {
protected:
    void SetUp() override
    {
        ShownWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        RECT suggested{};
        GetWindowRect(window->handle(), &suggested);
        const UINT dpi = GetParam().dpi;
        SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        pump();
    }
};

TEST_P(DpiNeighbourTest, NeighboursOverlapByTheTablesTwipsAtTheWindowsDpi)
{
    // The window took the new DPI: its frame is the table's width there.
    const RECT frame = onForm(window->handle(), window->handle(Frame1));
    EXPECT_GE(frame.right - frame.left, MulDiv(4575, static_cast<int>(GetParam().dpi), 1440) - 1);
    for (const auto& [leftId, rightId] : {std::pair{Option3, Option4}, std::pair{Label1, Text1}}) {
        const RECT left = onForm(window->handle(), window->handle(leftId));
        const RECT right = onForm(window->handle(), window->handle(rightId));
        EXPECT_EQ(left.right - right.left, GetParam().overlapPixels)
            << ui::control(leftId).name << " " << describe(left) << " against " << ui::control(rightId).name << " "
            << describe(right);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowTest, DpiNeighbourTest,
                         testing::Values(DpiCase{96, -12, 1}, DpiCase{120, -12, 1}, DpiCase{144, -12, 2},
                                         DpiCase{144, -15, 2}, DpiCase{192, -12, 2}, DpiCase{192, -19, 2}),
                         dpiCaseName);

LRESULT CALLBACK countMoves(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR moves)
{
    if (message == WM_WINDOWPOSCHANGING)
        ++*reinterpret_cast<int*>(moves);
    return DefSubclassProc(control, message, wParam, lParam);
}

// A file-system click reshapes the two frames and the window, and leaves
// every other control alone: none is even asked to move.
TEST_P(FontLayoutTest, FileSystemClickMovesOnlyTheFramesAndTheWindow)
{
    int moves = 0;
    SetWindowSubclass(handle(Label4), countMoves, 1, reinterpret_cast<DWORD_PTR>(&moves));
    click(GetParam().fileSystem == Option1 ? Option2 : Option1);
    click(GetParam().fileSystem);
    RemoveWindowSubclass(handle(Label4), countMoves, 1);
    EXPECT_EQ(moves, 0);
}

// A label grows down to its font's line only as far as the room below it,
// where the next control of its container, or the container's edge, is. A
// math font's line, made for tall formulas, is over four times its em:
// taller than every label's room at the design font's size.
TEST(TallLineFontTest, LabelsGrowNoFurtherThanTheRoomBelowThem)
{
    ASSERT_TRUE(windowClassRegistered());
    NONCLIENTMETRICSW usual = currentMetrics();
    NONCLIENTMETRICSW tall = usual;
    tall.lfMessageFont.lfHeight = -12;
    wcscpy_s(tall.lfMessageFont.lfFaceName, L"DejaVu Math TeX Gyre");
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof tall, &tall, 0));
    {
        win32::MainWindow window(GetModuleHandleW(nullptr));
        ShowWindow(window.handle(), SW_SHOWNORMAL);
        pumpMessages(window.handle());
        for (const auto& c : ui::controls) {
            if (c.kind != ControlKind::label)
                continue;
            SCOPED_TRACE(c.name);
            int containerTopTwips = 0;
            for (ControlId id = c.container; id != Form1; id = ui::control(id).container)
                containerTopTwips += ui::control(id).topTwips;
            // At the design font's em the window keeps the table's pixels.
            const int roomBottom = ui::twipsToPixels(containerTopTwips + ui::roomDownTwips(c), 96, 1);
            const RECT r = onForm(window.handle(), window.handle(c.id));
            EXPECT_GT(r.top + measure(window.handle(c.id), L"").line.tmHeight, roomBottom)
                << "the font's line fits the room; is the font installed?";
            EXPECT_EQ(r.bottom, roomBottom) << describe(r);
        }
    }
    pumpMessages(nullptr);
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof usual, &usual, 0));
}

// A new message font while the window is open, in FAT32 with TB chosen
// before and texts typed: the window grows and keeps all of it.
TEST(FontChangeTest, SettingChangeRelaysOutAndKeepsLayoutSelectionsAndTexts)
{
    ASSERT_TRUE(windowClassRegistered());
    NONCLIENTMETRICSW usual = currentMetrics();
    setMessageFontHeight(usual, -12);
    win32::MainWindow window(GetModuleHandleW(nullptr));
    const auto pump = [&window] { pumpMessages(window.handle()); };
    ShowWindow(window.handle(), SW_SHOWNORMAL);
    pump();
    SendMessageW(window.handle(Option4), BM_CLICK, 0, 0);
    SendMessageW(window.handle(Option1), BM_CLICK, 0, 0);
    SetWindowTextW(window.handle(Text2), L"10");
    SetWindowTextW(window.handle(Text1), L"10276");
    pump();
    RECT client{};
    GetClientRect(window.handle(), &client);
    EXPECT_EQ(client.right, 289);

    setMessageFontHeight(usual, -18);
    SendMessageW(window.handle(), WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
    pump();
    GetClientRect(window.handle(), &client);
    EXPECT_EQ(client.right, std::lround(4335 * 1.5 / 15));
    EXPECT_EQ(client.bottom, std::lround(3045 * 1.5 / 15));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window.handle(Label4), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -18);
    EXPECT_EQ(SendMessageW(window.handle(Option1), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(window.handle(Option3), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowVisible(window.handle(Option4)));
    EXPECT_EQ(windowText(window.handle(Text2)), L"10");
    EXPECT_EQ(windowText(window.handle(Text1)), L"10276");

    // Back to NTFS at the new font.
    SendMessageW(window.handle(Option2), BM_CLICK, 0, 0);
    pump();
    GetClientRect(window.handle(), &client);
    EXPECT_EQ(client.right, std::lround(4995 * 1.5 / 15));
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof usual, &usual, 0));
}

} // namespace
