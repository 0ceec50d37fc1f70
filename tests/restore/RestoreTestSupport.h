#pragma once
// What the restore tests share: a view window on the test's own user-interface thread that
// answers the restore's two questions as a script says, a restore run on a worker thread while
// the test's thread reads its messages, the sample registry value, and the fixture's state.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/BackupTask.h"
#include "engine/RestoreItems.h"
#include "engine/RestoreRun.h"
#include "engine/RunGlobals.h"
#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/com/ComBase.h"
#include "platform/display/TestDriver.h"
#include "platform/registry/Registry.h"
#include "platform/user/User.h"
#include "tests/backup/BackupTestSupport.h"

namespace restoretest {

// How the test's view answers, and what it saw.
struct ViewScript {
    int chosenBackup = 0;     // the chooser's answer: an index of the offered list, -1 cancels
    bool cancelReview = false;
    std::function<void(std::vector<RestoreFileEntry>&)> review; // unchecks entries, say

    int chooserCalls = 0;
    int reviewCalls = 0;
    std::vector<PreviousBackup> offered;
    std::vector<RestoreFileEntry> shown;
    DWORD answeringThread = 0;
};

inline ViewScript& Script()
{
    static ViewScript script;
    return script;
}

// The view's handlers of the two commands, as the main view answers them.
inline LRESULT ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    ViewScript& script = Script();
    script.answeringThread = GetCurrentThreadId();
    if (LOWORD(wParam) == ID_RESTORE_SELECT_BACKUP) {
        ++script.chooserCalls;
        const std::vector<PreviousBackup>* offered = PreviousBackupsToChoose.load();
        script.offered = offered ? *offered : std::vector<PreviousBackup>{};
        if (script.chosenBackup < 0) {
            LogPrint(u"  Restore canceled by user");
            RestoreProceed = 0;
            AbortRequested = 1;
        } else {
            ChosenBackupIndex = script.chosenBackup;
        }
    } else if (LOWORD(wParam) == ID_RESTORE_SELECT_FILES) {
        ++script.reviewCalls;
        script.shown = RestoreItemList;
        if (script.cancelReview) {
            LogPrint(u"  Restore canceled by user");
            RestoreProceed = 0;
        } else if (script.review) {
            script.review(RestoreItemList);
        }
    }
    return 0;
}

inline HWND MakeView()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ViewProc;
        wc.lpszClassName = u"RestoreTestView";
        RegisterClassExW(&wc);
        registered = true;
    }
    return CreateWindowExW(0, u"RestoreTestView", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Runs RestoreTask(index) on a worker thread with its own COM apartment, answering its
// questions on this thread until it ends.
inline bool RunRestore(int index)
{
    struct Run {
        int index;
        std::atomic<bool> done{false};
        bool result = false;
    } run{index};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID parameter) -> DWORD {
            auto* run = static_cast<Run*>(parameter);
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            run->result = RestoreTask(run->index);
            CoUninitialize();
            run->done = true;
            return 0;
        },
        &run, 0, nullptr);
    EXPECT_TRUE(platform::ui::TestDriver::PumpUntil([&] { return run.done.load(); }, 120000));
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return run.result;
}

// Unchecks the entries whose backup path ends with one of the tails.
inline std::function<void(std::vector<RestoreFileEntry>&)> Uncheck(std::vector<std::u16string> tails)
{
    return [tails](std::vector<RestoreFileEntry>& list) {
        for (RestoreFileEntry& entry : list) {
            std::u16string path(entry.backupPath.GetString());
            for (const auto& tail : tails)
                if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
                    entry.selected = 0;
        }
    };
}

// Resets the restore's shared state and the view around each test.
struct RestoreStateGuard {
    RestoreStateGuard()
    {
        Script() = ViewScript{};
        RestoreItemList.clear();
        RestoreProceed = 0;
        ChosenBackupIndex = -1;
        view = MakeView();
        TaskViewPtr = view;
    }
    ~RestoreStateGuard()
    {
        TaskViewPtr = nullptr;
        DestroyWindow(view);
        RestoreItemList.clear();
        AbortRequested = 0;
    }
    HWND view = nullptr;
};

// The sample registry value that backups carry: HKCU\Software\Tool, "Colour".
inline void SetColour(const char16_t* colour)
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tool", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    std::u16string value(colour);
    RegSetValueExW(key, u"Colour", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * 2));
    RegCloseKey(key);
}

inline std::u16string Colour()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tool", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return u"(no key)";
    char16_t buffer[64] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    LSTATUS status = RegQueryValueExW(key, u"Colour", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::u16string(buffer) : u"(no value)";
}

// The entry the review was shown whose backup path ends with backupTail, or null.
inline const RestoreFileEntry* ShownEntry(const std::u16string& backupTail)
{
    for (const RestoreFileEntry& entry : Script().shown) {
        std::u16string path(entry.backupPath.GetString());
        if (path.size() >= backupTail.size() &&
            path.compare(path.size() - backupTail.size(), backupTail.size(), backupTail) == 0)
            return &entry;
    }
    return nullptr;
}

// The state every restore test runs in; a fixture adds its own sample files in SetUp.
class RestoreFixture : public ::testing::Test {
protected:
    std::string LogText() const { return backuptest::Utf8(log.Text()); }

    backuptest::RunStateGuard state;
    RestoreStateGuard restoreState;
    shell::LogCapture log;
    shell::ProgressRecorder progress;
    std::filesystem::path source, dest;
};

} // namespace restoretest
