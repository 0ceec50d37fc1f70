/*
 * Wraps menu handles in CMenu objects kept in a per-thread handle map. Attach and Detach add and
 * drop a handle, FromHandle returns the attached object or a temporary one, and DeleteTempMap
 * frees those temporaries.
 */
#include "platform/framework/Menu.h"

#include "platform/base/ResourceModule.h"
#include "platform/framework/HandleMap.h"
#include "platform/framework/Wnd.h"
#include "platform/user/Menus.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
using MenuMap = platform::HandleMap<CMenu, HMENU, &CMenu::m_hMenu>;
MenuMap& ThreadMenuMap()
{
    // Being thread_local, each thread has its own map, so a menu attached on one thread is not
    // found by lookups on another.
    thread_local MenuMap map;
    return map;
}
} // namespace


CMenu::~CMenu()
{
    // Only the object still registered as the handle's permanent owner removes the entry; the
    // destructor never destroys the menu itself.
    if (m_hMenu && ThreadMenuMap().LookupPermanent(m_hMenu) == this)
        ThreadMenuMap().RemoveHandle(m_hMenu);
}

CMenu* CMenu::FromHandle(HMENU menu) { return ThreadMenuMap().FromHandle(menu); }

CMenu* CMenu::FromHandlePermanent(HMENU menu) { return menu ? ThreadMenuMap().LookupPermanent(menu) : nullptr; }

void CMenu::DeleteTempMap() { ThreadMenuMap().DeleteTemporaries(); }

BOOL CMenu::Attach(HMENU menu) { return ThreadMenuMap().Attach(this, menu); }

HMENU CMenu::Detach() { return ThreadMenuMap().Detach(this); }

BOOL CMenu::LoadMenu(UINT resourceId)
{
    return Attach(LoadMenuW(platform::ProgramResourceModule(), MAKEINTRESOURCEW(resourceId)));
}

BOOL CMenu::DestroyMenu()
{
    // The map entry is dropped before the handle is destroyed; a null handle from Detach gives
    // FALSE without calling the system.
    HMENU menu = Detach();
    return menu && ::DestroyMenu(menu);
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* ignored)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, ignored);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) { }

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) { }
