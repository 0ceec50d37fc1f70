#pragma once
// A cool toolbar used as a menu bar: one drop-down button per item of its menu (command id = item
// position + 1), and the caption buttons of a maximised MDI child at its end.

#include "platform/framework/Geometry.h"
#include "toolkit/CoolToolBar.h"

class CMDIFrameWnd;

class CTkMenuBar : public CTkCoolToolBar {
    DECLARE_DYNAMIC(CTkMenuBar)

public:
    // The pressed caption button's id.
    static constexpr int MdiCloseButton = -4;
    static constexpr int MdiRestoreButton = -3;
    static constexpr int MdiMinimizeButton = -2;

    // The text of the menu's item at `position`; empty without one.
    CString GetMenuItemText(int position) const;

    HMENU GetMenu() const { return m_hMenu; }
    void SetMenu(HMENU menu) { m_hMenu = menu; }
    CMDIFrameWnd* GetMdiFrame() const { return m_pMdiFrame; }
    void SetMdiFrame(CMDIFrameWnd* frame) { m_pMdiFrame = frame; }

    // Where the caption buttons lie (client coordinates; empty: not shown) and which is pressed (0: none).
    CRect m_rectCloseButton;
    CRect m_rectRestoreButton;
    CRect m_rectMinimizeButton;
    int m_nPressedMdiButton = 0;

private:
    HMENU m_hMenu = nullptr;
    CMDIFrameWnd* m_pMdiFrame = nullptr;
};
