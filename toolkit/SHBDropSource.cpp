/*
 * Forwards each drop-source question to the owner window as a private message carrying a
 * TkDropSourceRecord. A non-zero reply means the owner filled in the record's result; otherwise
 * the framework's COleDropSource answers.
 */
#include "toolkit/SHBDropSource.h"

#include "platform/framework/Wnd.h"
#include "platform/user/User.h"
#include "toolkit/DragRecords.h"

namespace {

bool Ask(CWnd* owner, UINT message, TkDropSourceRecord& record)
{
    if (!owner || !owner->m_hWnd || !::IsWindow(owner->m_hWnd))
        return false;
    // The record lives on the caller's stack, which SendMessage keeps alive until the owner
    // returns.
    return ::SendMessageW(owner->m_hWnd, message, 0, reinterpret_cast<LPARAM>(&record)) != 0;
}

} // namespace

SCODE CTkSHBDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    TkDropSourceRecord record{};
    record.keyState = keyState;
    record.escapePressed = escapePressed;
    if (Ask(m_pOwner, WM_TK_QUERYCONTINUEDRAG, record))
        return static_cast<SCODE>(record.result);
    return COleDropSource::QueryContinueDrag(escapePressed, keyState);
}

SCODE CTkSHBDropSource::GiveFeedback(DROPEFFECT effect)
{
    TkDropSourceRecord record{};
    record.dropEffect = effect;
    if (Ask(m_pOwner, WM_TK_GIVEFEEDBACK, record))
        return static_cast<SCODE>(record.result);
    return COleDropSource::GiveFeedback(effect);
}

BOOL CTkSHBDropSource::OnBeginDrag(CWnd* wnd)
{
    TkDropSourceRecord record{};
    record.window = wnd;
    if (Ask(m_pOwner, WM_TK_BEGINDRAG, record))
        return record.result ? TRUE : FALSE;
    return COleDropSource::OnBeginDrag(wnd);
}
