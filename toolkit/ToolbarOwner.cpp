/*
 * Lets the window that holds a toolbar take over a custom-draw notification before the skin draws
 * it. The frame answers a TKN_CUSTOMDRAW wrapping the original record.
 */
#include "toolkit/ToolbarOwner.h"

#include "platform/framework/FrameWnd.h"
#include "platform/user/User.h"
#include "toolkit/CoolToolBar.h"
#include "toolkit/ToolkitMessages.h"

namespace tk {

CFrameWnd* ParentFrame(const CWnd* window) { return window && window->m_hWnd ? window->GetParentFrame() : nullptr; }

bool OfferCustomDrawToFrame(CTkCoolToolBar* bar, NMTBCUSTOMDRAW* record, LRESULT* result)
{
    // A floating bar sits in its own small frame, so its top-level parent is asked instead.
    CWnd* receiver = bar->IsFloating() ? bar->GetTopLevelParent() : ParentFrame(bar);
    if (!receiver || !receiver->m_hWnd)
        return false;
    TkToolbarCustomDraw offer{};
    offer.hdr.hwndFrom = record->nmcd.hdr.hwndFrom;
    offer.hdr.idFrom = record->nmcd.hdr.idFrom;
    offer.hdr.code = TKN_CUSTOMDRAW;
    offer.customDraw = record;
    offer.result = 0;
    // Starts TRUE so a receiver that ignores TKN_CUSTOMDRAW leaves the drawing to the skin;
    // clearing it claims the item.
    offer.doDefault = TRUE;
    ::SendMessageW(receiver->m_hWnd, WM_NOTIFY, record->nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&offer));
    if (offer.doDefault)
        return false;
    *result = offer.result;
    return true;
}

} // namespace tk
