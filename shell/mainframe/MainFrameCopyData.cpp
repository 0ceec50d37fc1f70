// The receiving side of the hand-over: a second instance's argument arrives here as copy-data.

#include "shell/mainframe/MainFrame.h"
#include "shell/startup/CommandLineSplitter.h"
#include "shell/startup/StartTaskCopyData.h"
#include "shell/taskview/QuorvelView.h"

BOOL CMainFrame::OnCopyData(CWnd* from, COPYDATASTRUCT* data)
{
    CString argument;
    if (ReadStartTaskCopyData(data, argument)) {
        CString name = StripStartupArgument(argument);
        // A second instance can find the window before the view exists; the name waits for it.
        if (auto* view = dynamic_cast<CQuorvelView*>(GetActiveView()))
            view->StartTaskByName(name);
        else
            m_pendingStartNames.push_back(name);
    }
    return CFrameWnd::OnCopyData(from, data);
}

void CMainFrame::StartPendingTasks()
{
    auto* view = dynamic_cast<CQuorvelView*>(GetActiveView());
    if (!view)
        return;
    std::vector<CString> names;
    names.swap(m_pendingStartNames);
    for (const auto& name : names)
        view->StartTaskByName(name);
}
