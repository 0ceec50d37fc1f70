#pragma once
// A document frame inside a CMDIFrameWnd's client. It is created through the client (WM_MDICREATE)
// with the framework's creation hook, so its object sees the window's first message; while active
// it puts its template's shared menu on the frame's bar. Its caption is the document's title,
// followed by ":n" when the document shows in more than one child (n numbers them in order).

#include "platform/framework/FrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)

public:
    CMDIChildWnd() = default;

    using CWnd::Create;

    virtual BOOL Create(LPCWSTR className, LPCWSTR title, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                        const RECT& rect = RECT{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT},
                        CMDIFrameWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL LoadFrame(UINT resourceId, DWORD style = WS_CHILD | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
    BOOL DestroyWindow() override;
    void ActivateFrame(int command = -1) override;
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIDestroy();
    void MDIMaximize();
    void MDIRestore();

    int OnCreate(LPCREATESTRUCT cs);
    void OnSysCommand(UINT id, LPARAM lParam);
    LRESULT OnMDIActivate(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT type, int cx, int cy);

    HMENU m_hMenuShared = nullptr; // the template's menu, shown on the frame's bar while active
    int m_nWindow = 0;             // this child's number among its document's children; 0 alone

protected:
    DECLARE_MESSAGE_MAP()
};
