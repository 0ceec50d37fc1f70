#pragma once
// A drop target that asks the window it is registered on for every answer, by the private drag
// messages (toolkit/DragRecords.h); a window that does not answer gets the framework's
// behaviour: no effect for entering, moving and scrolling, no drop.

#include "platform/framework/OleDropTarget.h"

class CTkSHBDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point) override;
    void OnDragLeave(CWnd* wnd) override;
    BOOL OnDrop(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT dropEffect, CPoint point) override;
    DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
        CPoint point) override;
    // The window decides whether it scrolls (answering DROPEFFECT_SCROLL); a view then scrolls as
    // views do, any other window by its scroll bars in its border band.
    DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point) override;
};
