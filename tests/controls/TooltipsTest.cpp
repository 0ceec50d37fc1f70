/*
 * Tests the tooltip control through the platform test driver. Each test builds a host window,
 * creates a tooltip owned by it and registers tools with TTM_ADDTOOLW. It then moves a simulated
 * pointer, relays mouse messages and advances a simulated tick count to check when the tip shows,
 * what text it shows and when it hides. Time passes only through Wait, which advances the tick
 * count instead of sleeping, so delays of many seconds cost no real time. Each test makes its own
 * host and tip, so no state carries from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "platform/display/TestDriver.h"
#include "platform/user/Snapshot.h"
#include "platform/user/Timers.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/user/UiTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

using Tooltips = ControlTest;

// Creates a topmost popup tooltip owned by `owner`; TTS_ALWAYSTIP lets it show whether or not the
// owner is active. A failed creation is recorded as a test failure, but the null handle is still
// returned to the caller.
HWND MakeTooltip(HWND owner)
{
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr, nullptr);
    EXPECT_NE(tip, nullptr);
    return tip;
}

// Builds a tool record with cbSize set to the full TOOLINFOW size. Every other field stays zeroed,
// so lParam is 0 unless the caller sets it. The text pointer is stored as given: a literal, a
// caller buffer for queries, LPSTR_TEXTCALLBACKW or null.
TOOLINFOW ToolOf(HWND window, UINT_PTR id, RECT rect, LPWSTR text, UINT flags = 0)
{
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.uFlags = flags;
    info.hwnd = window;
    info.uId = id;
    info.rect = rect;
    info.lpszText = text;
    return info;
}

// The pointer at a client point of `window`, and the mouse move relayed as a program relays it.
void Hover(HWND tip, HWND window, POINT client)
{
    // The real pointer is moved before the relay, so the pointer position the control can see
    // agrees with the relayed message; later steps hide the tip by moving the pointer alone.
    TestDriver::MoveMouse(TestDriver::ScreenPoint(window, client));
    // As with a real WM_MOUSEMOVE, lParam packs the client point and pt holds the same point in
    // screen coordinates.
    MSG message{window, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y), 0, TestDriver::ScreenPoint(window, client)};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
    TestDriver::PumpUntilIdle();
}

// Like Hover, but sends any mouse message and leaves the pointer where it is; it is used for the
// button press that hides the tip.
void Relay(HWND tip, HWND window, UINT message, POINT client)
{
    MSG relayed{window, message, 0, MAKELPARAM(client.x, client.y), 0, TestDriver::ScreenPoint(window, client)};
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    TestDriver::PumpUntilIdle();
}

void Wait(DWORD milliseconds)
{
    // Timers due by the new tick count only fire once the pump runs, so the visibility checks
    // after Wait see their effect.
    platform::ui::AdvanceTickCount(milliseconds);
    TestDriver::PumpUntilIdle();
}

TEST_F(Tooltips, ShowAfterTheInitialDelayAndHideOnAClickOrLeaving)
{
    Host& host = MakeHost();
    HWND tip = MakeTooltip(host.hwnd);
    TOOLINFOW tool = ToolOf(host.hwnd, 1, {10, 10, 110, 40}, const_cast<LPWSTR>(u"Start the selected task"));
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    // The default initial delay equals the double-click time, which the later tests use as their
    // wait.
    EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), static_cast<LRESULT>(GetDoubleClickTime()));
    // A long delay, so that the real time a busy machine takes between steps cannot reach it.
    const DWORD initial = 30000;
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(initial, 0));

    Hover(tip, host.hwnd, {20, 20});
    EXPECT_FALSE(IsWindowVisible(tip));
    // 15000 ms is half the delay, so the tip must still be hidden; the second half reaches 30000
    // ms and it shows.
    Wait(initial / 2);
    EXPECT_FALSE(IsWindowVisible(tip));
    Wait(initial / 2);
    ASSERT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(TestDriver::Text(tip), u"Start the selected task");
    RECT shown = TestDriver::ScreenRect(tip);
    POINT cursor = TestDriver::ScreenPoint(host.hwnd, {20, 20});
    EXPECT_GT(shown.top, cursor.y); // below the pointer
    EXPECT_EQ(GetActiveWindow(), host.hwnd); // never takes the activation

    // A click hides it, and it stays hidden while the pointer stays on the tool.
    Relay(tip, host.hwnd, WM_LBUTTONDOWN, {20, 20});
    EXPECT_FALSE(IsWindowVisible(tip));
    // The pointer stays inside the tool rect {10,10,110,40}. Waiting 60000 ms, twice the delay,
    // shows the click really suppressed the tip rather than only delaying it.
    Hover(tip, host.hwnd, {25, 20});
    Wait(initial * 2);
    EXPECT_FALSE(IsWindowVisible(tip));

    // Leaving the tool and coming back shows it again.
    Hover(tip, host.hwnd, {200, 100});
    Hover(tip, host.hwnd, {30, 20});
    Wait(initial);
    EXPECT_TRUE(IsWindowVisible(tip));
    // The pointer leaving the window without any relayed message also hides it.
    TestDriver::MoveMouse({5, 5});
    Wait(200);
    EXPECT_FALSE(IsWindowVisible(tip));

    // The program can take it away.
    Hover(tip, host.hwnd, {30, 20});
    Wait(initial);
    EXPECT_TRUE(IsWindowVisible(tip));
    SendMessageW(tip, TTM_POP, 0, 0);
    EXPECT_FALSE(IsWindowVisible(tip));
    // Leaves the tool so the next hover starts a fresh showing after the earlier TTM_POP.
    Hover(tip, host.hwnd, {200, 100});

    // It pops by itself after the automatic delay.
    Hover(tip, host.hwnd, {30, 20});
    Wait(initial);
    EXPECT_TRUE(IsWindowVisible(tip));
    // The autopop delay is read back from the control rather than assumed, because only the
    // initial delay was set.
    Wait(static_cast<DWORD>(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0)));
    EXPECT_FALSE(IsWindowVisible(tip));

    // Inactive, it shows nothing.
    SendMessageW(tip, TTM_ACTIVATE, FALSE, 0);
    Hover(tip, host.hwnd, {200, 100});
    Hover(tip, host.hwnd, {30, 20});
    Wait(initial * 2);
    EXPECT_FALSE(IsWindowVisible(tip));
}

// Two side-by-side tools; the hover at (60,20) falls in the second tool, {50,0,100,50}, so
// "Second" is the tip that shows.
TEST_F(Tooltips, DeletingTheShownToolTakesItsTipAway)
{
    Host& host = MakeHost();
    HWND tip = MakeTooltip(host.hwnd);
    // Collects every notification code the host receives. It is cleared just before the shown tool
    // is deleted, so only notifications from that deletion are counted.
    std::vector<UINT> told;
    host.notify = [&](NMHDR& header) -> LRESULT {
        told.push_back(header.code);
        return 0;
    };
    TOOLINFOW first = ToolOf(host.hwnd, 1, {0, 0, 50, 50}, const_cast<LPWSTR>(u"First"));
    TOOLINFOW second = ToolOf(host.hwnd, 2, {50, 0, 100, 50}, const_cast<LPWSTR>(u"Second"));
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&second));
    Hover(tip, host.hwnd, {60, 20});
    Wait(GetDoubleClickTime());
    ASSERT_TRUE(IsWindowVisible(tip));
    // A tool before the shown one goes: the tip stays with its own tool.
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(TestDriver::Text(tip), u"Second");
    told.clear();
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&second));
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_TRUE(told.empty()); // no tool is left to hear of it
    // The pointer is still where the deleted tool was. With no tool left, twice the double-click
    // time passes without any tip.
    Hover(tip, host.hwnd, {60, 25});
    Wait(GetDoubleClickTime() * 2);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(Tooltips, ToolsAreFoundByWindowAndIdAndKeepTheirTexts)
{
    Host& host = MakeHost();
    HWND tip = MakeTooltip(host.hwnd);
    TOOLINFOW a = ToolOf(host.hwnd, 1, {0, 0, 50, 50}, const_cast<LPWSTR>(u"First"));
    TOOLINFOW b = ToolOf(host.hwnd, 2, {50, 0, 100, 50}, LPSTR_TEXTCALLBACKW);
    b.lParam = 99;
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&a));
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&b));
    WCHAR buffer[80] = {};
    // lpszText points at the 80-character buffer, so TTM_GETTOOLINFOW copies the tool's text into
    // it; the tool is matched by window and id 1 only.
    TOOLINFOW query = ToolOf(host.hwnd, 1, {}, buffer);
    ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&query)));
    EXPECT_EQ(std::u16string(buffer), u"First");
    EXPECT_EQ(query.rect.right, 50);
    TOOLINFOW update = ToolOf(host.hwnd, 1, {}, const_cast<LPWSTR>(u"Changed"));
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&update));
    // Only the rectangle is passed; the later query still reads "Changed", so a null text leaves
    // the stored text alone.
    TOOLINFOW moved = ToolOf(host.hwnd, 1, {0, 0, 20, 20}, nullptr);
    SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&moved));
    ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&query)));
    EXPECT_EQ(std::u16string(buffer), u"Changed");
    EXPECT_EQ(query.rect.right, 20);
    TOOLINFOW second = ToolOf(host.hwnd, 2, {}, buffer);
    ASSERT_TRUE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&second)));
    // For a callback tool the query returns the sentinel itself, not a text, along with the lParam
    // of 99 given at add time.
    EXPECT_EQ(second.lpszText, LPSTR_TEXTCALLBACKW);
    EXPECT_EQ(second.lParam, 99);
    TOOLINFOW missing = ToolOf(host.hwnd, 3, {}, buffer);
    EXPECT_FALSE(SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&missing)));
    // An older, shorter record is accepted; a record shorter still is not.
    TOOLINFOW old = ToolOf(host.hwnd, 4, {}, const_cast<LPWSTR>(u"Old"));
    old.cbSize = TTTOOLINFOW_V1_SIZE;
    EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&old)));
    // A size of 8 is below TTTOOLINFOW_V1_SIZE. Id 5 is new, so the failure cannot come from a
    // duplicate of tool 4.
    old.cbSize = 8;
    old.uId = 5;
    EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&old)));
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&a));
    // Tools 1, 2 and 4 were added and 5 was refused; deleting tool 1 leaves 2 and 4.
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
    // Delays: the automatic setting gives all three; -1 goes back to the double-click time's.
    struct Delay {
        WPARAM which;
        int value;
        int initial, autopop, reshow;
    } delays[] = {
        {TTDT_AUTOMATIC, 300, 300, 3000, 60},
        {TTDT_AUTOPOP, 800, 300, 800, 60},
        {TTDT_INITIAL, 100, 100, 800, 60},
        {TTDT_AUTOMATIC, -1, 500, 5000, 100},
    };
    for (const Delay& d : delays) {
        // MAKELPARAM keeps only the low 16 bits, so -1 arrives as 0xFFFF, which the last row
        // expects to act as the reset.
        SendMessageW(tip, TTM_SETDELAYTIME, d.which, MAKELPARAM(d.value, 0));
        EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), d.initial) << d.value;
        EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), d.autopop) << d.value;
        EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0), d.reshow) << d.value;
    }
    // The reply is the previous maximum width, -1 meaning none had been set.
    EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 400), -1);
    EXPECT_EQ(SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0), 400);
}

// How a window answers TTN_NEEDTEXTW.
enum class Answer { FillBuffer, PointAtOwnText, FillAllEighty, FromResource, DeleteTheTool, StickyText };

// An empty `shown` means the tip must stay hidden for that answer.
struct NeedTextCase {
    const char* name;
    Answer answer;
    std::u16string shown; // empty: no tip
};

TEST_F(Tooltips, CallbackTextsComeFromTheToolsWindow)
{
    // Static, so the pointer handed to the control in PointAtOwnText stays valid after the handler
    // returns.
    static const char16_t ownText[] = u"Text kept by the window";
    const NeedTextCase cases[] = {
        {"fills the record's buffer", Answer::FillBuffer, u"Estimate size"},
        {"points at its own text", Answer::PointAtOwnText, ownText},
        {"fills all 80 characters", Answer::FillAllEighty, std::u16string(80, u'x')},
        {"deletes the tool", Answer::DeleteTheTool, u""},
        {"keeps the text", Answer::StickyText, u"Asked once"},
    };
    for (const NeedTextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host and tip per case, so `asked` and any kept text never carry over between
        // cases.
        Host& host = MakeHost();
        HWND tip = MakeTooltip(host.hwnd);
        int asked = 0;
        host.notify = [&](NMHDR& header) -> LRESULT {
            if (header.code != TTN_NEEDTEXTW)
                return 0;
            ++asked;
            // NMHDR is the first member of NMTTDISPINFOW, so the header reference reaches szText,
            // lpszText, lParam and uFlags.
            auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
            EXPECT_EQ(header.hwndFrom, tip);
            EXPECT_EQ(header.idFrom, 7u);
            EXPECT_EQ(info.lParam, 42);
            switch (c.answer) {
            case Answer::FillBuffer: std::memcpy(info.szText, u"Estimate size", sizeof u"Estimate size"); break;
            case Answer::PointAtOwnText: info.lpszText = const_cast<LPWSTR>(ownText); break;
            // All 80 characters are filled with no terminator left; the case expects exactly 80
            // 'x' on the tip.
            case Answer::FillAllEighty: std::fill(std::begin(info.szText), std::end(info.szText), u'x'); break;
            // Deletes the very tool being asked about from inside the notification. The case
            // expects no tip, and no further request for it.
            case Answer::DeleteTheTool: {
                TOOLINFOW gone = ToolOf(host.hwnd, 7, {}, nullptr);
                SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&gone));
                std::memcpy(info.szText, u"Gone", sizeof u"Gone");
                break;
            }
            case Answer::StickyText:
                std::memcpy(info.szText, u"Asked once", sizeof u"Asked once");
                // TTF_DI_SETITEM asks the control to keep this text, so the second showing must
                // not send TTN_NEEDTEXTW again.
                info.uFlags |= TTF_DI_SETITEM;
                break;
            default: break;
            }
            return 0;
        };
        TOOLINFOW tool = ToolOf(host.hwnd, 7, {0, 0, 100, 100}, LPSTR_TEXTCALLBACKW);
        tool.lParam = 42;
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        Hover(tip, host.hwnd, {20, 20});
        Wait(GetDoubleClickTime());
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, !c.shown.empty());
        if (!c.shown.empty()) {
            EXPECT_EQ(TestDriver::Text(tip), c.shown);
        }
        EXPECT_EQ(asked, 1);
        // Shown again after leaving and coming back: asked again unless the text was kept.
        Hover(tip, host.hwnd, {300, 150});
        Hover(tip, host.hwnd, {20, 20});
        Wait(GetDoubleClickTime());
        // The count is 1 for the kept text and 1 for the deleted tool, which has nothing left to
        // ask about; every other case is asked again, giving 2.
        EXPECT_EQ(asked, c.answer == Answer::StickyText ? 1 : c.answer == Answer::DeleteTheTool ? 1 : 2);
    }
}

TEST_F(Tooltips, ASubclassedToolWindowRelaysItsOwnMouseMessages)
{
    Host& host = MakeHost();
    HWND button = uitest::Make(WS_CHILD | WS_VISIBLE, host.hwnd, {20, 20, 100, 50}, u"Start", nullptr, 0, 5);
    auto original = GetWindowLongPtrW(button, GWLP_WNDPROC);
    HWND tip = MakeTooltip(host.hwnd);
    // TTF_IDISHWND makes uId the button's handle, so the empty rect is not used. TTF_SUBCLASS
    // makes the control replace the button's window procedure, which the checks of GWLP_WNDPROC on
    // add and delete confirm.
    TOOLINFOW tool = ToolOf(host.hwnd, reinterpret_cast<UINT_PTR>(button), {}, const_cast<LPWSTR>(u"Start the task"),
        TTF_IDISHWND | TTF_SUBCLASS);
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    EXPECT_NE(GetWindowLongPtrW(button, GWLP_WNDPROC), original);
    // Only the pointer moves here; no TTM_RELAYEVENT is sent, so the subclass alone must feed the
    // tip.
    TestDriver::MoveMouse(TestDriver::ScreenPoint(button, {10, 10}));
    TestDriver::PumpUntilIdle();
    Wait(GetDoubleClickTime());
    EXPECT_TRUE(IsWindowVisible(tip));
    EXPECT_EQ(TestDriver::Text(tip), u"Start the task");
    // The window still gets its messages.
    EXPECT_FALSE(uitest::MessagesOf(button, {WM_MOUSEMOVE}).empty());
    // A real click through the subclassed button hides the tip, as a relayed button press does.
    TestDriver::Click(TestDriver::ScreenPoint(button, {10, 10}));
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(IsWindowVisible(tip));
    SendMessageW(tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    EXPECT_EQ(GetWindowLongPtrW(button, GWLP_WNDPROC), original);
}

TEST_F(Tooltips, LongTipsWrapAtTheMaximumWidth)
{
    // The host's client area is wider than the 400-pixel maximum, so the wrap width comes from
    // TTM_SETMAXTIPWIDTH rather than from the window.
    Host& host = MakeHost(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 600, 300});
    HWND tip = MakeTooltip(host.hwnd);
    TOOLINFOW one = ToolOf(host.hwnd, 1, {0, 0, 100, 100}, const_cast<LPWSTR>(u"Start task"));
    const char16_t* longText = u"Creates a new backup task: choose the sources, the destination, the method and "
                               u"the schedule in four steps.\r\nThe task runs at once or when it is due.";
    TOOLINFOW two = ToolOf(host.hwnd, 2, {100, 0, 200, 100}, const_cast<LPWSTR>(longText));
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&one));
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&two));
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 400);
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(3000, 0));
    Hover(tip, host.hwnd, {20, 20});
    Wait(GetDoubleClickTime());
    ASSERT_TRUE(IsWindowVisible(tip));
    Snapshot(tip, "tooltip-oneline");
    RECT single = TestDriver::ScreenRect(tip);
    // Another tool while the tip shows: the new tip follows after the shorter reshow delay.
    Hover(tip, host.hwnd, {150, 20});
    EXPECT_FALSE(IsWindowVisible(tip));
    Wait(static_cast<DWORD>(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_RESHOW, 0)));
    ASSERT_TRUE(IsWindowVisible(tip));
    Snapshot(tip, "tooltip-multiline");
    RECT multi = TestDriver::ScreenRect(tip);
    // For example, a one-line tip 18 pixels high requires the wrapped tip to be at least 46 pixels
    // high: three lines, less 8 pixels.
    EXPECT_GE(multi.bottom - multi.top, 3 * (single.bottom - single.top) - 8);
    EXPECT_LE(multi.right - multi.left, 400 + 8);
    // Wider than 300 pixels shows the long text fills most of the 400-pixel limit instead of
    // wrapping early.
    EXPECT_GT(multi.right - multi.left, 300);
    // Classic colours: the info background inside a black frame.
    EXPECT_EQ(ClientPixel(tip, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(ClientPixel(tip, 1, 1), GetSysColor(COLOR_INFOBK));
    // The whole screen is saved as well; only the success of the save is checked.
    std::filesystem::path screen = std::filesystem::path(BRIMVALE_SNAPSHOT_DIR) / "tooltip-screen.png";
    EXPECT_TRUE(platform::ui::SnapshotScreen(screen));
}

} // namespace
