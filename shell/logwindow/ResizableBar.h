#pragma once
// A control bar that docks on any side of a frame or floats, and is sized by dragging its edges
// like a pane. Bars in one row of a dock bar share the row's length and give and take it from
// each other; each bar keeps a size per state (docked across, docked along a side, floating) and
// saves them in the profile.

#include <vector>

#include "platform/framework/ControlBar.h"

class CDockBar;

// Sizing style flags: which edges a bar has (worked out anew at every layout from its row and
// side), whether they are drawn, and whether the first child fills the client area.
namespace sizingstyle {
constexpr DWORD EdgeLeft = 0x01;
constexpr DWORD EdgeRight = 0x02;
constexpr DWORD EdgeTop = 0x04;
constexpr DWORD EdgeBottom = 0x08;
constexpr DWORD EdgeAny = 0x0F;
constexpr DWORD ShowEdges = 0x10;
constexpr DWORD SizeChild = 0x20;
} // namespace sizingstyle

class CResizableBar : public CControlBar {
    DECLARE_DYNAMIC(CResizableBar)

public:
    CResizableBar();
    ~CResizableBar() override;

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    CSize CalcDynamicLayout(int length, DWORD mode) override;

    using CControlBar::Create;
    // The older form: one size for all three states; the gripper flag is kept for callers only.
    virtual BOOL Create(LPCWSTR title, CWnd* parent, CSize defaultSize, BOOL hasGripper, UINT id,
                        DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP);
    virtual BOOL Create(LPCWSTR title, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP);
    // The six sizes in the profile section "<name>-SCBar-<id>"; a stored size below its minimum
    // is raised to it.
    virtual BOOL LoadState(LPCWSTR name);
    virtual BOOL SaveState(LPCWSTR name);
    virtual void StartTracking(UINT hitTest, CPoint screenPoint);
    virtual void StopTracking();
    virtual void UpdateTrackedSize(CPoint screenPoint);
    virtual void InvertTracker();
    // Draws into the whole-window picture; rect is the window rectangle at (0, 0).
    virtual void PaintGripper(HDC dc, const CRect& windowRect);
    // Shrinks the window rectangle (window coordinates) to the client rectangle.
    virtual void CalcClientRect(CRect& rect, UINT dockBarId);
    virtual void AlignRow();

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    DWORD GetSizingStyle() const { return m_dwSizingStyle; }
    void SetSizingStyle(DWORD style) { m_dwSizingStyle = style; }
    BOOL IsHorzDocked() const;
    BOOL IsVertDocked() const;
    BOOL IsTracking() const { return m_bTracking; }
    // An edge's rectangle in window coordinates; empty when the bar has no such edge.
    CRect EdgeRect(UINT hitTest) const;

    CSize m_szHorz{200, 200};
    CSize m_szVert{250, 200};
    CSize m_szFloat{200, 200};
    CSize m_szMinHorz{33, 32};
    CSize m_szMinVert{33, 32};
    CSize m_szMinFloat{37, 32};
    int m_nTrackPosMin = 0;
    int m_nTrackPosMax = 0;
    int m_nTrackPosOld = 0;
    int m_nTrackEdgeOffset = 0;
    BOOL m_bTracking = FALSE;
    BOOL m_bKeepSize = FALSE;
    BOOL m_bParentSizing = FALSE;
    BOOL m_bDragShowContent = FALSE;
    UINT m_nDockBarId = 0;
    int m_cxEdge = 5;
    DWORD m_dwSizingStyle = 0;
    UINT m_htEdge = 0;

protected:
    LRESULT OnCreateMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaintMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcPaintMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcCalcSizeMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChangingMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChangedMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSettingChangeMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUpMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMoveMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonDownMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDownMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDblClkMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonDownMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcMouseMoveMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTestMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSizeMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);

    // The bar's own hit test (edges or the client), for a point in screen coordinates.
    LRESULT EdgeHitTest(CPoint screenPoint) const;
    // The bars of this bar's row in its dock bar (placeholders left out), and the sizing ones.
    struct Row {
        int first = 0; // index of the row's first entry in the dock bar's list
        int end = 0;   // index of its row end
        std::vector<CControlBar*> bars;
        std::vector<CResizableBar*> sizing;
    };
    Row GetRow(bool visibleOnly = true) const;
    BOOL NegotiateSpace(int lengthTotal, BOOL horz);
    int RowLength() const;
    // Where the row whose first entry is at this index lies across the dock bar.
    int RowOffset(int first) const;
    // Docked bars overlap their neighbours, and the dock bar's edges, by their 2-pixel borders.
    static constexpr int RowOverlap = 2;
    CSize& CurrentSize();
    const CSize& CurrentMinimum() const;
    // A bar's length along the row (sizing bars: their docked size; others: their window).
    static int LengthOf(CControlBar* bar, BOOL horz);

    DECLARE_MESSAGE_MAP()

private:
    HBRUSH m_hTrackerBrush = nullptr;
    HBITMAP m_hTrackerBits = nullptr;
};

namespace shell {
// A rectangle's outline a pixel wide: top and left in one system colour, bottom and right in another.
void Draw3dFrame(HDC dc, const RECT& rect, int topLeftColour, int bottomRightColour);
} // namespace shell

namespace platform {
// The tracker rectangle of a bar's edge drag, in its frame's window coordinates (tests draw
// nothing with it; they read where it lies).
CRect TrackerRect(const CResizableBar& bar);
} // namespace platform
