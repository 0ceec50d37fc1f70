#include "toolkit/SkinClassic.h"

#include <new>

#include "toolkit/ShortcutBarSkinClassic.h"
#include "toolkit/ToolbarSkinClassic.h"
#include "toolkit/StatusbarSkins.h"

CTkSkinClassic::CTkSkinClassic()
{
    m_strName = u"Classic";
    // A failed allocation leaves its slot null.
    m_pToolbarSkin = new (std::nothrow) CTkToolbarSkinClassic();
    m_pSecondToolbarSkin = new (std::nothrow) CTkToolbarSkinClassic();
    m_pShortcutBarSkin = new (std::nothrow) CTkShortcutBarSkinClassic();
    m_pStatusbarSkin = new (std::nothrow) CTkStatusbarSkinClassic();
}
