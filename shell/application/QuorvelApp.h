#pragma once
// The application object: one first instance per user (another process hands its argument to it
// and ends), the registry profile "Quorvel", the single-document structure (document, main frame,
// task view) with the icon menu as the frame's menu, and the task named on the command line.

#include "platform/framework/WinApp.h"
#include "shell/startup/SingleInstance.h"
#include "shell/startup/UnattendedRun.h"

class CQuorvelApp : public CWinApp {
public:
    CQuorvelApp();
    ~CQuorvelApp() override;

    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;

    void OnAppAbout();

    // Hands the command line's task to the view; once, at the splash's close, or right after the
    // first show when no splash appears.
    void StartStartupTask();

    // Set before InitInstance when no display could be opened: the program runs its start-up task
    // on a screen nobody looks at and closes itself once the queue is done.
    bool m_bUnattended = false;
    // How long a process that lost the instance lock waits for the winner's window.
    DWORD m_firstInstanceWaitMs = shell::FirstInstanceWaitMs;
    // The process's exit status when InitInstance fails (a second instance, a refused start) and
    // after an unattended run (0 when its task completed).
    int m_nExitCode = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    shell::InstanceLock m_instanceLock;
    shell::UnattendedRun m_unattendedRun;
    CString m_startupTask;
    bool m_startupTaskTaken = false;
    bool m_comInitialised = false;
    bool m_closeRequested = false;
};
