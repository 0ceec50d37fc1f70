#pragma once
// The frame's status bar (id 59393, along the bottom): panes made from indicator ids, pane 0
// stretching over what the others leave and showing the menu prompts, the others as wide as
// their texts. Built on the status bar control, which paints it; owner-drawn panes come back to
// DrawItem.

#include <vector>

#include "platform/framework/ControlBar.h"
#include "platform/framework/FrameworkMessages.h"

// Pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_OWNERDRAW = 0x1000;
constexpr UINT SBPS_DISABLED = 0x04000000;
constexpr UINT SBPS_STRETCH = 0x08000000;
constexpr UINT ID_SEPARATOR = 0;
// The key indicators' panes.
constexpr UINT ID_INDICATOR_CAPS = 0xE701; // 59137
constexpr UINT ID_INDICATOR_NUM = 0xE702;  // 59138
constexpr UINT ID_INDICATOR_SCRL = 0xE703; // 59139
// A pane's flag: its text is still to be handed to the control.
constexpr UINT SBPF_UPDATE = 0x0001;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar() = default;
    using CControlBar::Create;

    virtual BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT id = AFX_IDW_STATUS_BAR);
    // One pane per id; a pane's text is its id's string (separators start empty).
    BOOL SetIndicators(const UINT* ids, int count);
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    void GetItemRect(int index, LPRECT rect) const;
    CString GetPaneText(int index) const;
    // Without update the text waits, flagged, for the bar's next paint.
    BOOL SetPaneText(int index, LPCWSTR text, BOOL update = TRUE);
    void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;
    void SetPaneInfo(int index, UINT id, UINT style, int width);
    UINT GetPaneStyle(int index) const;
    void SetPaneStyle(int index, UINT style);
    int GetPaneCount() const { return static_cast<int>(m_panes.size()); }

    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    LRESULT OnSetTextMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTextLengthMessage(WPARAM wParam, LPARAM lParam);

protected:
    struct Pane {
        UINT id = 0;
        UINT style = 0;
        int width = 0; // of the text; a stretching pane takes what is left
        UINT flags = 0; // SBPF_UPDATE
        CString text;
    };
    // Hands the pane edges (updateRects) and the texts of the panes flagged SBPF_UPDATE
    // (updateText) to the control; a derived bar lays its panes out its own way here.
    virtual void UpdateAllPanes(BOOL updateRects, BOOL updateText);
    // Hands one pane's text to the control and clears its flag.
    void SendPaneText(int index);
    int TextWidth(LPCWSTR text) const;

    std::vector<Pane> m_panes;

private:

    DECLARE_MESSAGE_MAP()
};
