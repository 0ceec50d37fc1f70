/*
 * Drives a single-document application built from a document template, checking how the framework
 * creates, lays out, routes commands through and tears down its frame, view and document. The
 * sample document, view, frame and application classes record what happens by appending strings to
 * the shared events list. Each test clears that list and then compares it against an expected
 * sequence. StripBar windows join the frame's layout by answering WM_SIZEPARENT, so their log
 * lines also show the order and count of layout passes. Tests start the app with Start, drive it
 * with messages or TestDriver input, and end by destroying the frame or running the app until it
 * quits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "data/resource.h"
#include "platform/framework/CommandLineInfo.h"
#include "platform/framework/DocTemplate.h"
#include "platform/framework/Document.h"
#include "platform/framework/FrameWnd.h"
#include "platform/framework/View.h"
#include "platform/framework/DC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/framework/Menu.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using fwtest::WindowTest;
using platform::ui::TestDriver;

// Shared log of handler calls across all the sample classes; FrameApplication::SetUp empties it
// before each test.
std::vector<std::string> events;
const char16_t* newDocumentTitle = nullptr; // set: the document's title after OnNewDocument

class SampleDoc : public CDocument {
    DECLARE_DYNCREATE(SampleDoc)

public:
    // Logs deletion so that the close tests can check the document goes after its frame.
    ~SampleDoc() override { events.push_back("document deleted"); }
    BOOL OnNewDocument() override
    {
        // Bails out when the base call fails, before any title is applied.
        if (!CDocument::OnNewDocument())
            return FALSE;
        // Applied only when a test sets it, so by default the framework's own title stays.
        if (newDocumentTitle)
            SetTitle(newDocumentTitle);
        return TRUE;
    }
    void OnDocOnly() { events.push_back("document"); }
    // Mapped to ID_TEST_FRAME_ONLY - 100, which the frame also maps and the application does not,
    // so the document can be shown to win over the frame.
    void OnShared() { events.push_back("document"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(SampleDoc, CDocument)
BEGIN_MESSAGE_MAP(SampleDoc, CDocument)
    ON_COMMAND(ID_TEST_DOC_ONLY, &SampleDoc::OnDocOnly)
    ON_COMMAND(ID_TEST_FRAME_ONLY - 100, &SampleDoc::OnShared)
END_MESSAGE_MAP()

class SampleView : public CView {
    DECLARE_DYNCREATE(SampleView)

public:
    // Paints the whole client area so that the saved snapshot has visible content.
    void OnDraw(CDC* dc) override
    {
        RECT client;
        GetClientRect(&client);
        FillRect(dc->m_hDC, &client, GetSysColorBrush(COLOR_WINDOW));
        DrawTextW(dc->m_hDC, u"Sample view", -1, &client, 0x0001 | 0x0004 | 0x0020); // centred on one line
    }
    void OnInitialUpdate() override
    {
        events.push_back("view initial update");
        CView::OnInitialUpdate();
    }
    // Reached through ON_WM_DESTROY; the log shows the view going before the frame and the
    // document.
    void OnDestroy()
    {
        events.push_back("view destroyed");
        CView::OnDestroy();
    }
    void OnViewOnly() { events.push_back("view"); }
    // Takes ID_FILE_NEW, which the application also maps, to show that the view comes first on the
    // route.
    void OnFileNew() { events.push_back("view"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(SampleView, CView)
BEGIN_MESSAGE_MAP(SampleView, CView)
    ON_WM_DESTROY()
    ON_COMMAND(ID_TEST_VIEW_ONLY, &SampleView::OnViewOnly)
    ON_COMMAND(ID_FILE_NEW, &SampleView::OnFileNew)
END_MESSAGE_MAP()

// A bar that takes a strip of its parent's free space at one edge.
class StripBar : public CWnd {
public:
    StripBar(int height, bool top) : height(height), top(top) { }
    // Carves its strip off the remaining free rectangle at the top or bottom edge, adds its height
    // to the total and positions itself in the strip. With heights 26 and 20, the view is left the
    // band from 26 down to 20 short of the bottom.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        RECT mine = layout->rect;
        if (top) {
            mine.bottom = mine.top + height;
            layout->rect.top += height;
        } else {
            mine.top = mine.bottom - height;
            layout->rect.bottom -= height;
        }
        // Summed over both bars, this is the height that a query without stretching reports: 40 +
        // 20 = 60 in the layout test.
        layout->sizeTotal.cy += height;
        // Logs the bar's control id, 0xE800 (59392) for the tool bar, so that tests can count
        // layout passes.
        events.push_back("size parent " + std::to_string(GetDlgCtrlID()));
        AfxRepositionWindow(layout, m_hWnd, &mine);
        return 0;
    }
    void OnPaint()
    {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_hWnd, &paint);
        RECT client;
        GetClientRect(&client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
        DrawEdge(dc, &client, top ? 0x0004 : 0x0002, 0x000F); // raised inner / sunken outer, all sides
        CString text;
        GetWindowText(text);
        RECT inside{client.left + 4, client.top, client.right, client.bottom};
        SetBkMode(dc, 1);
        DrawTextW(dc, text, -1, &inside, 0x0004 | 0x0020);
        EndPaint(m_hWnd, &paint);
    }
    // Public so that a test can change it and watch the next layout pass use it.
    int height;
    bool top;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(StripBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &StripBar::OnSizeParent)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class SampleFrame : public CFrameWnd {
    DECLARE_DYNCREATE(SampleFrame)

public:
    // Member bars live as long as the frame object; their windows are made as children in
    // OnCreate.
    StripBar toolBar{26, true};
    StripBar statusBar{20, false};
    ~SampleFrame() override { events.push_back("frame deleted"); }
    int OnCreate(LPCREATESTRUCT cs)
    {
        // A failed base creation aborts with -1 before any bar is made.
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        // The bars come after the view, as a program's frame makes them.
        if (!toolBar.Create(nullptr, u"Tool bar", WS_VISIBLE, RECT{}, this, 0xE800) ||
            !statusBar.Create(nullptr, u"Ready", WS_VISIBLE, RECT{}, this, AFX_IDW_STATUS_BAR))
            return -1;
        // Lays the bars out at once, producing the first pair of size-parent events.
        RecalcLayout();
        return 0;
    }
    void OnFrameOnly() { events.push_back("frame"); }
    // Also mapped to ID_TEST_DOC_ONLY, which shows that the document is asked before the frame.
    void OnShared() { events.push_back("frame"); }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(SampleFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(SampleFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_TEST_FRAME_ONLY, &SampleFrame::OnFrameOnly)
    ON_COMMAND(ID_TEST_DOC_ONLY, &SampleFrame::OnShared)
    ON_COMMAND(ID_TEST_FRAME_ONLY - 100, &SampleFrame::OnShared)
END_MESSAGE_MAP()

class SampleApp : public CWinApp {
public:
    void OnAppOnly() { events.push_back("app"); }
    void OnShared() { events.push_back("app"); }
    // Logs the last step of Run so that tests can check the loop ended through it.
    int ExitInstance() override
    {
        events.push_back("exit instance");
        return CWinApp::ExitInstance();
    }
    BOOL Start()
    {
        // Registers the one template, keyed by IDR_MAINFRAME, that the tests' document, frame and
        // view come from.
        AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(SampleDoc), RUNTIME_CLASS(SampleFrame),
                                              RUNTIME_CLASS(SampleView)));
        CCommandLineInfo info;
        ParseCommandLine(info);
        // Processing the parsed command line is what builds the first document and the main frame
        // that the tests then use.
        return ProcessShellCommand(info);
    }
    // Reads the main window that Start created, assuming it is the template's SampleFrame.
    SampleFrame* Frame() const { return static_cast<SampleFrame*>(m_pMainWnd); }
    DECLARE_MESSAGE_MAP()
};

// The application also handles ID_TEST_DOC_ONLY, ID_TEST_FRAME_ONLY and ID_FILE_NEW, so seeing it
// handle one of them shows that everything before it on the route was skipped.
BEGIN_MESSAGE_MAP(SampleApp, CWinApp)
    ON_COMMAND(ID_TEST_APP_ONLY, &SampleApp::OnAppOnly)
    ON_COMMAND(ID_TEST_DOC_ONLY, &SampleApp::OnShared)
    ON_COMMAND(ID_TEST_FRAME_ONLY, &SampleApp::OnShared)
    ON_COMMAND(ID_FILE_NEW, &SampleApp::OnShared)
    ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

class FrameApplication : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        events.clear();
        // Reset so that a title set by one test does not carry into the next.
        newDocumentTitle = nullptr;
    }
};

TEST_F(FrameApplication, TheTemplateBuildsDocumentFrameAndViewFromTheResources)
{
    SampleApp app;
    ASSERT_TRUE(app.Start());
    SampleFrame* frame = app.Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(AfxGetMainWnd(), frame);
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(SampleView)));
    // The view carries AFX_IDW_PANE_FIRST, the id passed to RepositionBars as the one that takes
    // what the bars leave.
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(::GetParent(view->m_hWnd), frame->m_hWnd);
    CDocument* document = view->GetDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->IsKindOf(RUNTIME_CLASS(SampleDoc)));
    EXPECT_EQ(frame->GetActiveDocument(), document);
    POSITION position = document->GetFirstViewPosition();
    EXPECT_EQ(document->GetNextView(position), view);
    // Exactly one view: after it, the iteration position is null.
    EXPECT_EQ(position, nullptr);
    CString docName;
    EXPECT_TRUE(document->GetDocTemplate()->GetDocString(docName, CDocTemplate::regFileTypeName));
    EXPECT_EQ(docName, u"Sample Document");
    // Title: the document's name (the template's second field), then the first field.
    EXPECT_EQ(TestDriver::Text(frame->m_hWnd), u"Sample - Framework Test");
    EXPECT_TRUE(frame->IsWindowVisible());
    // The view first, then the bars in the order they were made; the view takes what is left.
    EXPECT_EQ(events, (std::vector<std::string>{"size parent 59392", "size parent 59393", "size parent 59392",
                                                "size parent 59393", "view initial update"}));
    RECT client, viewRect, statusRect;
    frame->GetClientRect(&client);
    ::GetWindowRect(view->m_hWnd, &viewRect);
    ::GetWindowRect(frame->statusBar.m_hWnd, &statusRect);
    frame->ScreenToClient(&viewRect);
    frame->ScreenToClient(&statusRect);
    // The tool bar's 26 pixels sit above the view and the status bar's 20 below, with the view
    // taking the full width.
    EXPECT_EQ(viewRect.top, 26);
    EXPECT_EQ(viewRect.bottom, client.bottom - 20);
    EXPECT_EQ(viewRect.right - viewRect.left, client.right);
    EXPECT_EQ(statusRect.top, client.bottom - 20);
    TestDriver::PumpUntilIdle();
    // Pumped first so that pending paints have drawn before the snapshot.
    fwtest::SaveSnapshot(frame->m_hWnd, "frame-from-template");
    frame->DestroyWindow();
}

TEST_F(FrameApplication, ADocumentWithAnEmptyTitleLeavesTheApplicationsTitleAlone)
{
    // An empty string, unlike null, is applied by OnNewDocument.
    newDocumentTitle = u"";
    SampleApp app;
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(TestDriver::Text(app.Frame()->m_hWnd), u"Framework Test");
    // A title set later shows at the next idle time.
    app.Frame()->GetActiveDocument()->SetTitle(u"Later");
    EXPECT_EQ(TestDriver::Text(app.Frame()->m_hWnd), u"Framework Test");
    // Sending the idle update by hand triggers the title refresh without running the message loop.
    SendMessageW(app.Frame()->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(TestDriver::Text(app.Frame()->m_hWnd), u"Later - Framework Test");
    app.Frame()->DestroyWindow();
}

TEST_F(FrameApplication, ACommandGoesToTheActiveViewItsDocumentTheFrameThenTheApplication)
{
    SampleApp app;
    ASSERT_TRUE(app.Start());
    SampleFrame* frame = app.Frame();
    CView* view = frame->GetActiveView();
    const struct {
        bool withView;
        UINT id;
        const char* handledBy;
    } cases[] = {
        {true, ID_TEST_VIEW_ONLY, "view"},
        {true, ID_TEST_DOC_ONLY, "document"},        // document, frame and application handle it
        {true, ID_TEST_FRAME_ONLY - 100, "document"}, // document and frame
        {true, ID_TEST_FRAME_ONLY, "frame"},
        {true, ID_TEST_APP_ONLY, "app"},
        {true, ID_TEST_NOBODY, ""},
        {true, ID_FILE_NEW, "view"}, // the view's File New wins over the application's
        // Without an active view its document is out of the route as well.
        {false, ID_TEST_VIEW_ONLY, ""},
        {false, ID_TEST_DOC_ONLY, "frame"},
        {false, ID_TEST_FRAME_ONLY - 100, "frame"},
        {false, ID_FILE_NEW, "app"},
        {false, ID_TEST_APP_ONLY, "app"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + (c.withView ? " with the view" : " without a view"));
        // The active view decides whether the view and its document are on the route at all.
        frame->SetActiveView(c.withView ? static_cast<CView*>(view) : nullptr);
        events.clear();
        // Sent straight to the frame, which passes it along the route; the events list shows which
        // handler ran, or stays empty.
        SendMessageW(frame->m_hWnd, WM_COMMAND, c.id, 0);
        // At most one entry, so a command that several classes map runs only the first handler on
        // the route.
        EXPECT_EQ(events, *c.handledBy ? std::vector<std::string>{c.handledBy} : std::vector<std::string>{});
    }
    // Restored so that the frame is torn down with its view active.
    frame->SetActiveView(static_cast<CView*>(view));
    frame->DestroyWindow();
}

TEST_F(FrameApplication, MenuPromptsGoToTheStatusBar)
{
    SampleApp app;
    ASSERT_TRUE(app.Start());
    SampleFrame* frame = app.Frame();
    // A non-null handle is all these cases need; no real menu lies behind it.
    HMENU someMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x5000));
    const struct {
        UINT id;
        UINT flags;
        HMENU menu;
        const char16_t* shown;
        UINT tracking;
    } cases[] = {
        {ID_TEST_VIEW_ONLY, 0x0080, someMenu, u"Runs the view's command", ID_TEST_VIEW_ONLY},
        {0, 0x0800 | 0x0080, someMenu, u"", 0},                                // a separator
        {ID_TEST_DOC_ONLY, 0x0080, someMenu, u"Runs the document's command", ID_TEST_DOC_ONLY},
        {2, 0x0010 | 0x0080, someMenu, u"", 0},                                // a sub-menu
        {0, 0xFFFF, nullptr, u"Ready", AFX_IDS_IDLEMESSAGE},                   // the menus closed
        {ID_TEST_NOBODY, 0x0080, someMenu, u"", ID_TEST_NOBODY},               // no prompt string
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Marked before each case so that an untouched status bar is visible.
        SetWindowTextW(frame->statusBar, u"(unchanged)");
        SendMessageW(frame->m_hWnd, 0x011F, MAKEWPARAM(c.id, c.flags), reinterpret_cast<LPARAM>(c.menu));
        EXPECT_EQ(TestDriver::Text(frame->statusBar), std::u16string(c.shown));
        // Both the tracked id and the last shown message follow the selected item, including an id
        // with no prompt.
        EXPECT_EQ(frame->m_nIDTracking, c.tracking);
        EXPECT_EQ(frame->m_nIDLastMessage, c.tracking);
    }
    // The same item again changes nothing.
    SetWindowTextW(frame->statusBar, u"(unchanged)");
    // Same id as the last case, which left both tracking fields at ID_TEST_NOBODY, so the status
    // bar is not rewritten.
    SendMessageW(frame->m_hWnd, 0x011F, MAKEWPARAM(ID_TEST_NOBODY, 0x0080), reinterpret_cast<LPARAM>(someMenu));
    EXPECT_EQ(TestDriver::Text(frame->statusBar), u"(unchanged)");
    frame->DestroyWindow();
}

TEST_F(FrameApplication, LayoutWaitsForIdleWhenDelayedAndQueriesMoveNothing)
{
    SampleApp app;
    ASSERT_TRUE(app.Start());
    SampleFrame* frame = app.Frame();
    // Changing the height does nothing until a layout pass runs.
    frame->toolBar.height = 40;
    events.clear();
    // Only marks the layout as pending; no bar hears about it yet.
    frame->DelayRecalcLayout();
    EXPECT_TRUE(events.empty());
    RECT query{};
    // A query computes the free rectangle with the new 40-pixel bar, from 40 down to 20 short of
    // the bottom, without moving any window.
    frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &query);
    RECT client, viewRect;
    frame->GetClientRect(&client);
    EXPECT_EQ(query.top, 40);
    EXPECT_EQ(query.bottom, client.bottom - 20);
    ::GetWindowRect(frame->GetActiveView()->m_hWnd, &viewRect);
    frame->ScreenToClient(&viewRect);
    EXPECT_EQ(viewRect.top, 26); // the query moved nothing
    RECT total{};
    // Without stretching, the query reports the bars' total size instead: 40 + 20 = 60.
    frame->RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &total, nullptr, FALSE);
    EXPECT_EQ(total.bottom, 60);
    events.clear();
    // Idle time performs the pending layout, one pass over both bars.
    app.OnIdle(0);
    EXPECT_EQ(events, (std::vector<std::string>{"size parent 59392", "size parent 59393"}));
    ::GetWindowRect(frame->GetActiveView()->m_hWnd, &viewRect);
    frame->ScreenToClient(&viewRect);
    EXPECT_EQ(viewRect.top, 40);
    events.clear();
    app.OnIdle(0); // nothing delayed any more
    EXPECT_TRUE(events.empty());
    frame->DestroyWindow();
}

TEST_F(FrameApplication, ClosingAsksTheDocumentThenEndsTheProgram)
{
    // IDCANCEL keeps everything open; IDNO discards the changes and lets the close go ahead.
    for (int answer : {IDCANCEL, IDNO}) {
        SCOPED_TRACE(answer == IDCANCEL ? "cancelled" : "not saved");
        events.clear();
        SampleApp app;
        ASSERT_TRUE(app.Start());
        SampleFrame* frame = app.Frame();
        HWND hwnd = frame->m_hWnd;
        // Marking the document as modified is what makes closing ask before it proceeds.
        frame->GetActiveDocument()->SetModifiedFlag();
        TestDriver::QueueMessageBoxAnswer(answer);
        // Cleared again to drop the events logged by Start.
        events.clear();
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
        auto boxes = TestDriver::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        // The prompt names the document by its title, Sample.
        EXPECT_EQ(boxes[0].text, u"Save changes to Sample?");
        EXPECT_EQ(boxes[0].caption, u"FrameworkTest");
        EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
        TestDriver::Reset();
        if (answer == IDCANCEL) {
            EXPECT_TRUE(events.empty());
            EXPECT_TRUE(IsWindow(hwnd));
            // Cleared so that the exit below closes without a second prompt.
            frame->GetActiveDocument()->SetModifiedFlag(FALSE);
            // Exit, the application's command, closes the main window the same way.
            PostMessageW(hwnd, WM_COMMAND, ID_APP_EXIT, 0);
        } else {
            // The view is destroyed first, then the frame object, then the document.
            EXPECT_EQ(events, (std::vector<std::string>{"view destroyed", "frame deleted", "document deleted"}));
            EXPECT_FALSE(IsWindow(hwnd));
            EXPECT_EQ(AfxGetMainWnd(), nullptr);
        }
        // The main window's end posted WM_QUIT, which ends the loop.
        EXPECT_EQ(app.Run(), 0);
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_EQ(events.back(), "exit instance");
    }
}

TEST_F(FrameApplication, TheApplicationAsksHidesAndClosesTheOnlyDocument)
{
    for (int answer : {IDCANCEL, IDNO}) {
        SCOPED_TRACE(answer == IDCANCEL ? "cancelled" : "not saved");
        SampleApp app;
        ASSERT_TRUE(app.Start());
        HWND hwnd = app.Frame()->m_hWnd;
        app.Frame()->GetActiveDocument()->SetModifiedFlag();
        TestDriver::QueueMessageBoxAnswer(answer);
        // Returns FALSE only when the user cancels; IDNO counts as nothing left to save.
        EXPECT_EQ(app.SaveAllModified(), answer != IDCANCEL);
        EXPECT_EQ(TestDriver::MessageBoxes().size(), 1u);
        TestDriver::Reset();
        if (answer == IDCANCEL) {
            EXPECT_TRUE(IsWindowVisible(hwnd));
            app.Frame()->GetActiveDocument()->SetModifiedFlag(FALSE);
            // Now unmodified, so this close goes ahead without asking.
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
        } else {
            // Hides the main window but keeps it, as the next two checks show.
            app.HideApplication();
            EXPECT_TRUE(IsWindow(hwnd));
            EXPECT_FALSE(IsWindowVisible(hwnd));
            events.clear();
            // With the only document closed, its frame, which is the main window, goes too.
            app.CloseAllDocuments(FALSE);
            EXPECT_EQ(events, (std::vector<std::string>{"view destroyed", "frame deleted", "document deleted"}));
            EXPECT_FALSE(IsWindow(hwnd)) << "the only document's frame is the main window";
        }
        // Either branch has destroyed the main window, so Run ends with 0.
        EXPECT_EQ(app.Run(), 0);
    }
}

TEST_F(FrameApplication, AWorkerFindsTheMainWindow)
{
    SampleApp app;
    ASSERT_TRUE(app.Start());
    CWnd* seen = nullptr;
    // Joined before the check, so seen is written before it is read; the main window is found from
    // a thread that created no window.
    std::thread([&] { seen = AfxGetMainWnd(); }).join();
    EXPECT_EQ(seen, app.Frame());
    app.Frame()->DestroyWindow();
}

} // namespace

namespace {

// Pairs each item's id with whether it is enabled, that is, not greyed, in position order.
std::vector<std::pair<UINT, bool>> MenuStates(HMENU menu)
{
    std::vector<std::pair<UINT, bool>> states;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        states.emplace_back(GetMenuItemID(menu, i), !(GetMenuState(menu, i, MF_BYPOSITION) & MF_GRAYED));
    return states;
}

TEST_F(FrameApplication, AMenuAboutToOpenIsUpdatedThroughTheFramesRoute)
{
    SampleApp app;
    ASSERT_TRUE(app.Start());
    SampleFrame* frame = app.Frame();
    HMENU bar = GetMenu(frame->m_hWnd);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(frame->m_hMenuDefault, bar);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    CView* view = frame->GetActiveView();
    const struct {
        HWND receiver;
        bool withView;
        std::vector<std::pair<UINT, bool>> states;
    } cases[] = {
        {frame->m_hWnd, true,
         {{ID_TEST_VIEW_ONLY, true}, {ID_TEST_DOC_ONLY, true}, {ID_TEST_FRAME_ONLY, true}, {ID_TEST_APP_ONLY, true},
          {ID_TEST_NOBODY, false}, {0, true}, {ID_APP_EXIT, true}}},
        {frame->m_hWnd, false,
         {{ID_TEST_VIEW_ONLY, false}, {ID_TEST_DOC_ONLY, true}, {ID_TEST_FRAME_ONLY, true}, {ID_TEST_APP_ONLY, true},
          {ID_TEST_NOBODY, false}, {0, true}, {ID_APP_EXIT, true}}},
        // A menu the view owns (its context menu) is left as it is.
        {view->m_hWnd, true,
         {{ID_TEST_VIEW_ONLY, true}, {ID_TEST_DOC_ONLY, true}, {ID_TEST_FRAME_ONLY, true}, {ID_TEST_APP_ONLY, true},
          {ID_TEST_NOBODY, true}, {0, true}, {ID_APP_EXIT, true}}},
    };
    for (const auto& c : cases) {
        // Every item is re-enabled first so that any grey seen afterwards comes from this update.
        for (int i = 0; i < GetMenuItemCount(file); ++i)
            EnableMenuItem(file, static_cast<UINT>(i), MF_BYPOSITION | MF_ENABLED);
        frame->SetActiveView(c.withView ? view : nullptr);
        // Announces the file popup as about to open; the receiver decides whether the frame's
        // update runs.
        SendMessageW(c.receiver, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, FALSE));
        EXPECT_EQ(MenuStates(file), c.states);
    }
    frame->SetActiveView(view);
    frame->DestroyWindow();
}

TEST_F(FrameApplication, SystemCommandsInAPopupAreNeverDisabledForWantOfAHandler)
{
    // A window's system menu tracked as an ordinary popup (a floating frame's system-menu box).
    SampleApp app;
    ASSERT_TRUE(app.Start());
    SampleFrame* frame = app.Frame();
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, ID_TEST_NOBODY, u"Nobody");
    AppendMenuW(popup, MF_STRING, SC_MOVE, u"&Move");
    AppendMenuW(popup, MF_STRING, SC_CLOSE, u"&Close");
    SendMessageW(frame->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, FALSE));
    // ID_TEST_NOBODY, which has no handler, is greyed, but the two system commands stay enabled.
    EXPECT_EQ(MenuStates(popup), (std::vector<std::pair<UINT, bool>>{{ID_TEST_NOBODY, false}, {SC_MOVE, true}, {SC_CLOSE, true}}));
    DestroyMenu(popup);
    frame->DestroyWindow();
}

// An owner-drawn menu of its own; two of them hold the same command id.
class OwnerDrawnMenu : public CMenu {
public:
    explicit OwnerDrawnMenu(std::string name) : name(std::move(name)) { }
    // Logs which object draws, so that the test can tell the two menus apart.
    void DrawItem(LPDRAWITEMSTRUCT item) override { events.push_back(name + " draws " + std::to_string(item->itemID)); }
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        events.push_back(name + " measures " + std::to_string(item->itemID));
        // Gives the item a size so that the popup can be laid out.
        item->itemWidth = 80;
        item->itemHeight = 20;
    }
    std::string name;
};

TEST_F(FrameApplication, OwnerDrawnMenuItemsGoToTheirOwnMenusObject)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr));
    OwnerDrawnMenu first("first"), second("second");
    for (OwnerDrawnMenu* menu : {&first, &second}) {
        ASSERT_TRUE(menu->Attach(CreatePopupMenu()));
        // Both menus hold the same id, 700, so only the menu handle can pick the right object.
        ASSERT_TRUE(AppendMenuW(menu->m_hMenu, MF_OWNERDRAW, 700, nullptr));
    }
    // The menu handle travels in the item-window field, and here it names the second menu.
    DRAWITEMSTRUCT item{ODT_MENU, 0, 700, ODA_DRAWENTIRE, 0, reinterpret_cast<HWND>(second.m_hMenu), nullptr, {}, 0};
    EXPECT_EQ(SendMessageW(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item)), TRUE);
    EXPECT_EQ(events, std::vector<std::string>{"second draws 700"});
    // Opening the second menu measures its item with the second object, not the first holding 700.
    events.clear();
    // Closes the popup from inside the modal tracking loop so that TrackPopupMenu returns.
    TestDriver::QueueModalStep([](HWND) { EndMenu(); });
    TrackPopupMenu(second.m_hMenu, 0, 10, 10, 0, owner, nullptr);
    ASSERT_FALSE(events.empty());
    // Only the first event is checked; drawing may follow it.
    EXPECT_EQ(events.front(), "second measures 700");
    second.DestroyMenu();
    first.DestroyMenu();
    owner.DestroyWindow();
}

} // namespace

namespace {

TEST_F(FrameApplication, TheFramesAcceleratorsRunCommandsThroughItsRoute)
{
    SampleApp app;
    ASSERT_TRUE(app.Start());
    SampleFrame* frame = app.Frame();
    // The template loaded an accelerator table for the frame.
    ASSERT_NE(frame->m_hAccelTable, nullptr);
    frame->SetForegroundWindow();
    // The frame is brought to the front and the view is focused, as in normal use, before any keys
    // are pressed.
    frame->GetActiveView()->SetFocus();
    TestDriver::PumpUntilIdle();
    const struct {
        int key;
        std::vector<std::string> handled;
    } cases[] = {
        {'N', {"view"}},     // Ctrl+N is File New, 57600, which the view takes
        {'D', {"document"}},
        {'B', {}},           // its menu item has no handler, so the frame's update greys it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        events.clear();
        TestDriver::KeyDown(VK_CONTROL);
        TestDriver::PressKey(c.key);
        TestDriver::KeyUp(VK_CONTROL);
        MSG peeked;
        // Each queued message goes through the application's pump until none remain, which gives
        // the frame's accelerators a chance to turn the keys into commands.
        while (PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE))
            app.PumpMessage();
        // Each accelerator ran exactly the handler listed, or none at all.
        EXPECT_EQ(events, c.handled);
    }
    frame->DestroyWindow();
}

} // namespace
