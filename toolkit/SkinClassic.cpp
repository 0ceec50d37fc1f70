#include "toolkit/SkinClassic.h"

#include <new>

#include "toolkit/DockbarSkinClassic.h"
#include "toolkit/FrameSkinClassic.h"
#include "toolkit/MiniFrameSkinClassic.h"
#include "toolkit/ShortcutBarSkinClassic.h"
#include "toolkit/ToolbarSkinClassic.h"

CTkSkinClassic::CTkSkinClassic()
{
    m_strName = u"Classic";
    // A failed allocation leaves its slot null.
    m_pToolbarSkin = new (std::nothrow) CTkToolbarSkinClassic();
    m_pSecondToolbarSkin = new (std::nothrow) CTkToolbarSkinClassic();
    m_pShortcutBarSkin = new (std::nothrow) CTkShortcutBarSkinClassic();
    m_pDockbarSkin = new (std::nothrow) CTkDockbarSkinClassic();
    m_pMiniFrameSkin = new (std::nothrow) CTkMiniFrameSkinClassic();
    m_pFrameSkin = new (std::nothrow) CTkFrameSkinClassic();
}
