/*
 * Tests the up-down arrows control through the platform's test driver. The control answers range
 * and position messages directly. Mouse clicks and held presses ask the parent through
 * UDN_DELTAPOS before each step, then report by scroll messages. A buddy edit shows the position
 * and supplies it back. Arrow keys typed in the buddy step the control, and its classic drawing is
 * compared with a stored reference. Each test builds a Host from the fixture, places the control
 * in it, and reads results through UDM_GETPOS32 and the host's recorded scrolls and notifications.
 * Time moves only through AdvanceTickCount, so repeat timing is checked without waiting.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Utf.h"
#include "platform/display/TestDriver.h"
#include "platform/user/Input.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/Timers.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

using UpDown = ControlTest;

// One message sent to the control, the exact answer it must give, and the 32-bit position expected
// after it; an empty what belongs to the row above.
struct Row {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    int position; // UDM_GETPOS32 afterwards
};

TEST_F(UpDown, AnswersItsMessagesInOrder)
{
    Host& host = MakeHost();
    HWND arrows = MakeControl(host, UPDOWN_CLASSW, 0, {10, 10, 26, 50});
    // The rows run in order on one control, so each row starts from the state the rows above left.
    // Traced: after lower 0 and upper 10, asking for 50 answers the old 7 and keeps 10. Setting
    // -5..5 then pulls that 10 down to 5 with nothing reported. With the reversed 32-bit range
    // 9..2, the stored 70000 becomes 9 and a request for 1 becomes 2, so clamping uses the smaller
    // and larger ends whichever is lower or upper. UDM_GETPOS gives -3 only as the WORD 65533 with
    // a zero high word.
    const Row rows[] = {
        {"the default range runs from 100 down to 0", UDM_GETRANGE, 0, 0, MAKELONG(0, 100), 0},
        {"16-bit range: upper in the low word", UDM_SETRANGE, 0, MAKELPARAM(10, 0), 0, 0},
        {"", UDM_GETRANGE, 0, 0, MAKELONG(10, 0), 0},
        {"set answers the previous position", UDM_SETPOS, 0, MAKELPARAM(7, 0), 0, 7},
        {"", UDM_GETPOS, 0, 0, 7, 7},
        {"kept inside the range", UDM_SETPOS, 0, MAKELPARAM(50, 0), 7, 10},
        {"negative 16-bit positions", UDM_SETRANGE, 0, MAKELPARAM(5, static_cast<WORD>(-5)), 0, 5},
        {"", UDM_SETPOS, 0, MAKELPARAM(static_cast<WORD>(-3), 0), 5, -3},
        {"", UDM_GETPOS, 0, 0, static_cast<WORD>(-3), -3},
        {"32-bit range", UDM_SETRANGE32, static_cast<WPARAM>(-70000), 70000, 0, -3},
        {"", UDM_SETPOS32, 0, 65000, -3, 65000},
        {"", UDM_SETPOS32, 0, 90000, 65000, 70000},
        {"reversed range", UDM_SETRANGE32, 9, 2, 0, 9},
        {"", UDM_SETPOS32, 0, 1, 9, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row, even a read-only one, is followed by a UDM_GETPOS32 read, so a read that
        // moved the position would show.
        EXPECT_EQ(SendMessageW(arrows, row.message, row.wParam, row.lParam), row.result);
        EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), row.position);
    }
    int low = 0, high = 0;
    // UDM_GETRANGE32 writes the lower end through wParam and the upper through lParam; the
    // reversed range comes back as set, not swapped.
    SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 9);
    EXPECT_EQ(high, 2);
    EXPECT_TRUE(host.scrolls.empty()); // the program's own changes are not reported
}

// One click on one arrow: the style, the range and start, and the UDN_DELTAPOS delta, final
// position and scroll codes it must produce.
struct ClickCase {
    const char* what;
    DWORD style;
    int lower, upper, start;
    bool onIncrease; // the up (or right) arrow
    int delta; // in UDN_DELTAPOS
    int position; // afterwards
    bool reported; // a WM_*SCROLL with SB_THUMBPOSITION
};

TEST_F(UpDown, ClicksAskTheParentThenStepAndReport)
{
    // In the default order, lower 100 and upper 0, the up arrow moves toward the upper end, so its
    // delta is -1 and 50 becomes 49. At the upper end without UDS_WRAP, the parent is still asked
    // with delta 1, but 10 stays and only SB_ENDSCROLL arrives. With UDS_WRAP, 10+1 comes round to
    // 0.
    const ClickCase cases[] = {
        {"up raises a normal range", 0, 0, 10, 4, true, 1, 5, true},
        {"down lowers it", 0, 0, 10, 4, false, -1, 3, true},
        {"up lowers the default reversed range", 0, 100, 0, 50, true, -1, 49, true},
        {"at the upper end nothing moves", 0, 0, 10, 10, true, 1, 10, false},
        {"wrapping comes round to the lower end", UDS_WRAP, 0, 10, 10, true, 1, 0, true},
        {"wrapping comes round to the upper end", UDS_WRAP, 0, 10, 0, false, -1, 10, true},
        {"horizontal: the right arrow raises", UDS_HORZ, 0, 10, 4, true, 1, 5, true},
        {"horizontal: the left arrow lowers", UDS_HORZ, 0, 10, 4, false, -1, 3, true},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh host per case keeps each case's recorded scrolls and notifications apart;
        // DestroyHosts ends each pass.
        Host& host = MakeHost();
        std::vector<NMUPDOWN> asked;
        // Keeps a copy of each UDN_DELTAPOS; answering 0 lets the step go ahead.
        host.notify = [&](NMHDR& header) -> LRESULT {
            if (header.code == UDN_DELTAPOS)
                asked.push_back(reinterpret_cast<NMUPDOWN&>(header));
            return 0;
        };
        bool horizontal = (c.style & UDS_HORZ) != 0;
        RECT rect = horizontal ? RECT{10, 10, 50, 26} : RECT{10, 10, 26, 50};
        HWND arrows = MakeControl(host, UPDOWN_CLASSW, c.style, rect);
        SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(c.lower), c.upper);
        SendMessageW(arrows, UDM_SETPOS32, 0, c.start);
        // Points are in client coordinates. The vertical arrows are 16 by 40, so y 10 falls in the
        // upper arrow and y 30 in the lower. The horizontal arrows are 40 wide, so x 30 is the
        // right arrow and x 10 the left.
        POINT point = horizontal ? POINT{c.onIncrease ? 30 : 10, 8} : POINT{8, c.onIncrease ? 10 : 30};
        TestDriver::Click(TestDriver::ScreenPoint(arrows, point));
        TestDriver::PumpUntilIdle();
        ASSERT_EQ(asked.size(), 1u);
        // iPos carries the position before the step, so the parent sees the start and the delta,
        // not the result.
        EXPECT_EQ(asked[0].iPos, c.start);
        EXPECT_EQ(asked[0].iDelta, c.delta);
        EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), c.position);
        std::vector<WORD> codes;
        for (const Scroll& s : host.scrolls) {
            EXPECT_EQ(s.message, horizontal ? static_cast<UINT>(WM_HSCROLL) : static_cast<UINT>(WM_VSCROLL));
            EXPECT_EQ(s.from, arrows);
            codes.push_back(s.code);
            if (s.code == SB_THUMBPOSITION) {
                // The scroll message carries the position in 16 bits, so it is read as a signed
                // SHORT to match negative positions.
                EXPECT_EQ(static_cast<SHORT>(s.position), c.position);
            }
        }
        // A step that moved reports SB_THUMBPOSITION and then SB_ENDSCROLL on release; a step that
        // could not move reports only SB_ENDSCROLL.
        std::vector<WORD> expected = c.reported ? std::vector<WORD>{SB_THUMBPOSITION, SB_ENDSCROLL} : std::vector<WORD>{SB_ENDSCROLL};
        EXPECT_EQ(codes, expected);
        DestroyHosts();
    }
}

TEST_F(UpDown, AParentThatAnswersNonZeroRefusesTheStep)
{
    Host& host = MakeHost();
    // Any nonzero answer to UDN_DELTAPOS refuses the step: 4 stays, and the release still sends
    // SB_ENDSCROLL as the only scroll.
    host.notify = [](NMHDR& header) -> LRESULT { return header.code == UDN_DELTAPOS ? 1 : 0; };
    HWND arrows = MakeControl(host, UPDOWN_CLASSW, 0, {10, 10, 26, 50});
    SendMessageW(arrows, UDM_SETRANGE32, 0, 10);
    SendMessageW(arrows, UDM_SETPOS32, 0, 4);
    TestDriver::Click(TestDriver::ScreenPoint(arrows, {8, 10}));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), 4);
    ASSERT_EQ(host.scrolls.size(), 1u);
    EXPECT_EQ(host.scrolls[0].code, SB_ENDSCROLL);
}

TEST_F(UpDown, AHeldArrowRepeatsUntilReleased)
{
    Host& host = MakeHost();
    HWND arrows = MakeControl(host, UPDOWN_CLASSW, 0, {10, 10, 26, 50});
    SendMessageW(arrows, UDM_SETRANGE32, 0, 100);
    POINT up = TestDriver::ScreenPoint(arrows, {8, 10});
    TestDriver::Press(WM_LBUTTONDOWN, up);
    TestDriver::PumpUntilIdle();
    // The press itself steps once, from 0 to 1 in the range 0..100.
    EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), 1);
    platform::ui::AdvanceTickCount(400);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), 1); // not before the first delay
    platform::ui::AdvanceTickCount(100);
    TestDriver::PumpUntilIdle();
    // The first repeat comes after more than 400 ticks and by 500; later repeats come every 100
    // ticks.
    EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), 2);
    // Three more intervals of 100 ticks take 2 on to 5.
    for (int i = 0; i < 3; ++i) {
        platform::ui::AdvanceTickCount(100);
        TestDriver::PumpUntilIdle();
    }
    EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), 5);
    TestDriver::Release(WM_LBUTTONDOWN, up);
    TestDriver::PumpUntilIdle();
    // After release, no repeat follows even 1000 ticks later.
    platform::ui::AdvanceTickCount(1000);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), 5);
    EXPECT_EQ(host.scrolls.back().code, SB_ENDSCROLL);
}

TEST_F(UpDown, ABuddyShowsThePositionAndIsReadBack)
{
    platform::ui::RegisterEditClass();
    Host& host = MakeHost();
    HWND edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, host.hwnd, nullptr, nullptr, nullptr);
    // UDS_SETBUDDYINT makes the arrows write the position into the buddy as text and read it back;
    // UDS_ALIGNRIGHT places them at the buddy's right edge.
    HWND arrows = MakeControl(host, UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ALIGNRIGHT, {0, 0, 16, 16});
    SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(-5000), 5000);
    // UDM_SETBUDDY answers the previous buddy, and there was none here.
    EXPECT_EQ(SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0), 0);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(arrows, UDM_GETBUDDY, 0, 0)), edit);
    // Set beside the buddy's right edge, as tall as it, and the buddy narrower by its width.
    RECT buddyRect = TestDriver::ScreenRect(edit), arrowsRect = TestDriver::ScreenRect(arrows);
    // The edit was made 80 wide, and the 16-wide arrows take their width from it, leaving 64.
    EXPECT_EQ(buddyRect.right - buddyRect.left, 64);
    EXPECT_EQ(arrowsRect.left, buddyRect.right);
    EXPECT_EQ(arrowsRect.bottom - arrowsRect.top, 20);
    struct Case {
        const char16_t* typed; // set into the buddy first; null to leave it
        UINT message;
        LPARAM lParam;
        const char16_t* shown;
        int position;
        bool error;
    } cases[] = {
        {nullptr, UDM_SETPOS32, 1234, u"1,234", 1234, false},
        {nullptr, UDM_SETPOS32, -42, u"-42", -42, false},
        {u"  77 ", UDM_GETPOS32, 0, u"  77 ", 77, false},
        {u"2,500", UDM_GETPOS32, 0, u"2,500", 2500, false},
        {u"9999", UDM_GETPOS32, 0, u"9999", 5000, false}, // kept inside the range
        {u"abc", UDM_GETPOS32, 0, u"abc", 5000, true},    // not a number: the last good position
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.shown));
        if (c.typed)
            SetWindowTextW(edit, c.typed);
        BOOL error = FALSE;
        // Only UDM_GETPOS32 takes the error flag's address in lParam; UDM_SETPOS32 takes the new
        // position there.
        SendMessageW(arrows, c.message, 0, c.message == UDM_GETPOS32 ? reinterpret_cast<LPARAM>(&error) : c.lParam);
        EXPECT_EQ(TestDriver::Text(edit), c.shown);
        // Setting writes 1234 as "1,234". Reading accepts surrounding spaces and separators and
        // clamps 9999 to 5000. On "abc" it keeps the last good position, the 5000 from the row
        // above, and flags the error.
        EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), c.position);
        EXPECT_EQ(error != FALSE, c.error);
        // UDM_GETPOS reads the buddy as well and reports a failed read in a nonzero high word.
        EXPECT_EQ(HIWORD(static_cast<DWORD>(SendMessageW(arrows, UDM_GETPOS, 0, 0))) != 0, c.error);
    }
    // A click steps from what the buddy shows.
    SetWindowTextW(edit, u"10");
    // Point (8, 4) lies in the upper half of the 16 by 20 arrows, so this is the up arrow, and the
    // range -5000..5000 allows 10 to become 11.
    TestDriver::Click(TestDriver::ScreenPoint(arrows, {8, 4}));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(TestDriver::Text(edit), u"11");
}

TEST_F(UpDown, LooksClassic)
{
    Host& host = MakeHost(WS_POPUP | WS_VISIBLE, {40, 40, 140, 80});
    MakeControl(host, UPDOWN_CLASSW, 0, {4, 4, 20, 36});
    MakeControl(host, UPDOWN_CLASSW, UDS_HORZ, {28, 4, 60, 20});
    // Four states go into one reference image: vertical, horizontal, vertical with its lower arrow
    // held, and horizontal disabled.
    HWND pressed = MakeControl(host, UPDOWN_CLASSW, 0, {68, 4, 84, 36});
    HWND disabled = MakeControl(host, UPDOWN_CLASSW, UDS_HORZ, {28, 22, 60, 38});
    EnableWindow(disabled, FALSE);
    // Point (8, 24) is in the lower half of the 16 by 32 arrows; the button is released only after
    // the snapshot, so it is drawn pushed.
    TestDriver::Press(WM_LBUTTONDOWN, TestDriver::ScreenPoint(pressed, {8, 24}));
    TestDriver::PumpUntilIdle();
    ExpectSameAsReference(host.hwnd, "updown-classic");
    TestDriver::Release(WM_LBUTTONDOWN, TestDriver::ScreenPoint(pressed, {8, 24}));
}

TEST_F(UpDown, ArrowKeysInTheBuddyStepUntilTheBuddyIsLetGo)
{
    platform::ui::RegisterEditClass();
    Host& host = MakeHost();
    HWND edit = CreateWindowExW(0, u"EDIT", u"", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, host.hwnd, nullptr, nullptr, nullptr);
    // Kept to check that the arrows put the edit's own procedure back when they let go of it.
    LONG_PTR editProc = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    // UDS_ARROWKEYS makes the arrows take over the buddy's procedure, so up and down keys typed
    // there step the position.
    HWND arrows = MakeControl(host, UPDOWN_CLASSW, UDS_ARROWKEYS | UDS_SETBUDDYINT, {100, 10, 116, 30});
    SendMessageW(arrows, UDM_SETRANGE32, 0, 10);
    SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    SetFocus(edit);
    // Three ups and one down from 0 give 2, inside the range 0..10.
    for (int key : {VK_UP, VK_UP, VK_UP, VK_DOWN}) {
        TestDriver::PressKey(key);
        TestDriver::PumpUntilIdle();
    }
    EXPECT_EQ(TestDriver::Text(edit), u"2");
    EXPECT_EQ(SendMessageW(arrows, UDM_GETPOS32, 0, 0), 2);
    ASSERT_GE(host.scrolls.size(), 2u);
    EXPECT_EQ(host.scrolls.back().code, SB_ENDSCROLL); // each key's release ends its step
    // Let go (a new buddy, or the arrows destroyed): the buddy gets its own procedure back.
    SendMessageW(arrows, UDM_SETBUDDY, 0, 0);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), editProc);
    SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    // Taking the edit as buddy again replaces its procedure once more.
    EXPECT_NE(GetWindowLongPtrW(edit, GWLP_WNDPROC), editProc);
    DestroyWindow(arrows);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), editProc);
    // With the arrows gone, the key reaches the edit's own procedure, and the text stays 2.
    TestDriver::PressKey(VK_UP);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(TestDriver::Text(edit), u"2");
}

} // namespace

