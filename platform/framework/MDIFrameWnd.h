#pragma once
// The multiple-document frame: its client area is an "MDICLIENT" window holding the document
// frames (CMDIChildWnd). Commands go to the active child (its view and document) before the frame
// and the application; the "Window" menu lists the children; closing asks every shown document to
// save before anything closes.

#include "platform/framework/FrameWnd.h"
#include "platform/user/Mdi.h"

class CMDIChildWnd;

constexpr UINT AFX_IDM_FIRST_MDICHILD = 0xFF00;
constexpr UINT ID_WINDOW_NEW = 57648;
constexpr UINT ID_WINDOW_ARRANGE = 57649;
constexpr UINT ID_WINDOW_CASCADE = 57650;
constexpr UINT ID_WINDOW_TILE_HORZ = 57651;
constexpr UINT ID_WINDOW_TILE_VERT = 57652;
constexpr UINT AFX_IDP_COMMAND_FAILURE = 61705;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)

public:
    CMDIFrameWnd() = default;

    BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, CWnd* parent = nullptr,
                   CCreateContext* context = nullptr) override;
    BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
    // Makes the MDICLIENT window; its "Window" menu is windowMenu (may be null).
    virtual BOOL CreateClient(LPCREATESTRUCT cs, CMenu* windowMenu);
    // The sub-menu of the frame's menu that lists the children: the one holding ID_WINDOW_NEW (or
    // another ID_WINDOW_* command), else none.
    virtual HMENU GetWindowMenuPopup(HMENU menuBar);

    CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
    void MDIActivate(CWnd* child);
    void MDINext();
    void MDIPrev();
    void MDIMaximize(CWnd* child);
    void MDIRestore(CWnd* child);
    void MDICascade(int how = 0);
    void MDITile(int how = MDITILE_VERTICAL);
    // Puts menu (and its "Window" menu) on the frame's bar; returns the previous bar menu.
    HMENU MDISetMenu(HMENU menu, HMENU windowMenu);
    // The active child, else the frame itself.
    virtual CFrameWnd* GetActiveFrame();
    CDocument* GetActiveDocument() override;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    void RecalcLayout(BOOL notify = TRUE) override;

    // Asks the documents, hides the application, runs BeforeCloseAllDocuments, closes the
    // documents and goes; a Cancel keeps everything.
    void OnClose();
    // The step of a close between hiding the application and closing its documents.
    virtual void BeforeCloseAllDocuments() { }
    void OnDestroy();
    void OnWindowNew();
    BOOL OnMDIWindowCmd(UINT id);
    void OnUpdateMDIWindowCmd(CCmdUI* cmdUI);

    HWND m_hWndMDIClient = nullptr;

protected:
    // The child that commands, keys and the active document go to: the MDI client's active one
    // here; a frame whose documents can live outside the client names its own.
    virtual CMDIChildWnd* ActiveChildForCommands() const { return MDIGetActive(); }
    // The frame's own title, followed by " - " and the child's when there is a child to add
    // and the frame adds one (FWS_ADDTOTITLE).
    CString TitleWithChild(CMDIChildWnd* child) const;

    DECLARE_MESSAGE_MAP()
};
