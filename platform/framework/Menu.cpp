#include "platform/framework/Menu.h"

#include "platform/base/ResourceModule.h"
#include "platform/framework/HandleMap.h"
#include "platform/user/Menus.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
using MenuMap = platform::HandleMap<CMenu, HMENU, &CMenu::m_hMenu>;
MenuMap& ThreadMenuMap()
{
    thread_local MenuMap map;
    return map;
}
bool FindMenuResource(HINSTANCE instance, LPCWSTR name, const void** bytes, std::size_t* size)
{
    HRSRC resource = FindResourceW(instance, name, RT_MENU);
    const void* data = resource ? LockResource(LoadResource(instance, resource)) : nullptr;
    if (!data)
        return false;
    *bytes = data;
    *size = SizeofResource(instance, resource);
    return true;
}
} // namespace

namespace platform {
void UseCompiledMenuResources()
{
    static const bool installed = [] {
        platform::ui::SetMenuResourceSource(platform::ui::MenuResourceSource{&FindMenuResource, nullptr});
        return true;
    }();
    (void)installed;
}
} // namespace platform

CMenu::~CMenu()
{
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
    platform::UseCompiledMenuResources();
    return Attach(LoadMenuW(platform::ProgramResourceModule(), MAKEINTRESOURCEW(resourceId)));
}

BOOL CMenu::DestroyMenu()
{
    HMENU menu = Detach();
    return menu && ::DestroyMenu(menu);
}

void CMenu::DrawItem(LPDRAWITEMSTRUCT) { }

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) { }
