#include "toolkit/MDIFloatWnd.h"

IMPLEMENT_DYNCREATE(CTkMDIFloatWnd, CTkMDIChildWndSizeDock)

CTkMDIFloatWnd::CTkMDIFloatWnd() = default;

CTkMDIFloatWnd::~CTkMDIFloatWnd() = default;
