#pragma once
// The engine's only way to show progress: the status bar's progress bar and the tray icon's busy
// state. Callable from any thread. The state is kept here (tests read it, and every call, through
// ProgressRecorder); once the main frame attaches its windows, each call also acts on them by
// synchronous messages, so a worker waits until the user-interface thread has done it.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/user/UserTypes.h"

void ProgressStart();
void ProgressSetText(const WCHAR* text);
// Returns the previous range packed as MAKELONG(low, high) while the bar is visible, else 0.
DWORD ProgressSetRange(int low, int high);
void ProgressSetPos(int position);
void ProgressHide();
void SetQueueStatusText(const WCHAR* text);
void TraySetIdle();
void TraySetBusy(int index);
void SetInternetOffline(bool offline);

namespace shell {

// The frame's calls that are not the progress bar's own messages: WM_PROGRESSCALL with one of
// these in wParam, sent to the frame's window.
constexpr UINT WM_PROGRESSCALL = WM_APP + 0x130;
enum ProgressCall : unsigned {
    ProgressCallShowBar = 1,   // show the bar over pane 0
    ProgressCallHideBar = 2,
    ProgressCallQueueText = 3, // lParam: the text
    ProgressCallTrayIcon = 4,  // lParam: a TrayIconCall
};
struct TrayIconCall {
    int icon = -1; // -1 idle, else the busy icon 0..10
    const WCHAR* tip = nullptr;
};
// The frame's window and its progress bar; the calls act on them until they are detached.
void AttachProgressWindows(HWND frame, HWND progressBar);
void DetachProgressWindows();

// What the progress bar and the tray show now.
struct ProgressState {
    bool visible = false;
    int low = 0, high = 100, position = 0; // in the bar's 16-bit units
    std::u16string text;
    std::u16string queueText = u"No tasks in queue";
    int trayIcon = -1; // -1 idle, else the busy icon 0..10
    std::u16string trayTip;
};
ProgressState CurrentProgress();

// Records every progress and tray call while it lives, one line each, such as
// "ProgressSetText(Stage 1/3, copy files)" or "TraySetBusy(5)". Thread-safe.
class ProgressRecorder {
public:
    ProgressRecorder();
    ~ProgressRecorder();
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    std::vector<std::u16string> Calls() const;
    // The texts given to ProgressSetText, in order.
    std::vector<std::u16string> Texts() const;
    void Record(std::u16string call);
    // Called with each call's line once it is recorded, on the caller's thread (tests use it to
    // press Stop at a chosen step).
    std::function<void(const std::u16string&)> onCall;

private:
    mutable std::mutex mutex;
    std::vector<std::u16string> calls;
};

} // namespace shell
