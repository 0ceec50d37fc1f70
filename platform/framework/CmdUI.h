#pragma once
// One command's user-interface state during an update (a menu item, a bar button, a pane).
// Update handlers call Enable, SetCheck (0 clear, 1 checked, 2 indeterminate), SetRadio and
// SetText; each kind of item derives its own class that applies them. A handler that wants the
// next target in the route to see the update as well calls ContinueRouting.

#include "platform/base/WinTypes.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    // A derived Enable calls this one too: it notes that the state was decided, which keeps
    // DoUpdate from deciding it by the command's handler.
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    // A radio mark on items that have one; elsewhere a check.
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCWSTR text);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Offers the update to the target's route. With disableIfNoHandler, an item that no update
    // handler enabled or disabled is enabled exactly when some target handles the command.
    // True when an update handler took it.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CMenu* m_pParentMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
