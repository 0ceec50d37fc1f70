#pragma once
// The menu object as handlers receive it (WM_INITMENUPOPUP, WM_MENUCHAR). It wraps a handle;
// attached menus are found again by handle on the thread that attached them.

#include "platform/base/Object.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/UserTypes.h"

class CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)

public:
    CMenu() = default;
    ~CMenu() override;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; } // NOLINT: the framework's conversion
    HMENU GetSafeHmenu() const { return m_hMenu; }

    // The attached object, else a temporary wrapper freed at the main loop's idle.
    static CMenu* FromHandle(HMENU menu);
    static CMenu* FromHandlePermanent(HMENU menu);
    static void DeleteTempMap();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL LoadMenu(UINT resourceId);
    BOOL DestroyMenu();

    // An owner-drawn item of this menu, as its owner window received it.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
};

