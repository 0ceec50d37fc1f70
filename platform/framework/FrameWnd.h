#pragma once
// The frame window: a top-level window around a view and its control bars, built from one
// resource id (LoadFrame: title from the id's string, icon, menu and accelerators). It offers
// each command to the active view (and through it the document) before itself and the
// application, lays out bars and view (RecalcLayout, or at the next idle), shows menu prompts
// in the status bar and asks the document before it closes.

#include "platform/framework/ControlBar.h"
#include "platform/framework/PtrList.h"
#include "platform/framework/Wnd.h"

class CDocument;
class CView;
class CDockBar;
class CMiniDockFrameWnd;
struct CCreateContext;

// Frame styles: the document's title joins the frame's caption, before it ("doc - app").
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)

public:
    CFrameWnd() = default;

    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    virtual void RecalcLayout(BOOL notify = TRUE);
    // Asks for a layout at the next idle time.
    void DelayRecalcLayout(BOOL notify = TRUE);
    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    void DelayUpdateFrameTitle();
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
    virtual void ActivateFrame(int command = -1);
    // The prompt of a command: its string up to the first "\n".
    virtual void GetMessageString(UINT id, CString& message) const;
    void SetMessageText(LPCWSTR text);
    void SetMessageText(UINT id);
    // The status bar (id AFX_IDW_STATUS_BAR), when there is one.
    CWnd* GetMessageBar();
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(LPCWSTR title) { m_strTitle = title; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The frame's accelerators, after the tool tips have seen the message.
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // A tool tip's text: the tip field of the command's (or the child's id's) string.
    BOOL OnToolTipText(NMHDR* header, LRESULT* result);
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnClose();
    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    void OnMenuSelect(UINT itemId, UINT flags, HMENU menu);
    // Each item of a menu about to open is updated through the command route; items no handler
    // takes are greyed.
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    enum IdleFlags : UINT { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };

    // Control bars and docking (FrameDocking.cpp). Dock bars are made for the sides dockStyle
    // names; a bar docks on its first allowed side unless told where.
    void EnableDocking(DWORD dockStyle);
    void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
    void DockControlBar(CControlBar* bar, CDockBar* dockBar, LPCRECT rect = nullptr);
    void FloatControlBar(CControlBar* bar, CPoint point, DWORD style = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    CControlBar* GetControlBar(UINT id);
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);
    BOOL OnBarCheck(UINT id);
    void OnUpdateControlBarMenu(CCmdUI* ui);
    // The bars' places in the profile section named (bars by id; see BarState.h).
    void SaveBarState(LPCWSTR profileName) const;
    void LoadBarState(LPCWSTR profileName);
    // Sends WM_FLOATSTATUS (or another message) to the floating frames of this frame's bars.
    void NotifyFloatingWindows(DWORD flags);
    void SendToFloatingFrames(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnActivateForFloating(WPARAM wParam, LPARAM lParam);
    // A new floating frame of m_pFloatingFrameClass; null when it cannot be made.
    CMiniDockFrameWnd* CreateFloatingFrame(DWORD style);

    CPtrList m_listControlBars;
    DWORD m_dwDockStyle = 0;
    // The class floating bars get their frame from: a CMiniDockFrameWnd or a class derived from
    // it (null: CMiniDockFrameWnd itself).
    CRuntimeClass* m_pFloatingFrameClass = nullptr;

    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr; // from LoadFrame; lives with the program's resources
    UINT m_nIDHelp = 0;
    UINT m_nIdleFlags = 0;
    UINT m_nIDTracking = 0;    // the prompt the menus point at
    UINT m_nIDLastMessage = 0; // the prompt shown last
    RECT m_rectBorder{0, 0, 0, 0};

protected:
    void GetMessageStringFull(UINT id, CString& text) const;
    // Whether the document lets this frame close (asking the user to save when it must).
    virtual BOOL DocumentAllowsClose(CDocument* document);
    CString m_strTitle;
    CView* m_pViewActive = nullptr;
    BOOL m_bInRecalcLayout = FALSE;

    DECLARE_MESSAGE_MAP()
};
