/*
 * Builds the Classic set: each element-skin slot of the base set gets its own Classic element
 * skin. These are created without arguments, so unlike the Office XP set's skins they take no
 * colour source from the set.
 */
#include "toolkit/SkinClassic.h"

#include <new>

#include "toolkit/MenuSkins.h"
#include "toolkit/DockbarSkinClassic.h"
#include "toolkit/FrameSkinClassic.h"
#include "toolkit/MiniFrameSkinClassic.h"
#include "toolkit/ShortcutBarSkinClassic.h"
#include "toolkit/StatusbarSkins.h"
#include "toolkit/TabSkins.h"
#include "toolkit/ToolbarSkinClassic.h"

CTkSkinClassic::CTkSkinClassic()
{
    m_strName = u"Classic";
    // A failed allocation leaves its slot null.
    m_pToolbarSkin = new (std::nothrow) CTkToolbarSkinClassic();
    m_pMenuSkin = new (std::nothrow) CTkMenuSkinClassic();
    // The second toolbar slot gets a separate instance rather than sharing the first toolbar skin.
    m_pSecondToolbarSkin = new (std::nothrow) CTkToolbarSkinClassic();
    m_pShortcutBarSkin = new (std::nothrow) CTkShortcutBarSkinClassic();
    m_pTabSkin = new (std::nothrow) CTkTabSkinClassic();
    m_pStatusbarSkin = new (std::nothrow) CTkStatusbarSkinClassic();
    m_pDockbarSkin = new (std::nothrow) CTkDockbarSkinClassic();
    m_pMiniFrameSkin = new (std::nothrow) CTkMiniFrameSkinClassic();
    m_pFrameSkin = new (std::nothrow) CTkFrameSkinClassic();
}
