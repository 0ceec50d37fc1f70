/*
 * Tests the application's idle handling. IsIdleMessage decides which messages let the loop run
 * idle processing again. Paint, timer and caret messages do not, and a mouse move counts only when
 * its point or its message differs from the previous one. OnIdle sends WM_IDLEUPDATECMDUI to the
 * main window, to its descendants that have framework objects, and to the visible frames that the
 * main window owns. The shared events vector records each update, idle pass and key press in
 * order. ScriptedApp drives Run through one round of input and then quits. MainWnd runs idle
 * passes from inside its key handler to check that a temporary wrapper lives until the main loop's
 * idle frees it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/FrameWnd.h"
#include "platform/user/User.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using fwtest::WindowTest;

TEST(IdleMessages, OnlyInputMakesTheLoopGoIdleAgain)
{
    CWinApp app;
    const struct {
        UINT message;
        POINT pt;
        bool idle;
    } sequence[] = {
        {WM_KEYDOWN, {0, 0}, true},
        {WM_PAINT, {0, 0}, false},
        {WM_TIMER, {0, 0}, false},
        {0x0118, {0, 0}, false}, // the caret's blink
        {WM_MOUSEMOVE, {10, 10}, true},
        {WM_MOUSEMOVE, {10, 10}, false}, // the mouse did not move
        {WM_MOUSEMOVE, {11, 10}, true},
        {WM_NCMOUSEMOVE, {11, 10}, true}, // another kind of move at the same place
        {WM_NCMOUSEMOVE, {11, 10}, false},
        {WM_LBUTTONDOWN, {11, 10}, true},
        {WM_USER + 1, {0, 0}, true},
    };
    for (const auto& step : sequence) {
        // Only the message and the point vary. The app compares each message with the one before
        // it, so the order of the sequence matters.
        MSG msg{nullptr, step.message, 0, 0, 0, step.pt};
        EXPECT_EQ(app.IsIdleMessage(&msg) != FALSE, step.idle) << step.message << " at " << step.pt.x;
    }
}

// Shared by every class in this file; each test clears it before the part it checks.
std::vector<std::string> events;

// A child that updates itself at idle, as a control bar does.
class UpdatingChild : public CWnd {
public:
    explicit UpdatingChild(std::string name) : name(std::move(name)) { }
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        events.push_back(name + " update");
        return 0;
    }
    std::string name;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdatingChild, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &UpdatingChild::OnIdleUpdate)
END_MESSAGE_MAP()

class MainWnd : public CWnd {
public:
    HWND stranger = nullptr;
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        events.push_back("main update");
        return 0;
    }
    void OnKeyDown(UINT, UINT, UINT)
    {
        events.push_back("key");
        // A wrapper held across a nested loop that goes idle must stay valid.
        CWnd* held = FromHandle(stranger);
        // Calls the base OnIdle directly with counts 0 and 1, as a nested loop would. The
        // qualified call skips ScriptedApp's override, so no idle entries appear between "key" and
        // "wrapper kept".
        AfxGetApp()->CWinApp::OnIdle(0);
        AfxGetApp()->CWinApp::OnIdle(1);
        events.push_back(held->m_hWnd == stranger ? "wrapper kept" : "wrapper lost");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainWnd, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &MainWnd::OnIdleUpdate)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class ScriptedApp : public CWinApp {
public:
    BOOL OnIdle(LONG count) override
    {
        // The base pass does the updates for count 0 and says whether more idle work remains. A
        // round is counted only when none remains.
        BOOL more = CWinApp::OnIdle(count);
        events.push_back("idle " + std::to_string(count) + " wrappers " +
                         std::to_string(platform::TemporaryWindowWrapperCount()));
        if (!more) {
            // Round one posts a key press, which ends idle and triggers the nested passes in
            // MainWnd. Round two quits with code 3, which Run returns.
            ++rounds;
            // First round: some input; second: the end.
            if (rounds == 1)
                PostMessageW(m_pMainWnd->m_hWnd, WM_KEYDOWN, 'A', 0);
            else
                PostQuitMessage(3);
        }
        return more;
    }
    int ExitInstance() override
    {
        events.push_back("exit");
        return CWinApp::ExitInstance();
    }
    int rounds = 0;
};

TEST_F(WindowTest, IdleUpdatesTheMainWindowAndItsDescendantsAfterInput)
{
    ScriptedApp app;
    MainWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    UpdatingChild bar("bar"), button("button");
    ASSERT_TRUE(bar.Create(nullptr, u"", WS_VISIBLE, RECT{0, 0, 200, 20}, &main, 1));
    ASSERT_TRUE(button.Create(nullptr, u"", WS_VISIBLE, RECT{0, 0, 20, 20}, &bar, 2));
    // A window nobody attached gets no idle update.
    ASSERT_TRUE(CreateWindowExW(0, u"BrimvaleWnd", u"", WS_CHILD | WS_VISIBLE, 0, 30, 10, 10, main, nullptr, nullptr,
                                nullptr));
    main.stranger = CreateWindowExW(0, u"BrimvaleWnd", u"stranger", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr);
    app.m_pMainWnd = &main;
    platform::ui::TestDriver::PumpUntilIdle();
    // Drops the temporary wrappers made while pumping the creation messages, so the wrapper counts
    // in events start at zero.
    CWnd::DeleteTempMap();
    events.clear();
    EXPECT_EQ(app.Run(), 3);
    const std::vector<std::string> expected = {
        "main update", "bar update", "button update", "idle 0 wrappers 0", "idle 1 wrappers 0",
        // The nested loop's idle updates, but leaves the wrapper alone.
        "key", "main update", "bar update", "button update", "wrapper kept",
        // The main loop's idle frees it.
        "main update", "bar update", "button update", "idle 0 wrappers 1", "idle 1 wrappers 0", "exit"};
    EXPECT_EQ(events, expected);
    // main is destroyed before app at the end of the test, so the pointer to it is cleared first.
    app.m_pMainWnd = nullptr;
    DestroyWindow(main.stranger);
    main.DestroyWindow();
}


// A frame floating beside the main window, as a floating bar's frame is.
class FloatingFrame : public CFrameWnd {
public:
    explicit FloatingFrame(std::string name) : name(std::move(name)) { }
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        events.push_back(name + " update");
        return 0;
    }
    void PostNcDestroy() override { } // a member of the test, not deleted with its window
    std::string name;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FloatingFrame, CFrameWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &FloatingFrame::OnIdleUpdate)
END_MESSAGE_MAP()

TEST_F(WindowTest, IdleUpdatesTheVisibleFramesTheMainWindowOwns)
{
    CWinApp app;
    MainWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    FloatingFrame floating("floating"), hidden("hidden"), stranger("stranger");
    UpdatingChild bar("floating bar"), plainOwned("owned plain window");
    ASSERT_TRUE(floating.CreateEx(0, nullptr, u"floating", WS_POPUP | WS_CAPTION | WS_VISIBLE, 310, 0, 120, 60, main.m_hWnd,
                                  nullptr));
    ASSERT_TRUE(bar.Create(nullptr, u"", WS_VISIBLE, RECT{0, 0, 100, 20}, &floating, 1));
    ASSERT_TRUE(hidden.CreateEx(0, nullptr, u"hidden", WS_POPUP, 310, 100, 120, 60, main.m_hWnd, nullptr));
    ASSERT_TRUE(stranger.CreateEx(0, nullptr, u"stranger", WS_POPUP | WS_VISIBLE, 450, 0, 120, 60, nullptr, nullptr));
    ASSERT_TRUE(plainOwned.CreateEx(0, nullptr, u"plain", WS_POPUP | WS_VISIBLE, 450, 100, 60, 60, main.m_hWnd, nullptr));
    app.m_pMainWnd = &main;
    events.clear();
    // One direct pass with count 0. The hidden frame, the unowned stranger and the owned non-frame
    // window get no update, but the floating frame's child bar does.
    app.OnIdle(0);
    EXPECT_EQ(events, (std::vector<std::string>{"main update", "floating update", "floating bar update"}));
    app.m_pMainWnd = nullptr;
    for (CWnd* wnd : std::initializer_list<CWnd*>{&plainOwned, &stranger, &hidden, &floating})
        wnd->DestroyWindow();
    main.DestroyWindow();
}

} // namespace
