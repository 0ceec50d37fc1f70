#include "shell/application/QuorvelApp.h"

#include <cstdio>

#include "logsink/ModalDialogFlag.h"
#include "platform/com/ComBase.h"
#include "platform/framework/CommandLineInfo.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/FrameworkMessages.h"
#include "platform/user/Menus.h"
#include "shell/application/AboutBox.h"
#include "shell/application/QuorvelDoc.h"
#include "shell/mainframe/MainFrame.h"
#include "shell/mainframe/SplashWnd.h"
#include "shell/startup/CommandLineSplitter.h"
#include "shell/taskview/QuestionDialogs.h"
#include "shell/taskview/QuorvelView.h"
#include "shell/taskview/SettingsDialogs.h"

namespace {
constexpr UINT IDR_MAINFRAME = 128;
} // namespace

BEGIN_MESSAGE_MAP(CQuorvelApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, &CQuorvelApp::OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
END_MESSAGE_MAP()

CQuorvelApp::CQuorvelApp() = default;

CQuorvelApp::~CQuorvelApp() = default;

BOOL CQuorvelApp::InitInstance()
{
    CCommandLineInfo info;
    ParseCommandLine(info);
    // Nobody could press a key to close a splash on a screen nobody looks at.
    CSplashWnd::EnableSplash(info.m_bShowSplash && !m_bUnattended);
    // No ActiveX control is hosted, so there is no control container to enable.
    m_comInitialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));

    const std::vector<CString> arguments = CommandLineSplitter::Split();
    if (HWND first = shell::TakeLockOrFindFirstInstance(m_instanceLock, m_firstInstanceWaitMs)) {
        m_nExitCode = shell::HandOverToFirstInstance(first, arguments);
        return FALSE;
    }
    if (!m_instanceLock.Held()) {
        std::fprintf(stderr, "Brimvale Backup Pro: another instance is starting but showed no window within %u seconds.\n",
            static_cast<unsigned>(m_firstInstanceWaitMs / 1000));
        m_nExitCode = 1;
        return FALSE;
    }
    m_startupTask = StartupTaskName(arguments);
    if (m_bUnattended) {
        if (m_startupTask.IsEmpty()) {
            std::fprintf(stderr, "%s\n", shell::NoDisplayMessage);
            m_nExitCode = 2;
            return FALSE;
        }
        m_unattendedRun.Begin();
    }

    SetRegistryKey(u"Quorvel");
    // The Options menu's dialogs answer the view's and the frame's settings commands.
    RegisterSettingsDialogs();
    // A run nobody watches has no review dialogs: each question is answered as Cancel, so nothing
    // is restored or synchronised without a review.
    if (m_bUnattended)
        UnregisterQuestionDialogs();
    else
        RegisterQuestionDialogs();
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuorvelDoc), RUNTIME_CLASS(CMainFrame),
        RUNTIME_CLASS(CQuorvelView)));

    info.m_nShellCommand = CCommandLineInfo::FileNew;
    if (!ProcessShellCommand(info)) {
        m_nExitCode = 1;
        return FALSE;
    }
    auto* frame = static_cast<CMainFrame*>(m_pMainWnd);
    frame->StartPendingTasks();

    HMENU resourceMenu = ::GetMenu(frame->m_hWnd);
    HMENU iconMenu = frame->BuildIconMenu();
    ::SetMenu(frame->m_hWnd, iconMenu);
    if (resourceMenu && resourceMenu != iconMenu)
        ::DestroyMenu(resourceMenu);
    frame->m_hMenuDefault = iconMenu;

    CSplashWnd::SetClosedHandler([this] { StartStartupTask(); });
    frame->ShowWindow(SW_SHOW);
    frame->UpdateWindow();
    // Without a splash (disabled, or its bitmap missing) nothing else would hand the task over.
    if (!CSplashWnd::IsShown())
        StartStartupTask();
    return TRUE;
}

void CQuorvelApp::StartStartupTask()
{
    if (m_startupTaskTaken)
        return;
    m_startupTaskTaken = true;
    if (m_startupTask.IsEmpty())
        return;
    auto* frame = static_cast<CMainFrame*>(m_pMainWnd);
    if (!frame)
        return;
    if (auto* view = dynamic_cast<CQuorvelView*>(frame->GetActiveView()))
        view->StartTaskByName(m_startupTask);
}

BOOL CQuorvelApp::PreTranslateMessage(MSG* msg)
{
    if (CSplashWnd::PreTranslateAppMessage(msg))
        return TRUE;
    return CWinApp::PreTranslateMessage(msg);
}

BOOL CQuorvelApp::OnIdle(LONG count)
{
    BOOL more = CWinApp::OnIdle(count);
    // An unattended run closes itself, as a person would, once its queue is done.
    if (m_bUnattended && !m_closeRequested && m_startupTaskTaken && m_pMainWnd && m_pMainWnd->m_hWnd) {
        auto* view = dynamic_cast<CQuorvelView*>(static_cast<CMainFrame*>(m_pMainWnd)->GetActiveView());
        const bool idle = !WorkerThreadHandle && (!view || view->Queue().empty());
        if (idle && (m_unattendedRun.Finished() || !view)) {
            m_closeRequested = true;
            m_nExitCode = m_unattendedRun.Succeeded() ? 0 : 1;
            m_pMainWnd->PostMessage(WM_CLOSE);
        }
    }
    return more;
}

int CQuorvelApp::ExitInstance()
{
    m_unattendedRun.End();
    // The dialogs answer this application's commands and questions only while it runs.
    UnregisterQuestionDialogs();
    UnregisterSettingsDialogs();
    if (m_comInitialised)
        CoUninitialize();
    m_comInitialised = false;
    return CWinApp::ExitInstance();
}

void CQuorvelApp::OnAppAbout()
{
    ModalDialogGuard modal;
    RunAboutBox();
}
