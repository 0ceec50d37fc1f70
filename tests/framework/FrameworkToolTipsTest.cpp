// The framework's tool tips: which child a point hits, the thread's tooltip fed by
// PreTranslateMessage, and the tip text a frame answers from the child's string.
#include <gtest/gtest.h>

#include <string>

#include "data/resource.h"
#include "platform/controls/Controls.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/user/User.h"
#include "tests/framework/WindowTestSupport.h"

using fwtest::WindowTest;
using platform::ui::TestDriver;

namespace {

// A frame with three children: one with a tip, one whose tip is too long, one with no string; a
// group box around the first.
struct TipFrame {
    CFrameWnd* frame = new CFrameWnd; // deletes itself with its window
    HWND tip = nullptr, longTip = nullptr, silent = nullptr, box = nullptr;
    TipFrame()
    {
        platform::ui::RegisterButtonClass();
        EXPECT_TRUE(frame->CreateEx(0, nullptr, u"Tips", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 360, 200, nullptr,
                                    nullptr));
        auto child = [&](LPCWSTR className, DWORD style, int x, int id) {
            return CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | style, x, 10, 80, 40, frame->m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        };
        box = child(u"Button", BS_GROUPBOX, 5, 99);
        EXPECT_NE(box, nullptr);
        MoveWindow(box, 5, 0, 100, 60, TRUE);
        tip = child(u"BrimvaleFrameOrView", 0, 15, IDC_TIP_CHILD);
        longTip = child(u"BrimvaleFrameOrView", 0, 120, IDC_LONG_TIP_CHILD);
        silent = child(u"BrimvaleFrameOrView", 0, 220, 1003);
        frame->EnableToolTips();
        frame->SetForegroundWindow();
        TestDriver::PumpUntilIdle();
    }
};

HWND ThreadToolTip()
{
    for (HWND hwnd : TestDriver::TopLevelWindows())
        if (TestDriver::ClassName(hwnd) == TOOLTIPS_CLASSW)
            return hwnd;
    return nullptr;
}

void PumpThroughApp(CWinApp& app)
{
    MSG peeked;
    while (PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE))
        app.PumpMessage();
}

TEST_F(WindowTest, AToolHitIsTheVisibleChildUnderThePointByItsHandle)
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    TipFrame f;
    const struct {
        POINT point;
        HWND child;
        INT_PTR id;
    } cases[] = {
        {{20, 20}, f.tip, IDC_TIP_CHILD}, // inside the group box: the child, not the box
        {{8, 55}, nullptr, -1},           // the box alone
        {{130, 20}, f.longTip, IDC_LONG_TIP_CHILD},
        {{250, 45}, f.silent, 1003},
        {{340, 150}, nullptr, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        TOOLINFOW info{};
        info.cbSize = sizeof info;
        EXPECT_EQ(f.frame->OnToolHitTest(CPoint(c.point), &info), c.id);
        if (c.child) {
            EXPECT_EQ(info.hwnd, f.frame->m_hWnd);
            EXPECT_EQ(info.uId, reinterpret_cast<UINT_PTR>(c.child));
            EXPECT_TRUE(info.uFlags & TTF_IDISHWND);
            EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKW);
        }
    }
    ShowWindow(f.tip, SW_HIDE);
    EXPECT_EQ(f.frame->OnToolHitTest(CPoint(20, 20), nullptr), -1);
    f.frame->DestroyWindow();
}

TEST_F(WindowTest, TheFramesTipIsTheStringAfterTheNewlineCutToEightyCharacters)
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&init);
    TipFrame f;
    HWND tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, 0, 0, 0, 0, f.frame->m_hWnd, nullptr, nullptr,
                                   nullptr);
    const struct {
        HWND child;
        const char16_t* text; // the first 79 characters at most, and the terminator
    } cases[] = {
        {f.tip, u"Start task"},
        {f.longTip, u"A tip far longer than a tool tip holds: it goes on and on past eighty character"},
        {f.silent, u""}, // no string: an empty tip, which shows nothing
    };
    for (const auto& c : cases) {
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = tooltip;
        info.hdr.idFrom = reinterpret_cast<UINT_PTR>(c.child);
        info.hdr.code = TTN_NEEDTEXTW;
        info.uFlags = TTF_IDISHWND;
        info.lpszText = info.szText;
        SendMessageW(f.frame->m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(std::u16string(info.lpszText), c.text);
            }
    f.frame->DestroyWindow();
}

TEST_F(WindowTest, MouseMessagesThroughTheLoopShowTheTipOfTheChildUnderThePointer)
{
    CWinApp app(u"Tips");
    TipFrame f;
    TestDriver::MoveMouse(TestDriver::ScreenPoint(f.tip, {30, 20}));
    PumpThroughApp(app);
    HWND tooltip = ThreadToolTip();
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    ASSERT_TRUE(TestDriver::PumpUntil([&] { return IsWindowVisible(tooltip) != FALSE; }, 5000));
    EXPECT_EQ(TestDriver::Text(tooltip), u"Start task");
    fwtest::SaveSnapshot(tooltip, "tooltip-start-task");
    // Another child: the old tool goes, the new one comes; the control stays one per thread.
    TestDriver::MoveMouse(TestDriver::ScreenPoint(f.longTip, {30, 20}));
    PumpThroughApp(app);
    EXPECT_EQ(ThreadToolTip(), tooltip);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 1);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = f.frame->m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(f.longTip);
    EXPECT_TRUE(SendMessageW(tooltip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    // Off every child: no tool at all; with tool tips off nothing is fed.
    TestDriver::MoveMouse(TestDriver::ScreenPoint(f.frame->m_hWnd, {330, 140}));
    PumpThroughApp(app);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0);
    f.frame->EnableToolTips(FALSE);
    TestDriver::MoveMouse(TestDriver::ScreenPoint(f.tip, {30, 20}));
    PumpThroughApp(app);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 0);
    f.frame->DestroyWindow();
    TestDriver::PumpUntilIdle();
}

} // namespace
