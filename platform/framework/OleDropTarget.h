#pragma once
// A window's drop target: registered on the window (and revoked when the window is destroyed),
// it turns the drag's callbacks into virtual calls with the window object, the data and the point
// in the window's client coordinates. OnDragScroll scrolls a view whose border band the cursor
// rests in: after nScrollDelay ms, then every nScrollInterval ms.

#include "platform/framework/CmdTarget.h"
#include "platform/framework/Geometry.h"
#include "platform/framework/OleDataObject.h"

class CWnd;

class COleDropTarget : public CCmdTarget {
public:
    COleDropTarget();
    ~COleDropTarget() override;

    BOOL Register(CWnd* wnd);
    void Revoke();

    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT dropEffect, CPoint point);
    // -1 leaves the drop to OnDrop.
    virtual DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                                CPoint point);
    virtual DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point);

    HWND m_hWnd = nullptr;
    COleDataObject m_dataObject;
    // The scroll under way: high byte horizontal (0 left, 1 right), low byte vertical (0 up,
    // 1 down), 0xFF for none; 0xFFFF when not scrolling.
    UINT m_nTimerID = 0xFFFF;
    DWORD m_dwLastTick = 0;
    UINT m_nScrollDelay = 0;

    static int nScrollInset;
    static UINT nScrollDelay;
    static UINT nScrollInterval;

protected:
    // The scrolling of any window whose border band holds the point: after nScrollDelay ms
    // there, then every nScrollInterval ms, WM_HSCROLL for a sideways band and WM_VSCROLL for
    // one above or below. Leaving the band brings the target's feedback back (OnDragEnter).
    DROPEFFECT ScrollInBorderBand(CWnd* wnd, DWORD keyState, CPoint point);

private:
    struct XDropTarget final : IDropTarget {
        COleDropTarget* owner = nullptr;
        HRESULT QueryInterface(REFIID riid, void** object) override;
        // Lives inside its owner, which revokes it before it goes.
        ULONG AddRef() override { return 2; }
        ULONG Release() override { return 1; }
        HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
        HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
        HRESULT DragLeave() override;
        HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
        HRESULT Ask(bool entering, DWORD keyState, POINTL point, DWORD* effect);
    };
    CPoint ClientPoint(POINTL point) const;
    CWnd* Window() const;
    XDropTarget m_xDropTarget;
};
