#pragma once
// A push button that draws itself: six state colours, a flat look that rises while the mouse is
// over it, an optional check-box behaviour, drop-down icon menu and URL opened on click, a
// tooltip and a cursor of its own. Drawing goes through an off-screen context, so it never flickers.

#include "controls/IconMenu.h"

#include "platform/base/CString.h"
#include "platform/framework/ControlWrappers.h"
#include "platform/framework/DC.h"
#include "platform/framework/Geometry.h"

class CImageButton : public CButton {
public:
    CImageButton();
    ~CImageButton() override;
    CImageButton(const CImageButton&) = delete;
    CImageButton& operator=(const CImageButton&) = delete;

    // The colour slots: background and text while hovered or pressed, normally, when focused.
    enum { BTNST_COLOR_BK_IN, BTNST_COLOR_FG_IN, BTNST_COLOR_BK_OUT, BTNST_COLOR_FG_OUT, BTNST_COLOR_BK_FOCUS,
           BTNST_COLOR_FG_FOCUS, BTNST_MAX_COLORS };
    // Setter results.
    static constexpr DWORD BTNST_OK = 0;
    static constexpr DWORD BTNST_INVALIDINDEX = 3;
    static constexpr DWORD BTNST_BADPARAM = 6;
    // Where an image sits beside the text.
    enum { ST_ALIGN_HORIZ, ST_ALIGN_VERT, ST_ALIGN_HORIZ_RIGHT };

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    virtual void DrawItem(LPDRAWITEMSTRUCT item);

    DWORD SetFlat(BOOL flat = TRUE, BOOL repaint = TRUE);
    DWORD SetColor(BYTE index, COLORREF colour, BOOL repaint = TRUE);
    DWORD SetDefaultColors(BOOL repaint = TRUE);
    COLORREF GetColor(BYTE index) const { return index < BTNST_MAX_COLORS ? m_crColors[index] : 0; }
    DWORD SetPressedStyle(BYTE style, BOOL repaint = TRUE);
    DWORD SetCheck(int check, BOOL repaint = TRUE);
    int GetCheck() const { return m_nCheck; }
    DWORD SetURL(LPCWSTR url);
    DWORD SetAlign(BYTE align, BOOL repaint = TRUE);
    DWORD SetBtnCursor(HCURSOR cursor, BOOL repaint = FALSE);
    DWORD SetIcon(HICON iconIn, HICON iconOut = nullptr);
    // The bitmap is drawn without the pixels of the transparent colour.
    DWORD SetBitmaps(HBITMAP bitmapIn, COLORREF transparentIn, HBITMAP bitmapOut = nullptr, COLORREF transparentOut = 0);
    DWORD DrawBorder(BOOL enable = TRUE, BOOL repaint = TRUE);
    DWORD DrawFlatFocus(BOOL draw, BOOL repaint = TRUE);
    DWORD DrawTransparent(BOOL repaint = FALSE);
    DWORD SetAlwaysTrack(BOOL always = TRUE);
    void SetTooltipText(LPCWSTR text, BOOL activate = TRUE);
    // The menu's sub-menu 0 opens under the button; its command goes to `parent`. The callback
    // message (sub-menu as wParam) reaches `callbackWnd` before it opens.
    DWORD SetMenu(UINT menuId, HWND parent, BOOL repaint = TRUE);
    DWORD SetMenuCallback(HWND callbackWnd, UINT message, LPARAM lParam = 0);

    bool IsHovered() const { return m_bMouseOnButton; }
    bool IsDefault() const { return m_bIsDefault; }
    bool IsCheckBox() const { return m_bIsCheckBox; }
    UINT CreationType() const { return m_nTypeStyle; }
    HWND ToolTipWindow() const { return m_ToolTip.m_hWnd; }

protected:
    virtual void DrawBackground(CDC* dc, CRect* rect);
    virtual void DrawBorder(CDC* dc, CRect* rect);
    virtual void DrawIcon(CDC* dc, BOOL hasTitle, const RECT* item, CRect* caption, BOOL pressed, BOOL disabled);
    virtual void DrawBitmap(CDC* dc, BOOL hasTitle, const RECT* item, CRect* caption, BOOL pressed, BOOL disabled);
    virtual void DrawTheText(CDC* dc, LPCWSTR text, const RECT* item, CRect* caption, BOOL pressed, BOOL disabled);

    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnKillFocus(CWnd* next);
    void OnMouseMove(UINT flags, CPoint point);
    void OnSysColorChange();
    BOOL OnClicked();
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnEnable(BOOL enable);
    void OnCancelMode();
    LRESULT OnGetDlgCode(WPARAM, LPARAM);
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    LRESULT OnMenuChar(UINT ch, UINT flags, CMenu* menu);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    void OnMouseLeave();
    LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Image {
        HICON icon = nullptr;
        HBITMAP bitmap = nullptr;
        COLORREF transparent = 0;
        int width = 0;
        int height = 0;
    };

    void CancelHover();
    void Repaint(BOOL repaint);
    void InitToolTip();
    void FreeImages();
    void PaintParentBackground(CDC* dc);
    void DropBackgroundCache();
    // Where an image of the given size goes; the caption makes room for it.
    CRect PlaceImage(BOOL hasTitle, const RECT* item, CRect* caption, BOOL pressed, int width, int height) const;

    bool m_bIsFlat = true;
    bool m_bMouseOnButton = false;
    bool m_bIsPressed = false;
    bool m_bIsFocused = false;
    bool m_bIsDisabled = false;
    bool m_bIsDefault = false;
    bool m_bIsCheckBox = false;
    int m_nCheck = 0;
    UINT m_nTypeStyle = 31;
    BYTE m_byAlign = ST_ALIGN_HORIZ;
    bool m_bDrawBorder = true;
    bool m_bDrawFlatFocus = false;
    bool m_bAlwaysTrack = true;
    CPoint m_ptPressedOffset{1, 1};
    CPoint m_ptImageOrg{3, 3};
    bool m_bDrawTransparent = false;
    bool m_bGrayDisabledBmp = true;
    COLORREF m_crColors[BTNST_MAX_COLORS]{};
    Image m_images[2]; // shown while hovered or pressed, and otherwise (the first when there is one)
    HCURSOR m_hCursor = nullptr;
    CToolTipCtrl m_ToolTip;
    CString m_szURL;
    CIconMenu* m_menu = nullptr;
    HWND m_hParentWndMenu = nullptr;
    bool m_bMenuDisplayed = false;
    HWND m_callbackWnd = nullptr;
    UINT m_callbackMessage = 0;
    LPARAM m_callbackParam = 0;
    CDC m_dcBk;
    HBITMAP m_bmpBk = nullptr;
    HGDIOBJ m_pbmpOldBk = nullptr;
};
