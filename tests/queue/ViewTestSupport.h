#pragma once
// Hosts CQuorvelView the way the program does, in a plain frame built by a single-document
// template over the program's resources, with the tasks file written first so the view loads it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "logsink/LogSink.h"
#include "logsink/Progress.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/WinApp.h"
#include "shell/taskview/QuorvelView.h"

namespace viewtest {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a task to the list that the view will load (call before OpenView).
    static int AddTask(const std::u16string& name, int type = 1);
    // Adds a backup task that copies the folder source as it is into dest's folder "F".
    static void AddFolderBackup(const std::u16string& name, const std::filesystem::path& source,
                                const std::filesystem::path& dest);
    // Writes a.txt and sub/b.txt into source, opens the view on one folder backup "Docs" of it into
    // dest's folder "F", starts it with the real engine and waits; true when the run completed.
    bool BackUpTwoFilesFromView(const std::filesystem::path& source, const std::filesystem::path& dest);
    // Saves the tasks file, then builds the frame and its view.
    void OpenView();
    // Removes the groups file an earlier view saved, so the next view shows its tasks flat.
    static void ForgetSavedGroups();
    void CloseView();
    // Selects the tree item whose data is the task's index (or the item with that text).
    void SelectTask(int index);
    void SelectNothing();
    // A group at the end of the root holding items of these tasks; selects nothing.
    HTREEITEM MakeGroup(const std::u16string& name, const std::vector<int>& indexes);
    // A source line under the task's first item.
    HTREEITEM AddLine(int index, const std::u16string& text);
    // Sends a command to the view as the menu does, then pumps.
    void Command(UINT id);
    // The enabled and checked state the update handlers give the command.
    struct UiState {
        bool enabled = false;
        int checked = 0;
    };
    UiState Update(UINT id);

    // The sounds played so far, one "<flags> <file>" line each.
    std::string Played() const;
    // The tray and queue-pane calls recorded so far.
    std::vector<std::u16string> TrayCalls() const;
    // Pumps until no worker exists and nothing waits (at most the time-out).
    bool Settle(DWORD timeoutMs = 10000);

    // Saves <build>/snapshots/queue/<name>.png and compares it with a kept reference of that name.
    static void Snapshot(HWND hwnd, const std::string& name);

    std::unique_ptr<CWinApp> app;
    CFrameWnd* frame = nullptr;
    CQuorvelView* view = nullptr;
    shell::LogCapture log;
    shell::ProgressRecorder progress;
    std::filesystem::path soundLog;
};

} // namespace viewtest
