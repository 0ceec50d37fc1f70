#pragma once
// A view that is a tree control: the view's window is the control itself, so the tree's
// notifications (TVN_*, NM_*) come back to the view by reflection (ON_NOTIFY_REFLECT) and the
// control paints itself.

#include "platform/framework/ControlWrappers.h"
#include "platform/framework/View.h"

class CTreeView : public CView {
    DECLARE_DYNCREATE(CTreeView)

public:
    CTreeView() = default;
    ~CTreeView() override;

    // The view's own window seen as the tree control.
    CTreeCtrl& GetTreeCtrl() const;

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    void OnDraw(CDC* dc) override;
    void OnPaint();

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Shares the view's handle without being attached to it: the view's object gets the messages.
    mutable CTreeCtrl m_tree;
};
