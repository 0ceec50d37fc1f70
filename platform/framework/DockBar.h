#pragma once
// A dock bar: the strip along one side of a frame (or the inside of a floating frame) that holds
// docked bars in rows. m_arrBars lists them: entry 0 is null, a null ends each row, and a value
// below 0x10000 is the id of a bar that left and may come back to that place (a placeholder).

#include "platform/framework/ControlBar.h"
#include "platform/framework/PtrArray.h"

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)

public:
    explicit CDockBar(BOOL floating = FALSE);
    using CControlBar::Create;

    BOOL Create(CWnd* parent, DWORD style, UINT id);
    BOOL IsDockBar() const override { return TRUE; }

    // Docks the bar here: at the rectangle (screen coordinates) when given, else where its
    // placeholder is, else in a new last row. The frame's docking and the drag's drop come here,
    // so a dock bar of another kind docks its own way.
    virtual void DockControlBar(CControlBar* bar, LPCRECT rect = nullptr);
    // The same with the point (client coordinates) that picks the row and the place along it,
    // instead of the rectangle's centre and left (top) edge.
    void DockControlBarAt(CControlBar* bar, LPCRECT rect, CPoint insertPoint);
    // Takes the bar out. addPlaceholder 1 leaves its id in its place; -1 also drops its other
    // placeholders (except at excludePosition); 0 removes only the bar. True when it was here.
    BOOL RemoveControlBar(CControlBar* bar, int excludePosition = -1, int addPlaceholder = 0);
    // The position for a bar dropped at `point` (client coordinates): within the row under it,
    // or a new row between rows; the entries are inserted.
    int Insert(CControlBar* bar, CRect rect, CPoint point);
    int FindBar(const CControlBar* bar, int excludePosition = -1) const;
    int FindPlaceholder(UINT id, int excludePosition = -1) const;
    int GetDockedCount() const;
    // The first bar held, placeholders passed over; null when there is none.
    CControlBar* GetFirstDockedBar() const;
    int GetDockedVisibleCount() const;
    // A floating dock bar of one bar (no CBRS_FLOAT_MULTI) takes that bar's window text as its
    // own, and its floating frame shows it as its caption.
    void TakeTitleOf(CControlBar* bar);
    // The bars of each row in order (placeholders and hidden bars included, for saving).
    int GetRowCount() const;
    // The bar or placeholder at a position (null for a row end).
    CControlBar* GetBarAt(int position) const;

    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void DoPaint(CDC* dc) override;

    LRESULT OnSizeParentDock(WPARAM wParam, LPARAM lParam);

    BOOL m_bFloating;
    BOOL m_bLayoutQuery = FALSE;
    CPtrArray m_arrBars;
    // The layout that lays the rows out while it runs (null outside it or when only measuring).
    AFX_SIZEPARENTPARAMS* m_pLayout = nullptr;

private:
    void DockControlBarAt(CControlBar* bar, LPCRECT rect, const CPoint* insertPoint);
    // Drops empty rows (two row ends in a row) left by a removal.
    void CompactRows();
    void AfterRemoval();

    DECLARE_MESSAGE_MAP()
};
