/*
 * Builds a single-document program from a template whose view is a tree control, then drives it
 * through a mouse selection and a program selection. TaskTreeView fills its tree in
 * OnInitialUpdate and takes selection-change notifications reflected back from its own window,
 * logging each into the file-level selections list. TreeFrame maps the same notification for the
 * pane's id only so that frameNotifications would show any notification that reached the parent as
 * well. Both lists are globals and are cleared at the start of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/resource.h"
#include "platform/controls/Controls.h"
#include "platform/base/Utf.h"
#include "platform/framework/CommandLineInfo.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/TreeView.h"
#include "platform/user/User.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using fwtest::WindowTest;
using platform::ui::TestDriver;

// One line per selection change seen by the view: the item text plus how the change was made.
std::vector<std::string> selections;
std::vector<std::string> frameNotifications;

// Converts framework text to UTF-8 so it can be joined into std::string log lines.
std::string Narrow(const CString& text) { return platform::ToUtf8(text.GetString()); }

class TaskDoc : public CDocument {
    DECLARE_DYNCREATE(TaskDoc)
};
IMPLEMENT_DYNCREATE(TaskDoc, CDocument)

// The program's task tree: the view is the tree control.
class TaskTreeView : public CTreeView {
    DECLARE_DYNCREATE(TaskTreeView)

public:
    HTREEITEM photos = nullptr;
    // Adds lines, expand buttons and root lines, and keeps the selection drawn without focus,
    // before the base class goes on with creation.
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override
    {
        cs.style |= TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
        return CTreeView::PreCreateWindow(cs);
    }
    // The base runs first, then the tree gets a root with two children; the root's tag and Photos'
    // tag 7 are read back by the test, and photos is kept so the test can find that item's
    // rectangle.
    void OnInitialUpdate() override
    {
        CTreeView::OnInitialUpdate();
        CTreeCtrl& tree = GetTreeCtrl();
        HTREEITEM group = tree.InsertItem(u"All tasks");
        tree.SetItemData(group, 0x4001);
        tree.InsertItem(u"Documents", group);
        photos = tree.InsertItem(u"Photos", group);
        tree.SetItemData(photos, 7);
        // Expanding the root makes its children visible, which the click on Photos needs.
        tree.Expand(group, TVE_EXPAND);
    }
    // Logs the newly selected item, naming TVC_BYMOUSE as mouse and any other action as program,
    // and sets 0 as the notification's result.
    void OnSelChanged(NMHDR* header, LRESULT* result)
    {
        // A selection-change notification carries an NMTREEVIEWW that begins with the header, so
        // the header pointer reaches the whole record.
        auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
        selections.push_back(Narrow(GetTreeCtrl().GetItemText(change->itemNew.hItem)) + " by " +
                             (change->action == TVC_BYMOUSE ? "mouse" : "program"));
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// The reflected entry hands this view the selection notification its own tree control sends to the
// parent frame.
IMPLEMENT_DYNCREATE(TaskTreeView, CTreeView)
BEGIN_MESSAGE_MAP(TaskTreeView, CTreeView)
    ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, &TaskTreeView::OnSelChanged)
END_MESSAGE_MAP()

class TreeFrame : public CFrameWnd {
    DECLARE_DYNCREATE(TreeFrame)

public:
    // Reflected notifications stop at the view; the frame would note any that reached it.
    void OnSelChanged(NMHDR*, LRESULT*) { frameNotifications.push_back("selection changed"); }
    DECLARE_MESSAGE_MAP()
};

// The frame's entry matches the same notification from the pane id the view uses, so it would run
// if reflection let the notification through to the frame.
IMPLEMENT_DYNCREATE(TreeFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(TreeFrame, CFrameWnd)
    ON_NOTIFY(TVN_SELCHANGEDW, AFX_IDW_PANE_FIRST, &TreeFrame::OnSelChanged)
END_MESSAGE_MAP()

class TreeApp : public CWinApp {
public:
    // Registers a template that joins document, frame and view classes by their records, then lets
    // the parsed command line drive the shell command that creates them; the result is whether
    // that succeeded.
    BOOL Start()
    {
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(TaskDoc), RUNTIME_CLASS(TreeFrame),
                                              RUNTIME_CLASS(TaskTreeView)));
        CCommandLineInfo info;
        ParseCommandLine(info);
        return ProcessShellCommand(info);
    }
};

TEST_F(WindowTest, TheTemplateBuildsATreeViewWhoseNotificationsComeBackToIt)
{
    // The logs are globals written by the view and frame, so anything left from an earlier run is
    // cleared first.
    selections.clear();
    frameNotifications.clear();
    TreeApp app;
    ASSERT_TRUE(app.Start());
    auto* frame = static_cast<CFrameWnd*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* view = static_cast<TaskTreeView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CTreeView)));
    EXPECT_EQ(TestDriver::ClassName(view->m_hWnd), u"SysTreeView32");
    // The template puts the view at the frame's first pane id, the id the frame's own notify entry
    // listens for.
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(TestDriver::Text(frame->m_hWnd), u"Sample - Framework Test");

    CTreeCtrl& tree = view->GetTreeCtrl();
    EXPECT_EQ(tree.m_hWnd, view->m_hWnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(view->m_hWnd), view); // the view, not the tree object, is attached
    // Three items: the root and its two children.
    EXPECT_EQ(tree.GetCount(), 3u);
    HTREEITEM group = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(group), u"All tasks");
    EXPECT_EQ(tree.GetItemData(group), 0x4001u);
    EXPECT_TRUE(tree.ItemHasChildren(group));
    EXPECT_EQ(tree.GetParentItem(view->photos), group);
    EXPECT_EQ(tree.GetItemData(view->photos), 7u);

    RECT item{};
    // TRUE asks for the rectangle of the item's text only, so its centre lands on the label.
    ASSERT_TRUE(tree.GetItemRect(view->photos, &item, TRUE));
    TestDriver::Click(TestDriver::ScreenPoint(view->m_hWnd, POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2}));
    // Pumping delivers the click, so the mouse selection is logged before the program selection
    // below.
    TestDriver::PumpUntilIdle();
    tree.SelectItem(group);
    // Both selections reach the view in order, and the frame's handler never runs because
    // reflection took both.
    EXPECT_EQ(selections, (std::vector<std::string>{"Photos by mouse", "All tasks by program"}));
    EXPECT_TRUE(frameNotifications.empty());
    EXPECT_EQ(tree.GetSelectedItem(), group);
    // Photos is selected again so the saved image shows a child selected.
    tree.SelectItem(view->photos);
    TestDriver::PumpUntilIdle();
    fwtest::SaveSnapshot(frame->m_hWnd, "tree-view-from-template");
    frame->DestroyWindow();
}

} // namespace
