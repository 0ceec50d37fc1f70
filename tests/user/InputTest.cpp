/*
 * Drives mouse, keyboard, focus, activation, capture, hooks, caption drags and cursors through
 * TestDriver. It then checks the messages logged per window by the uitest helpers. Each test
 * creates its windows with Make and calls PumpUntilIdle so creation and activation traffic is
 * delivered. It then clears the log, injects input, and pumps again so the queued input turns into
 * logged messages before the assertions. Most tests destroy their windows at the end.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/display/OffscreenBackend.h"
#include "platform/display/TestDriver.h"
#include "tests/user/UiTestSupport.h"

using namespace uitest;
using platform::ui::TestDriver;

namespace {
// Keeps the logged messages of one window and one message kind, in the order they were logged.
std::vector<LoggedMessage> Of(HWND hwnd, UINT message)
{
    std::vector<LoggedMessage> result;
    for (auto& m : Log())
        if (m.hwnd == hwnd && m.message == message)
            result.push_back(m);
    return result;
}

// GET_X_LPARAM and GET_Y_LPARAM sign-extend, so points left of or above the client area come out
// negative.
POINT ClientPoint(LPARAM l) { return POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }

// The button messages a test compares. Mouse moves and set-cursor traffic are left out.
const std::vector<UINT> Buttons{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP};
} // namespace

TEST(MouseInput, ClientMessagesCarryClientPointsAndKeyFlags)
{
    // A borderless popup at 100,100, so the screen point 150,160 is the client point 50,60.
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 300});
    TestDriver::PumpUntilIdle();
    ClearLog();
    TestDriver::KeyDown(VK_SHIFT);
    // Shift is held before the press, so the down and move messages carry MK_SHIFT beside
    // MK_LBUTTON.
    TestDriver::Press(WM_LBUTTONDOWN, {150, 160});
    TestDriver::MoveMouse({170, 180});
    TestDriver::Release(WM_LBUTTONDOWN, {170, 180});
    TestDriver::KeyUp(VK_SHIFT);
    TestDriver::PumpUntilIdle();
    auto down = Of(hwnd, WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(ClientPoint(down[0].lParam).x, 50);
    EXPECT_EQ(ClientPoint(down[0].lParam).y, 60);
    EXPECT_EQ(down[0].wParam, MK_LBUTTON | MK_SHIFT);
    auto moves = Of(hwnd, WM_MOUSEMOVE);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().wParam, MK_LBUTTON | MK_SHIFT);
    auto up = Of(hwnd, WM_LBUTTONUP);
    ASSERT_EQ(up.size(), 1u);
    // The button is already up when its release is reported, so only Shift remains in the flags.
    EXPECT_EQ(up[0].wParam, MK_SHIFT);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 170);
    DestroyWindow(hwnd);
}

TEST(MouseInput, NonClientMessagesCarryTheHitCodeAndScreenPoint)
{
    // The caption of a window whose top is at 100 covers 250,110.
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 400, 300});
    TestDriver::PumpUntilIdle();
    ClearLog();
    TestDriver::MoveMouse({250, 110});
    TestDriver::PumpUntilIdle();
    auto moves = Of(hwnd, WM_NCMOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].wParam, static_cast<WPARAM>(HTCAPTION));
    // Non-client messages carry the screen point, not a client one.
    EXPECT_EQ(ClientPoint(moves[0].lParam).x, 250);
    auto setCursor = Of(hwnd, WM_SETCURSOR);
    ASSERT_EQ(setCursor.size(), 1u);
    // WM_SETCURSOR packs the hit code in the low word and the triggering mouse message in the high
    // word.
    EXPECT_EQ(LOWORD(setCursor[0].lParam), HTCAPTION);
    EXPECT_EQ(HIWORD(setCursor[0].lParam), WM_MOUSEMOVE);
    DestroyWindow(hwnd);
}

TEST(MouseInput, DoubleClicksNeedTheClassStyleTheSameSpotAndLittleTime)
{
    HWND plain = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    // The second window uses the UiTestDblClk class. Only its second press turns into
    // WM_LBUTTONDBLCLK.
    HWND doubles = Make(WS_POPUP | WS_VISIBLE, nullptr, {200, 0, 300, 100}, u"", nullptr, 0, 0, u"UiTestDblClk");
    TestDriver::PumpUntilIdle();
    ClearLog();
    TestDriver::DoubleClick({50, 50});
    TestDriver::DoubleClick({250, 50});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(MessagesOf(plain, Buttons), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(MessagesOf(doubles, Buttons), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));

    ClearLog();
    TestDriver::Click({250, 50});
    TestDriver::PumpUntilIdle();
    // Moving the tick count past the double-click time makes the next click too slow to pair with
    // the last.
    platform::ui::AdvanceTickCount(GetDoubleClickTime() + 1);
    TestDriver::Click({250, 50});
    // Ten pixels from the previous click, so this pair is too far apart.
    TestDriver::Click({260, 60});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(MessagesOf(doubles, {WM_LBUTTONDBLCLK}).size(), 0u) << "too slow, then too far";
    DestroyWindow(plain);
    DestroyWindow(doubles);
}

TEST(MouseInput, ClickActivatesThroughMouseActivateUnlessTheWindowSaysNo)
{
    HWND first = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    HWND second = Make(WS_POPUP | WS_VISIBLE, nullptr, {200, 0, 300, 100});
    // Each visible popup is activated as it is made, so the later one is active.
    EXPECT_EQ(GetActiveWindow(), second);
    // The pointer is moved there first so the hover traffic falls before the log is cleared.
    TestDriver::MoveMouse({50, 50});
    TestDriver::PumpUntilIdle();
    ClearLog();
    TestDriver::Click({50, 50});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), first);
    // Activation through WM_MOUSEACTIVATE comes before the press, and each button message is
    // preceded by its own WM_SETCURSOR.
    EXPECT_EQ(MessagesOf(first, {WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP}),
        (std::vector<UINT>{WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN, WM_SETCURSOR, WM_LBUTTONUP}));
    auto activate = Of(first, WM_ACTIVATE);
    EXPECT_EQ(LOWORD(activate[0].wParam), WA_CLICKACTIVE);

    // Answering MA_NOACTIVATEANDEAT keeps the first window active and discards the press, but the
    // release still arrives.
    SetHandler(second, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_MOUSEACTIVATE)
            return MA_NOACTIVATEANDEAT;
        return std::nullopt;
    });
    TestDriver::MoveMouse({250, 50});
    TestDriver::PumpUntilIdle();
    ClearLog();
    TestDriver::Click({250, 50});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(MessagesOf(second, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONUP})) << "the press was eaten";
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST(MouseCapture, CapturedMouseGoesToTheCaptureWindowAndChangesAreAnnounced)
{
    HWND a = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    HWND b = Make(WS_POPUP | WS_VISIBLE, nullptr, {200, 0, 300, 100});
    TestDriver::PumpUntilIdle();
    ClearLog();
    // SetCapture returns the previous capture window, none here.
    EXPECT_EQ(SetCapture(a), nullptr);
    TestDriver::MoveMouse({250, 50});
    TestDriver::PumpUntilIdle();
    auto moves = Of(a, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    // Window a starts at 0,0, so the point over b reaches a with client x 250, outside a's own
    // client area.
    EXPECT_EQ(ClientPoint(moves[0].lParam).x, 250);
    EXPECT_TRUE(Of(b, WM_MOUSEMOVE).empty());

    EXPECT_EQ(SetCapture(b), a);
    auto changed = Of(a, WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    // The window losing the capture is told which window took it; after ReleaseCapture that is 0.
    EXPECT_EQ(changed[0].lParam, reinterpret_cast<LPARAM>(b));
    EXPECT_TRUE(ReleaseCapture());
    ASSERT_EQ(Of(b, WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(Of(b, WM_CAPTURECHANGED)[0].lParam, 0);
    EXPECT_EQ(GetCapture(), nullptr);

    SetCapture(b);
    DestroyWindow(b);
    EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window lets the capture go";
    SetCapture(a);
    EnableWindow(a, FALSE);
    EXPECT_EQ(GetCapture(), nullptr) << "so does a disabled one";
    DestroyWindow(a);
}

TEST(KeyboardFocus, FocusMovesWithKillAndSetFocusAndRespectsDisabledWindows)
{
    HWND top = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    // Children of the popup, the last created disabled, to check that focus refuses it.
    HWND one = Make(WS_CHILD | WS_VISIBLE, top, {0, 0, 10, 10});
    HWND two = Make(WS_CHILD | WS_VISIBLE, top, {20, 0, 30, 10});
    HWND off = Make(WS_CHILD | WS_VISIBLE | WS_DISABLED, top, {40, 0, 50, 10});
    EXPECT_EQ(GetFocus(), top) << "activation gives the window the focus";
    ClearLog();
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(one), top);
    EXPECT_EQ(SetFocus(two), one);
    auto kill = Of(one, WM_KILLFOCUS);
    ASSERT_EQ(kill.size(), 1u);
    // Each side of a focus change names the other: the loser gets the new window and the gainer
    // the old one.
    EXPECT_EQ(kill[0].wParam, reinterpret_cast<WPARAM>(two));
    auto set = Of(two, WM_SETFOCUS);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].wParam, reinterpret_cast<WPARAM>(one));
    auto all = Log();
    auto killAt = std::find_if(all.begin(), all.end(), [&](auto& m) { return m.hwnd == one && m.message == WM_KILLFOCUS; });
    auto setAt = std::find_if(all.begin(), all.end(), [&](auto& m) { return m.hwnd == two && m.message == WM_SETFOCUS; });
    // The loser hears of it before the gainer.
    EXPECT_LT(killAt, setAt);

    // A disabled window cannot take the focus; the call returns null and the focus stays put.
    EXPECT_EQ(SetFocus(off), nullptr);
    EXPECT_EQ(GetFocus(), two);
    EXPECT_FALSE(EnableWindow(two, FALSE)) << "it was enabled";
    EXPECT_EQ(GetFocus(), nullptr) << "disabling the focus window takes the focus away";
    EXPECT_EQ(Of(two, WM_ENABLE).size(), 1u);
    EXPECT_TRUE(EnableWindow(two, TRUE)) << "it was disabled";
    EXPECT_TRUE(IsWindowEnabled(two));
    SetFocus(one);
    DestroyWindow(one);
    // Destroying the focus window leaves no focus; it is not handed to the parent.
    EXPECT_EQ(GetFocus(), nullptr);
    DestroyWindow(top);
}

TEST(Activation, ActivatingAnotherWindowDeactivatesTheFirst)
{
    HWND a = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 10, 10});
    EXPECT_EQ(MessagesOf(a, {WM_ACTIVATEAPP}).size(), 1u) << "the first activation of the thread";
    // Shown with SW_SHOWNA, so the new window does not take the activation from a.
    HWND b = Make(WS_POPUP, nullptr, {0, 0, 10, 10});
    ShowWindow(b, SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), a);
    ClearLog();
    EXPECT_EQ(SetActiveWindow(b), a);
    auto deactivate = Of(a, WM_ACTIVATE);
    ASSERT_EQ(deactivate.size(), 1u);
    EXPECT_EQ(LOWORD(deactivate[0].wParam), WA_INACTIVE);
    // Deactivation names the window being activated, and the activation names the one deactivated.
    EXPECT_EQ(deactivate[0].lParam, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(Of(a, WM_NCACTIVATE)[0].wParam, static_cast<WPARAM>(FALSE));
    auto activate = Of(b, WM_ACTIVATE);
    ASSERT_EQ(activate.size(), 1u);
    EXPECT_EQ(LOWORD(activate[0].wParam), WA_ACTIVE);
    EXPECT_EQ(activate[0].lParam, reinterpret_cast<LPARAM>(a));
    EXPECT_TRUE(MessagesOfAll({WM_ACTIVATEAPP}).empty()) << "same thread: the application stays active";
    EXPECT_EQ(GetForegroundWindow(), b);
    EXPECT_EQ(GetFocus(), b);
    DestroyWindow(b);
    EXPECT_EQ(GetActiveWindow(), a) << "the next window takes over";
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST(Activation, DisabledOwnerGetsNoClicks)
{
    HWND owner = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    // The box is owned by the disabled owner, as a modal dialog would be.
    HWND box = Make(WS_POPUP | WS_VISIBLE, owner, {300, 300, 400, 400});
    EnableWindow(owner, FALSE);
    TestDriver::PumpUntilIdle();
    ClearLog();
    TestDriver::Click({50, 50});
    TestDriver::PumpUntilIdle();
    // A click over a disabled window delivers no button messages, and activation stays with the
    // box.
    EXPECT_TRUE(MessagesOf(owner, Buttons).empty());
    EXPECT_EQ(GetActiveWindow(), box);
    DestroyWindow(owner);
}

TEST(Hooks, MouseHookSeesEveryMouseMessageAndCanSwallowOne)
{
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    TestDriver::PumpUntilIdle();
    ClearLog();
    // Static so the capture-less lambda, which converts to a hook procedure, can reach the record
    // and the handle.
    static std::vector<std::pair<WPARAM, MOUSEHOOKSTRUCT>> seen;
    static HHOOK hook;
    hook = SetWindowsHookExW(WH_MOUSE, [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (code == HC_ACTION) {
            seen.push_back({wParam, *reinterpret_cast<MOUSEHOOKSTRUCT*>(lParam)});
            // Returning nonzero swallows the right press; the window never sees it.
            if (wParam == WM_RBUTTONDOWN)
                return 1;
        }
        return CallNextHookEx(hook, code, wParam, lParam);
    }, nullptr, GetCurrentThreadId());
    TestDriver::Click({10, 20});
    TestDriver::Click({10, 20}, WM_RBUTTONDOWN);
    TestDriver::PumpUntilIdle();
    std::vector<WPARAM> kinds;
    for (auto& [kind, info] : seen) {
        kinds.push_back(kind);
        EXPECT_EQ(info.hwnd, hwnd);
        EXPECT_EQ(info.wHitTestCode, static_cast<UINT>(HTCLIENT));
        EXPECT_EQ(info.pt.x, 10);
    }
    // The first click moves the pointer to 10,20 and the second does not move it, so only one move
    // is hooked. The hook sees the swallowed press too.
    EXPECT_EQ(kinds, (std::vector<WPARAM>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}));
    // The hook swallowed the right press, so the window sees only the release.
    EXPECT_EQ(MessagesOf(hwnd, Buttons), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONUP}));
    UnhookWindowsHookEx(hook);
    DestroyWindow(hwnd);
}

TEST(Hooks, MessageFilterHookSeesModalLoopMessages)
{
    static int calls;
    // A thread id of 0 installs the hook for all threads. It claims only WM_USER in a dialog-box
    // filter call and lets everything else pass.
    HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, [](int code, WPARAM, LPARAM lParam) -> LRESULT {
        ++calls;
        return code == MSGF_DIALOGBOX && reinterpret_cast<MSG*>(lParam)->message == WM_USER ? 1 : 0;
    }, nullptr, 0);
    MSG msg{nullptr, WM_USER, 0, 0, 0, {}};
    EXPECT_TRUE(CallMsgFilterW(&msg, MSGF_DIALOGBOX));
    msg.message = WM_USER + 1;
    EXPECT_FALSE(CallMsgFilterW(&msg, MSGF_DIALOGBOX));
    EXPECT_EQ(calls, 2);
    UnhookWindowsHookEx(hook);
    // With the hook removed nothing claims the message.
    EXPECT_FALSE(CallMsgFilterW(&msg, MSGF_DIALOGBOX));
}

TEST(KeyboardInput, KeysGoToTheFocusAndTranslateIntoCharacters)
{
    HWND top = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    HWND edit = Make(WS_CHILD | WS_VISIBLE, top, {0, 0, 50, 20});
    SetFocus(edit);
    TestDriver::PumpUntilIdle();
    ClearLog();
    TestDriver::PressKey('A');
    // PressKey both presses and releases, so the key is no longer down.
    EXPECT_LT(GetAsyncKeyState('A'), 1) << "released already";
    TestDriver::KeyDown(VK_SHIFT);
    TestDriver::PressKey('B');
    TestDriver::KeyUp(VK_SHIFT);
    TestDriver::PressKey(VK_RETURN);
    TestDriver::PumpUntilIdle();
    std::u16string typed;
    for (auto& m : Of(edit, WM_CHAR))
        typed.push_back(static_cast<char16_t>(m.wParam));
    // Shift turns 'B' into a capital, while the unshifted 'A' gives 'a' and Return gives a
    // carriage return.
    EXPECT_EQ(typed, u"aB\r");
    // A, Shift, B and Return each give one key-down.
    EXPECT_EQ(MessagesOf(edit, {WM_KEYDOWN}).size(), 4u);
    EXPECT_TRUE(MessagesOf(top, {WM_KEYDOWN}).empty());

    ClearLog();
    TestDriver::KeyDown(VK_CONTROL);
    MSG msg;
    // GetKeyState follows the messages the thread has read, whereas GetAsyncKeyState follows the
    // injected state at once.
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "the thread has not read the key yet";
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    // Reading and dispatching the queued key-down updates the thread's key state.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    TestDriver::KeyUp(VK_CONTROL);
    TestDriver::PumpUntilIdle();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);

    SetFocus(nullptr);
    ClearLog();
    TestDriver::PressKey('C');
    TestDriver::PumpUntilIdle();
    // With no focus, keys go to the active window and are sent as system keys.
    EXPECT_EQ(MessagesOf(top, {WM_SYSKEYDOWN, WM_SYSKEYUP}), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYUP}))
        << "without a focus, keys reach the active window as system keys";
    DestroyWindow(top);
}

TEST(MouseTracking, LeavingATrackedWindowIsReportedOnce)
{
    HWND a = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    HWND b = Make(WS_POPUP | WS_VISIBLE, nullptr, {200, 0, 300, 100});
    TestDriver::MoveMouse({50, 50});
    TestDriver::PumpUntilIdle();
    // Leave tracking is asked for while the pointer is inside a.
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, a, HOVER_DEFAULT};
    EXPECT_TRUE(TrackMouseEvent(&track));
    TestDriver::MoveMouse({60, 60});
    TestDriver::MoveMouse({250, 50});
    // Tracking ends with the first leave, so coming back and leaving again reports nothing more.
    TestDriver::MoveMouse({50, 50});
    TestDriver::MoveMouse({250, 50});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(MessagesOf(a, {WM_MOUSELEAVE}).size(), 1u);
    // Asking for tracking while the pointer is already outside posts the leave at once.
    TRACKMOUSEEVENT outside{sizeof outside, TME_LEAVE, a, HOVER_DEFAULT};
    TrackMouseEvent(&outside);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(MessagesOf(a, {WM_MOUSELEAVE}).size(), 2u) << "already outside: reported at once";
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(ContextMenu, RightButtonUpAsksForAMenuAndAnUnansweredChildPassesItUp)
{
    HWND parent = Make(WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 300});
    // The child covers the screen rectangle 110,110 to 160,160, so the right click at 120,130
    // lands on it.
    HWND child = Make(WS_CHILD | WS_VISIBLE, parent, {10, 10, 60, 60});
    TestDriver::PumpUntilIdle();
    ClearLog();
    TestDriver::Click({120, 130}, WM_RBUTTONDOWN);
    TestDriver::PumpUntilIdle();
    auto asked = Of(parent, WM_CONTEXTMENU);
    ASSERT_EQ(asked.size(), 1u);
    // The child does not answer WM_CONTEXTMENU, so it is passed to the parent. It names the child
    // in wParam and carries the screen point.
    EXPECT_EQ(asked[0].wParam, reinterpret_cast<WPARAM>(child));
    EXPECT_EQ(ClientPoint(asked[0].lParam).x, 120);
    EXPECT_EQ(ClientPoint(asked[0].lParam).y, 130);
    DestroyWindow(parent);
}

TEST(SystemCommands, CaptionDragMovesBorderDragSizesAndEscapePutsBack)
{
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 400, 300});
    TestDriver::PumpUntilIdle();
    ClearLog();
    // Dragging the caption by 50,50 moves the window from 100,100 to 150,150 and leaves its width
    // of 300.
    TestDriver::Drag({250, 110}, {300, 160});
    TestDriver::PumpUntilIdle();
    RECT moved = TestDriver::ScreenRect(hwnd);
    EXPECT_EQ(moved.left, 150);
    EXPECT_EQ(moved.top, 150);
    EXPECT_EQ(moved.right - moved.left, 300);
    EXPECT_EQ(MessagesOf(hwnd, {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
    EXPECT_FALSE(MessagesOf(hwnd, {WM_MOVING}).empty());
    EXPECT_EQ(GetCapture(), nullptr);

    // After the move the window spans 150,150 to 450,350. 448,348 lies in its bottom-right frame
    // corner, so dragging by 50,20 moves only the right and bottom edges.
    TestDriver::Drag({448, 348}, {498, 368});
    TestDriver::PumpUntilIdle();
    RECT sized = TestDriver::ScreenRect(hwnd);
    EXPECT_EQ(sized.right, 500);
    EXPECT_EQ(sized.bottom, 370);
    EXPECT_EQ(sized.left, 150);

    // The press is in the caption, whose top is now 150. Escape during the drag puts the window
    // back where the drag began.
    TestDriver::Press(WM_LBUTTONDOWN, {250, 160});
    TestDriver::MoveMouse({50, 50});
    TestDriver::PressKey(VK_ESCAPE);
    TestDriver::PumpUntilIdle();
    RECT back = TestDriver::ScreenRect(hwnd);
    EXPECT_EQ(back.left, 150);
    EXPECT_EQ(back.top, 150);
    // The button is released afterwards so no press is left pending for the next step.
    TestDriver::Release(WM_LBUTTONDOWN, {50, 50});
    TestDriver::PumpUntilIdle();
    DestroyWindow(hwnd);
}

TEST(SystemCommands, CloseButtonAndCloseCommandEndInWmClose)
{
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 400, 300});
    TestDriver::PumpUntilIdle();
    ClearLog();
    // Near the right end of a caption whose window ends at 400, where the close button is.
    TestDriver::Click({385, 112});
    TestDriver::PumpUntilIdle();
    // The close button sends a system command, whose default turns into WM_CLOSE. The default
    // handling of WM_CLOSE destroys the window.
    EXPECT_EQ(MessagesOf(hwnd, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}), (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(hwnd));

    bool refused = false;
    HWND kept = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {0, 0, 300, 200}, u"", [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_CLOSE) {
            refused = true;
            // Answering WM_CLOSE without default handling keeps the window alive.
            return 0; // "Cannot exit when backup is in progress."
        }
        return std::nullopt;
    });
    SendMessageW(kept, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(IsWindow(kept));
    SendMessageW(kept, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(kept));
    SendMessageW(kept, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(kept));
    DestroyWindow(kept);
}

TEST(Cursors, SystemCursorsByIdAndTheClassCursorOverClients)
{
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    EXPECT_TRUE(arrow);
    // The same id always yields the same handle, and an id that is no system cursor yields null.
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
    EXPECT_NE(LoadCursorW(nullptr, IDC_SIZEWE), arrow);
    EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    HWND hwnd = Make(WS_POPUP | WS_THICKFRAME | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    TestDriver::MoveMouse({50, 50});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(GetCursor(), arrow);
    // The left edge of the thick frame, where the horizontal sizing cursor is shown.
    TestDriver::MoveMouse({1, 50});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
    // The offscreen backend records the cursor last shown, besides what GetCursor reports.
    EXPECT_EQ(platform::ui::TheOffscreenBackend().lastCursor.load(), LoadCursorW(nullptr, IDC_SIZEWE));
    DestroyWindow(hwnd);
}

TEST(Activation, ActivatingAWindowOfAnotherThreadSwitchesTheActiveApplication)
{
    HWND mine = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 10, 10});
    std::atomic<HWND> theirs{nullptr};
    std::atomic<DWORD> theirThread{0};
    // The worker receives both addresses through this pair.
    std::pair<std::atomic<HWND>*, std::atomic<DWORD>*> args(&theirs, &theirThread);
    HANDLE worker = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        auto* args = static_cast<std::pair<std::atomic<HWND>*, std::atomic<DWORD>*>*>(p);
        // The worker's window is shown without activation. The thread id is stored before the
        // window, because the main thread waits on the window and then reads the id.
        HWND hwnd = Make(WS_POPUP, nullptr, {50, 0, 60, 10});
        ShowWindow(hwnd, SW_SHOWNA);
        *args->second = GetCurrentThreadId();
        *args->first = hwnd;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0))
            DispatchMessageW(&msg);
        DestroyWindow(hwnd);
        return 0;
    }, &args, 0, nullptr);
    // Waits until the worker's window exists.
    while (!theirs.load())
        Sleep(1);
    ClearLog();
    // Activating a window of another thread moves the active application.
    EXPECT_TRUE(SetForegroundWindow(theirs.load()));
    EXPECT_EQ(GetActiveWindow(), theirs.load());
    auto lost = Of(mine, WM_ACTIVATEAPP);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].wParam, static_cast<WPARAM>(FALSE));
    // Each WM_ACTIVATEAPP carries the id of the other thread in lParam.
    EXPECT_EQ(static_cast<DWORD>(lost[0].lParam), theirThread.load());
    auto gained = Of(theirs.load(), WM_ACTIVATEAPP);
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_EQ(gained[0].wParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(static_cast<DWORD>(gained[0].lParam), GetCurrentThreadId());
    EXPECT_EQ(Of(theirs.load(), WM_ACTIVATE).size(), 1u);
    // WM_QUIT ends the worker's GetMessageW loop, after which it destroys its window.
    PostThreadMessageW(theirThread.load(), WM_QUIT, 0, 0);
    // Its window hands the activation back as it closes, by messages this thread must answer.
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return WaitForSingleObject(worker, 0) == WAIT_OBJECT_0; }));
    EXPECT_EQ(GetActiveWindow(), mine);
    CloseHandle(worker);
    DestroyWindow(mine);
}

TEST(MouseInput, AWindowAnsweringTransparentPassesTheMouseToTheWindowUnderIt)
{
    HWND top = Make(WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 300});
    // Created first, so on top of the sibling below it, as a group box over its radio buttons.
    HWND frame = Make(WS_CHILD | WS_VISIBLE, top, {0, 0, 150, 150}, u"", [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_NCHITTEST)
            return HTTRANSPARENT;
        return std::nullopt;
    });
    HWND inside = Make(WS_CHILD | WS_VISIBLE, top, {20, 20, 80, 40});
    EXPECT_EQ(GetWindow(top, GW_CHILD), frame) << "children keep their creation order from the top";
    EXPECT_EQ(GetWindow(frame, GW_HWNDNEXT), inside);
    TestDriver::PumpUntilIdle();
    ClearLog();
    // At top's client 30,30 the click is over the frame and inside, so it falls through the frame
    // to inside. inside spans 20,20 to 80,40, which gives the client point 10,10.
    TestDriver::Click({130, 130});
    // At top's client 110,110 no child lies under the point.
    TestDriver::Click({210, 210});
    TestDriver::PumpUntilIdle();
    auto downs = Of(inside, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(ClientPoint(downs[0].lParam).x, 10);
    EXPECT_EQ(ClientPoint(downs[0].lParam).y, 10);
    EXPECT_EQ(Of(top, WM_LBUTTONDOWN).size(), 1u) << "over nothing else the parent gets it";
    EXPECT_TRUE(Of(frame, WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(Of(frame, WM_NCLBUTTONDOWN).empty());
    DestroyWindow(top);
}
