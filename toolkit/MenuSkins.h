#pragma once
// The three menu skins: Classic in the system colours with 3D edges, Office XP flat items on a
// pale background with a tinted icon column, Office 2003 with a gradient icon column.

#include <unordered_map>

#include "toolkit/MenuSkin.h"

class CTkSkinXP;
class CTkSkin2003;

class CTkMenuSkinClassic : public CTkMenuSkin {
public:
    void DrawItemBackground(CDC* dc, UINT state, const RECT& item, const RECT& text, const RECT& image,
        const TkMenuRecord& menu) override;
    void DrawCheckFrame(CDC* dc, UINT state, const RECT& item, const RECT& rect) override;
    void DrawItemImage(CDC* dc, UINT state, const TkMenuItemImage& image, const RECT& rect) override;
    void DrawItemText(CDC* dc, UINT state, LPCWSTR text, const RECT& textRect, const RECT& accelerator) override;
    void DrawSeparator(CDC* dc, const RECT& rect, const TkMenuRecord& menu) override;
    void DrawDragFrame(CDC* dc, const RECT& rect) override;
    void DrawItemGlyph(CDC* dc, UINT state, LPCWSTR text, const RECT& textRect, const RECT& accelerator) override;
    void DrawExpandArrow(CDC* dc, const RECT& rect, UINT state) override;
    const int* GetMetrics() const override { return m_metrics; }
    void LayoutItem(const RECT& item, TkMenuItemLayout& layout, const TkMenuRecord& menu) override;

private:
    // Metric 2 has no value in the Classic look: 0.
    int m_metrics[MetricCount] = {2, 0, 8, 2, 3, 4, 3, 8, 0, 12};
};

class CTkMenuSkinXP : public CTkMenuSkin {
public:
    explicit CTkMenuSkinXP(CTkSkinXP* skin);
    void DrawItemBackground(CDC* dc, UINT state, const RECT& item, const RECT& text, const RECT& image,
        const TkMenuRecord& menu) override;
    void DrawCheckFrame(CDC* dc, UINT state, const RECT& item, const RECT& rect) override;
    void DrawItemImage(CDC* dc, UINT state, const TkMenuItemImage& image, const RECT& rect) override;
    void DrawItemText(CDC* dc, UINT state, LPCWSTR text, const RECT& textRect, const RECT& accelerator) override;
    void DrawSeparator(CDC* dc, const RECT& rect, const TkMenuRecord& menu) override;
    void DrawDragFrame(CDC* dc, const RECT& rect) override;
    void DrawItemGlyph(CDC* dc, UINT state, LPCWSTR text, const RECT& textRect, const RECT& accelerator) override;
    void DrawExpandArrow(CDC* dc, const RECT& rect, UINT state) override;
    const int* GetMetrics() const override { return m_metrics; }
    LRESULT PopupWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawMenuFrame(HWND window) override;
    void DrawButtonFrame(CTkMenuBarButtonWnd* button) override;
    void HalveValue(int& value) override { value = value / 2 + 1; }
    void LayoutItem(const RECT& item, TkMenuItemLayout& layout, const TkMenuRecord& menu) override;
    // The icon column's fill.
    virtual void FillIconColumn(CDC* dc, const RECT& rect, UINT state);
    // The edge a popup shares with the menu-bar button that opened it, so that the two read as
    // one shape.
    virtual void FrameGap(CDC* dc, const RECT& rect);
    virtual void FillMenuArea(HDC dc, const RECT& rect);

protected:
    // A disabled item's image, one-coloured in the shadow colour; false when the item is enabled.
    bool DrawDisabledImage(CDC* dc, UINT state, const TkMenuItemImage& image, int index, const RECT& rect);
    // A popup window's frame, icon column, border, gap and shadow on a device in window
    // coordinates, its client area left alone.
    void PaintPopupFrame(HWND popup, HDC dc, COLORREF border);
    // WM_PRINT: the whole popup drawn off-screen, then copied to the device.
    void PrintPopup(HWND popup, HDC dc, LPARAM flags);
    // The outline of the menu-bar button's window, open towards its popup, and its shadow.
    void DrawButtonOutline(CTkMenuBarButtonWnd* button, HDC dc, COLORREF border);
    // What the menu-bar button's frame draws under the toolbar's face of the button, and the
    // colour of its outline.
    virtual void FillButtonBackground(CDC* dc, const RECT& rect);
    virtual COLORREF GetButtonBorderColor();

    CTkSkinXP* m_pSkin;
    int m_metrics[MetricCount] = {3, 5, 15, 12, 6, 10, 4, 3, 16, 16};
    // Each open popup's last position on the screen, forgotten when it is destroyed.
    std::unordered_map<HWND, POINT> m_positions{10};

public:
    // How many popups have a remembered position.
    std::size_t RememberedPositionCount() const { return m_positions.size(); }
};

class CTkMenuSkin2003 : public CTkMenuSkinXP {
public:
    explicit CTkMenuSkin2003(CTkSkin2003* skin);
    void DrawItemImage(CDC* dc, UINT state, const TkMenuItemImage& image, const RECT& rect) override;
    void FillIconColumn(CDC* dc, const RECT& rect, UINT state) override;
    // Along the shared edge from the hot button's dark colour to the pale one.
    void FrameGap(CDC* dc, const RECT& rect) override;
    void FillMenuArea(HDC, const RECT&) override { }

protected:
    // The menu-bar button lies on a gradient and is outlined in the menu's border colour.
    void FillButtonBackground(CDC* dc, const RECT& rect) override;
    COLORREF GetButtonBorderColor() override;
    CTkSkin2003* m_pSkin2003;
};
