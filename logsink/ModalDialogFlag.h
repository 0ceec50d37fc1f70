#pragma once
// ModalDialogFlag counts the program's open modal dialogs and message boxes; the tray menu stays
// away while it is above 0. A count, not a 0/1 flag, because a worker's question can open a dialog
// while a message box is already open, and the inner one closing must not clear the outer one.

#include <atomic>

struct HWND__;

extern std::atomic<int> ModalDialogFlag;

// "Set" in the old sense: at least one modal dialog is open.
inline bool IsModalDialogOpen() { return ModalDialogFlag.load() > 0; }

// Held by every modal dialog and message box of the program for as long as it is open; the count
// drops again on every way out, an exception included.
class ModalDialogGuard {
public:
    ModalDialogGuard() { ++ModalDialogFlag; }
    ~ModalDialogGuard();
    ModalDialogGuard(const ModalDialogGuard&) = delete;
    ModalDialogGuard& operator=(const ModalDialogGuard&) = delete;
};

// Held around every message the main frame and the task view handle. A handler that waits in a
// modal loop, or whose log line handles a waiting message, still runs when a close comes in (the
// window manager's close reaches a frame a dialog has disabled), and closing then would destroy
// the frame and view under it: such a close is put off until the last handler and dialog are done.
class WindowHandlerScope {
public:
    WindowHandlerScope();
    ~WindowHandlerScope();
    WindowHandlerScope(const WindowHandlerScope&) = delete;
    WindowHandlerScope& operator=(const WindowHandlerScope&) = delete;
};

// For the frame's close handler, which runs in a scope of its own: true when another handler or a
// modal dialog is running, and the close is then posted to the window again once they are all done.
bool DeferCloseWhileBusy(HWND__* window);
