#pragma once
// Internal: every window and window class of the process behind its handle. All fields are
// guarded by StateLock(); read and change them only while holding it, and never call a window
// procedure while holding it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/user/Forward.h"
#include "platform/user/ScrollBarState.h"
#include "platform/user/WindowSystem.h"

namespace platform::ui {

struct WindowClass {
    ATOM atom = 0;
    std::u16string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int cbWndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::vector<BYTE> extra;
    bool system = false; // registered by the layer itself
};

enum class WindowState { Creating, Alive, Destroying, Dead };

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string text;
    HICON iconBig = nullptr;   // WM_SETICON's, before the class's
    HICON iconSmall = nullptr;
    HWND parent = nullptr; // the desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children; // z-order, topmost first
    std::shared_ptr<ThreadQueue> queue; // the thread that owns the window
    HINSTANCE instance = nullptr;
    UINT_PTR menuOrId = 0; // a child's id, a top-level window's menu
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::map<std::u16string, HANDLE> props;
    HFONT font = nullptr;
    RECT rect{}; // window rectangle in the parent's client coordinates (screen for top-level)
    RECT client{}; // client rectangle relative to the window rectangle's top-left corner
    RECT normalRect{}; // where a minimised or maximised window returns to
    bool hasNormalRect = false;
    // Invalid area in client coordinates; empty when nothing is to be painted.
    RECT update{};
    bool updateErase = false;
    bool internalPaint = false;
    bool frameInvalid = false;
    bool inPaint = false;
    // The window's own scroll bars (WS_HSCROLL, WS_VSCROLL).
    ScrollBarState hscroll, vscroll;
    // The caption button (HTCLOSE, HTMINBUTTON, ...) held down with the mouse over it, drawn pushed.
    LRESULT pressedCaptionButton = 0;
    WindowState state = WindowState::Creating;
    bool isDesktop = false;
    // A top-level window of another process, found through the runtime folder.
    bool foreign = false;
    std::string foreignSocket;
    std::uint64_t foreignHandle = 0;
};

// The window behind a handle while it is not destroyed; null otherwise (takes the lock itself,
// but the pointer is only safe to use while the caller holds StateLock()).
Window* LookupWindow(HWND hwnd);
std::shared_ptr<Window> WindowRef(HWND hwnd);
HWND DesktopHandle();
Window& DesktopWindow();
// Adds a window to the table and gives it a fresh handle that is never reused.
HWND AddWindow(std::shared_ptr<Window> window);
void RemoveWindow(HWND hwnd);
// Every live window, for searches; order is creation order.
std::vector<HWND> AllWindows();

std::shared_ptr<WindowClass> FindClass(LPCWSTR name, HINSTANCE instance);

// Geometry helpers (lock held): a window's client origin in screen coordinates, its window
// rectangle in screen coordinates.
POINT ClientOriginOnScreen(const Window& window);
RECT WindowRectOnScreen(const Window& window);
bool IsTopLevel(const Window& window);
HWND TopLevelOf(HWND hwnd);
bool IsVisibleOnScreen(HWND hwnd); // visible and every ancestor visible
bool IsDescendant(HWND ancestor, HWND hwnd);

bool EqualNoCase(std::u16string_view a, std::u16string_view b);

} // namespace platform::ui
