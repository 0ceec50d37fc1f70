#pragma once
// The dock bar of sizeable bars: shares a row's length among its size bars, maximises one bar of
// a row, and stacks bars docked at one place as tabs of a tab strip along its bottom.

#include <memory>
#include <vector>

#include "platform/framework/DockBar.h"
#include "platform/framework/Geometry.h"

class CTkSizeBarTabStrip;
class CTkSizeControlBar;
class CTkCoolToolBar;
class CTkDockbarSkin;
struct TkDockSplitter;

// What one row of bars adds up to (lengths along the row, extents across it).
struct TkSizeRowInfo {
    int SizeBarsLength = 0;
    int FixedLength = 0;
    int MaxCross = 0;
    int FixedMaxCross = 0;
    int SizeBarCount = 0;
    int BarCount = 0;
    int TotalLength = 0;
    int MaxMinTrackHeight = 0;
    int MaxMinTrackWidth = 0;
};

// The gap between two neighbouring size bars of a row.
constexpr int TK_SIZEBAR_GAP = 8;
// The length along the row left to the other bars while one is maximised.
constexpr int TK_SIZEBAR_MINIMISED = 21;
// How far a bar laying out its row overlaps its neighbour, or the dock bar's edge, by its border.
constexpr int TK_SIZEBAR_OVERLAP = 2;
// The height of a non-empty tab strip.
constexpr int TK_TABSTRIP_HEIGHT = 28;

class CTkSizeDockBar : public CDockBar {
    DECLARE_DYNAMIC(CTkSizeDockBar)

public:
    explicit CTkSizeDockBar(BOOL floating = FALSE);
    ~CTkSizeDockBar() override;

    BOOL IsHorz() const;
    CControlBar* GetDockedBar(int index) const;
    TkSizeRowInfo GetRowInfo(int startIndex, const CPtrArray& bars) const;
    int ResizeRow(int startIndex, int newLength, const CPtrArray& bars);
    void MakeRoomFor(CControlBar* bar);
    UINT GetRowSignature() const;
    CControlBar* GetFirstBar() const;
    int GetRowEndForRect(CControlBar* bar, const CRect& rect) const;
    int CountOtherBarsInRow(CControlBar* bar, const CRect& rect) const;
    void MaximizeBar(CTkSizeControlBar* bar, BOOL maximize);
    int GetInsertLeft(CControlBar* bar, int top, int x) const;
    int GetInsertTop(CControlBar* bar, int left, int y) const;
    CPoint AdjustForMenuBar(CControlBar* bar, const CRect& rect) const;
    int CountSizeBars(CControlBar* except) const;
    CTkSizeControlBar* FindSizeBar(CControlBar* except) const;
    CTkCoolToolBar* FindCoolToolBar(CControlBar* except) const;
    int CountBarsAtSamePlace(CControlBar* bar) const;
    int GetTabStripHeight() const;
    void PlaceTabStrip();
    void DockControlBar(CControlBar* bar, LPCRECT rect = nullptr) override;
    // The dock bar of the main frame that would take the bar at a screen point, or null. Any dock
    // bar of the frame answers (a frame may dock its toolbars on the class library's own).
    static CDockBar* FindDockBarAt(CPoint point, CControlBar* bar);

    // The tab strip (its window is made with the dock bar's).
    CTkSizeBarTabStrip* GetTabStrip() const { return m_pTabStrip.get(); }
    // The first and one-past-last index of the row holding position `index`.
    int RowStart(int index) const;
    int RowEnd(int index) const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    // The splitters of the skin between the size bars of each row.
    void DoPaint(CDC* dc) override;

    // Lays the visible bars of each row holding size bars end to end from the dock bar's edge,
    // a splitter between two size bars, so a bar that shrank or left opens no gap.
    void PackRows();
    // The gaps between neighbouring visible size bars of each row, in client coordinates.
    std::vector<TkDockSplitter> GetSplitters() const;
    // The look's dock-bar skin, else the first size bar's own one; null without size bars.
    CTkDockbarSkin* GetSplitterSkin() const;

private:
    std::unique_ptr<CTkSizeBarTabStrip> m_pTabStrip;
};

// Puts size dock bars on the frame's sides (any of CBRS_ALIGN_*) before EnableDocking, which
// keeps dock bars that exist.
class CFrameWnd;
void TkEnableSizeDocking(CFrameWnd* frame, DWORD dockStyle);
// The frame's saved bar places read back where size dock bars are: tabs and maximised rows are
// undone first (neither is saved), and a place that would put a size bar beside a cool toolbar
// (or the reverse) is skipped, the bar staying where it was.
void TkLoadSizeBarState(CFrameWnd* frame, LPCWSTR profileName);
