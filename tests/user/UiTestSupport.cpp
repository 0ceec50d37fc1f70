/*
 * Runs a window class for tests whose procedure appends every message to a shared log, lets a
 * per-window handler answer it, and otherwise calls DefWindowProcW. Make stores the handler as
 * pending before CreateWindowExW, because the handle is unknown until creation. The procedure then
 * binds that handler to the window at WM_NCCREATE. A single mutex guards the log, the handler map
 * and the pending slot.
 */
#include "tests/user/UiTestSupport.h"

#include <algorithm>
#include <map>

namespace uitest {
namespace {
std::mutex lock; // guards everything below
std::vector<LoggedMessage> entries;
std::map<HWND, Handler> handlers;
Handler pending;

LRESULT TestProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handler is copied under the lock and called after releasing it, so a handler that
    // creates windows or sends messages can re-enter TestProc without deadlocking on the
    // non-recursive mutex.
    Handler handler;
    {
        std::lock_guard guard(lock);
        entries.push_back({hwnd, message, wParam, lParam});
        // Messages that precede WM_NCCREATE reach only the default procedure. Clearing pending
        // binds the handler to this one window.
        if (message == WM_NCCREATE && pending) {
            handlers[hwnd] = pending;
            pending = nullptr;
        }
        auto it = handlers.find(hwnd);
        if (it != handlers.end())
            handler = it->second;
    }
    if (handler)
        if (auto answer = handler(hwnd, message, wParam, lParam))
            return *answer;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
} // namespace

void RegisterTestClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = TestProc;
        // Tests rely on 16 extra bytes, and reads at index 16 or beyond fail.
        wc.cbWndExtra = 16;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = u"UiTestWindow";
        RegisterClassExW(&wc);
        // The second class shares every setting except its style and name.
        wc.style = CS_DBLCLKS;
        wc.lpszClassName = u"UiTestDblClk";
        RegisterClassExW(&wc);
    });
}

HWND Make(DWORD style, HWND parent, RECT r, const char16_t* text, Handler handler, DWORD exStyle, int id,
    const char16_t* className)
{
    RegisterTestClasses();
    {
        std::lock_guard guard(lock);
        pending = handler;
    }
    // For a child window, the menu argument carries the control id.
    HMENU menu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
    return CreateWindowExW(exStyle, className, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
        menu, nullptr, nullptr);
}

void SetHandler(HWND hwnd, Handler handler)
{
    std::lock_guard guard(lock);
    // Installs or replaces a window's handler after creation.
    handlers[hwnd] = std::move(handler);
}

std::vector<LoggedMessage> Log()
{
    std::lock_guard guard(lock);
    // Returns a copy, so callers can filter it without holding the lock.
    return entries;
}

void ClearLog()
{
    std::lock_guard guard(lock);
    entries.clear();
}

std::vector<UINT> MessagesOf(HWND hwnd, const std::vector<UINT>& keep)
{
    std::vector<UINT> result;
    for (auto& entry : Log())
        if (entry.hwnd == hwnd && (keep.empty() || std::find(keep.begin(), keep.end(), entry.message) != keep.end()))
            result.push_back(entry.message);
    return result;
}

std::vector<UINT> MessagesOfAll(const std::vector<UINT>& keep)
{
    std::vector<UINT> result;
    for (auto& entry : Log())
        if (std::find(keep.begin(), keep.end(), entry.message) != keep.end())
            result.push_back(entry.message);
    return result;
}

} // namespace uitest
