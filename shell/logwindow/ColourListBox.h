#pragma once
// The log's list box: every line carries its own text and background colour from a palette of
// 16, stored as two characters (index + 1, so neither is zero) in front of the line's text. New
// lines go at the bottom and are scrolled to; a full list drops its oldest lines.

#include "platform/base/CString.h"
#include "platform/framework/ControlWrappers.h"

extern const COLORREF ListBoxPalette[16];

class CColourListBox : public CListBox {
    DECLARE_DYNAMIC(CColourListBox)

public:
    CColourListBox();

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    int CompareItem(LPCOMPAREITEMSTRUCT item) override;
    virtual int ResetContent();
    virtual void SetFont(HFONT font, BOOL redraw = TRUE);

    // Safe from any thread: the list is reached only through its window's messages.
    void AddLine(int textColour, int backgroundColour, LPCWSTR text);
    void GetLineText(int index, CString& text) const;

    // The menu resource whose first sub-menu opens on a right click; -1 for none.
    int m_contextMenuId = -1;

protected:
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnContextMenu(CWnd* wnd, CPoint point);
    void OnEditSelectAll();
    void OnEditCopy();
    void OnEditClear();
    DECLARE_MESSAGE_MAP()

private:
    int m_largestWidth = 0;
    int m_tabSize = 8;
    COLORREF m_windowColour;
    COLORREF m_highlightColour;
    COLORREF m_windowTextColour;
    COLORREF m_highlightTextColour;
    int m_tabStops[100] = {};
    int m_averageCharWidth = 0;
};
