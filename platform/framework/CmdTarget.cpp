/*
 * Finds and calls command handlers through message maps. Each class's map is a table of entries
 * ending in AfxSig_end, chained to its base class's map. OnCmdMsg splits the notification code
 * into message and code, FindMessageEntry searches the chain from derived to base, consulting a
 * per-map cache, and DispatchCmdMsg calls the matched member function cast to the type its
 * signature names.
 */
#include "platform/framework/CmdTarget.h"

#include "platform/framework/CmdUI.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root map holds only the terminator entry, and its null base-map function ends every
    // chain walk.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static platform::MessageMapCache cache;
    static const AFX_MSGMAP map = {nullptr, entries, &cache};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id)
{
    if (!map)
        return nullptr;
    const AFX_MSGMAP_ENTRY* found = nullptr;
    // A cache answer ends the search at once. Remember below is called for misses as well as hits.
    if (map->pCache && map->pCache->Find(message, code, id, found))
        return found;
    // The search stops at the first match, so an entry in a derived class's map takes precedence
    // over its base's.
    for (const AFX_MSGMAP* level = map; level && !found;
         level = level->pfnGetBaseMap ? level->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* entry = level->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            bool sameMessage = entry->nMessage == message;
            // For these entries nSig is read as the address of a UINT holding the message number
            // to compare.
            if (entry->nMessage == AfxRegisteredMessageEntry)
                sameMessage = message >= AfxRegisteredMessageEntry &&
                              *reinterpret_cast<const UINT*>(entry->nSig) == message;
            // IDs match across the inclusive range nID..nLastID.
            if (sameMessage && entry->nCode == code && entry->nID <= id && id <= entry->nLastID) {
                found = entry;
                break;
            }
        }
    }
    if (map->pCache)
        map->pCache->Remember(message, code, id, found);
    return found;
}

// Returns TRUE when the call counts as handled. Signatures returning BOOL pass on the handler's
// own answer, and an unknown signature returns FALSE without calling anything.
BOOL CCmdTarget::DispatchCmdMsg(CCmdTarget* target, UINT nID, int, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig)
{
    switch (nSig) {
    case AfxSigCmd_v:
        (target->*pfn)();
        return TRUE;
    case AfxSigCmd_RANGE:
        (target->*platform::FromMessageHandler<void (CCmdTarget::*)(UINT)>(pfn))(nID);
        return TRUE;
    case AfxSigCmd_b:
        return (target->*platform::FromMessageHandler<BOOL (CCmdTarget::*)()>(pfn))();
    case AfxSigCmd_RANGE_EX:
        return (target->*platform::FromMessageHandler<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
    case AfxSigNotify_v:
    case AfxSigNotify_b:
    case AfxSigNotify_RANGE:
    case AfxSigNotify_EX: {
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        // Without the notify data there is nothing to pass to the handler, so the message is
        // reported as not handled.
        if (!notify)
            return FALSE;
        if (nSig == AfxSigNotify_v) {
            (target->*platform::FromMessageHandler<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(notify->pNMHDR,
                                                                                               notify->pResult);
            return TRUE;
        }
        if (nSig == AfxSigNotify_b)
            return (target->*platform::FromMessageHandler<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(
                notify->pNMHDR, notify->pResult);
        if (nSig == AfxSigNotify_RANGE) {
            (target->*platform::FromMessageHandler<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(
                nID, notify->pNMHDR, notify->pResult);
            return TRUE;
        }
        return (target->*platform::FromMessageHandler<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(
            nID, notify->pNMHDR, notify->pResult);
    }
    case AfxSigCmdUI: {
        auto* cmdUI = static_cast<CCmdUI*>(pExtra);
        if (!cmdUI)
            return FALSE;
        // The flag is cleared before the call so that only the handler can set it. If it sets it,
        // FALSE is returned and routing goes on to the next target.
        cmdUI->m_bContinueRouting = FALSE;
        (target->*platform::FromMessageHandler<void (CCmdTarget::*)(CCmdUI*)>(pfn))(cmdUI);
        return cmdUI->m_bContinueRouting ? FALSE : TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Other codes carry their message in the high word (a control notification's is WM_COMMAND).
    UINT message = WM_COMMAND;
    auto code = static_cast<UINT>(nCode);
    if (nCode != CN_UPDATE_COMMAND_UI) {
        // Example: nCode 0 has a high word of 0, so the message becomes WM_COMMAND with code 0.
        // CN_UPDATE_COMMAND_UI skips this split and stays whole as the code.
        message = HIWORD(static_cast<UINT>(nCode));
        code = LOWORD(static_cast<UINT>(nCode));
        if (message == 0)
            message = WM_COMMAND;
    }
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(GetMessageMap(), message, code, nID);
    if (!entry)
        return FALSE;
    // When handler info is asked for, the handler is only reported, not called, and TRUE tells the
    // caller one exists.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = entry->pfn;
        return TRUE;
    }
    return DispatchCmdMsg(this, nID, nCode, entry->pfn, pExtra, entry->nSig);
}
