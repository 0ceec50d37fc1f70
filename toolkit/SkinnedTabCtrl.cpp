/*
 * Sends the skinned tab control's paint, frame paint and background erase, and the paint of its
 * scroll arrows, to the tab skin that GetTabSkin returns. The arrow-window member is bound to the
 * control at construction, subclasses the arrows only when a skin asks for it, and lets go of them
 * when the control is destroyed. Classic is the one skin that is handed the client paint but not
 * the frame, erase or arrow paint, so the control and its arrows keep their own drawing under it.
 */
#include "toolkit/SkinnedTabCtrl.h"

#include "platform/user/User.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowTree.h"
#include "toolkit/ElementSkin.h"
#include "toolkit/TabSkins.h"

IMPLEMENT_DYNAMIC(CTkTabArrowWnd, CWnd)
IMPLEMENT_DYNAMIC(CTkSkinnedTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTk3DTabViewContainer, CTkSkinnedTabCtrl)

BEGIN_MESSAGE_MAP(CTkTabArrowWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CTkSkinnedTabCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_NCPAINT, &CTkSkinnedTabCtrl::OnNcPaintMessage)
END_MESSAGE_MAP()

void CTkTabArrowWnd::OnPaint()
{
    // The arrows reach the skin through their back pointer to the tab control, which the control's
    // constructor sets.
    CTkTabSkin* skin = m_pTab ? m_pTab->GetTabSkin() : nullptr;
    // The Classic skin leaves the arrows to themselves: after a switch from an Office skin they
    // keep their own paint (and so validate it) rather than going blank.
    if (!skin || dynamic_cast<CTkTabSkinClassic*>(skin)) {
        Default();
        return;
    }
    skin->OnPaintScrollArrows(this);
}

// Binds the arrow-window member to this control, so its OnPaint can find the skin before any
// window exists.
CTkSkinnedTabCtrl::CTkSkinnedTabCtrl() { m_arrows.m_pTab = this; }

CTkSkinnedTabCtrl::~CTkSkinnedTabCtrl()
{
    // Once subclassed, the arrows' window procedure is restored before the member object that
    // replaced it is destroyed.
    if (m_arrows.m_hWnd)
        m_arrows.UnsubclassWindow();
}

CTkTabSkin* CTkSkinnedTabCtrl::GetTabSkin() { return TkGetElementSkin(&CTkSkin::GetTabSkin, OwnSkin); }

HWND CTkSkinnedTabCtrl::FindScrollArrows() const
{
    if (!m_hWnd)
        return nullptr;
    // Only the control's direct children are searched, and the first one whose class name matches
    // is taken.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[64] = {};
        ::GetClassNameW(child, name, 64);
        CString found(name);
        if (found.CompareNoCase(u"msctls_updown32") == 0)
            return child;
    }
    return nullptr;
}

void CTkSkinnedTabCtrl::SubclassScrollArrows()
{
    // A second call would subclass an already attached object, so the arrows are taken only once.
    if (m_arrows.m_hWnd)
        return;
    if (HWND arrows = FindScrollArrows())
        m_arrows.SubclassWindow(arrows);
}

void CTkSkinnedTabCtrl::OnPaint()
{
    // Every skin, Classic included, gets the client paint: Classic calls back into DefaultPaint
    // and then adds its own text.
    if (CTkTabSkin* skin = GetTabSkin()) {
        skin->OnPaint(this);
        return;
    }
    Default();
}

LRESULT CTkSkinnedTabCtrl::OnNcPaintMessage(WPARAM, LPARAM)
{
    CTkTabSkin* skin = GetTabSkin();
    // Under Classic the frame is left entirely to the control.
    if (skin && !dynamic_cast<CTkTabSkinClassic*>(skin)) {
        skin->OnNcPaint(this);
        return 0;
    }
    return Default();
}

BOOL CTkSkinnedTabCtrl::OnEraseBkgnd(CDC* dc)
{
    // The Office skins paint every pixel off-screen.
    CTkTabSkin* skin = GetTabSkin();
    if (skin && !dynamic_cast<CTkTabSkinClassic*>(skin))
        return TRUE;
    return CWnd::OnEraseBkgnd(dc);
}
