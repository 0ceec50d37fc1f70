/*
 * Drives the window system for tests. The mouse and keyboard helpers become injected input, and
 * the pump helpers dispatch the calling thread's messages. A shared script answers message boxes
 * and modal loops; it lives in a never-destroyed object behind its own mutex. Queued answers are
 * used before the handler, modal steps run one per call in order, and Reset empties the script.
 * The window queries take StateLock and read the window table directly.
 */
#include "platform/ui/TestDriver.h"

#include <deque>
#include <mutex>

#include "platform/ui/InputInjection.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Threads.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WindowData.h"
#include "platform/ui/WindowGeometry.h"
#include "platform/ui/WindowSystem.h"
#include "platform/ui/WindowTable.h"
#include "platform/ui/WindowTree.h"

namespace platform::ui {
namespace {
// The script is set by the test's thread and read by whichever thread shows a box.
struct Script {
    std::mutex lock;
    std::deque<int> answers;
    std::function<int(const MessageBoxRecord&)> handler;
    std::vector<MessageBoxRecord> records;
    std::deque<std::function<void(HWND)>> modalSteps;
};

Script& TheScript()
{
    static auto* script = new Script;
    return *script;
}

// Relies on each mouse button's up message directly following its down message, e.g.
// WM_LBUTTONDOWN gives WM_LBUTTONUP.
UINT UpFor(UINT down) { return down + 1; }
} // namespace

bool ScriptedMessageBoxAnswer(const MessageBoxRecord& record, int* result)
{
    std::function<int(const MessageBoxRecord&)> handler;
    {
        auto& script = TheScript();
        std::lock_guard guard(script.lock);
        // A queued answer always takes precedence over the handler and is used only once.
        if (!script.answers.empty()) {
            *result = script.answers.front();
            script.answers.pop_front();
            return true;
        }
        handler = script.handler;
    }
    // The handler is copied out and called after the lock is released, so it may queue answers or
    // record boxes itself without deadlocking on the non-recursive mutex.
    if (!handler)
        return false;
    *result = handler(record);
    return true;
}

void RecordMessageBox(const MessageBoxRecord& record)
{
    auto& script = TheScript();
    std::lock_guard guard(script.lock);
    script.records.push_back(record);
}

bool RunModalLoopScript(HWND modal)
{
    std::function<void(HWND)> step;
    {
        auto& script = TheScript();
        std::lock_guard guard(script.lock);
        if (script.modalSteps.empty())
            return false;
        // The step is moved out and run after unlocking, so it can queue further steps or answers.
        step = std::move(script.modalSteps.front());
        script.modalSteps.pop_front();
    }
    step(modal);
    return true;
}

void TestDriver::MoveMouse(POINT screen) { InjectMouseMove(screen); }

void TestDriver::Press(UINT buttonDown, POINT screen) { InjectMouseButton(buttonDown, screen); }

void TestDriver::Release(UINT buttonDown, POINT screen) { InjectMouseButton(UpFor(buttonDown), screen); }

void TestDriver::Click(POINT screen, UINT buttonDown)
{
    Press(buttonDown, screen);
    Release(buttonDown, screen);
}

void TestDriver::DoubleClick(POINT screen)
{
    Click(screen);
    Click(screen);
}

void TestDriver::Drag(POINT from, POINT to)
{
    Press(WM_LBUTTONDOWN, from);
    // The midpoint move gives the drag an intermediate WM_MOUSEMOVE; integer division means (0,0)
    // to (11,5) passes through (5,2).
    MoveMouse(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
    MoveMouse(to);
    Release(WM_LBUTTONDOWN, to);
}

POINT TestDriver::ScreenPoint(HWND hwnd, POINT client)
{
    ClientToScreen(hwnd, &client);
    return client;
}

void TestDriver::KeyDown(int virtualKey) { InjectKey(virtualKey, true); }

void TestDriver::KeyUp(int virtualKey) { InjectKey(virtualKey, false); }

void TestDriver::PressKey(int virtualKey)
{
    KeyDown(virtualKey);
    KeyUp(virtualKey);
}

void TestDriver::TypeText(std::u16string_view text)
{
    for (char16_t c : text)
        InjectCharacter(c);
}

int TestDriver::PumpUntilIdle(int limit)
{
    int count = 0;
    MSG msg;
    // Stops after limit messages even when more are queued, so a window that keeps posting to
    // itself cannot loop forever; returns how many were dispatched.
    while (count < limit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Left for the loop that owns the thread.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++count;
    }
    return count;
}

bool TestDriver::PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    auto deadline = SteadyClock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        PumpUntilIdle();
        if (done())
            return true;
        if (SteadyClock::now() >= deadline)
            return false;
        // Sleeps until new input arrives or 20 ms pass, so done is checked again after each pump
        // until the deadline.
        MsgWaitForMultipleObjectsEx(0, nullptr, 20, QS_ALLINPUT, 0);
    }
}

void TestDriver::QueueMessageBoxAnswer(int result)
{
    auto& script = TheScript();
    std::lock_guard guard(script.lock);
    script.answers.push_back(result);
}

void TestDriver::SetMessageBoxHandler(std::function<int(const MessageBoxRecord&)> handler)
{
    auto& script = TheScript();
    std::lock_guard guard(script.lock);
    script.handler = std::move(handler);
}

std::vector<MessageBoxRecord> TestDriver::MessageBoxes()
{
    auto& script = TheScript();
    std::lock_guard guard(script.lock);
    return script.records;
}

void TestDriver::QueueModalStep(std::function<void(HWND)> step)
{
    auto& script = TheScript();
    std::lock_guard guard(script.lock);
    script.modalSteps.push_back(std::move(step));
}

std::u16string TestDriver::Text(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window ? window->text : std::u16string();
}

std::u16string TestDriver::ClassName(HWND hwnd)
{
    StateGuard guard(StateLock());
    Window* window = LookupWindow(hwnd);
    return window && window->cls ? window->cls->name : std::u16string();
}

bool TestDriver::Visible(HWND hwnd) { return IsWindowVisible(hwnd) != FALSE; }

RECT TestDriver::ScreenRect(HWND hwnd)
{
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    return rect;
}

HWND TestDriver::ChildById(HWND parent, int id)
{
    StateGuard guard(StateLock());
    // Searches the whole subtree with an explicit stack; each window's children are all checked
    // before any of them is descended into, and only WS_CHILD windows with the matching id count.
    std::vector<HWND> pending{parent};
    while (!pending.empty()) {
        Window* window = LookupWindow(pending.back());
        pending.pop_back();
        if (!window)
            continue;
        for (HWND child : window->children) {
            Window* w = LookupWindow(child);
            if (w && (w->style & WS_CHILD) && static_cast<int>(w->menuOrId) == id)
                return child;
            pending.push_back(child);
        }
    }
    return nullptr;
}

std::vector<HWND> TestDriver::TopLevelWindows()
{
    StateGuard guard(StateLock());
    std::vector<HWND> result;
    for (HWND hwnd : DesktopWindow().children)
        if (Window* w = LookupWindow(hwnd); w && !w->foreign)
            result.push_back(hwnd);
    return result;
}

void TestDriver::Reset()
{
    // Clears only the script; windows, queues and injected input are left as they are.
    auto& script = TheScript();
    std::lock_guard guard(script.lock);
    script.answers.clear();
    script.handler = nullptr;
    script.records.clear();
    script.modalSteps.clear();
}

} // namespace platform::ui
