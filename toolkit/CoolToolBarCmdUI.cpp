/*
 * Updates a toolbar button's enabled, checked and indeterminate bits. Each update reads the
 * button's state with TB_GETBUTTON, changes only the bits it owns and writes the byte back by
 * index only when it differs.
 */
#include "toolkit/CoolToolBarCmdUI.h"

#include "platform/user/User.h"
#include "toolkit/CoolToolBar.h"

void CTkCoolToolBarCmdUI::WriteState(BYTE state)
{
    TBBUTTONINFOW info{};
    info.cbSize = TBBUTTONINFOW_SIZE32;
    info.dwMask = TBIF_BYINDEX | TBIF_STATE;
    info.fsState = state;
    m_pOther->SendMessage(TB_SETBUTTONINFOW, m_nIndex, reinterpret_cast<LPARAM>(&info));
}

void CTkCoolToolBarCmdUI::Enable(BOOL on)
{
    CCmdUI::Enable(on);
    TBBUTTON button{};
    m_pOther->SendMessage(TB_GETBUTTON, m_nIndex, reinterpret_cast<LPARAM>(&button));
    BYTE state = on ? static_cast<BYTE>(button.fsState | TBSTATE_ENABLED)
                    : static_cast<BYTE>(button.fsState & ~TBSTATE_ENABLED);
    if (state != button.fsState)
        WriteState(state);
}

void CTkCoolToolBarCmdUI::SetCheck(int check)
{
    TBBUTTON button{};
    m_pOther->SendMessage(TB_GETBUTTON, m_nIndex, reinterpret_cast<LPARAM>(&button));
    // Both check bits are cleared first, so a check of 0, or any value other than 1 and 2, leaves
    // the button neither checked nor indeterminate.
    auto state = static_cast<BYTE>(button.fsState & ~(TBSTATE_CHECKED | TBSTATE_INDETERMINATE));
    if (check == 1)
        state |= TBSTATE_CHECKED;
    else if (check == 2)
        state |= TBSTATE_INDETERMINATE;
    if (state != button.fsState)
        WriteState(state);
}
