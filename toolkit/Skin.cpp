/*
 * Deletes a skin set's nine element skins in slot order when the set is destroyed. The default
 * constructor leaves every slot null through the header's initialisers, and deleting a null slot
 * does nothing.
 */
#include "toolkit/Skin.h"

#include "toolkit/DockbarSkin.h"
#include "toolkit/FrameSkin.h"
#include "toolkit/MenuSkin.h"
#include "toolkit/MiniFrameSkin.h"
#include "toolkit/ShortcutBarSkin.h"
#include "toolkit/StatusbarSkin.h"
#include "toolkit/TabSkin.h"
#include "toolkit/ToolbarSkin.h"

CTkSkin::CTkSkin() = default;

CTkSkin::~CTkSkin()
{
    // Slot order; delete of a null slot does nothing.
    delete m_pToolbarSkin;
    delete m_pMenuSkin;
    delete m_pSecondToolbarSkin;
    delete m_pDockbarSkin;
    delete m_pTabSkin;
    delete m_pShortcutBarSkin;
    delete m_pMiniFrameSkin;
    delete m_pStatusbarSkin;
    delete m_pFrameSkin;
}
