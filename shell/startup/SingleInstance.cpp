/*
 * Decides which process is the first instance. InstanceLock holds an exclusive flock on a file in
 * the prefix folder, and the lock lasts while the descriptor stays open.
 * TakeLockOrFindFirstInstance tries that lock and then searches for the main window by caption,
 * every 50 ms until its deadline. HandOverToFirstInstance brings the found window forward and
 * sends it the argument as one WM_COPYDATA record.
 */
#include "shell/startup/SingleInstance.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/Prefix.h"
#include "platform/base/Utf.h"
#include "platform/user/Input.h"
#include "platform/user/Messages.h"
#include "platform/user/ProcessBridge.h"
#include "platform/user/Threads.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowTree.h"
#include "shell/startup/StartTaskCopyData.h"

namespace shell {
namespace {
// A first instance busy in a long step still reads sent messages within this.
constexpr UINT HandOverTimeoutMs = 60000;
constexpr DWORD PollMs = 50;
} // namespace

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::TryLock()
{
    if (held)
        return true;
    if (fd < 0) {
        // In the prefix, whose tasks file the lock guards: every start on it meets there, a
        // desktop session's and a scheduled job's alike, whatever their environments hold.
        auto folder = platform::PrefixRoot();
        struct stat info;
        // lstat does not follow a symlink, so a linked prefix fails S_ISDIR; a folder that is not
        // a directory owned by this user gets no lock file.
        if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
            return true;
        // O_CLOEXEC keeps child programs from inheriting the descriptor and with it the lock;
        // O_NOFOLLOW refuses a symlinked lock file.
        fd = ::open((folder / "instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return true;
    }
    // LOCK_NB fails at once while another process holds the lock; the descriptor stays open for
    // the next try.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    held = true;
    return true;
}

void InstanceLock::Release()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    held = false;
}

HWND TakeLockOrFindFirstInstance(InstanceLock& lock, DWORD waitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Trying the lock on every round lets this process take over if the winner ends before
        // showing its window.
        if (lock.TryLock())
            return nullptr;
        if (HWND window = FindWindowW(nullptr, MainWindowCaption))
            return window;
        if (std::chrono::steady_clock::now() >= deadline)
            return nullptr;
        Sleep(PollMs);
    }
}

int HandOverToFirstInstance(HWND firstWindow, const std::vector<CString>& arguments)
{
    if (!IsWindowVisible(firstWindow))
        ShowWindow(firstWindow, SW_SHOW);
    if (IsIconic(firstWindow))
        ShowWindow(firstWindow, SW_RESTORE);
    else
        SetForegroundWindow(firstWindow);
    if (arguments.size() != 2)
        return 0;
    StartTaskField field;
    if (!MakeStartTaskField(arguments[1], field)) {
        std::fprintf(stderr,
            "Brimvale Backup Pro: the argument is %d characters long; the running instance takes at most %d, "
            "so it was not handed over.\n",
            arguments[1].GetLength(), StartTaskFieldUnits - 1);
        return 1;
    }
    COPYDATASTRUCT record = field.Record();
    DWORD_PTR answer = 0;
    // The record points into field, which stays alive because the send returns only after the
    // receiver has handled it or the minute has run out.
    if (!SendMessageTimeoutW(firstWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record), SMTO_NORMAL,
            HandOverTimeoutMs, &answer)) {
        std::fprintf(stderr, "Brimvale Backup Pro: the running instance could not be reached; '%s' was not handed over.\n",
            platform::ToUtf8(arguments[1].GetString()).c_str());
        return 1;
    }
    return 0;
}

} // namespace shell
