/*
 * Runs one NM_CUSTOMDRAW pass for a control. Begin sends the prepaint, each BeginItem and EndItem
 * pair sends the item stages when the parent asked for them, and End sends the closing postpaint.
 * All stages share one record, either the control's own or the pass's, and the parent's answers to
 * the prepaint and to the current item decide which later stages are sent.
 */
#include "platform/controls/CustomDraw.h"

#include "platform/controls/ControlClass.h"
#include "platform/gdi/DeviceContext.h"

namespace platform::ui {

CustomDrawPass::CustomDrawPass(HWND control, HDC dc, const RECT& client, NMCUSTOMDRAW* record)
    : control(control), record(record ? record : &own), client(client)
{
    // The context is set once, and every stage sends the same one.
    this->record->hdc = dc;
}

CustomDrawPass::~CustomDrawPass()
{
    // An item left open is closed, which restores the context; the pass postpaint is sent only by
    // End.
    if (inItem)
        EndItem();
}

LRESULT CustomDrawPass::Send(DWORD stage)
{
    record->dwDrawStage = stage;
    return NotifyParent(control, NM_CUSTOMDRAW, &record->hdr);
}

bool CustomDrawPass::Begin()
{
    // Whole-control stages clear the item fields that an earlier item may have left in the shared
    // record.
    record->rc = client;
    record->dwItemSpec = 0;
    record->uItemState = 0;
    record->lItemlParam = 0;
    passAnswer = Send(CDDS_PREPAINT);
    return !(passAnswer & CDRF_SKIPDEFAULT);
}

bool CustomDrawPass::BeginItem(DWORD_PTR item, const RECT& rect, UINT state, LPARAM itemParam)
{
    if (inItem)
        EndItem();
    itemAnswer = CDRF_DODEFAULT;
    // Without item notifications, or when the parent drew everything, no item stage is sent and
    // inItem stays false, so EndItem then does nothing.
    if (!(passAnswer & CDRF_NOTIFYITEMDRAW) || (passAnswer & CDRF_SKIPDEFAULT))
        return !(passAnswer & CDRF_SKIPDEFAULT);
    // The parent may change the context for this item (a font, colours); it gets it back after.
    savedItemDC = SaveDC(record->hdc);
    inItem = true;
    record->rc = rect;
    record->dwItemSpec = item;
    record->uItemState = state;
    record->lItemlParam = itemParam;
    itemAnswer = Send(CDDS_ITEMPREPAINT);
    return !(itemAnswer & CDRF_SKIPDEFAULT);
}

void CustomDrawPass::EndItem()
{
    if (!inItem)
        return;
    inItem = false;
    if (itemAnswer & CDRF_NOTIFYPOSTPAINT)
        Send(CDDS_ITEMPOSTPAINT);
    if (savedItemDC)
        RestoreDC(record->hdc, savedItemDC);
    savedItemDC = 0;
}

void CustomDrawPass::End()
{
    if (inItem)
        EndItem();
    // The postpaint is sent at most once, however often End is called.
    if (ended)
        return;
    ended = true;
    if (passAnswer & CDRF_NOTIFYPOSTPAINT) {
        record->rc = client;
        record->dwItemSpec = 0;
        record->uItemState = 0;
        record->lItemlParam = 0;
        Send(CDDS_POSTPAINT);
    }
}

} // namespace platform::ui
