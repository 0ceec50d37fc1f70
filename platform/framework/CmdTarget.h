#pragma once
// The root of every class that takes commands. OnCmdMsg looks the command up in the object's
// message map chain and calls the handler; classes that pass commands on to other targets (a
// frame to its view, a view to its document) override it and call each target in turn.

#include "platform/base/Object.h"
#include "platform/framework/MessageMap.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;

    // nCode is CN_COMMAND (extra unused) or CN_UPDATE_COMMAND_UI (extra is the CCmdUI*); with
    // handlerInfo the handler is only found and reported, not called. True when handled; an
    // update handler that calls ContinueRouting answers false so the next target gets a turn.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry along the chain from `map` for the message, code and id, or null.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);
    // Calls a command handler of the shape its tag names.
    static BOOL DispatchCmdMsg(CCmdTarget* target, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra, UINT_PTR nSig);
};
