/*
 * Tests the order of messages in window creation and destruction, refusals by the window procedure
 * and by a CBT hook, error codes, and that only the owning thread may destroy a window. Lifecycle
 * is the filter handed to MessagesOf, so only those messages are compared while the log keeps
 * everything.
 */
#include <gtest/gtest.h>

#include "platform/base/LastError.h"
#include "tests/user/UiTestSupport.h"

using namespace uitest;

namespace {
const std::vector<UINT> Lifecycle = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
    WM_SHOWWINDOW, WM_DESTROY, WM_NCDESTROY, WM_PARENTNOTIFY};
}

TEST(WindowCreation, TopLevelWindowGetsTheCreationSequenceInOrder)
{
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW, nullptr, {10, 20, 310, 220}, u"Main");
    ASSERT_TRUE(hwnd);
    // Hidden at creation, so no WM_SHOWWINDOW; the sized top-level window gets WM_GETMINMAXINFO
    // before WM_NCCREATE, unlike the child below.
    EXPECT_EQ(MessagesOf(hwnd, Lifecycle),
        (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_FALSE(IsWindowVisible(hwnd));
    WCHAR text[16];
    // The length returned excludes the terminating null.
    EXPECT_EQ(GetWindowTextW(hwnd, text, 16), 4);
    EXPECT_EQ(std::u16string(text), u"Main");
    // WM_SIZE carries the client size left by the frame: 4-pixel sizing borders and a 19-pixel caption.
    for (auto& m : Log())
        if (m.hwnd == hwnd && m.message == WM_SIZE) {
            EXPECT_EQ(LOWORD(static_cast<DWORD_PTR>(m.lParam)), 300 - 8);
            EXPECT_EQ(HIWORD(static_cast<DWORD_PTR>(m.lParam)), 200 - 8 - 19);
        }
    DestroyWindow(hwnd);
}

TEST(WindowCreation, ChildIsCreatedThenItsParentIsNotified)
{
    HWND parent = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    ClearLog();
    // The last argument is the control id, as GetDlgCtrlID confirms below.
    HWND child = Make(WS_CHILD | WS_VISIBLE, parent, {5, 5, 50, 50}, u"", nullptr, 0, 42);
    ASSERT_TRUE(child);
    EXPECT_EQ(MessagesOf(child, Lifecycle), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    auto log = Log();
    auto notify = std::find_if(log.begin(), log.end(), [&](auto& m) { return m.hwnd == parent && m.message == WM_PARENTNOTIFY; });
    ASSERT_NE(notify, log.end());
    // WM_PARENTNOTIFY carries the event in the low word of wParam, the child's id in the high word
    // and the child's handle in lParam.
    EXPECT_EQ(LOWORD(notify->wParam), WM_CREATE);
    EXPECT_EQ(HIWORD(notify->wParam), 42);
    EXPECT_EQ(notify->lParam, reinterpret_cast<LPARAM>(child));
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetDlgItem(parent, 42), child);
    EXPECT_EQ(GetParent(child), parent);
    DestroyWindow(parent);
}

TEST(WindowCreation, RefusalsInCreationLeaveNoWindow)
{
    struct Case {
        UINT message;
        LRESULT answer;
    };
    // FALSE from WM_NCCREATE or -1 from WM_CREATE aborts creation; either way exactly one
    // WM_NCDESTROY is sent and no window keeps the title.
    for (Case c : {Case{WM_NCCREATE, FALSE}, Case{WM_CREATE, -1}}) {
        ClearLog();
        HWND made = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"refused", [c](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m == c.message)
                return c.answer;
            return std::nullopt;
        });
        EXPECT_EQ(made, nullptr);
        auto messages = MessagesOfAll({WM_NCDESTROY});
        EXPECT_EQ(messages.size(), 1u) << "message " << c.message;
        EXPECT_EQ(FindWindowW(nullptr, u"refused"), nullptr);
    }
}

TEST(WindowCreation, UnknownClassAndOrphanChildFail)
{
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    // Runs before RegisterTestClasses, so the class lookup fails.
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    RegisterTestClasses();
    // WS_CHILD with no parent is refused.
    EXPECT_EQ(CreateWindowExW(0, u"UiTestWindow", u"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    WNDCLASSEXW again{};
    again.cbSize = sizeof again;
    // Class names compare without case, so the lowercase name collides with the registered one.
    again.lpszClassName = u"uitestwindow";
    EXPECT_EQ(RegisterClassExW(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

TEST(WindowDestruction, DestroyGoesParentFirstAndNcDestroyChildrenFirst)
{
    HWND parent = Make(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    HWND child = Make(WS_CHILD | WS_VISIBLE, parent, {0, 0, 50, 50});
    HWND grandchild = Make(WS_CHILD | WS_VISIBLE, child, {0, 0, 20, 20});
    HWND owned = Make(WS_POPUP, parent, {0, 0, 20, 20});
    EXPECT_EQ(GetWindow(owned, GW_OWNER), parent);
    ClearLog();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (auto& m : Log())
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY)
            order.emplace_back(m.hwnd, m.message);
    // Owned windows go first; WM_DESTROY then runs down from parent to grandchild, and
    // WM_NCDESTROY comes back up from grandchild to parent.
    std::vector<std::pair<HWND, UINT>> expected{{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {parent, WM_DESTROY},
        {child, WM_DESTROY}, {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY},
        {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {parent, child, grandchild, owned})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(parent));
    // The handle is gone, so a second destroy fails with ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(WindowDestruction, WindowsOfAnotherThreadCannotBeDestroyed)
{
    HWND hwnd = Make(WS_POPUP, nullptr, {0, 0, 10, 10});
    BOOL result = TRUE;
    // Lives on this stack; waiting for the thread to finish keeps it valid while the thread writes
    // result.
    std::pair<HWND, BOOL*> args(hwnd, &result);
    HANDLE thread = CreateThread(nullptr, 0, [](LPVOID p) -> DWORD {
        auto* args = static_cast<std::pair<HWND, BOOL*>*>(p);
        *args->second = DestroyWindow(args->first);
        return 0;
    }, &args, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    // Only the thread that made a window may destroy it.
    EXPECT_FALSE(result);
    EXPECT_TRUE(IsWindow(hwnd));
    DestroyWindow(hwnd);
}

TEST(WindowHooks, CbtHookSeesCreationAndCanRefuseIt)
{
    // Static so the capture-less lambda, which becomes the hook procedure, can reach them; hook is
    // needed for CallNextHookEx.
    static std::vector<std::u16string> seen;
    static HHOOK hook;
    hook = SetWindowsHookExW(WH_CBT, [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (code == HCBT_CREATEWND) {
            auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
            seen.push_back(cbt->lpcs->lpszName);
            if (std::u16string(cbt->lpcs->lpszName) == u"blocked")
                return 1;
            // At HCBT_CREATEWND the handle already exists though creation may still be refused.
            EXPECT_TRUE(IsWindow(reinterpret_cast<HWND>(wParam)));
        }
        return CallNextHookEx(hook, code, wParam, lParam);
    }, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    HWND allowed = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"allowed");
    HWND blocked = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"blocked");
    EXPECT_TRUE(allowed);
    EXPECT_EQ(blocked, nullptr);
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"allowed", u"blocked"}));
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    // The hook was already removed, so a second unhook fails.
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    HWND after = Make(WS_POPUP, nullptr, {0, 0, 10, 10}, u"blocked");
    EXPECT_TRUE(after);
    // Once unhooked the procedure sees nothing more, so the same title is created and seen keeps
    // two names.
    EXPECT_EQ(seen.size(), 2u);
    // Hooks are per thread: another thread's hook cannot be set from here.
    EXPECT_EQ(SetWindowsHookExW(WH_CBT, [](int, WPARAM, LPARAM) -> LRESULT { return 0; }, nullptr, 12345), nullptr);
}
