#include "platform/framework/TreeView.h"

IMPLEMENT_DYNCREATE(CTreeView, CView)

BEGIN_MESSAGE_MAP(CTreeView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CTreeView::~CTreeView()
{
    m_tree.m_hWnd = nullptr; // never attached: nothing of it to destroy or detach
}

CTreeCtrl& CTreeView::GetTreeCtrl() const
{
    m_tree.m_hWnd = m_hWnd;
    return m_tree;
}

BOOL CTreeView::PreCreateWindow(CREATESTRUCTW& cs)
{
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&init);
    cs.lpszClass = WC_TREEVIEWW;
    return CView::PreCreateWindow(cs);
}

void CTreeView::OnDraw(CDC*) { }

// The control draws its items itself.
void CTreeView::OnPaint() { Default(); }
