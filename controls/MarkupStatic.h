#pragma once
// A static control that draws its window text as a small subset of HTML, with links that show a
// hand cursor and open through the shell.

#include "controls/MarkupLayout.h"

#include "platform/framework/ControlWrappers.h"
#include "platform/framework/GdiObjects.h"

#include <string>
#include <vector>

class CMarkupStatic : public CStatic {
public:
    CMarkupStatic();
    ~CMarkupStatic() override;

    void PreSubclassWindow() override;
    // Resets colours, drawing state and links, then shows the new text at once.
    void SetWindowText(LPCWSTR text);
    virtual COLORREF SetBkColor(LPCWSTR name);
    virtual COLORREF SetBkColor(COLORREF color);
    virtual COLORREF SetTextColor(LPCWSTR name);
    virtual COLORREF SetTextColor(COLORREF color);

    // The links of the last paint: one rectangle per line a link occupies, with its target.
    const std::vector<CRect>& LinkRects() const { return m_linkRects; }
    const std::vector<std::u16string>& LinkTargets() const { return m_linkTargets; }
    bool Hovering() const { return m_hovering; }

    // The layout of the current text for the client rectangle, measured on `dc`.
    MarkupLayout LayOut(HDC dc, const RECT& client);

protected:
    void OnPaint();
    void OnTimer(UINT_PTR id);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnDestroy();
    void OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    void ResetState();
    MarkupFont BaseFont(HDC dc);

    COLORREF m_backColor;
    COLORREF m_textColor;
    int m_ruleThickness = 2;
    CFont m_font;
    std::vector<CRect> m_linkRects;
    std::vector<std::u16string> m_linkTargets;
    bool m_timerRunning = false;
    bool m_hovering = false;
    HCURSOR m_handCursor = nullptr;
    HCURSOR m_oldCursor = nullptr;
};
