#pragma once
// The drag's source side: decides when the drag goes on, drops or is cancelled (Esc or the other
// button cancels, releasing the button that started it drops) and shows the default cursors.

#include "platform/framework/CmdTarget.h"
#include "platform/user/OleDragDrop.h"

class CWnd;
using SCODE = HRESULT;

class COleDropSource : public CCmdTarget {
public:
    COleDropSource();

    virtual SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState);
    virtual SCODE GiveFeedback(DROPEFFECT effect);
    // Before the drag: true once the mouse leaves the start rectangle with the button held, false
    // when the button is released or Esc pressed first. An empty rectangle starts at once.
    virtual BOOL OnBeginDrag(CWnd* wnd);

    // Notes the buttons and start rectangle, then asks OnBeginDrag.
    BOOL PrepareDrag(const RECT* startDrag);
    IDropSource* GetDropSource() { return &m_xDropSource; }

    RECT m_rectStartDrag{0, 0, 0, 0};
    BOOL m_bDragStarted = FALSE;
    DWORD m_dwButtonCancel = 0;
    DWORD m_dwButtonDrop = 0;

private:
    struct XDropSource final : IDropSource {
        COleDropSource* owner = nullptr;
        HRESULT QueryInterface(REFIID riid, void** object) override;
        // Lives inside its owner, which the caller keeps alive for the drag.
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
        HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override
        {
            return owner->QueryContinueDrag(escapePressed, keyState);
        }
        HRESULT GiveFeedback(DWORD effect) override { return owner->GiveFeedback(effect); }
    };
    XDropSource m_xDropSource;
};
