#pragma once
// Control bars: windows along a frame's edges (tool bars, the status bar, sizeable panes) that
// take their side of the frame's client area at each layout. A bar keeps its own bar style apart
// from the window style; docking bars live in one of the frame's dock bars or float in a small
// frame of their own, and carry a dock context that runs their drags.

#include "platform/framework/Wnd.h"

class CDC;
struct TOOLINFOW;
class CDockBar;
class CDockContext;
class CFrameWnd;

// Bar styles (the bar's own, never the window's).
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_FLOATING = 0x00000001;
constexpr DWORD CBRS_SIZE_FIXED = 0x00000002;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x00000004;
constexpr DWORD CBRS_HIDE_INPLACE = 0x00000008;
constexpr DWORD CBRS_TOOLTIPS = 0x00000010;
constexpr DWORD CBRS_FLYBY = 0x00000020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x00000040;
constexpr DWORD CBRS_BORDER_3D = 0x00000080;
constexpr DWORD CBRS_BORDER_LEFT = 0x00000100;
constexpr DWORD CBRS_BORDER_TOP = 0x00000200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x00000400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x00000800;
constexpr DWORD CBRS_BORDER_ANY = 0x00000F00;
constexpr DWORD CBRS_ALIGN_LEFT = 0x00001000;
constexpr DWORD CBRS_ALIGN_TOP = 0x00002000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x00004000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x00008000;
constexpr DWORD CBRS_ALIGN_ANY = 0x0000F000;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_ORIENT_ANY = CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT;
constexpr DWORD CBRS_ALL = 0x0040FFFF;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Layout modes of CalcDynamicLayout.
constexpr DWORD LM_STRETCH = 0x01;
constexpr DWORD LM_HORZ = 0x02;
constexpr DWORD LM_MRUWIDTH = 0x04;
constexpr DWORD LM_HORZDOCK = 0x08;
constexpr DWORD LM_VERTDOCK = 0x10;
constexpr DWORD LM_LENGTHY = 0x20;
constexpr DWORD LM_COMMIT = 0x40;

// The frame's bars by id.
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;        // 59392
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;    // 59419
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;   // 59420
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;  // 59421
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E; // 59422
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;  // 59423
constexpr UINT ID_VIEW_TOOLBAR = 0xE800;        // 59392
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;     // 59393

// The message a frame sends its floating frames (wParam: FS_* flags).
constexpr UINT WM_FLOATSTATUS = 0x036D;
constexpr WPARAM FS_ACTIVATE = 0x0004;
constexpr WPARAM FS_DEACTIVATE = 0x0008;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)

public:
    CControlBar();
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    virtual void SetBarStyle(DWORD style);
    void SetBorders(int left = 0, int top = 0, int right = 0, int bottom = 0);
    // Which sides the bar may dock on (CBRS_ALIGN_* bits); any side creates its dock context.
    void EnableDocking(DWORD dockStyle);
    BOOL IsFloating() const;
    // Visible counting a show or hide that waits for the next layout.
    virtual BOOL IsVisible() const;
    virtual void DelayShow(BOOL show);
    virtual BOOL IsDockBar() const { return FALSE; }
    CFrameWnd* GetDockingFrame() const;
    // Who gets the bar's commands, notifications and updates: the frame unless set otherwise.
    void SetOwner(CWnd* owner) { m_pOwner = owner; }
    CWnd* GetOwner() const;
    int GetCount() const { return m_nCount; }

    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horz);
    virtual CSize CalcDynamicLayout(int length, DWORD mode);
    // The client rectangle less the borders and the gripper.
    virtual void CalcInsideRect(CRect& rect, BOOL horz) const;
    virtual void DrawBorders(CDC* dc, CRect& rect);
    // For painting the non-client area through the window's DC: the window's rectangle at 0,0 and
    // the client area's place in it.
    void GetNonClientRects(CRect& window, CRect& client) const;
    virtual void DrawGripper(CDC* dc, const CRect& rect);
    virtual void DoPaint(CDC* dc);
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;
    virtual void OnBarStyleChange(DWORD oldStyle, DWORD newStyle);
    // The command of the tool under a point (client coordinates), or -1: what fly-by prompts and
    // tips show. A bar without tools has none.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOW* info) const override;
    // Shows the prompt of a command in the frame's status bar (-1: the idle prompt again).
    BOOL SetStatusText(INT_PTR id);
    // The tip window of a bar with CBRS_TOOLTIPS (made when a tool is first pointed at).
    HWND GetToolTipWindow() const { return m_hWndTip; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    // Applies a delayed show or hide: deferred in the layout, at once in a floating dock bar or
    // when only measuring is asked. The style the bar has for this layout.
    DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* layout);

    enum StateFlags : UINT { delayHide = 1, delayShow = 2, tempHide = 4, statusSet = 8 };

    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;
    int m_cxDefaultGap = 2;
    UINT m_nMRUWidth = 32767;
    BOOL m_bAutoDelete = FALSE;
    UINT m_nStateFlags = 0;
    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    CDockContext* m_pDockContext = nullptr;
    int m_nCount = 0;
    CWnd* m_pOwner = nullptr;
    INT_PTR m_nFlyById = -1; // the command whose prompt the bar put up, -1 for none
    HWND m_hWndTip = nullptr;
    INT_PTR m_nTipId = -1;   // the command the tip window's one tool stands for

    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM lParam);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseLeave();
    void OnDestroy();

protected:
    // A bar's creation step shared by derived bars: keeps the bar style, registers with the frame.
    BOOL CreateBarWindow(LPCWSTR className, LPCWSTR title, DWORD style, CWnd* parent, UINT id);
    // Deletes the dock context once; a derived bar that deletes it itself calls this too.
    void DeleteDockContext();
    // Keeps the tip window's tool on the tool under the mouse and hands it the mouse message.
    void UpdateToolTip(CPoint point);

    DECLARE_MESSAGE_MAP()
};

namespace platform {
// The class every control bar window of the framework uses.
LPCWSTR ControlBarWindowClass();
// Whether an entry of a dock bar's list is the id of a bar that left (a placeholder).
inline bool IsBarPlaceholder(const void* entry)
{
    return entry && reinterpret_cast<UINT_PTR>(entry) < 0x10000;
}
} // namespace platform
