/*
 * Keeps the state of the progress bar, the queue text and the tray icon in one structure behind
 * stateMutex; every setter changes it and CurrentProgress copies it out whole. While a
 * ProgressRecorder exists, each setter also records its call as text, such as ProgressSetPos(5),
 * so the calls can be read back in order. Positions are divided by the divisor that the last range
 * set, and every position also picks a busy tray icon from 0 to 10.
 */
#include "shell/Progress.h"

#include <algorithm>

#include "platform/base/Printf.h"
#include "platform/inet/WinInet.h"

namespace shell {
namespace {
std::mutex stateMutex;
ProgressState state;
// Ranges the 16-bit bar cannot hold are divided down; positions follow the same divisor.
int rangeDivisor = 1;
// Set and cleared under stateMutex by ProgressRecorder's constructor and destructor; Record does
// nothing while it is null.
ProgressRecorder* recorder = nullptr;

// Calls are formatted only while a recorder listens: the engine reports every file.
template <typename... Args> void Record(const char16_t* format, Args... args)
{
    if (recorder)
        recorder->Record(platform::FormatWide(format, args...));
}

void Record(const char16_t* call, const std::u16string& text)
{
    if (recorder)
        recorder->Record(call + text + u")");
}

const char16_t IdleTip[] = u"Brimvale Backup.\r\nLeft click - activate program, right click - context menu.";
const char16_t BusyTip[] = u"Brimvale Backup. Processing data...";

void SetTrayBusyLocked(int index)
{
    // Busy icon indices run from 0 to 10, and any other value is clamped into that range.
    index = std::clamp(index, 0, 10);
    state.trayIcon = index;
    state.trayTip = BusyTip;
    Record(u"TraySetBusy(%d)", index);
}
} // namespace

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

void ProgressRecorder::Record(std::u16string call)
{
    {
        std::lock_guard lock(mutex);
        calls.push_back(call);
    }
    // onCall runs after the recorder's own lock is released, so it can read Calls back without
    // blocking on that lock.
    if (onCall)
        onCall(call);
}

std::vector<std::u16string> ProgressRecorder::Calls() const
{
    std::lock_guard lock(mutex);
    return calls;
}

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

using shell::state;
using shell::stateMutex;

void ProgressStart()
{
    std::lock_guard lock(stateMutex);
    state.visible = true;
    state.position = 0;
    shell::Record(u"ProgressStart");
    shell::SetTrayBusyLocked(0);
}

void ProgressSetText(const WCHAR* text)
{
    std::lock_guard lock(stateMutex);
    state.text = text ? text : u"";
    shell::Record(u"ProgressSetText(", state.text);
}

DWORD ProgressSetRange(int low, int high)
{
    std::lock_guard lock(stateMutex);
    shell::Record(u"ProgressSetRange(%d, %d)", low, high);
    // A hidden bar keeps its old range and divisor; the call is still recorded, and 0 is returned.
    if (!state.visible)
        return 0;
    // Returns the previous range packed as two words, with low in the low word and high in the
    // high word.
    DWORD previous = MAKELONG(static_cast<WORD>(state.low), static_cast<WORD>(state.high));
    int span = std::max(high, 0);
    // Example: high 200000 gives a divisor of 200000/65535+1 = 4, so the stored high becomes
    // 50000.
    shell::rangeDivisor = span > 0xFFFF ? span / 0xFFFF + 1 : 1;
    state.low = std::clamp(low / shell::rangeDivisor, 0, 0xFFFF);
    state.high = std::clamp(high / shell::rangeDivisor, 0, 0xFFFF);
    return previous;
}

void ProgressSetPos(int position)
{
    std::lock_guard lock(stateMutex);
    shell::Record(u"ProgressSetPos(%d)", position);
    // The position is scaled even while the bar is hidden, so the tray icon still follows
    // progress.
    int scaled = position / shell::rangeDivisor;
    if (state.visible)
        state.position = scaled;
    // An empty range shows the first busy icon instead of dividing by zero.
    int span = state.high - state.low;
    // Example: with range 0..100, position 50 gives icon 50*11/100 = 5, and position 100 gives 11,
    // which is clamped to 10.
    shell::SetTrayBusyLocked(span > 0 ? (scaled - state.low) * 11 / span : 0);
}

void ProgressHide()
{
    std::lock_guard lock(stateMutex);
    state.visible = false;
    shell::Record(u"ProgressHide");
}

void SetQueueStatusText(const WCHAR* text)
{
    std::lock_guard lock(stateMutex);
    state.queueText = text ? text : u"";
    shell::Record(u"SetQueueStatusText(", state.queueText);
}

void TraySetIdle()
{
    std::lock_guard lock(stateMutex);
    state.trayIcon = -1;
    state.trayTip = shell::IdleTip;
    shell::Record(u"TraySetIdle");
}

void TraySetBusy(int index)
{
    std::lock_guard lock(stateMutex);
    shell::SetTrayBusyLocked(index);
}

void SetInternetOffline(bool offline)
{
    INTERNET_CONNECTED_INFO info{};
    info.dwConnectedState = offline ? INTERNET_STATE_DISCONNECTED_BY_USER : INTERNET_STATE_CONNECTED;
    info.dwFlags = offline ? ISO_FORCE_DISCONNECTED : 0;
    // A null handle sets WinInet's connected state for the whole process. This happens before the
    // lock is taken; only the recording needs stateMutex.
    InternetSetOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info);
    std::lock_guard lock(stateMutex);
    shell::Record(offline ? u"SetInternetOffline(true)" : u"SetInternetOffline(false)");
}
