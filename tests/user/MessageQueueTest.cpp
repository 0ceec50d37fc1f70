/*
 * Tests how messages move between queues and threads. This covers order within a queue, Peek
 * filters, WM_QUIT, cross-thread sends (nested, timed out, replied early, to destroyed windows),
 * timers on a tick count the tests advance, painting, and kernel events and threads. Start runs a
 * function on a CreateThread thread. Join keeps pumping this thread's messages while waiting, so a
 * worker's SendMessage to a window here gets answered instead of blocking both threads. The uitest
 * log, filtered by MessagesOf and cleared by ClearLog, and the TestDriver state are shared, so
 * tests clear or reset them before use.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/base/LastError.h"
#include "platform/display/TestDriver.h"
#include "tests/user/UiTestSupport.h"

using namespace uitest;
using platform::ui::TestDriver;

namespace {
// Starts fn on a new thread (through CreateThread) and hands back its handle.
HANDLE Start(std::function<void()> fn)
{
    // CreateThread carries only one pointer, so the function goes to the heap. The thread takes
    // ownership in a unique_ptr and frees it after running.
    auto* task = new std::function<void()>(std::move(fn));
    return CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(p));
        (*f)();
        return 0;
    }, task, 0, nullptr);
}

void Join(HANDLE thread)
{
    // The thread may be sending to this one: keep answering while it finishes.
    TestDriver::PumpUntil([&] { return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; });
    // The handle is closed only after the thread has exited.
    CloseHandle(thread);
}

// Polling until a send is waiting guarantees the worker is blocked in SendMessage before the test
// goes on. There is no time limit.
void WaitForIncomingSend()
{
    while (!(GetQueueStatus(QS_SENDMESSAGE) & QS_SENDMESSAGE))
        Sleep(1);
}

// These ids lie above WM_USER, clear of system messages.
const UINT Posted1 = WM_USER + 1, Posted2 = WM_USER + 2, Sent = WM_USER + 3;
} // namespace

TEST(MessageOrder, SentBeforePostedPostedInOrderPaintAndTimersLast)
{
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 50, 50});
    // This drains the window's first paint so the log starts empty after ClearLog.
    TestDriver::PumpUntilIdle();
    ClearLog();
    SetTimer(hwnd, 7, 1000, nullptr);
    // Moving the tick count 1500 ms makes the 1000 ms timer due without waiting.
    platform::ui::AdvanceTickCount(1500);
    InvalidateRect(hwnd, nullptr, TRUE);
    PostMessageW(hwnd, Posted1, 0, 0);
    PostMessageW(hwnd, Posted2, 0, 0);
    HANDLE sender = Start([hwnd] { SendMessageW(hwnd, Sent, 0, 0); });
    WaitForIncomingSend();
    TestDriver::PumpUntilIdle();
    Join(sender);
    EXPECT_EQ(MessagesOf(hwnd, {Posted1, Posted2, Sent, WM_PAINT, WM_TIMER}),
        (std::vector<UINT>{Sent, Posted1, Posted2, WM_PAINT, WM_TIMER}));
    KillTimer(hwnd, 7);
    DestroyWindow(hwnd);
}

TEST(MessageOrder, PeekTakesRangesWindowsAndLeavesWhatItIsToldTo)
{
    HWND a = Make(WS_POPUP, nullptr, {0, 0, 10, 10});
    HWND b = Make(WS_POPUP, nullptr, {0, 0, 10, 10});
    // The queue holds a:U+1(w1), b:U+5(w2), a:U+2(w3) and thread:U+9(w4).
    PostMessageW(a, WM_USER + 1, 1, 0);
    PostMessageW(b, WM_USER + 5, 2, 0);
    PostMessageW(a, WM_USER + 2, 3, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_USER + 9, 4, 0);
    MSG msg;
    // In the range U+2 to U+5, b's U+5 was posted before a's U+2, so w2 comes out first.
    // PM_NOREMOVE leaves it for the next peek.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 5, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u) << "first in queue order within the range";
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageW(&msg, a, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 4u) << "-1 takes thread messages only";
    EXPECT_EQ(msg.hwnd, nullptr);
    // b's only message was already taken by the range peek.
    EXPECT_FALSE(PeekMessageW(&msg, b, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(MessageOrder, QuitComesAfterWhatWasPostedBeforeIt)
{
    PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    EXPECT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    // WM_QUIT makes GetMessageW return FALSE and carries the exit code in wParam.
    EXPECT_FALSE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST(CrossThreadSend, ProcedureRunsOnTheWindowsThreadAndTheAnswerReturns)
{
    DWORD uiThread = GetCurrentThreadId();
    std::atomic<DWORD> ranOn{0};
    HWND hwnd = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"", [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == Sent) {
            ranOn = GetCurrentThreadId();
            return static_cast<LRESULT>(w * 2);
        }
        return std::nullopt;
    });
    std::atomic<LRESULT> answer{0};
    // Join pumps this thread, which is where the window was made, so the procedure runs here and
    // returns 21 * 2 = 42.
    HANDLE worker = Start([&] { answer = SendMessageW(hwnd, Sent, 21, 0); });
    Join(worker);
    EXPECT_EQ(answer.load(), 42);
    EXPECT_EQ(ranOn.load(), uiThread);
    DestroyWindow(hwnd);
}

TEST(CrossThreadSend, BlockedSenderStillAnswersCallsSentToIt)
{
    std::atomic<HWND> workerWindow{nullptr};
    std::atomic<DWORD> workerThread{0}, callbackThread{0};
    HWND ui = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"", [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == Sent)
            return SendMessageW(workerWindow.load(), Sent + 1, w, 0) + 1; // back to the waiting sender
        return std::nullopt;
    });
    std::atomic<LRESULT> answer{0};
    HANDLE worker = Start([&] {
        workerThread = GetCurrentThreadId();
        workerWindow = Make(WS_POPUP, nullptr, {0, 0, 1, 1}, u"", [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (m == Sent + 1) {
                callbackThread = GetCurrentThreadId();
                return static_cast<LRESULT>(w * 10);
            }
            return std::nullopt;
        });
        answer = SendMessageW(ui, Sent, 4, 0);
        DestroyWindow(workerWindow);
    });
    Join(worker);
    EXPECT_EQ(answer.load(), 41);
    EXPECT_EQ(callbackThread.load(), workerThread.load());
    DestroyWindow(ui);
}

TEST(CrossThreadSend, WindowDestroyedBeforeTheCallRunsAnswersZero)
{
    bool handled = false;
    HWND hwnd = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"", [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == Sent)
            handled = true;
        return m == Sent ? std::optional<LRESULT>(5) : std::nullopt;
    });
    std::atomic<LRESULT> answer{-1};
    HANDLE worker = Start([&] { answer = SendMessageW(hwnd, Sent, 0, 0); });
    // Waiting until the send is queued makes the destroy happen before the procedure could run.
    WaitForIncomingSend();
    DestroyWindow(hwnd);
    Join(worker);
    EXPECT_EQ(answer.load(), 0);
    EXPECT_FALSE(handled);
    // A send to a handle that is already gone fails the same way.
    EXPECT_EQ(SendMessageW(hwnd, Sent, 0, 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(CrossThreadSend, TimeOutsAndNotificationsDoNotWaitForTheReceiver)
{
    std::vector<UINT> seen;
    HWND hwnd = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"", [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m >= WM_USER)
            seen.push_back(m);
        return std::nullopt;
    });
    std::atomic<LRESULT> sent{-1};
    std::atomic<DWORD> error{0};
    std::atomic<BOOL> notified{FALSE};
    HANDLE worker = Start([&] {
        DWORD_PTR result = 99;
        // This thread is not pumping, so after 30 ms the call gives up, returning 0 with
        // ERROR_TIMEOUT. The notification returns at once.
        sent = SendMessageTimeoutW(hwnd, WM_USER + 1, 0, 0, SMTO_NORMAL, 30, &result);
        error = GetLastError();
        notified = SendNotifyMessageW(hwnd, WM_USER + 2, 0, 0);
    });
    // The wait does not pump messages, so the worker can only finish if neither call waited for
    // this thread.
    EXPECT_EQ(WaitForSingleObject(worker, 10000), WAIT_OBJECT_0) << "the worker never waited for this thread";
    CloseHandle(worker);
    EXPECT_EQ(sent.load(), 0);
    EXPECT_EQ(error.load(), ERROR_TIMEOUT);
    EXPECT_TRUE(notified.load());
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 2})) << "the call that timed out is not run late";
    DestroyWindow(hwnd);
}

TEST(CrossThreadSend, WorkerQuestionIsAnsweredInsideANestedModalLoop)
{
    // The user-interface thread sits in a message box's loop when the worker asks; the question is
    // run by that nested loop, the worker gets its answer, and its posted end closes the box.
    TestDriver::Reset();
    // These are command ids carried in WM_COMMAND's low word, not message numbers.
    const UINT Question = 112, Finished = 110;
    std::vector<std::string> events;
    bool finished = false;
    HWND view = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"", [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_COMMAND)
            return std::nullopt;
        if (LOWORD(w) == Question) {
            events.push_back("question");
            return 5;
        }
        if (LOWORD(w) == Finished) {
            events.push_back("finished");
            finished = true;
        }
        return 0;
    });
    TestDriver::SetMessageBoxHandler([&](const platform::ui::MessageBoxRecord&) {
        events.push_back("box open");
        MSG msg;
        // GetMessageW inside the box's loop also runs the worker's pending send, so "question" is
        // logged while the box is open.
        while (!finished && GetMessageW(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        events.push_back("box closed");
        return IDOK;
    });
    std::atomic<LRESULT> answer{0};
    HANDLE worker = Start([&] {
        answer = SendMessageW(view, WM_COMMAND, Question, 0);
        PostMessageW(view, WM_COMMAND, Finished, 0);
    });
    EXPECT_EQ(MessageBoxW(view, u"Busy", u"Information", MB_OK), IDOK);
    EXPECT_EQ(WaitForSingleObject(worker, 2000), WAIT_OBJECT_0);
    CloseHandle(worker);
    EXPECT_EQ(answer.load(), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"box open", "question", "finished", "box closed"}));
    // The handler captures this test's locals by reference, so it is cleared before they go out of
    // scope.
    TestDriver::Reset();
    DestroyWindow(view);
}

TEST(ThreadingModel, WorkerLogsReportsProgressAsksAndPostsItsEnd)
{
    // The program's model: a worker that writes log lines and progress by sent messages, asks the
    // user a question by a sent command and waits for the answer, then posts its end; the
    // user-interface thread's completion handler waits for the thread and closes its handle.
    TestDriver::Reset();
    const UINT LogLine = WM_USER + 10, Progress = WM_USER + 11;
    const UINT SyncConfirm = 115, TaskFinished = 110;
    std::vector<std::u16string> log;
    std::vector<int> progress;
    std::atomic<bool> confirmed{false};
    HANDLE workerHandle = nullptr;
    HWND view = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100}, u"", [&](HWND hwnd, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (m == LogLine) {
            // lParam points at the worker's text. The worker is blocked in SendMessageW until this
            // returns, and the texts are string literals.
            log.push_back(reinterpret_cast<const char16_t*>(l));
            return 0;
        }
        if (m == Progress) {
            progress.push_back(static_cast<int>(w));
            return 0;
        }
        if (m == WM_COMMAND && LOWORD(w) == SyncConfirm) {
            confirmed = MessageBoxW(hwnd, u"Apply 3 changes?", u"Warning", MB_YESNO | MB_ICONQUESTION) == IDYES;
            return 0;
        }
        if (m == WM_COMMAND && LOWORD(w) == TaskFinished) {
            // The worker posts TaskFinished as its last step, so the wait ends as soon as it
            // returns. Its exit code 1 selects "Task completed".
            EXPECT_EQ(WaitForSingleObject(workerHandle, 2000), WAIT_OBJECT_0);
            DWORD code = 0;
            GetExitCodeThread(workerHandle, &code);
            CloseHandle(workerHandle);
            workerHandle = nullptr;
            log.push_back(code == 1 ? u"  Task completed" : u"  Error: task failed");
            // Ending the loop here means context outlives the worker, because the worker has
            // already exited.
            PostQuitMessage(0);
            return 0;
        }
        return std::nullopt;
    });
    // The queued IDYES answers the SyncConfirm box, so confirmed becomes true and "Changes
    // applied" is logged.
    TestDriver::QueueMessageBoxAnswer(IDYES);
    struct Context {
        HWND view;
        std::atomic<bool>* confirmed;
    } context{view, &confirmed};
    // workerHandle is set before the loop below dispatches anything, so the TaskFinished handler
    // always sees it. The literals match LogLine, Progress, SyncConfirm and TaskFinished.
    workerHandle = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        auto* c = static_cast<Context*>(p);
        SendMessageW(c->view, WM_USER + 10, 0, reinterpret_cast<LPARAM>(u"Starting task..."));
        for (int step = 1; step <= 3; ++step)
            SendMessageW(c->view, WM_USER + 11, static_cast<WPARAM>(step), 0);
        SendMessageW(c->view, WM_COMMAND, 115, 0);
        SendMessageW(c->view, WM_USER + 10, 0,
            reinterpret_cast<LPARAM>(c->confirmed->load() ? u"  Changes applied" : u"  Changes skipped"));
        PostMessageW(c->view, WM_COMMAND, 110, 0);
        return 1;
    }, &context, 0, nullptr);
    ASSERT_TRUE(workerHandle);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    EXPECT_EQ(log, (std::vector<std::u16string>{u"Starting task...", u"  Changes applied", u"  Task completed"}));
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3}));
    auto boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Apply 3 changes?");
    EXPECT_EQ(boxes[0].caption, u"Warning");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].owner, view);
    DestroyWindow(view);
}

TEST(Dispatch, WindowsOfOtherThreadsAreReachedOnlyByMessages)
{
    std::atomic<DWORD> ranOn{0};
    HWND hwnd = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"", [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER)
            ranOn = GetCurrentThreadId();
        return std::nullopt;
    });
    std::atomic<LRESULT> dispatched{1};
    HANDLE worker = Start([&] {
        // The fields are hwnd, message, wParam, lParam, time and point.
        MSG forged{hwnd, WM_USER, 0, 0, 0, {}};
        // Dispatching to a window owned by another thread returns 0 and runs no procedure. Only
        // the post reaches the window, on its own thread.
        dispatched = DispatchMessageW(&forged);
        PostMessageW(hwnd, WM_USER, 0, 0);
    });
    Join(worker);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(dispatched.load(), 0);
    EXPECT_EQ(ranOn.load(), GetCurrentThreadId()) << "the posted message ran here, the forged dispatch nowhere";
    DestroyWindow(hwnd);
}

TEST(ThreadsAndEvents, EventsThreadsAndWaits)
{
    HANDLE autoReset = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE manual = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_TIMEOUT);
    SetEvent(autoReset);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoReset, 0), WAIT_TIMEOUT) << "an auto-reset event lets one waiter through";
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
    ResetEvent(manual);
    HANDLE both[2] = {autoReset, manual};
    SetEvent(autoReset);
    // The manual event is reset, so wait-all times out. The next wait-any still succeeds, which
    // shows the failed wait-all did not use up the auto-reset event.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
    SetEvent(autoReset);
    SetEvent(manual);
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);

    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        WaitForSingleObject(static_cast<HANDLE>(p), INFINITE);
        return 17;
    }, go, CREATE_SUSPENDED, &id);
    ASSERT_TRUE(thread);
    EXPECT_EQ(GetThreadId(thread), id);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, STILL_ACTIVE);
    // ResumeThread returns the previous suspend count, 1.
    EXPECT_EQ(ResumeThread(thread), 1u);
    SetEvent(go);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 17u);
    for (HANDLE h : {autoReset, manual, go, thread})
        EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(ThreadsAndEvents, MessageWaitsWakeForPostsAndObjects)
{
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    HANDLE poster = Start([] {});
    DWORD me = GetCurrentThreadId();
    HANDLE other = Start([me] { PostThreadMessageW(me, WM_USER, 0, 0); });
    // WAIT_OBJECT_0 + 1, one past the single handle, means input of the requested kind arrived.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 5000, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
    MSG msg;
    // Removing the post leaves only the event to wake the next wait.
    EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    SetEvent(event);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0);
    for (HANDLE h : {poster, other}) {
        WaitForSingleObject(h, 5000);
        CloseHandle(h);
    }
    CloseHandle(event);
}

TEST(Timers, ASleepOnTheFakeClockMovesTimeOnInsteadOfWaiting)
{
    using std::chrono::steady_clock;
    HWND hwnd = Make(WS_POPUP, nullptr, {0, 0, 10, 10});
    EXPECT_EQ(SetTimer(hwnd, 5, 1000, nullptr), 5u);
    TestDriver::PumpUntilIdle();
    ClearLog();

    // Only this thread's Sleep is faked: it moves the tick count on by the duration and records
    // it.
    platform::ui::SetFakeSleep(true);
    DWORD before = GetTickCount();
    for (int frame = 0; frame < 4; ++frame)
        Sleep(20);
    EXPECT_GE(GetTickCount() - before, 80u);
    TestDriver::PumpUntilIdle();
    // 4 × 20 = 80 ms is short of the 1000 ms period.
    EXPECT_TRUE(MessagesOf(hwnd, {WM_TIMER}).empty()) << "80 ms on: the timer is not due";
    auto start = steady_clock::now();
    Sleep(10 * 60 * 1000);
    EXPECT_LT(steady_clock::now() - start, std::chrono::seconds(60)) << "ten minutes were not waited";
    TestDriver::PumpUntilIdle();
    // Ten minutes span many periods, but only one WM_TIMER comes out.
    EXPECT_EQ(MessagesOf(hwnd, {WM_TIMER}).size(), 1u) << "the timer is due on the moved clock";
    EXPECT_EQ(platform::ui::FakeSleeps(), (std::vector<DWORD>{20, 20, 20, 20, 600000}));

    // Another thread still sleeps on the real clock.
    std::chrono::milliseconds slept{};
    std::size_t notedThere = 1;
    std::thread other([&] {
        auto at = steady_clock::now();
        Sleep(30);
        slept = std::chrono::duration_cast<std::chrono::milliseconds>(steady_clock::now() - at);
        // Recorded sleeps are kept per thread, so the other thread sees none of this thread's
        // five.
        notedThere = platform::ui::FakeSleeps().size();
    });
    other.join();
    EXPECT_GE(slept.count(), 30);
    EXPECT_EQ(notedThere, 0u);

    // Switched off, this thread waits again.
    platform::ui::SetFakeSleep(false);
    // Switching the fake off also clears the recorded sleeps.
    EXPECT_TRUE(platform::ui::FakeSleeps().empty());
    before = GetTickCount();
    auto at = steady_clock::now();
    Sleep(20);
    EXPECT_GE(steady_clock::now() - at, std::chrono::milliseconds(20));
    EXPECT_TRUE(platform::ui::FakeSleeps().empty());
    KillTimer(hwnd, 5);
    DestroyWindow(hwnd);
}

TEST(Timers, DueTimersComeOutAndCallTheirProcedures)
{
    HWND hwnd = Make(WS_POPUP, nullptr, {0, 0, 10, 10});
    static std::vector<UINT_PTR> procedureCalls;
    // A thread timer with id 0 is given a new nonzero id, and the procedure is called instead of a
    // message being logged.
    UINT_PTR thread = SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR id, DWORD) { procedureCalls.push_back(id); });
    EXPECT_NE(thread, 0u);
    EXPECT_EQ(SetTimer(hwnd, 3, 500, nullptr), 3u);
    ClearLog();
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(MessagesOf(hwnd, {WM_TIMER}).empty()) << "not due yet";
    // At 600 ms only the 500 ms window timer is due. At 1200 ms the window timer fires again and
    // the thread timer's procedure runs once.
    platform::ui::AdvanceTickCount(600);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(MessagesOf(hwnd, {WM_TIMER}).size(), 1u);
    EXPECT_TRUE(procedureCalls.empty());
    platform::ui::AdvanceTickCount(600);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(MessagesOf(hwnd, {WM_TIMER}).size(), 2u);
    EXPECT_EQ(procedureCalls, (std::vector<UINT_PTR>{thread}));
    EXPECT_TRUE(KillTimer(hwnd, 3));
    // The second kill finds no timer.
    EXPECT_FALSE(KillTimer(hwnd, 3));
    KillTimer(nullptr, thread);
    platform::ui::AdvanceTickCount(5000);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(MessagesOf(hwnd, {WM_TIMER}).size(), 2u);
    EXPECT_EQ(procedureCalls.size(), 1u);
    // A forged WM_TIMER cannot make DispatchMessage call an arbitrary procedure.
    MSG forged{hwnd, WM_TIMER, 9, reinterpret_cast<LPARAM>(+[](HWND, UINT, UINT_PTR, DWORD) { procedureCalls.push_back(99); }), 0, {}};
    DispatchMessageW(&forged);
    EXPECT_EQ(procedureCalls.size(), 1u);
    DestroyWindow(hwnd);
}

TEST(Painting, InvalidAreasComeBackAsOnePaintRecord)
{
    PAINTSTRUCT seen{};
    int paints = 0;
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 100}, u"", [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT) {
            ++paints;
            BeginPaint(h, &seen);
            EndPaint(h, &seen);
            return 0;
        }
        // Returning 0 leaves the background unerased, so the paint record has fErase set.
        if (m == WM_ERASEBKGND)
            return 0; // not erased: the paint record says so
        return std::nullopt;
    });
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(paints, 1);
    RECT whole{0, 0, 200, 100};
    EXPECT_TRUE(EqualRect(&seen.rcPaint, &whole));
    EXPECT_TRUE(seen.fErase);
    EXPECT_TRUE(seen.hdc);

    RECT a{10, 10, 20, 20}, b{50, 5, 60, 15};
    InvalidateRect(hwnd, &a, FALSE);
    InvalidateRect(hwnd, &b, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(paints, 2);
    // This is the bounding box of the two rectangles: left min(10, 50) = 10, top min(10, 5) = 5,
    // right max(20, 60) = 60, bottom max(20, 15) = 20.
    RECT expected{10, 5, 60, 20};
    EXPECT_TRUE(EqualRect(&seen.rcPaint, &expected));
    // Both invalidations passed FALSE, so no erase is asked for.
    EXPECT_FALSE(seen.fErase);

    InvalidateRect(hwnd, nullptr, FALSE);
    ValidateRect(hwnd, nullptr);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(paints, 2) << "validated before the loop read it";

    InvalidateRect(hwnd, &a, FALSE);
    UpdateWindow(hwnd);
    EXPECT_EQ(paints, 3) << "UpdateWindow paints at once";
    UpdateWindow(hwnd);
    EXPECT_EQ(paints, 3) << "nothing left to paint";

    ShowWindow(hwnd, SW_HIDE);
    InvalidateRect(hwnd, nullptr, TRUE);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(paints, 3) << "hidden windows are not painted";
    // The pending region is cleared before the window goes.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_VALIDATE);
    DestroyWindow(hwnd);
}

TEST(CrossThreadSend, ReplyMessageFreesTheSenderEarly)
{
    std::atomic<bool> senderBack{false};
    bool inSend = false, sawSenderBack = false;
    HWND hwnd = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"", [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != Sent)
            return std::nullopt;
        inSend = InSendMessage();
        // ReplyMessage hands 8 to the sender at once. The later return value, 9, is not delivered.
        ReplyMessage(8);
        // The sender carries on while this procedure is still running.
        for (int i = 0; i < 5000 && !senderBack; ++i)
            Sleep(1);
        sawSenderBack = senderBack;
        return 9;
    });
    std::atomic<LRESULT> answer{0};
    HANDLE worker = Start([&] {
        answer = SendMessageW(hwnd, Sent, 0, 0);
        senderBack = true;
    });
    Join(worker);
    EXPECT_EQ(answer.load(), 8);
    EXPECT_TRUE(inSend);
    EXPECT_TRUE(sawSenderBack);
    // Outside a procedure handling a send, InSendMessage is false.
    EXPECT_FALSE(InSendMessage());
    DestroyWindow(hwnd);
}

TEST(MessageOrder, KeyboardOnlyReadsSkipMouseInputWithoutLosingIt)
{
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    SetFocus(hwnd);
    TestDriver::PumpUntilIdle();
    TestDriver::Click({10, 10});
    TestDriver::PressKey('Q');
    MSG msg;
    // A keyboard-only read takes the key although the click's messages were queued earlier. The
    // mouse messages stay in the queue for the later peek, the first in range being WM_MOUSEMOVE.
    ASSERT_TRUE(GetMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>('Q'));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_MOUSEMOVE);
    DestroyWindow(hwnd);
}

// A parent that paints over its children covers their frames too: invalidating it redraws a
// child's frame (its border and scroll bars) with its client area. A parent that clips its
// children leaves them alone.
TEST(Painting, AParentsInvalidationRedrawsItsChildrensFrames)
{
    for (DWORD clip : {DWORD(0), DWORD(WS_CLIPCHILDREN)}) {
        SCOPED_TRACE(clip ? "clips its children" : "paints over its children");
        HWND parent = Make(WS_POPUP | WS_VISIBLE | clip, nullptr, {0, 0, 200, 100}, u"", nullptr);
        int frames = 0, paints = 0;
        HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, parent, {10, 10, 110, 60}, u"",
            [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (m == WM_NCPAINT)
                    ++frames;
                if (m == WM_PAINT)
                    ++paints;
                return std::nullopt;
            });
        TestDriver::PumpUntilIdle();
        // The counts are taken after the first show's paints, so only what the parent's
        // invalidation causes is compared.
        int framesBefore = frames, paintsBefore = paints;
        InvalidateRect(parent, nullptr, TRUE);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(paints - paintsBefore, clip ? 0 : 1);
        EXPECT_EQ(frames - framesBefore, clip ? 0 : 1);
        DestroyWindow(child);
        DestroyWindow(parent);
    }
}
