#pragma once
// What a toolbar skin draws for a toolbar: every part of a cool toolbar's drawing that differs
// between the looks. A skin keeps no state between calls; it reads the system colours and the
// bar's own colour members as it draws. The bar passes itself as the last argument.

#include "platform/base/WinTypes.h"
#include "platform/framework/Forward.h"
#include "toolkit/Forward.h"

struct NMHDR;

class CTkToolbarSkin {
public:
    virtual ~CTkToolbarSkin() = default;

    // The gripper in the bar's non-client area (a flat bar with CBRS_GRIPPER).
    virtual void DrawGripper(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar) = 0;
    // The whole non-client area (window coordinates), at the start of every non-client paint.
    virtual void FillNonClient(CDC* dc, const CRect& windowRect, CTkCoolToolBar* toolbar) = 0;
    // A separator the bar draws itself.
    virtual void DrawSeparator(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar) = 0;
    // Around the button selected for customisation.
    virtual void DrawDragFrame(CDC* dc, const CRect& rect, CTkCoolToolBar* toolbar) = 0;
    // The answer to the bar's NM_CUSTOMDRAW (an NMTBCUSTOMDRAW).
    virtual void OnCustomDraw(NMHDR* notification, LRESULT* result, CTkCoolToolBar* toolbar) = 0;
    // Combo and edit boxes hosted on a toolbar.
    virtual void OnPaintCombo(CWnd* combo) = 0;
    virtual void OnEmptyHook(CWnd*) { }
    virtual void DrawComboBox(CWnd* combo) = 0;
    virtual void DrawEditFrame(CWnd* edit) = 0;
    // The caption buttons of a maximised MDI child on a menu bar.
    virtual void DrawMdiButtons(CDC* dc, CTkMenuBar* menuBar) = 0;
    // 1: the bar erases its background itself; 0: the skin paints it all.
    virtual BOOL IsClassicLook() = 0;
};
