#pragma once
// The small floating frame a bar lives in when it is not docked: an owned tool window with a
// small caption and a close box around one floating dock bar (59423). Its caption drags the
// bar, its border sizes a dynamic bar, a caption double click docks it again, the close box
// hides its bars. It looks active while its owner is.

#include "platform/framework/DockBar.h"
#include "platform/framework/FrameWnd.h"

// Floating frame styles.
constexpr DWORD MFS_SYNCACTIVE = 0x00000100;
constexpr DWORD MFS_4THICKFRAME = 0x00000200;
constexpr DWORD MFS_THICKFRAME = 0x00000400;
constexpr DWORD MFS_MOVEFRAME = 0x00000800;
constexpr DWORD MFS_BLOCKSYSMENU = 0x00001000;

class CMiniDockFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)

public:
    static constexpr DWORD WindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    static constexpr DWORD WindowExStyle = WS_EX_TOOLWINDOW;

    CMiniDockFrameWnd();
    using CFrameWnd::Create;

    virtual BOOL Create(CWnd* parent, DWORD barStyle);
    // Sizes the frame around its dock bar's bars; the caption follows the dock bar's text.
    void RecalcLayout(BOOL notify = TRUE) override;
    // Hides now and goes once the queue runs, when still without bars.
    void DestroyWhenEmpty();
    // The first bar it holds, or null.
    CControlBar* GetFirstBar() const;
    // A look of its own for the caption and border; false when it painted nothing, and the
    // classic caption and border are drawn instead.
    virtual BOOL PaintNonClient(HDC windowDC, BOOL active);

    LRESULT OnNcHitTestMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonDownMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonDblClkMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcActivateMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcPaintMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroyIfEmpty(WPARAM wParam, LPARAM lParam);
    void OnClose();
    void OnGetMinMaxInfo(MINMAXINFO* info);

    CDockBar m_wndDockBar{TRUE};
    DWORD m_dwMiniStyle = 0;
    // Whether the owner counts as active (the frame looks active along with it).
    BOOL m_bOwnerActive = TRUE;

    DECLARE_MESSAGE_MAP()
};

namespace platform::afx {
// Posted to a floating frame that lost its last bar.
constexpr UINT DestroyIfEmpty = 0x037E;
} // namespace platform::afx
