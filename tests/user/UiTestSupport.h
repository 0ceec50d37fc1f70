#pragma once
// A window class for tests: its procedure records every message, lets the test answer any of
// them, and leaves the rest to the default procedure.

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/user/User.h"

namespace uitest {

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// Registers "UiTestWindow" (and "UiTestDblClk" with CS_DBLCLKS) once.
void RegisterTestClasses();
// Creates a window of the test class; the handler is bound before WM_NCCREATE arrives.
HWND Make(DWORD style, HWND parent, RECT rect, const char16_t* text = u"", Handler handler = nullptr, DWORD exStyle = 0,
    int id = 0, const char16_t* className = u"UiTestWindow");
void SetHandler(HWND hwnd, Handler handler);

// Every message of every test window, in order; thread-safe.
std::vector<LoggedMessage> Log();
void ClearLog();
// The messages of one window, in order, keeping only those listed (all when empty).
std::vector<UINT> MessagesOf(HWND hwnd, const std::vector<UINT>& keep = {});
std::vector<UINT> MessagesOfAll(const std::vector<UINT>& keep);

} // namespace uitest
