/*
 * OnInitDialog records the controls' positions through the subclass's anchor table and measures
 * the template's size as the minimum. For a standalone dialog it then applies the size saved under
 * the dialog's name. After that, OnSize moves the controls, OnSizing holds the window at the
 * minimum, OnEraseBkgnd paints only around the large controls, and OnDestroy saves the size.
 */
#include "dialogs/ResizableDialog.h"

#include "dialogs/ControlAnchors.h"
#include "dialogs/WindowSize.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/base/SystemMetrics.h"
#include "platform/framework/DC.h"
#include "platform/framework/GdiObjects.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/WindowTree.h"

IMPLEMENT_DYNAMIC(CResizableDialog, CDialog)

BEGIN_MESSAGE_MAP(CResizableDialog, CDialog)
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CResizableDialog::CResizableDialog(UINT templateId, const WCHAR* sizeName, CWnd* parent)
    : CDialog(templateId, parent), m_sizeName(sizeName)
{
}

BOOL CResizableDialog::OnInitDialog()
{
    BOOL result = CDialog::OnInitDialog();
    // On a child template the page lives in its host's tab: the wizard's stored size and grip are not its.
    if (GetStyle() & WS_CHILD)
        m_bStandalone = false;
    LayoutControls(true);
    // The minimum is measured after this pass but before LoadWindowSize, so it is the template's
    // size and not the saved one.
    LayoutControls(false);
    CRect window;
    GetWindowRect(&window);
    m_minSize = window.Size();
    if (m_bStandalone)
        LoadWindowSize(this, m_sizeName, DialogLoadFlags, m_minSize);
    return result;
}

void CResizableDialog::LayoutControls(bool record)
{
    if (record)
        Anchors().Record(this);
    else
        Anchors().Move(this);
}

void CResizableDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    // The first WM_SIZE comes while the template's controls are still being made.
    if (::GetWindow(m_hWnd, GW_CHILD))
        LayoutControls(false);
}

void CResizableDialog::OnSizing(UINT edge, LPRECT rect)
{
    CDialog::OnSizing(edge, rect);
    // The dragged edge is the one corrected: with a 300-wide minimum and a drag from the left down
    // to 250, left becomes right - 300; from the right, right becomes left + 300.
    if (rect->right - rect->left < m_minSize.cx) {
        if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
            rect->left = rect->right - m_minSize.cx;
        else
            rect->right = rect->left + m_minSize.cx;
    }
    if (rect->bottom - rect->top < m_minSize.cy) {
        if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
            rect->top = rect->bottom - m_minSize.cy;
        else
            rect->bottom = rect->top + m_minSize.cy;
    }
}

BOOL CResizableDialog::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CRgn background;
    background.CreateRectRgnIndirect(&client);
    std::vector<int> large = LargeControls();
    large.insert(large.begin(), IDC_WIZARD_PICTURE);
    for (int id : large) {
        CRgn control;
        if (GetControlRegion(this, id, &control))
            background.CombineRgn(&background, &control, RGN_XOR);
    }
    ::FillRgn(dc->GetSafeHdc(), background, GetSysColorBrush(COLOR_BTNFACE));
    if (m_bStandalone) {
        int side = GetSystemMetrics(SM_CXVSCROLL);
        CRect grip(client.right - side, client.bottom - side, client.right, client.bottom);
        dc->DrawFrameControl(&grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    }
    return FALSE;
}

void CResizableDialog::OnDestroy()
{
    // The size is saved before the base class destroys the window, while its rectangle can still
    // be read.
    if (m_bStandalone)
        SaveWindowSize(this, m_sizeName);
    CDialog::OnDestroy();
}
