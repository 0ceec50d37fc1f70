#pragma once
// The log window: a sizing bar whose whole client area is the coloured list box of the log. It
// is the log sink's destination while it exists: lines from any thread reach the list box only
// through the bar's window, so a line logged while or after the bar goes is simply dropped.

#include <atomic>
#include <string>

#include "shell/logwindow/ColourListBox.h"
#include "shell/logwindow/ResizableBarG.h"

class CCmdUI;

constexpr UINT ID_LOG_CLEAR = 32793;
constexpr UINT ID_LOG_COPY = 32794;
constexpr UINT ID_VIEW_LOG_WINDOW = 32796;

class CLogCBar : public CResizableBarG {
    DECLARE_DYNAMIC(CLogCBar)

public:
    CLogCBar();
    ~CLogCBar() override;

    // Colours, stamps and appends one line, then handles at most one waiting message of the
    // calling thread. Safe from any thread.
    void AddLine(LPCWSTR text);
    void ClearLog();
    void CopyToClipboard();

    // Shared by AddLine and the sink: the line goes to the bar's window, or nowhere.
    static void AddLineThrough(HWND bar, const std::u16string& text);

    CColourListBox m_wndList;
    HFONT m_hFont = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    LRESULT OnAddLogLine(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

// The main frame's log bar while it exists (set at its creation, cleared when it goes); the log
// commands do nothing while it is null.
extern std::atomic<CLogCBar*> LogBarPtr;

// The frame's log commands; the frame maps them to these.
void OnLogClear();
void OnLogCopy();
void OnViewLogWindow(CFrameWnd* frame);
void OnUpdateViewLogWindow(CCmdUI* ui);
void OnUpdateLogCommand(CCmdUI* ui);
