/*
 * Forwards every drag event to the window the target is registered on, its m_hWnd, as a private
 * message with a TkDropTargetRecord built on the stack. It returns the result the window wrote
 * there. Without an answer, entering, moving and dropping give no effect. Leaving and drop-ex fall
 * back to COleDropTarget, and scrolling never happens.
 */
#include "toolkit/SHBDropTarget.h"

#include "platform/framework/View.h"
#include "platform/framework/Wnd.h"
#include "platform/user/User.h"
#include "toolkit/DragRecords.h"

namespace {

// Sends the record to the registered window; true when the window answered.
bool Ask(HWND window, UINT message, TkDropTargetRecord& record)
{
    if (!window || !::IsWindow(window))
        return false;
    return ::SendMessageW(window, message, 0, reinterpret_cast<LPARAM>(&record)) != 0;
}

TkDropTargetRecord Record(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    TkDropTargetRecord record{};
    record.window = wnd;
    record.dataObject = dataObject;
    record.keyState = keyState;
    record.x = point.x;
    record.y = point.y;
    return record;
}

} // namespace

DROPEFFECT CTkSHBDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    TkDropTargetRecord record = Record(wnd, dataObject, keyState, point);
    return Ask(m_hWnd, WM_TK_DRAGENTER, record) ? record.result : DROPEFFECT_NONE;
}

DROPEFFECT CTkSHBDropTarget::OnDragOver(CWnd* wnd, COleDataObject* dataObject, DWORD keyState, CPoint point)
{
    TkDropTargetRecord record = Record(wnd, dataObject, keyState, point);
    return Ask(m_hWnd, WM_TK_DRAGOVER, record) ? record.result : DROPEFFECT_NONE;
}

void CTkSHBDropTarget::OnDragLeave(CWnd* wnd)
{
    TkDropTargetRecord record{};
    record.window = wnd;
    if (!Ask(m_hWnd, WM_TK_DRAGLEAVE, record))
        COleDropTarget::OnDragLeave(wnd);
}

BOOL CTkSHBDropTarget::OnDrop(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT dropEffect, CPoint point)
{
    // OnDrop has no key state, so the drop effect travels in the record's keyState field.
    TkDropTargetRecord record = Record(wnd, dataObject, dropEffect, point);
    return Ask(m_hWnd, WM_TK_DROP, record) ? (record.result ? TRUE : FALSE) : FALSE;
}

DROPEFFECT CTkSHBDropTarget::OnDropEx(CWnd* wnd, COleDataObject* dataObject, DROPEFFECT dropDefault,
    DROPEFFECT dropList, CPoint point)
{
    // OnDropEx has no key state to pass, so 0 goes there and the effects get their own fields.
    TkDropTargetRecord record = Record(wnd, dataObject, 0, point);
    record.defaultEffect = dropDefault;
    record.effectList = dropList;
    if (Ask(m_hWnd, WM_TK_DROPEX, record))
        return record.result;
    return COleDropTarget::OnDropEx(wnd, dataObject, dropDefault, dropList, point);
}

DROPEFFECT CTkSHBDropTarget::OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point)
{
    TkDropTargetRecord record = Record(wnd, nullptr, keyState, point);
    // The reply is not checked. Unanswered, the zero-initialised result is DROPEFFECT_NONE, so
    // nothing scrolls.
    Ask(m_hWnd, WM_TK_DRAGSCROLL, record);
    // Any answer other than DROPEFFECT_SCROLL is returned as the effect without scrolling.
    if (record.result != DROPEFFECT_SCROLL)
        return record.result;
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CView)))
        return COleDropTarget::OnDragScroll(wnd, keyState, point);
    return ScrollInBorderBand(wnd, keyState, point);
}
