/*
 * Leaves border, caption and close box to the frame's default painting and decides only how the
 * frame answers activation. A frame whose first bar is a view bar with a live child window follows
 * that child's MDI activation.
 */
#include "toolkit/MiniFrameSkinClassic.h"

#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/user/WindowLifetime.h"
#include "toolkit/SizableMiniDockFrameWnd.h"
#include "toolkit/MDIChildWndSizeDock.h"

BOOL CTkMiniFrameSkinClassic::DrawNcArea(CTkSizableMiniDockFrameWnd*) { return FALSE; }

void CTkMiniFrameSkinClassic::DrawCaptionBar(CTkSizableMiniDockFrameWnd*) { }

int CTkMiniFrameSkinClassic::DrawCloseBox(CTkSizableMiniDockFrameWnd*) { return 0; }

LRESULT CTkMiniFrameSkinClassic::OnNcActivate(BOOL active, CTkSizableMiniDockFrameWnd* frame)
{
    if (!frame)
        return TRUE;
    CControlBar* first = frame->GetFirstBar();
    // Only a view bar carries the child window the frame follows. Any other first bar, or none,
    // takes the default activation path.
    auto* viewBar = first && first->IsKindOf(RUNTIME_CLASS(CTkSizeViewBar)) ? static_cast<CTkSizeViewBar*>(first) : nullptr;
    CWnd* child = viewBar ? viewBar->Child : nullptr;
    if (!child || !::IsWindow(child->m_hWnd))
        return frame->DefaultNcActivate(active);
    if (active) {
        CMDIChildWnd* activeChild = nullptr;
        if (auto* mdiFrame = dynamic_cast<CMDIFrameWnd*>(child->GetParentFrame()))
            activeChild = mdiFrame->MDIGetActive();
        // Returning without calling DefWindowProc keeps the caption from being drawn as active
        // unless the child is its MDI frame's active child.
        if (!activeChild || activeChild->m_hWnd != child->m_hWnd)
            return 0;
    }
    return frame->DefWindowProc(WM_NCACTIVATE, active, 0);
}
