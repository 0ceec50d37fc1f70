// The framework's multiple-document classes: a frame, its document children made by a
// multiple-document template, their titles, menus, command routing and closing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MdiTestResources.h"
#include "data/resource.h"
#include "platform/base/ResourceModule.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/DC.h"
#include "platform/framework/Document.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/framework/MultiDocTemplate.h"
#include "platform/framework/View.h"
#include "platform/framework/WinApp.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "platform/user/Snapshot.h"
#include "platform/user/WindowDC.h"
#include "tests/mdiole/MdiPictures.h"

namespace {

using platform::ui::TestDriver;

// Log that every handler appends to. SetUp and each case clear it, so a test can compare its first
// entry, or all of it, to see which object in the routing chain took a command.
std::vector<std::string> events;
// Added to the child's system menu and sent as WM_SYSCOMMAND in
// AChildsOwnSystemCommandsAreRoutedAsCommands, where the "dock" entry shows it reached TestChild's
// message map.
constexpr UINT DockCommand = 0xC123; // an application's item in a child's system menu

// The template creates this at run time through DYNCREATE. It maps only ID_TEST_DOC_ONLY, so a
// "document" entry shows a command was passed on from the view to its document.
class TestDoc : public CDocument {
    DECLARE_DYNCREATE(TestDoc)

public:
    void OnDocOnly() { events.push_back("document"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestDoc, CDocument)
BEGIN_MESSAGE_MAP(TestDoc, CDocument)
    ON_COMMAND(ID_TEST_DOC_ONLY, &TestDoc::OnDocOnly)
END_MESSAGE_MAP()

class TestView : public CView {
    DECLARE_DYNCREATE(TestView)

public:
    // Fills the client area with the window colour so the kept picture of the maximised frame has
    // a plain child area.
    void OnDraw(CDC* dc) override
    {
        RECT client;
        GetClientRect(&client);
        FillRect(dc->m_hDC, &client, GetSysColorBrush(COLOR_WINDOW));
    }
    void OnViewOnly() { events.push_back("view"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestView, CView)
BEGIN_MESSAGE_MAP(TestView, CView)
    ON_COMMAND(ID_TEST_VIEW_ONLY, &TestView::OnViewOnly)
END_MESSAGE_MAP()

class TestChild : public CMDIChildWnd {
    DECLARE_DYNCREATE(TestChild)

public:
    void OnChildOnly() { events.push_back("child"); }
    void OnDock() { events.push_back("dock"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestChild, CMDIChildWnd)
BEGIN_MESSAGE_MAP(TestChild, CMDIChildWnd)
    ON_COMMAND(ID_TEST_CHILD_ONLY, &TestChild::OnChildOnly)
    ON_COMMAND(ID_TEST_FRAME_ONLY, &TestChild::OnChildOnly)
    ON_COMMAND(DockCommand, &TestChild::OnDock)
END_MESSAGE_MAP()

class TestFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(TestFrame)

public:
    void OnFrameOnly() { events.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(TestFrame, CMDIFrameWnd)
BEGIN_MESSAGE_MAP(TestFrame, CMDIFrameWnd)
    ON_COMMAND(ID_TEST_FRAME_ONLY, &TestFrame::OnFrameOnly)
    ON_COMMAND(ID_TEST_APP_ONLY, &TestFrame::OnFrameOnly)
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    void OnAppOnly() { events.push_back("app"); }
    // The template is added before the frame exists so NewDocument has one to use. m_pMainWnd is
    // set only after LoadFrame succeeds, so a failed load returns FALSE with no main window.
    BOOL Start()
    {
        docTemplate = new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild),
                                            RUNTIME_CLASS(TestView));
        AddDocTemplate(docTemplate);
        auto* frame = new TestFrame;
        if (!frame->LoadFrame(IDR_MAINFRAME))
            return FALSE;
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        // A fixed position and size keep the kept snapshot of the frame comparable from run to
        // run.
        frame->MoveWindow(20, 20, 520, 380);
        return TRUE;
    }
    // The cast holds only while m_pMainWnd is a TestFrame or derived from it: after Start, or in
    // the forwarding test, where ForwardingFrame derives from TestFrame.
    TestFrame* Frame() const { return static_cast<TestFrame*>(m_pMainWnd); }
    // A null path asks the template for a new untitled document with its own child frame and view.
    // This is what numbers the titles Doc1, Doc2 in order.
    CDocument* NewDocument() { return docTemplate->OpenDocumentFile(nullptr); }
    CMultiDocTemplate* docTemplate = nullptr;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(TestApp, CWinApp)
    ON_COMMAND(ID_TEST_APP_ONLY, &TestApp::OnAppOnly)
    ON_COMMAND(ID_TEST_NOBODY + 1, &TestApp::OnAppOnly)
END_MESSAGE_MAP()

class MdiFramework : public ::testing::Test {
protected:
    // The resource module is set first so LoadFrame and the template can find IDR_MAINFRAME,
    // IDR_DOCTYPE and their menus and strings.
    void SetUp() override
    {
        platform::SetProgramResourceModule(MdiTestResources());
        platform::ui::InstallDrawing();
        TestDriver::Reset();
        events.clear();
    }
    // Destroys what a test left open, pumps so the destruction messages run, and empties the
    // queue. Only then does it drop temporary CWnd wrappers and reset the driver, so nothing leaks
    // into the next test.
    void TearDown() override
    {
        for (HWND hwnd : TestDriver::TopLevelWindows())
            DestroyWindow(hwnd);
        TestDriver::PumpUntilIdle();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        CWnd::DeleteTempMap();
        TestDriver::Reset();
    }
};

// Window text as the test driver holds it for the handle.
std::u16string Title(CWnd* wnd) { return TestDriver::Text(wnd->m_hWnd); }

TEST_F(MdiFramework, ChildrenOfOneDocumentAreNumberedInTheirTitles)
{
    TestApp app;
    ASSERT_TRUE(app.Start());
    TestFrame* frame = app.Frame();
    CDocument* document = app.NewDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetTitle(), u"Doc1");
    TestChild* first = static_cast<TestChild*>(frame->MDIGetActive());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Title(first), u"Doc1");
    // The frame's caption is the application title, " - ", then the active child's title.
    EXPECT_EQ(Title(frame), u"MDI Test - Doc1");
    // The template's menu is on the frame's bar while one of its children is active.
    EXPECT_EQ(::GetMenu(frame->m_hWnd), app.docTemplate->m_hMenuShared);

    // ID_WINDOW_NEW opens another child on the active child's document. Once a document has two
    // windows, each child's title gains ":n".
    SendMessageW(frame->m_hWnd, WM_COMMAND, ID_WINDOW_NEW, 0);
    TestChild* second = static_cast<TestChild*>(frame->MDIGetActive());
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GetActiveDocument(), document);
    EXPECT_EQ(Title(first), u"Doc1:1");
    EXPECT_EQ(Title(second), u"Doc1:2");
    EXPECT_EQ(Title(frame), u"MDI Test - Doc1:2");

    // A second document counts on.
    CDocument* other = app.NewDocument();
    EXPECT_EQ(other->GetTitle(), u"Doc2");

    // Closing one of two windows of a document asks nothing and renumbers the other.
    document->SetModifiedFlag(TRUE);
    // The document is modified, but another window on it stays open, so no save prompt appears.
    // The remaining child loses its ":2" suffix.
    SendMessageW(first->m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(TestDriver::MessageBoxes().empty());
    EXPECT_EQ(Title(second), u"Doc1");
    document->SetModifiedFlag(FALSE);

    // Maximised, the child's title moves into the frame's brackets.
    second->MDIActivate();
    second->MDIMaximize();
    EXPECT_EQ(Title(frame), u"MDI Test - [Doc1]");
    // Pumps so pending paints finish before the picture is taken.
    TestDriver::PumpUntilIdle();
    mditest::KeepPicture(frame->m_hWnd, "mdi-frame-maximised-document");
    second->MDIRestore();
    EXPECT_EQ(Title(frame), u"MDI Test - Doc1");
}

TEST_F(MdiFramework, CommandsGoToTheActiveChildBeforeTheFrameAndTheApplication)
{
    TestApp app;
    ASSERT_TRUE(app.Start());
    TestFrame* frame = app.Frame();
    // withChild says whether an active child must exist for the case; an empty expected string
    // means no handler may run.
    struct Case {
        bool withChild;
        UINT id;
        const char* expected;
    };
    const Case cases[] = {
        {true, ID_TEST_VIEW_ONLY, "view"},
        {true, ID_TEST_DOC_ONLY, "document"},
        {true, ID_TEST_CHILD_ONLY, "child"},
        {true, ID_TEST_FRAME_ONLY, "child"}, // the child and the frame: the child first
        {true, ID_TEST_APP_ONLY, "frame"},   // the frame and the application: the frame first
        {true, ID_TEST_NOBODY + 1, "app"},
        {true, ID_TEST_NOBODY, ""},
        {false, ID_TEST_FRAME_ONLY, "frame"},
        {false, ID_TEST_VIEW_ONLY, ""},
    };
    for (const Case& c : cases) {
        // A document is opened only when no child is active, so consecutive cases with a child
        // share one.
        if (c.withChild && !frame->MDIGetActive())
            app.NewDocument();
        // Destroys every child, leaving the frame as the end of the chain. The last case then
        // shows the view's command has no handler.
        if (!c.withChild)
            while (CMDIChildWnd* child = frame->MDIGetActive())
                child->MDIDestroy();
        events.clear();
        SendMessageW(frame->m_hWnd, WM_COMMAND, c.id, 0);
        EXPECT_EQ(events.empty() ? std::string() : events.front(), c.expected) << c.id;
        EXPECT_LE(events.size(), 1u) << c.id;
    }
    // Without a child the frame's own menu is back.
    EXPECT_EQ(::GetMenu(frame->m_hWnd), frame->m_hMenuDefault);
}

TEST_F(MdiFramework, NewWindowWithoutAnActiveChildReportsTheFailure)
{
    TestApp app;
    ASSERT_TRUE(app.Start());
    // An answer is queued so the error box returns at once instead of waiting.
    TestDriver::QueueMessageBoxAnswer(IDOK);
    SendMessageW(app.Frame()->m_hWnd, WM_COMMAND, ID_WINDOW_NEW, 0);
    auto boxes = TestDriver::MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"The command could not be carried out.");
    EXPECT_EQ(app.Frame()->MDIGetActive(), nullptr);
}

TEST_F(MdiFramework, AChildsOwnSystemCommandsAreRoutedAsCommands)
{
    TestApp app;
    ASSERT_TRUE(app.Start());
    app.NewDocument();
    CMDIChildWnd* child = app.Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    // Puts the application's item into this child's own system menu before it is sent as a system
    // command.
    AppendMenuW(::GetSystemMenu(child->m_hWnd, FALSE), MF_STRING, DockCommand, u"&Dock");
    SendMessageW(child->m_hWnd, WM_SYSCOMMAND, DockCommand, 0);
    EXPECT_EQ(events, std::vector<std::string>{"dock"});
    // The system's own commands keep their meaning.
    SendMessageW(child->m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(child->IsZoomed());
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(MdiFramework, ClosingTheFrameAsksEveryDocumentFirst)
{
    TestApp app;
    ASSERT_TRUE(app.Start());
    CDocument* clean = app.NewDocument();
    CDocument* dirty = app.NewDocument();
    dirty->SetModifiedFlag(TRUE);
    (void)clean;
    HWND frame = app.Frame()->m_hWnd;
    // Cancel keeps everything open.
    TestDriver::QueueMessageBoxAnswer(IDCANCEL);
    SendMessageW(frame, WM_CLOSE, 0, 0);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, u"Save changes to Doc2?");
    EXPECT_TRUE(IsWindow(frame));
    EXPECT_TRUE(IsWindowVisible(frame));
    // After Cancel, both documents are still held by the template.
    EXPECT_EQ(app.docTemplate->GetDocuments().size(), 2u);
    // No: nothing saved, everything closed.
    TestDriver::QueueMessageBoxAnswer(IDNO);
    SendMessageW(frame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_TRUE(app.docTemplate->GetDocuments().empty());
    // Once the main frame is closed, the application has no main window any more.
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

// A frame that notes what its close has done when its own step runs.
class ClosingFrame : public CMDIFrameWnd {
    DECLARE_DYNCREATE(ClosingFrame)

public:
    HWND palette = nullptr;
    // Runs inside the frame's close and records what is true at that moment: whether the frame and
    // its palette are visible, and how many documents the first template holds. A missing
    // application or template counts as zero documents.
    void BeforeCloseAllDocuments() override
    {
        auto* app = AfxGetApp();
        // The static_cast relies on the first template being a CMultiDocTemplate, which the test
        // that uses this frame registers.
        auto* docTemplate = static_cast<CMultiDocTemplate*>(app ? app->GetFirstDocTemplate() : nullptr);
        std::size_t open = docTemplate ? docTemplate->GetDocuments().size() : 0;
        events.push_back("step: frame " + std::string(IsWindowVisible() ? "shown" : "hidden") + ", palette " +
                         (::IsWindowVisible(palette) ? "shown" : "hidden") + ", " + std::to_string(open) +
                         " documents open");
    }
};
IMPLEMENT_DYNCREATE(ClosingFrame, CMDIFrameWnd)

TEST_F(MdiFramework, TheFramesOwnStepRunsAfterTheApplicationIsHiddenAndBeforeItsDocumentsClose)
{
    // closed says whether the frame window and every document should be gone after the WM_CLOSE.
    struct Case {
        const char* name;
        bool mainWindow;
        int answer; // to "Save changes to Doc2?"
        std::vector<std::string> events;
        bool closed;
    };
    // Both IDNO cases see the frame hidden with two documents open, so hiding comes before
    // documents close. The owned palette is hidden first only when the frame is the application's
    // main window.
    const Case cases[] = {
        {"Cancel keeps everything and runs no step", true, IDCANCEL, {}, false},
        {"the application's frame", true, IDNO, {"step: frame hidden, palette hidden, 2 documents open"}, true},
        {"a frame that is not the main window", false, IDNO, {"step: frame hidden, palette shown, 2 documents open"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // A fresh application for each case keeps templates and documents from carrying over.
        // Start is not used because it would create a TestFrame.
        TestApp app;
        app.docTemplate = new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild),
                                                RUNTIME_CLASS(TestView));
        app.AddDocTemplate(app.docTemplate);
        auto* frame = new ClosingFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME));
        app.m_pMainWnd = frame; // where new children go
        frame->ShowWindow(SW_SHOW);
        HWND hwnd = frame->m_hWnd;
        // A visible popup owned by the frame, used to show whether closing hides the frame's owned
        // windows.
        frame->palette = CreateWindowExW(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), u"Palette", WS_POPUP | WS_VISIBLE,
                                         600, 40, 80, 80, hwnd, nullptr, nullptr, nullptr);
        HWND palette = frame->palette;
        app.NewDocument();
        app.NewDocument()->SetModifiedFlag(TRUE);
        // Cleared only after both documents exist, so their children were already placed in this
        // frame.
        if (!c.mainWindow)
            app.m_pMainWnd = nullptr;

        TestDriver::QueueMessageBoxAnswer(c.answer);
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(!IsWindow(hwnd), c.closed);
        EXPECT_EQ(app.docTemplate->GetDocuments().empty(), c.closed);
        if (!c.closed) {
            EXPECT_TRUE(IsWindowVisible(hwnd));
            EXPECT_TRUE(IsWindowVisible(palette));
        }
        // Each case cleans up its own windows and removes any WM_QUIT left in the queue, since
        // several applications run in turn within one test.
        if (IsWindow(palette))
            DestroyWindow(palette);
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        TestDriver::PumpUntilIdle();
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
}

// A frame that names another frame as the active one.
class ForwardingFrame : public TestFrame {
public:
    // When set, replaces the base answer of GetActiveFrame.
    CFrameWnd* named = nullptr;
    CFrameWnd* GetActiveFrame() override { return named ? named : CMDIFrameWnd::GetActiveFrame(); }
};

TEST_F(MdiFramework, TheActiveFrameIsTheActiveChildUnlessADerivedFrameSaysOtherwise)
{
    TestApp app;
    app.docTemplate = new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild),
                                            RUNTIME_CLASS(TestView));
    app.AddDocTemplate(app.docTemplate);
    auto* forwarding = new ForwardingFrame;
    ASSERT_TRUE(forwarding->LoadFrame(IDR_MAINFRAME));
    app.m_pMainWnd = forwarding;
    forwarding->ShowWindow(SW_SHOW);
    CMDIFrameWnd* frame = forwarding;
    // Called through a CMDIFrameWnd pointer, so this also checks that the override is reached
    // virtually. With no child, the frame reports itself.
    EXPECT_EQ(frame->GetActiveFrame(), frame) << "no child: the frame itself";
    app.NewDocument();
    CMDIChildWnd* first = frame->MDIGetActive();
    app.NewDocument();
    CMDIChildWnd* second = frame->MDIGetActive();
    ASSERT_NE(first, second);
    // With two children and none named, the most recently opened child is the active frame.
    EXPECT_EQ(frame->GetActiveFrame(), second);
    forwarding->named = first;
    EXPECT_EQ(frame->GetActiveFrame(), first);
}

TEST_F(MdiFramework, AChildMadeByTheClientIsAttachedBeforeItsFirstMessage)
{
    TestApp app;
    ASSERT_TRUE(app.Start());
    app.NewDocument();
    CMDIChildWnd* child = app.Frame()->MDIGetActive();
    ASSERT_NE(child, nullptr);
    // The child's handle already maps to its C++ object in the permanent map, not a temporary
    // wrapper.
    EXPECT_EQ(CWnd::FromHandlePermanent(child->m_hWnd), child);
    // A child's parent is the MDI client window, not the frame itself.
    EXPECT_EQ(::GetParent(child->m_hWnd), app.Frame()->m_hWndMDIClient);
    EXPECT_EQ(child->GetMDIFrame(), app.Frame());
    CView* view = child->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(::GetParent(view->m_hWnd), child->m_hWnd);
    // The view's window rectangle, converted to the child's client coordinates, must equal the
    // child's client area starting at 0,0.
    RECT client, viewRect;
    child->GetClientRect(&client);
    view->GetWindowRect(&viewRect);
    child->ScreenToClient(&viewRect);
    EXPECT_EQ(viewRect.left, 0);
    EXPECT_EQ(viewRect.top, 0);
    EXPECT_EQ(viewRect.right, client.right);
    EXPECT_EQ(viewRect.bottom, client.bottom);
}

} // namespace
