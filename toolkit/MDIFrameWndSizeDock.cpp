#include "toolkit/MDIFrameWndSizeDock.h"

#include "platform/user/WindowData.h"

IMPLEMENT_DYNAMIC(CTkMDIFrameWndSizeDock, CMDIFrameWnd)

UINT TkGetDockMdiChildCommand()
{
    static const UINT command = ::RegisterWindowMessageW(u"_DOCK_MDICHILD_");
    return command;
}

CTkMDIFrameWndSizeDock::CTkMDIFrameWndSizeDock() = default;

CTkMDIFrameWndSizeDock::~CTkMDIFrameWndSizeDock() = default;

