/*
 * Checks what the framework does when a message handler throws a heap-allocated CException: it
 * shows one exclamation message box with the exception's own text, deletes the exception, and
 * answers the message with zero. ThrowingWnd throws from a command, from a user message, during
 * creation, and inside a nested loop that it runs itself. DiskException counts its live instances
 * in liveExceptions, so ExpectOneBoxShown can prove that each one was deleted. Each test creates a
 * CWinApp first. ExpectOneBoxShown resets the test driver, so the next case starts with no boxes
 * recorded.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Exception.h"
#include "platform/user/User.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using fwtest::WindowTest;
using platform::ui::TestDriver;

// Goes up in each DiskException constructor and down in its destructor, so zero after a case means
// every thrown exception was deleted.
std::atomic<int> liveExceptions{0};

class DiskException : public CException {
public:
    DiskException() { ++liveExceptions; }
    ~DiskException() override { --liveExceptions; }
    BOOL GetErrorMessage(LPWSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override
    {
        return CopyErrorMessage(u"The disk is on fire.", buffer, maxLength, helpContext);
    }
};

class ThrowingWnd : public CWnd {
public:
    bool throwOnCreate = false;
    std::vector<std::string> log;
    int OnCreate(LPCREATESTRUCT cs)
    {
        // A throw here, during creation, makes CreateEx fail and leaves no window behind.
        if (throwOnCreate)
            throw new DiskException;
        return CWnd::OnCreate(cs);
    }
    void OnThrowingCommand() { throw new DiskException; }
    LRESULT OnThrowingMessage(WPARAM, LPARAM) { throw new DiskException; }
    // Runs a loop of its own, as a modal dialog or a menu does, in which a handler throws.
    LRESULT OnNestedLoop(WPARAM, LPARAM)
    {
        // Both messages are queued before the loop starts, so the loop gets the throwing message
        // first and then the one that ends it. The second is reached only if the loop survives the
        // throw.
        PostMessageW(m_hWnd, WM_USER + 1, 0, 0);
        PostMessageW(m_hWnd, WM_USER + 3, 0, 0);
        // Cleared on entry so that a loop ended by an earlier call can run again.
        done = false;
        MSG msg;
        // A quit message makes GetMessageW return zero, which would also end the loop.
        while (!done && GetMessageW(&msg, nullptr, 0, 0))
            DispatchMessageW(&msg);
        log.push_back("nested loop ended");
        // 5 rather than 0 tells the sender that the handler returned normally and was not cut
        // short by an exception.
        return 5;
    }
    LRESULT OnEndLoop(WPARAM, LPARAM)
    {
        done = true;
        return 0;
    }
    bool done = false;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingWnd, CWnd)
    ON_WM_CREATE()
    ON_COMMAND(100, &ThrowingWnd::OnThrowingCommand)
    ON_MESSAGE(WM_USER + 1, &ThrowingWnd::OnThrowingMessage)
    ON_MESSAGE(WM_USER + 2, &ThrowingWnd::OnNestedLoop)
    ON_MESSAGE(WM_USER + 3, &ThrowingWnd::OnEndLoop)
END_MESSAGE_MAP()

void ExpectOneBoxShown()
{
    auto boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The disk is on fire.");
    EXPECT_EQ(boxes[0].caption, u"FrameworkTest"); // the application's name, string 57344
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    EXPECT_EQ(liveExceptions.load(), 0); // shown, then deleted
    TestDriver::Reset();
}

TEST_F(WindowTest, AnExceptionFromAHandlerIsShownDeletedAndAnsweredWithZero)
{
    CWinApp app;
    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"throwing", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    const struct {
        UINT message;
        WPARAM wParam;
    } cases[] = {{WM_COMMAND, 100}, {WM_USER + 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(SendMessageW(wnd, c.message, c.wParam, 0), 0);
        ExpectOneBoxShown();
        EXPECT_TRUE(IsWindow(wnd)); // the window lives on
    }
    wnd.DestroyWindow();
}

TEST_F(WindowTest, AnExceptionDuringCreationFailsTheCreation)
{
    CWinApp app;
    ThrowingWnd wnd;
    wnd.throwOnCreate = true;
    EXPECT_FALSE(wnd.CreateEx(0, nullptr, u"refused", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(FindWindowW(nullptr, u"refused"), nullptr);
    ExpectOneBoxShown();
}

TEST_F(WindowTest, AnExceptionInANestedLoopIsCaughtThereAndTheLoopGoesOn)
{
    CWinApp app;
    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"nested", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    // An answer of 5 shows the exception was caught inside the nested loop's dispatch, not around
    // the outer send.
    EXPECT_EQ(SendMessageW(wnd, WM_USER + 2, 0, 0), 5);
    EXPECT_EQ(wnd.log, std::vector<std::string>{"nested loop ended"});
    ExpectOneBoxShown();
    wnd.DestroyWindow();
}

TEST_F(WindowTest, AWorkersSendToAThrowingHandlerGetsZero)
{
    CWinApp app;
    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"sent to", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
    std::atomic<bool> answered{false};
    // Any value other than the expected zero would do; it makes a missing answer visible.
    LRESULT answer = -7;
    std::thread worker([&] {
        answer = SendMessageW(wnd, WM_COMMAND, 100, 0);
        answered = true;
    });
    // A send from another thread is delivered only while this thread pumps, so without PumpUntil
    // the worker would stay blocked.
    EXPECT_TRUE(TestDriver::PumpUntil([&] { return answered.load(); }));
    worker.join();
    EXPECT_EQ(answer, 0);
    ExpectOneBoxShown();
    wnd.DestroyWindow();
}

} // namespace
