/*
 * Holds the one shared ProgressState that the status bar's progress bar and the tray icon show.
 * Each call updates that state and records its line under stateMutex, copies the attached window
 * handles, and sends its synchronous messages only after the lock is released. ProgressSetRange
 * picks a divisor that ProgressSetPos then applies to every position. SetTrayBusyLocked keeps the
 * tray's busy icon within 0..10 for both the direct tray call and the position-driven one. A
 * ProgressRecorder registers itself as the single recorder that Record writes to.
 */
#include "logsink/Progress.h"

#include <algorithm>

#include "platform/base/Printf.h"
#include "platform/controls/Controls.h"
#include "platform/inet/WinInet.h"
#include "platform/user/Messages.h"

namespace shell {
namespace {
std::mutex stateMutex;
ProgressState state;
// Ranges the 16-bit bar cannot hold are divided down; positions follow the same divisor.
int rangeDivisor = 1;
// Set by a recorder's constructor and cleared by its destructor, so a second recorder replaces the
// first one.
ProgressRecorder* recorder = nullptr;
// The frame's windows, read under stateMutex; the messages to them are sent after it is released,
// so the user-interface thread may call in here while a worker waits for it.
HWND frameWindow = nullptr;
HWND progressBar = nullptr;

// Calls are formatted only while a recorder listens: the engine reports every file.
template <typename... Args> void Record(const char16_t* format, Args... args)
{
    if (recorder)
        recorder->Record(platform::FormatWide(format, args...));
}

// Wraps the text as call + text + ")", the form that ProgressRecorder::Texts strips off again.
void Record(const char16_t* call, const std::u16string& text)
{
    if (recorder)
        recorder->Record(call + text + u")");
}

const char16_t IdleTip[] = u"Brimvale Backup.\r\nLeft click - activate program, right click - context menu.";
const char16_t BusyTip[] = u"Brimvale Backup. Processing data...";

// The index is clamped before it is stored and recorded: 14 becomes 10 and -3 becomes 0. The busy
// tip is set in every case.
void SetTrayBusyLocked(int index)
{
    index = std::clamp(index, 0, 10);
    state.trayIcon = index;
    state.trayTip = BusyTip;
    Record(u"TraySetBusy(%d)", index);
}

// A negative icon selects the idle tip. The call lives on the stack, which is enough because
// SendMessageW returns only after the frame has handled it.
void SendTray(HWND frame, int icon)
{
    if (!frame)
        return;
    TrayIconCall call{icon, icon < 0 ? IdleTip : BusyTip};
    SendMessageW(frame, WM_PROGRESSCALL, ProgressCallTrayIcon, reinterpret_cast<LPARAM>(&call));
}
} // namespace

void AttachProgressWindows(HWND frame, HWND bar)
{
    std::lock_guard lock(stateMutex);
    frameWindow = frame;
    progressBar = bar;
}

void DetachProgressWindows()
{
    std::lock_guard lock(stateMutex);
    frameWindow = nullptr;
    progressBar = nullptr;
}

ProgressState CurrentProgress()
{
    std::lock_guard lock(stateMutex);
    return state;
}

ProgressRecorder::ProgressRecorder()
{
    std::lock_guard lock(stateMutex);
    recorder = this;
}

ProgressRecorder::~ProgressRecorder()
{
    std::lock_guard lock(stateMutex);
    recorder = nullptr;
}

// onCall runs after the recorder's own mutex is released, so it may call Calls or Texts.
void ProgressRecorder::Record(std::u16string call)
{
    {
        std::lock_guard lock(mutex);
        calls.push_back(call);
    }
    if (onCall)
        onCall(call);
}

std::vector<std::u16string> ProgressRecorder::Calls() const
{
    std::lock_guard lock(mutex);
    return calls;
}

// Strips the prefix and the closing parenthesis: "ProgressSetText(Stage 1)" gives "Stage 1".
std::vector<std::u16string> ProgressRecorder::Texts() const
{
    std::lock_guard lock(mutex);
    std::vector<std::u16string> texts;
    const std::u16string prefix = u"ProgressSetText(";
    for (const auto& call : calls)
        if (call.starts_with(prefix))
            texts.push_back(call.substr(prefix.size(), call.size() - prefix.size() - 1));
    return texts;
}

} // namespace shell

using shell::frameWindow;
using shell::progressBar;
using shell::state;
using shell::stateMutex;

void ProgressStart()
{
    HWND frame, bar;
    {
        std::lock_guard lock(stateMutex);
        state.visible = true;
        state.position = 0;
        shell::Record(u"ProgressStart");
        shell::SetTrayBusyLocked(0);
        frame = frameWindow;
        bar = progressBar;
    }
    // With no frame attached, only the state and the recorded lines change.
    if (!frame)
        return;
    SendMessageW(frame, shell::WM_PROGRESSCALL, shell::ProgressCallShowBar, 0);
    SendMessageW(bar, PBM_SETPOS, 0, 0);
    shell::SendTray(frame, 0);
}

void ProgressSetText(const WCHAR* text)
{
    HWND bar;
    {
        std::lock_guard lock(stateMutex);
        state.text = text ? text : u"";
        shell::Record(u"ProgressSetText(", state.text);
        bar = progressBar;
    }
    if (bar)
        SendMessageW(bar, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u""));
}

DWORD ProgressSetRange(int low, int high)
{
    HWND bar;
    DWORD previous;
    LPARAM range;
    {
        std::lock_guard lock(stateMutex);
        shell::Record(u"ProgressSetRange(%d, %d)", low, high);
        // While the bar is hidden, the call is recorded but the range stays as it was, and 0 is
        // returned.
        if (!state.visible)
            return 0;
        previous = MAKELONG(static_cast<WORD>(state.low), static_cast<WORD>(state.high));
        // The bar holds 16-bit values: a longer range is divided down, and positions with it.
        int span = std::max(high, 0);
        // Example: high = 200000 exceeds 0xFFFF, so the divisor is 200000 / 65535 + 1 = 4 and high
        // becomes 50000. A negative high gives a span of 0 and a divisor of 1, and high is then
        // clamped to 0.
        shell::rangeDivisor = span > 0xFFFF ? span / 0xFFFF + 1 : 1;
        state.low = std::clamp(low / shell::rangeDivisor, 0, 0xFFFF);
        state.high = std::clamp(high / shell::rangeDivisor, 0, 0xFFFF);
        range = MAKELPARAM(static_cast<WORD>(state.low), static_cast<WORD>(state.high));
        bar = progressBar;
    }
    if (!bar)
        return previous;
    // When a bar is attached, this returns the bar's own reply; otherwise it returns the previous
    // range packed from the state.
    return static_cast<DWORD>(SendMessageW(bar, PBM_SETRANGE, 0, range));
}

void ProgressSetPos(int position)
{
    HWND frame, bar;
    int scaled, icon;
    bool visible;
    {
        std::lock_guard lock(stateMutex);
        shell::Record(u"ProgressSetPos(%d)", position);
        // Scaled with the divisor from the last range: with a divisor of 4, position 100000
        // becomes 25000. The tray icon is updated even while the bar is hidden.
        scaled = position / shell::rangeDivisor;
        visible = state.visible;
        if (visible)
            state.position = scaled;
        // An empty range shows the first busy icon instead of dividing by zero.
        int span = state.high - state.low;
        int shown = state.trayIcon;
        // Example: with low 0 and high 100, scaled 50 gives 50 * 11 / 100 = 5, so icon 5. Scaled
        // 100 gives 11, which is clamped to 10.
        shell::SetTrayBusyLocked(span > 0 ? (scaled - state.low) * 11 / span : 0);
        icon = state.trayIcon;
        // The engine reports every file: the tray is told only when its busy icon changes.
        frame = icon != shown ? frameWindow : nullptr;
        bar = progressBar;
    }
    if (visible && bar)
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(scaled), 0);
    shell::SendTray(frame, icon);
}

void ProgressHide()
{
    HWND frame;
    {
        std::lock_guard lock(stateMutex);
        state.visible = false;
        shell::Record(u"ProgressHide");
        frame = frameWindow;
    }
    if (frame)
        SendMessageW(frame, shell::WM_PROGRESSCALL, shell::ProgressCallHideBar, 0);
}

void SetQueueStatusText(const WCHAR* text)
{
    HWND frame;
    std::u16string copy;
    {
        std::lock_guard lock(stateMutex);
        // The text is copied under the lock, so the pointer sent after release stays valid for the
        // whole synchronous send.
        state.queueText = text ? text : u"";
        shell::Record(u"SetQueueStatusText(", state.queueText);
        frame = frameWindow;
        copy = state.queueText;
    }
    if (frame)
        SendMessageW(frame, shell::WM_PROGRESSCALL, shell::ProgressCallQueueText, reinterpret_cast<LPARAM>(copy.c_str()));
}

void TraySetIdle()
{
    HWND frame;
    {
        std::lock_guard lock(stateMutex);
        // Unlike ProgressSetPos, this sends to the tray every time, even when the tray is already
        // idle.
        state.trayIcon = -1;
        state.trayTip = shell::IdleTip;
        shell::Record(u"TraySetIdle");
        frame = frameWindow;
    }
    shell::SendTray(frame, -1);
}

void TraySetBusy(int index)
{
    HWND frame;
    int icon;
    {
        std::lock_guard lock(stateMutex);
        shell::SetTrayBusyLocked(index);
        icon = state.trayIcon;
        frame = frameWindow;
    }
    shell::SendTray(frame, icon);
}

void SetInternetOffline(bool offline)
{
    INTERNET_CONNECTED_INFO info{};
    info.dwConnectedState = offline ? INTERNET_STATE_DISCONNECTED_BY_USER : INTERNET_STATE_CONNECTED;
    info.dwFlags = offline ? ISO_FORCE_DISCONNECTED : 0;
    // A null handle sets the connected state for WinInet as a whole. The call is recorded only
    // after the option has been set.
    InternetSetOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info);
    std::lock_guard lock(stateMutex);
    shell::Record(offline ? u"SetInternetOffline(true)" : u"SetInternetOffline(false)");
}
