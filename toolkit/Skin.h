#pragma once
// A skin set: a name and one drawing object per kind of toolkit element. The set owns its
// element skins; a slot stays null until the set's constructor fills it (or when that
// allocation failed), and the destructor skips null slots.

#include "platform/base/CString.h"
#include "platform/framework/MapStringToString.h"
#include "toolkit/Forward.h"

class CTkSkin {
public:
    // Type codes of the sets, as GetType gives them.
    static constexpr int TypeClassic = 0;
    static constexpr int TypeOffice = 1; // Office XP and Office 2003 alike
    static constexpr int TypeBare = 3;

    CTkSkin();
    virtual ~CTkSkin();
    CTkSkin(const CTkSkin&) = delete;
    CTkSkin& operator=(const CTkSkin&) = delete;

    virtual int GetType() const { return TypeBare; }

    CString GetName() const { return m_strName; }
    CTkToolbarSkin* GetToolbarSkin() const { return m_pToolbarSkin; }
    CTkDockbarSkin* GetDockbarSkin() const { return m_pDockbarSkin; }
    CTkShortcutBarSkin* GetShortcutBarSkin() const { return m_pShortcutBarSkin; }
    CTkMiniFrameSkin* GetMiniFrameSkin() const { return m_pMiniFrameSkin; }

    // The slots the toolkit's windows do not ask for through a getter: menus, tab controls,
    // status bars and frames take them from the set directly.
    CTkMenuSkin* GetMenuSkin() const { return m_pMenuSkin; }
    CTkToolbarSkin* GetSecondToolbarSkin() const { return m_pSecondToolbarSkin; }
    CTkTabSkin* GetTabSkin() const { return m_pTabSkin; }
    CTkStatusbarSkin* GetStatusbarSkin() const { return m_pStatusbarSkin; }
    CTkFrameSkin* GetFrameSkin() const { return m_pFrameSkin; }

    CMapStringToString& GetProperties() { return m_properties; }

protected:
    CString m_strName;
    // The element slots, in slot order 1 to 9.
    CTkToolbarSkin* m_pToolbarSkin = nullptr;
    CTkMenuSkin* m_pMenuSkin = nullptr;
    CTkToolbarSkin* m_pSecondToolbarSkin = nullptr;
    CTkDockbarSkin* m_pDockbarSkin = nullptr;
    CTkTabSkin* m_pTabSkin = nullptr;
    CTkShortcutBarSkin* m_pShortcutBarSkin = nullptr;
    CTkMiniFrameSkin* m_pMiniFrameSkin = nullptr;
    CTkStatusbarSkin* m_pStatusbarSkin = nullptr;
    CTkFrameSkin* m_pFrameSkin = nullptr;
    CMapStringToString m_properties{10};
};
