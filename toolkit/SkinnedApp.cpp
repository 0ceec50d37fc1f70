/*
 * Implements the application's skin registry. The constructor files the three sets by name and
 * selects one. SelectSkin switches the current set, then lays out again the main window's floating
 * mini frames and after them the main window's own tree, so each window redraws with the new set.
 * The destructor deletes both the filed sets and those replaced under their name.
 */
#include "toolkit/SkinnedApp.h"

#include <algorithm>

#include "platform/framework/Wnd.h"
#include "platform/user/Paint.h"
#include "platform/user/User.h"
#include "platform/user/WindowTree.h"
#include "toolkit/SizableMiniDockFrameWnd.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinClassic.h"

IMPLEMENT_DYNCREATE(CTkSkinnedApp, CWinApp)

namespace {

bool IsToolkitMiniFrame(const CObject* window) { return window->IsKindOf(RUNTIME_CLASS(CTkSizableMiniDockFrameWnd)); }

// Walks up parents for child windows and owners for top-level ones. It returns true if the chain
// meets ancestor and false when the chain ends; the window itself is not compared.
bool DescendsFrom(HWND window, HWND ancestor)
{
    for (HWND up = window; up;) {
        HWND next = (::GetWindowLongW(up, GWL_STYLE) & WS_CHILD) ? ::GetParent(up) : ::GetWindow(up, GW_OWNER);
        if (next == ancestor)
            return true;
        up = next;
    }
    return false;
}

} // namespace

CTkSkinnedApp::CTkSkinnedApp() : CWinApp(nullptr)
{
    AddSkin(new CTkSkinClassic());
    AddSkin(new CTkSkinXP());
    AddSkin(new CTkSkin2003());
    SelectSkin(u"Office XP");
}

// The current pointer is cleared before any set is deleted, so it does not dangle while the
// deleting runs.
CTkSkinnedApp::~CTkSkinnedApp()
{
    m_pCurrentSkin = nullptr;
    POSITION position = m_skins.GetStartPosition();
    while (position) {
        CString name;
        void* skin = nullptr;
        m_skins.GetNextAssoc(position, name, skin);
        delete static_cast<CTkSkin*>(skin);
    }
    m_skins.RemoveAll();
    for (CTkSkin* skin : m_replaced)
        delete skin;
    m_replaced.clear();
}

void CTkSkinnedApp::AddSkin(CTkSkin* skin)
{
    if (!skin)
        return;
    CString name = skin->GetName();
    void* held = nullptr;
    // Adding the same pointer again under its name finds that pointer and only rewrites the entry.
    if (m_skins.Lookup(name, held) && held != skin) {
        // The replaced set is still ours: it is deleted with the others, and it cannot stay
        // current once its name leads elsewhere.
        m_replaced.push_back(static_cast<CTkSkin*>(held));
        if (m_pCurrentSkin == held)
            m_pCurrentSkin = nullptr;
    }
    m_skins[name] = skin;
}

BOOL CTkSkinnedApp::SelectSkin(LPCWSTR name)
{
    void* found = nullptr;
    if (!name || !m_skins.Lookup(name, found)) {
        m_pCurrentSkin = nullptr;
        return 0;
    }
    m_pCurrentSkin = static_cast<CTkSkin*>(found);
    // The type is stored only on success. An unknown name leaves the previous type in place while
    // there is no current set.
    m_nCurrentSkinType = m_pCurrentSkin->GetType();
    CWnd* main = m_pMainWnd;
    if (main && ::IsWindow(main->m_hWnd)) {
        RelayoutFloatingFrames(main->m_hWnd);
        RelayoutWindowTree(main->m_hWnd);
    }
    return 1;
}

void CTkSkinnedApp::RelayoutWindowTree(HWND window)
{
    if (!::IsWindow(window))
        return;
    RECT client{};
    ::GetClientRect(window, &client);
    // A maximised window is not sent WM_SIZE. Every window still gets SWP_FRAMECHANGED, which
    // recalculates its non-client area.
    if (!(::GetWindowLongW(window, GWL_STYLE) & WS_MAXIMIZE))
        ::SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
        SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The children are collected first: a relayout may reorder or replace them.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children)
        RelayoutWindowTree(child);
}

void CTkSkinnedApp::RelayoutFloatingFrames(HWND mainWindow)
{
    std::vector<HWND> frames;
    // Top-level windows are collected first and laid out only afterwards. The main window is
    // skipped here because SelectSkin lays out its tree next.
    for (HWND top = ::GetWindow(::GetDesktopWindow(), GW_CHILD); top; top = ::GetWindow(top, GW_HWNDNEXT)) {
        if (top == mainWindow || !DescendsFrom(top, mainWindow))
            continue;
        // Only windows with a permanent framework object can be checked for the mini-frame class;
        // the others give null and are skipped.
        CWnd* window = CWnd::FromHandlePermanent(top);
        if (window && IsToolkitMiniFrame(window))
            frames.push_back(top);
    }
    for (HWND frame : frames)
        RelayoutWindowTree(frame);
}
