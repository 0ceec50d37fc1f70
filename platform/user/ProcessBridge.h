#pragma once
// Windows of the program's other processes. Each process that owns top-level windows listens on
// a Unix socket "<pid>.sock" in the runtime folder of the user and prefix (BRIMVALE_RUNTIME_DIR,
// else /tmp/brimvale-backup-<uid>/<hash of the prefix's path>), the same for a desktop session
// and a scheduled job whatever else their environments hold. FindWindowW asks the other
// processes when no window of its own matches, and gives back a local handle standing for the
// window found; ShowWindow, SetForegroundWindow, IsWindowVisible, IsIconic and a WM_COPYDATA send
// on that handle travel to the owner, which runs them on the window's own thread. Sockets left
// by dead processes are skipped and removed; requests that do not decode are dropped.

#include <filesystem>

#include "platform/user/UserTypes.h"

namespace platform::ui {

std::filesystem::path RuntimeFolder();
// Starts this process's listener (once); called when the first top-level window appears.
void EnsureBridgeListening();

HWND FindForeignWindow(LPCWSTR className, LPCWSTR windowName);
BOOL ForeignShowWindow(HWND hwnd, int command);
BOOL ForeignSetForeground(HWND hwnd);
enum class ForeignQueryKind { Visible = 0, Iconic = 1 };
BOOL ForeignQuery(HWND hwnd, ForeignQueryKind kind);
// Only WM_COPYDATA crosses processes; false when the other side could not be reached in time.
bool ForeignSendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs, LRESULT* result);

} // namespace platform::ui
