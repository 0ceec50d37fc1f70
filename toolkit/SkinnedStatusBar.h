#pragma once
// The toolkit's status bar: the framework's bar with stretching panes sharing the spare width,
// panes showing a transparent bitmap and panes holding a progress control. The current skin
// set's status-bar skin paints it; without one it keeps a Classic skin of its own.

#include <memory>
#include <vector>

#include "platform/framework/StatusBar.h"

class CTkStatusbarSkin;
class CTkStatusbarSkinClassic;

// Pane styles of the toolkit, beside the framework's.
constexpr UINT TKSBPS_STRETCH = 0x8000000;
constexpr UINT TKSBPS_NOBITMAP = 0x4000000;
constexpr UINT TKSBPS_PROGRESS = 0x2000000;

// A pane's bitmap. Alignment: 1 stretched over the pane; 2 left, 3 centred, 4 right, squeezed
// into the placed rectangle; 5 left, 6 centred, 7 right, cut to it; any other code as 2.
struct TkPaneBitmap {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
    int alignment = 2;
    COLORREF transparent = 0;
};

// A pane's progress control, made once the pane is wide enough for it.
struct TkPaneProgress {
    HWND progress = nullptr;
    RECT rect{};
    BOOL showPercent = FALSE;
    BOOL created = FALSE;
};

class SkinnedStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(SkinnedStatusBar)

public:
    SkinnedStatusBar();
    ~SkinnedStatusBar() override;

    // The current set's status-bar skin, else the bar's own Classic one (null only when that
    // could not be made).
    CTkStatusbarSkin* GetStatusbarSkin();

    // The pane's item rectangle less the gap at the left and right and the horizontal border
    // + 1 at the top and bottom (one more at the bottom when narrow); false when the item
    // rectangle is empty.
    BOOL GetPaneInnerRect(int pane, RECT& rect, BOOL narrow);
    // Re-lays out the panes (stretching panes share the spare width, progress controls placed)
    // and/or pushes the texts waiting to be shown.
    void UpdatePanes(BOOL relayout, BOOL updateText);
    BOOL CreatePaneProgress(int pane, TkPaneProgress* progress);
    void DrawPaneBitmap(CDC* dc, int pane, UINT style);

    // The per-pane records; null for a pane that has none or an index outside the arrays.
    TkPaneBitmap* GetPaneBitmap(int pane) const;
    TkPaneProgress* GetPaneProgress(int pane) const;
    HFONT GetPaneFont(int pane) const;
    // The bar's own font (the control's), for texts the skins write.
    HFONT GetBarFont() const;
    // Width of "999%" in the pane's font, else in the bar's.
    int PercentWidth(int pane) const;
    // The pane record as the skins read it.
    const Pane& PaneAt(int index) const { return m_panes[static_cast<std::size_t>(index)]; }
    // Lets the control paint itself (the skins' Classic path).
    void DefaultPaint() { Default(); }
    // Writes an owner-drawn pane's text: the skins hand every non-indicator pane here.
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

protected:
    void UpdateAllPanes(BOOL updateRects, BOOL updateText) override;

    // Indexed by pane; kept by whoever fills them (the bar does not own the bitmaps or fonts).
    std::vector<TkPaneBitmap*> m_paneBitmaps;
    std::vector<TkPaneProgress*> m_paneProgress;
    std::vector<HFONT> m_paneFonts;

private:
    std::unique_ptr<CTkStatusbarSkinClassic> OwnSkin;

    DECLARE_MESSAGE_MAP()
};
