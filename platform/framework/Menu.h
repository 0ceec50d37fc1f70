#pragma once
// The menu object as handlers receive it (WM_INITMENUPOPUP, WM_MENUCHAR). It wraps a handle;
// attached menus are found again by handle on the thread that attached them.

#include "platform/base/Object.h"
#include "platform/user/Menus.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/UserTypes.h"

class CWnd;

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
    virtual BOOL LoadMenu(UINT resourceId);
    virtual BOOL DestroyMenu();
    BOOL CreateMenu() { return Attach(::CreateMenu()); }
    BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
    BOOL AppendMenu(UINT flags, UINT_PTR idOrSubMenu = 0, LPCWSTR item = nullptr)
    {
        return ::AppendMenuW(m_hMenu, flags, idOrSubMenu, item);
    }
    BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR idOrSubMenu = 0, LPCWSTR item = nullptr)
    {
        return ::ModifyMenuW(m_hMenu, position, flags, idOrSubMenu, item);
    }
    UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
    int GetMenuString(UINT item, LPWSTR buffer, int maxCount, UINT flags) const
    {
        return ::GetMenuStringW(m_hMenu, item, buffer, maxCount, flags);
    }
    CMenu* GetSubMenu(int position) const { return FromHandle(::GetSubMenu(m_hMenu, position)); }
    BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* ignored = nullptr);

    // An owner-drawn item of this menu, as its owner window received it.
    virtual void DrawItem(LPDRAWITEMSTRUCT item);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT item);
};

