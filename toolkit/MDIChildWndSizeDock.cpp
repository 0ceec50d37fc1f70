#include "toolkit/MDIChildWndSizeDock.h"

IMPLEMENT_DYNCREATE(CTkMDIChildWndSizeDock, CMDIChildWnd)

CTkMDIChildWndSizeDock::CTkMDIChildWndSizeDock() { ViewBar.Child = this; }

CTkMDIChildWndSizeDock::~CTkMDIChildWndSizeDock() = default;
