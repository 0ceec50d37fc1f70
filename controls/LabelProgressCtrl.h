#pragma once
// A progress bar that keeps its own range, position and colours and paints itself, with a centred
// label and percentage whose colour changes where the text crosses the edge of the filled part.
// It answers the progress bar's messages itself; the common control never draws it.

#include "platform/base/CString.h"
#include "platform/framework/ControlWrappers.h"

// The text colour (lParam) and the show-text flag (wParam).
constexpr UINT PBM_SETTEXTCOLOR = WM_USER + 100;
constexpr UINT PBM_SETSHOWTEXT = WM_USER + 101;

class CLabelProgressCtrl : public CProgressCtrl {
    DECLARE_DYNAMIC(CLabelProgressCtrl)

public:
    CLabelProgressCtrl() = default;

protected:
    LRESULT OnSetRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetRange32(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeltaPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetStep(WPARAM wParam, LPARAM lParam);
    LRESULT OnStepIt(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBarColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetBkColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetTextColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetShowText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    // The filled part's extent in pixels along the bar for the current position.
    int FilledExtent() const;

    COLORREF m_textColour = CLR_DEFAULT;
    int m_position = 0;
    int m_step = 1;
    int m_maximum = 100;
    int m_minimum = 0;
    CString m_label;
    int m_showText = 1;
    int m_lastDrawnWidth = -1;
    COLORREF m_barColour = CLR_DEFAULT;
    COLORREF m_backgroundColour = CLR_DEFAULT;
    UINT m_textFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
};
