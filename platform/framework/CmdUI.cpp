/*
 * Base update state for one command item: DoUpdate asks the target's route for an update handler,
 * then falls back to whether any target handles the command.
 */
#include "platform/framework/CmdUI.h"

#include "platform/framework/CmdTarget.h"

void CCmdUI::Enable(BOOL) { m_bEnableChanged = TRUE; }

void CCmdUI::SetCheck(int) { }

void CCmdUI::SetRadio(BOOL on) { SetCheck(on ? 1 : 0); }

void CCmdUI::SetText(LPCWSTR) { }

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    // Separators (id 0) and pop-up entries (id -1) have no command to update.
    if (!target || m_nID == 0 || m_nID == static_cast<UINT>(-1))
        return FALSE;
    // Cleared first so that only an Enable made during this update counts as a decision.
    m_bEnableChanged = FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (disableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
