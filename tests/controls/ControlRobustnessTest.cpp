/*
 * Stress-tests list boxes and combo boxes by sending each of them thousands of messages with
 * pseudo-random arguments. Each round builds a fresh control in each style, gives it focus and
 * sends a run of messages whose arguments are bent to suit each message type. Messages are pumped
 * at fixed intervals, and after every single message the test asserts that the count, selection,
 * top index and caret still agree. Because the generators are seeded with constants, a failure
 * repeats exactly on every run, and the message streamed into the assertion names the step that
 * broke the invariant.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "platform/display/TestDriver.h"
#include "tests/controls/ControlsTestSupport.h"

// Long runs of messages and input in a fixed pseudo-random order, in every style: no call may
// crash, leak or leave an index (selection, caret, top line) outside the list.

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

TEST(ControlRobustness, AnyRunOfListMessagesKeepsItsIndexesInsideTheList)
{
    StartStandardControls();
    HWND parent = MakeParent({0, 0, 400, 300});
    // The fixed seed makes the whole run identical every time.
    std::mt19937 rng(42);
    const DWORD styles[] = {0, LBS_SORT, LBS_MULTIPLESEL, LBS_EXTENDEDSEL | WS_VSCROLL | WS_HSCROLL,
        LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, LBS_OWNERDRAWVARIABLE | LBS_NOTIFY};
    const UINT msgs[] = {LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_SELITEMRANGEEX, LB_RESETCONTENT, LB_SETSEL,
        LB_SETCURSEL, LB_GETSEL, LB_GETCURSEL, LB_GETTEXTLEN, LB_GETCOUNT, LB_SELECTSTRING, LB_GETTOPINDEX,
        LB_FINDSTRING, LB_GETSELCOUNT, LB_SETHORIZONTALEXTENT, LB_SETTOPINDEX, LB_GETITEMDATA, LB_SETITEMDATA,
        LB_SELITEMRANGE, LB_SETANCHORINDEX, LB_SETCARETINDEX, LB_SETITEMHEIGHT, LB_GETITEMHEIGHT, LB_FINDSTRINGEXACT,
        WM_SETREDRAW, WM_KEYDOWN, WM_VSCROLL, WM_HSCROLL, WM_MOUSEWHEEL};
    // 20 rounds of 6 styles of 400 steps each make 48,000 messages.
    for (int round = 0; round < 20; ++round) {
        for (DWORD style : styles) {
            HWND list = MakeControl(u"ListBox", style | WS_VISIBLE | WS_BORDER, parent, {10, 10, 200, 150}, 5);
            SetFocus(list);
            for (int step = 0; step < 400; ++step) {
                UINT m = msgs[rng() % std::size(msgs)];
                // Values from -5 to 34 cover negative, in-range and past-the-end indices.
                int a = static_cast<int>(rng() % 40) - 5;
                int b = static_cast<int>(rng() % 40) - 5;
                LPARAM lp = b;
                if (m == LB_ADDSTRING || m == LB_INSERTSTRING || m == LB_SELECTSTRING || m == LB_FINDSTRING
                    || m == LB_FINDSTRINGEXACT)
                    lp = (style & LBS_OWNERDRAWFIXED) && !(style & LBS_HASSTRINGS)
                        ? b
                        : reinterpret_cast<LPARAM>((rng() % 2) ? u"abc" : u"Abd");
                if (m == LB_SELITEMRANGE)
                    lp = MAKELPARAM(rng() % 40, rng() % 40);
                if (m == WM_KEYDOWN)
                    a = VK_UP + static_cast<int>(rng() % 4);
                if (m == WM_VSCROLL || m == WM_HSCROLL)
                    a = static_cast<int>(rng() % 9);
                if (m == WM_MOUSEWHEEL)
                    a = MAKEWPARAM(0, (rng() % 2) ? 120 : -120);
                if (m == LB_SETITEMHEIGHT)
                    lp = rng() % 300;
                // In the variable-height owner-draw style, added and inserted items carry the
                // number b.
                if ((style & LBS_OWNERDRAWVARIABLE) && (m == LB_ADDSTRING || m == LB_INSERTSTRING))
                    lp = b;
                SendMessageW(list, m, static_cast<WPARAM>(static_cast<INT_PTR>(a)), lp);
                // Pumping every 37 steps lets painting and posted messages run between the sends.
                if (step % 37 == 0)
                    TestDriver::PumpUntilIdle();
                LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
                LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
                // The top index must lie inside the list; on an empty list it may only be 0.
                ASSERT_TRUE(top >= 0 && (top < count || count == 0)) << m;
                LRESULT cur = SendMessageW(list, LB_GETCURSEL, 0, 0);
                ASSERT_TRUE(cur == LB_ERR || (cur >= 0 && cur < count)) << m << " " << cur << " " << count;
                LRESULT caret = SendMessageW(list, LB_GETCARETINDEX, 0, 0);
                // The caret may be 0 on an empty list but must never be negative.
                ASSERT_TRUE(caret >= 0 && (caret < count || caret == 0)) << m << " caret " << caret;
            }
            // A random step may have turned redrawing off, so it is turned back on before the last
            // pump and the destroy.
            SendMessageW(list, WM_SETREDRAW, TRUE, 0);
            TestDriver::PumpUntilIdle();
            DestroyWindow(list);
        }
    }
    DestroyWindow(parent);
}
TEST(ControlRobustness, AnyRunOfComboMessagesAndClicksKeepsItsSelectionInsideTheList)
{
    StartStandardControls();
    HWND parent = MakeParent({0, 0, 400, 300});
    // A separate fixed seed gives the combo test its own repeatable sequence.
    std::mt19937 rng(7);
    const DWORD styles[] = {CBS_DROPDOWNLIST | WS_VSCROLL, CBS_DROPDOWN | CBS_SORT, CBS_SIMPLE | WS_VSCROLL};
    const UINT msgs[] = {CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_SETCURSEL, CB_GETCURSEL,
        CB_SHOWDROPDOWN, CB_FINDSTRINGEXACT, CB_SELECTSTRING, CB_SETITEMHEIGHT, CB_SETTOPINDEX, CB_SETEXTENDEDUI,
        WM_KEYDOWN, WM_CHAR, WM_LBUTTONDOWN, WM_SETTEXT, WM_ENABLE};
    for (int round = 0; round < 20; ++round) {
        for (DWORD style : styles) {
            HWND combo = MakeControl(u"ComboBox", style | WS_VISIBLE, parent, {10, 10, 200, 150}, 5);
            SetFocus(combo);
            for (int step = 0; step < 300; ++step) {
                UINT m = msgs[rng() % std::size(msgs)];
                int a = static_cast<int>(rng() % 30) - 5;
                LPARAM lp = static_cast<int>(rng() % 30) - 5;
                if (m == CB_ADDSTRING || m == CB_INSERTSTRING || m == CB_SELECTSTRING || m == CB_FINDSTRINGEXACT
                    || m == WM_SETTEXT)
                    lp = reinterpret_cast<LPARAM>((rng() % 2) ? u"abc" : u"Abd");
                if (m == WM_KEYDOWN) {
                    const int keys[] = {VK_UP, VK_DOWN, VK_F4, VK_RETURN, VK_ESCAPE, VK_NEXT, VK_HOME, VK_END};
                    a = keys[rng() % 8];
                }
                if (m == WM_CHAR)
                    a = 'a' + static_cast<int>(rng() % 3);
                if (m == WM_LBUTTONDOWN)
                    lp = MAKELPARAM(rng() % 190, rng() % 30);
                if (m == WM_ENABLE)
                    a = 1;
                if (m == CB_SETITEMHEIGHT)
                    lp = rng() % 40;
                SendMessageW(combo, m, static_cast<WPARAM>(static_cast<INT_PTR>(a)), lp);
                // Every 13 steps a real click lands somewhere in a 400 by 300 area, which can
                // drop, close or cancel the list.
                if (step % 13 == 0) {
                    TestDriver::Click(POINT {static_cast<LONG>(rng() % 400), static_cast<LONG>(rng() % 300)});
                    TestDriver::PumpUntilIdle();
                }
                LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
                LRESULT cur = SendMessageW(combo, CB_GETCURSEL, 0, 0);
                ASSERT_TRUE(cur == CB_ERR || (cur >= 0 && cur < count)) << m;
            }
            TestDriver::PumpUntilIdle();
            DestroyWindow(combo);
            // After the combo is destroyed, no window may still hold the mouse capture.
            ASSERT_EQ(GetCapture(), nullptr);
        }
    }
    DestroyWindow(parent);
}

} // namespace
