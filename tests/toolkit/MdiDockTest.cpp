// The MDI docking frames: documents dock their views in sizeable bars and come back, float in
// the MDI area or a floating frame, keep titles, activation, commands and closing of ordinary
// document windows, in a skinned application with a multiple-document template.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/ToolbarIds.h"
#include "platform/display/TestDriver.h"
#include "platform/framework/DC.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/DockContext.h"
#include "platform/framework/Document.h"
#include "platform/framework/MultiDocTemplate.h"
#include "platform/framework/View.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/PngFiles.h"
#include "platform/gdi/TextDrawing.h"
#include "platform/user/Hooks.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "platform/user/Snapshot.h"
#include "platform/user/WindowClass.h"
#include "platform/user/WindowSurfaces.h"
#include "tests/support/SnapshotReference.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/DragDockContext.h"
#include "toolkit/MDIChildWndSizeDock.h"
#include "toolkit/MDIFloatWnd.h"
#include "toolkit/MDIFrameWndSizeDock.h"
#include "toolkit/SizableMiniDockFrameWnd.h"
#include "toolkit/SizeBarWrapper.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/SizeViewBar.h"
#include "toolkit/Skin.h"
#include "toolkit/SkinnedApp.h"

namespace {

using platform::ui::TestDriver;

// Shared log of view commands, cleared in every SetUp. Each entry is "view " followed by the
// document title, so tests can tell which document's view a command reached.
std::vector<std::string> events;

class DockDoc : public CDocument {
    DECLARE_DYNCREATE(DockDoc)
};
IMPLEMENT_DYNCREATE(DockDoc, CDocument)

// A view that paints its document's title on a pale ground, so a picture shows where it is.
class DockView : public CView {
    DECLARE_DYNCREATE(DockView)

public:
    // Fills the whole client area with a pale brush, created and deleted on every paint, then
    // writes the title at (6, 6) with a transparent background.
    void OnDraw(CDC* dc) override
    {
        CRect client;
        GetClientRect(&client);
        HBRUSH ground = ::CreateSolidBrush(RGB(255, 255, 240));
        ::FillRect(dc->m_hDC, &client, ground);
        ::DeleteObject(ground);
        // A view without a document paints an empty title.
        CString title = GetDocument() ? GetDocument()->GetTitle() : CString();
        ::SetBkMode(dc->m_hDC, TRANSPARENT);
        ::TextOutW(dc->m_hDC, 6, 6, title.GetString(), title.GetLength());
    }
    // Handles ID_TK_VIEW_COMMAND. The tests send that command to the frame and read the log to
    // learn which document's view received it.
    void OnViewCommand()
    {
        CString title = GetDocument() ? GetDocument()->GetTitle() : CString();
        // Builds a std::string from the title's characters for the log entry.
        events.push_back("view " + std::string(title.GetString(), title.GetString() + title.GetLength()));
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(DockView, CView)
BEGIN_MESSAGE_MAP(DockView, CView)
    ON_COMMAND(ID_TK_VIEW_COMMAND, &DockView::OnViewCommand)
END_MESSAGE_MAP()

class DockingApp : public CTkSkinnedApp {
public:
    // Registers a multiple-document template of DockDoc, the docking MDI child and DockView, then
    // loads the docking MDI frame. If the frame fails to load, it returns null before making the
    // frame the main window. Otherwise it shows the frame at (20, 20), 640 × 480, and pumps so
    // layout is finished before any test runs.
    CTkMDIFrameWndSizeDock* Start()
    {
        docTemplate = new CMultiDocTemplate(IDR_TK_DOCTYPE, RUNTIME_CLASS(DockDoc), RUNTIME_CLASS(CTkMDIChildWndSizeDock),
                                            RUNTIME_CLASS(DockView));
        AddDocTemplate(docTemplate);
        auto* frame = new CTkMDIFrameWndSizeDock;
        if (!frame->LoadFrame(IDR_TK_MDIFRAME))
            return nullptr;
        m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->MoveWindow(20, 20, 640, 480);
        TestDriver::PumpUntilIdle();
        return frame;
    }
    // Kept so tests can open new documents through it and count the documents still open.
    CMultiDocTemplate* docTemplate = nullptr;
};

class MdiDockTest : public bartest::ToolbarTest {
protected:
    // Makes the base fixture build a DockingApp, which App() relies on.
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<DockingApp>(); }
    // The static_cast holds because MakeApp always creates a DockingApp.
    DockingApp& App() { return static_cast<DockingApp&>(*app); }

    void SetUp() override
    {
        ToolbarTest::SetUp();
        // Cleared before Start so nothing logged by an earlier test or during startup leaks into
        // this one.
        events.clear();
        frame = App().Start();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        // The test's own size bars are deleted before the base teardown runs.
        sizeBars.clear();
        ToolbarTest::TearDown();
    }

    // A new document shown in a new document window, which is returned.
    CTkMDIChildWndSizeDock* NewDocument()
    {
        // Opening with no path makes a new untitled document with its own window. The tests expect
        // the titles Doc1, Doc2, … in the order documents are opened.
        CDocument* document = App().docTemplate->OpenDocumentFile(nullptr);
        TestDriver::PumpUntilIdle();
        if (!document)
            return nullptr;
        POSITION position = document->GetFirstViewPosition();
        CView* view = document->GetNextView(position);
        // Returns the first view's parent frame. The result is null if there is no view or if the
        // frame is not a docking MDI child.
        return view ? dynamic_cast<CTkMDIChildWndSizeDock*>(view->GetParentFrame()) : nullptr;
    }
    static std::u16string Text(HWND hwnd)
    {
        // Text longer than 255 characters is cut off by the fixed buffer.
        WCHAR text[256] = {};
        ::GetWindowTextW(hwnd, text, 256);
        return text;
    }
    static std::u16string ClassOf(HWND hwnd)
    {
        WCHAR name[128] = {};
        ::GetClassNameW(hwnd, name, 128);
        return name;
    }
    static UINT DockBarId(CControlBar* bar)
    {
        // Returns 0 when the bar has no dock bar or its dock bar has no window. Otherwise it
        // returns the dock bar's control id, one of the AFX_IDW_DOCKBAR_* ids naming the side.
        return bar->m_pDockBar && bar->m_pDockBar->m_hWnd ? static_cast<UINT>(bar->m_pDockBar->GetDlgCtrlID()) : 0;
    }
    static HWND ViewOf(CTkMDIChildWndSizeDock* child)
    {
        // Null when the child has no active view.
        return child->GetActiveView() ? child->GetActiveView()->m_hWnd : nullptr;
    }
    // Whether the frame's own list of control bars still holds the bar.
    bool InBarList(CControlBar* bar) const { return frame->m_listControlBars.Find(bar) != nullptr; }
    // A size bar of the test's own, docked on the left or floated.
    CTkSizeControlBar* MakeSizeBar(DWORD flags = 0, const char16_t* title = u"Pane")
    {
        // Ids count up from a fixed base by the number of bars already made, so each size bar of a
        // test has its own id.
        UINT id = 0xE840 + static_cast<UINT>(sizeBars.size());
        // NewSizeBar adds the bar to sizeBars, which owns it. Every such bar starts docked on the
        // left.
        CTkSizeControlBar* bar = bartest::NewSizeBar(frame, sizeBars, id, flags, title, CSize(160, 120));
        if (!bar)
            return nullptr;
        frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
        TestDriver::PumpUntilIdle();
        return bar;
    }

    CTkMDIFrameWndSizeDock* frame = nullptr;
    std::vector<std::unique_ptr<CTkSizeControlBar>> sizeBars;
};

// Docks a maximised document's view on the left, checks the window chain, titles and command
// routing, undocks it as maximised again, then docks it once more.
TEST_F(MdiDockTest, AViewDocksInABarOfTheFrameAndComesBackMaximisedAsItWas)
{
    CTkMDIChildWndSizeDock* first = NewDocument();
    CTkMDIChildWndSizeDock* second = NewDocument();
    ASSERT_TRUE(first && second);
    // The window is maximised before docking, so the test can check that undocking restores that
    // state.
    second->MDIMaximize();
    TestDriver::PumpUntilIdle();
    ASSERT_TRUE(second->IsZoomed());
    HWND view = ViewOf(second);

    ASSERT_TRUE(second->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    TestDriver::PumpUntilIdle();
    CTkSizeViewBar& bar = second->ViewBar;
    EXPECT_TRUE(second->Docked);
    // Only the document window hides; the view itself moves into the bar.
    EXPECT_FALSE(second->IsWindowVisible()) << "the document window hides while its view is in the bar";
    // While docked, the chain is view → wrapper → view bar.
    EXPECT_EQ(::GetParent(view), bar.Wrapper.m_hWnd);
    EXPECT_EQ(ClassOf(bar.Wrapper.m_hWnd), u"MDIChildWndDockWrapper");
    EXPECT_EQ(::GetParent(bar.Wrapper.m_hWnd), bar.m_hWnd);
    EXPECT_EQ(DockBarId(&bar), AFX_IDW_DOCKBAR_LEFT);
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_TRUE(InBarList(&bar));
    EXPECT_EQ(bar.BarFlags, TKSCB_CONTEXT_MENU | TKSCB_SYSTEM_CAPTION_COLOURS);
    EXPECT_EQ(Text(bar.m_hWnd), u"Doc2");
    // Hiding the document window does not take away its place as the frame's active child.
    EXPECT_EQ(frame->GetActiveChild(), second) << "the docked document stays the active one";
    EXPECT_EQ(frame->GetActiveFrame(), second);
    // The frame caption follows the docked document, in the form "Docking MDI - <title>".
    EXPECT_EQ(Text(frame->m_hWnd), u"Docking MDI - Doc2");
    CRect wrapper, viewRect;
    ::GetClientRect(bar.Wrapper.m_hWnd, &wrapper);
    ::GetWindowRect(view, &viewRect);
    // Only the size is compared, because the wrapper's client rectangle is in client coordinates
    // and the view's rectangle is on the screen.
    EXPECT_EQ(viewRect.Size(), wrapper.Size()) << "the view fills its host";

    // The document's command reaches the docked view through the frame.
    frame->SendMessage(WM_COMMAND, ID_TK_VIEW_COMMAND, 0);
    // The command sent to the frame reached only the docked document's view.
    EXPECT_EQ(events, std::vector<std::string>{"view Doc2"});

    ASSERT_TRUE(second->SetDocked(FALSE));
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(second->Docked);
    // Undocking puts the view back into its own document window.
    EXPECT_EQ(::GetParent(view), second->m_hWnd);
    EXPECT_TRUE(second->IsWindowVisible());
    EXPECT_TRUE(second->IsZoomed()) << "maximised again, as before docking";
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_EQ(frame->GetActiveChild(), second);
    EXPECT_EQ(frame->ActiveDockedChild, nullptr);
    // The frame's active view is dropped rather than left pointing at a view it held while the
    // document was docked.
    EXPECT_EQ(frame->GetActiveView(), nullptr) << "the frame forgets a view it held while docked";

    // Docked again, the bar it had comes back where it was.
    ASSERT_TRUE(second->SetDocked(TRUE, CBRS_ALIGN_TOP));
    // The document was asked to dock at the top but comes back on the left. Its bar returns to the
    // place it had before it was hidden.
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(DockBarId(&bar), AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(::GetParent(view), bar.Wrapper.m_hWnd);
}

// Each case sets the allowed sides first. From the cases: left | right asked top lands left, right
// asked left lands right, and bottom | right asked nothing lands bottom.
TEST_F(MdiDockTest, ANewBarDocksOnTheSideAskedWhenAllowedElseOnTheFirstAllowed)
{
    struct Case {
        DWORD allowed;
        DWORD asked;
        UINT dockBar;
    } cases[] = {
        {CBRS_ALIGN_ANY, CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
        {CBRS_ALIGN_ANY, CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
        {CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
        {CBRS_ALIGN_ANY, CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT},
        {CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_LEFT},
        {CBRS_ALIGN_RIGHT, CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_RIGHT},
        {CBRS_ALIGN_BOTTOM | CBRS_ALIGN_RIGHT, 0, AFX_IDW_DOCKBAR_BOTTOM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.allowed << " asked " << c.asked);
        CTkMDIChildWndSizeDock* child = NewDocument();
        ASSERT_NE(child, nullptr);
        // The allowed sides must be set before SetDocked, because the view bar's dock style is
        // built from them.
        child->AllowedDockSides = c.allowed;
        ASSERT_TRUE(child->SetDocked(TRUE, c.asked));
        EXPECT_EQ(DockBarId(&child->ViewBar), c.dockBar);
        // The view bar's dock style carries exactly the allowed sides, nothing more.
        EXPECT_EQ(child->ViewBar.m_dwDockStyle & CBRS_ALIGN_ANY, c.allowed);
    }
    // Every view bar has an id of its own.
    std::vector<int> ids;
    // Walks the frame's bar list and keeps only the view bars' control ids.
    for (POSITION position = frame->m_listControlBars.GetHeadPosition(); position;) {
        auto* bar = static_cast<CControlBar*>(frame->m_listControlBars.GetNext(position));
        if (dynamic_cast<CTkSizeViewBar*>(bar))
            ids.push_back(bar->GetDlgCtrlID());
    }
    // One view bar for each case's document: seven in all.
    ASSERT_EQ(ids.size(), std::size(cases));
    std::sort(ids.begin(), ids.end());
    // After sorting, unique returns the end only if no two ids are equal.
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
}

// Window numbers appear in titles only while a document has more than one window, and the docked
// bar follows its document window's text.
TEST_F(MdiDockTest, TitlesCarryTheWindowNumberAndReachTheBarWhileDocked)
{
    CTkMDIChildWndSizeDock* first = NewDocument();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->SetDocked(TRUE, CBRS_ALIGN_BOTTOM));
    // A docked document with one window shows its bare title on the bar.
    EXPECT_EQ(Text(first->ViewBar.m_hWnd), u"Doc1");
    // A second window on the docked document: both get their numbers, the bar too.
    frame->SendMessage(WM_COMMAND, ID_WINDOW_NEW, 0);
    TestDriver::PumpUntilIdle();
    // ID_WINDOW_NEW makes the new window the active MDI child.
    CMDIChildWnd* second = frame->MDIGetActive();
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(Text(second->m_hWnd), u"Doc1:2");
    EXPECT_EQ(Text(first->m_hWnd), u"Doc1:1");
    // The docked document's bar takes the numbered title too.
    EXPECT_EQ(Text(first->ViewBar.m_hWnd), u"Doc1:1");
    second->DestroyWindow();
    TestDriver::PumpUntilIdle();
    // After the second window is destroyed, the document is back to one window and the number is
    // dropped from the bar's text.
    EXPECT_EQ(Text(first->ViewBar.m_hWnd), u"Doc1") << "alone again, without a number";

    // A text set on the docked window goes on to the bar and from there to its wrapper.
    first->SetWindowText(u"Renamed");
    // Text set on the hidden document window is passed on to the bar, and from the bar to its
    // wrapper.
    EXPECT_EQ(Text(first->ViewBar.m_hWnd), u"Renamed");
    EXPECT_EQ(Text(first->ViewBar.Wrapper.m_hWnd), u"Renamed");
    // Floating, the bar's text is its floating frame's caption.
    frame->FloatControlBar(&first->ViewBar, CPoint(300, 200));
    TestDriver::PumpUntilIdle();
    // After FloatControlBar the bar's parent frame is the resizable floating frame, which shows
    // the text as its caption.
    CFrameWnd* floating = first->ViewBar.GetParentFrame();
    ASSERT_TRUE(dynamic_cast<CTkSizableMiniDockFrameWnd*>(floating));
    first->SetWindowText(u"Floated");
    EXPECT_EQ(Text(floating->m_hWnd), u"Floated");
    // While floating, no wrapper lies between the view and the bar.
    EXPECT_EQ(::GetParent(ViewOf(first)), first->ViewBar.m_hWnd) << "floating, the view sits in the bar itself";
}

// With no document open, ID_WINDOW_NEW fails and reports it in a message box. With a docked
// document active, it opens a second window on that same document without another box.
TEST_F(MdiDockTest, NewWindowOpensTheActiveDocumentAgainOrReportsTheFailure)
{
    // Queued before the command so the failure box is answered as soon as it appears.
    TestDriver::QueueMessageBoxAnswer(IDOK);
    frame->SendMessage(WM_COMMAND, ID_WINDOW_NEW, 0);
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, u"The command could not be carried out.");

    CTkMDIChildWndSizeDock* child = NewDocument();
    ASSERT_TRUE(child && child->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    frame->SendMessage(WM_COMMAND, ID_WINDOW_NEW, 0);
    TestDriver::PumpUntilIdle();
    // The count is still the single box from the first attempt.
    EXPECT_EQ(TestDriver::MessageBoxes().size(), 1u) << "a docked active document opens again";
    // The new window shares the existing document; no second document is made.
    EXPECT_EQ(App().docTemplate->GetDocuments().size(), 1u);
    CMDIChildWnd* again = frame->GetActiveChild();
    ASSERT_TRUE(again && again != child);
    // Both windows show the same document.
    EXPECT_EQ(again->GetActiveDocument(), child->GetActiveDocument());
}

TEST_F(MdiDockTest, TheFrameAnswersTheCaptionDragQueryWithItsFlag)
{
    // WM_TK_QUERY_OWN_DRAG is answered with the frame's BarDrag flag, which starts at 0.
    EXPECT_EQ(frame->SendMessage(WM_TK_QUERY_OWN_DRAG, 0, 0), 0) << "bars start with the framework's drag";
    // TRUE, FALSE, TRUE checks that the answer follows the flag in both directions, not only on
    // the first change.
    for (BOOL flag : {TRUE, FALSE, TRUE}) {
        frame->BarDrag = flag;
        EXPECT_EQ(frame->SendMessage(WM_TK_QUERY_OWN_DRAG, 0, 0), flag);
    }
}

// Floats a size bar as a window inside the MDI area, and checks where each asked point lands,
// reuse of the lone window, and the float command moving back and forth.
TEST_F(MdiDockTest, ABarFloatsAsADocumentWindowInsideTheArea)
{
    CTkSizeControlBar* bar = MakeSizeBar(TKSCB_MDI_FLOAT_COMMAND, u"Floating pane");
    ASSERT_NE(bar, nullptr);
    // Floated bars leave the sides empty: the area is the frame's whole client then.
    frame->FloatControlBar(bar, CPoint(200, 200));
    TestDriver::PumpUntilIdle();
    CRect area;
    ::GetClientRect(frame->m_hWndMDIClient, &area);
    // The MDI client's top-left corner on the screen. Adding it to a case's point turns client
    // coordinates into the screen points FloatBarInMdiChild takes.
    CPoint origin(0, 0);
    ::ClientToScreen(frame->m_hWndMDIClient, &origin);
    // Where the window lands: the point asked, kept so that the bar's client fits (0 when it cannot).
    struct Case {
        const char* name;
        CSize barSize;
        CPoint asked; // in the MDI client
        // Whether the window is expected exactly at the asked point, cross-checking the clamp
        // computed below.
        bool atAsked;
    } cases[] = {
        {"inside", {160, 120}, {40, 30}, true},
        {"left of and above", {160, 120}, {-50, -70}, false},
        {"past the far corner", {160, 120}, {5000, 5000}, false},
        {"larger than the area", {area.Width() + 80, area.Height() + 60}, {30, 20}, false},
        {"exactly the area", {area.Width(), area.Height()}, {30, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // FloatSize is set, then the bar is floated in a floating frame first, so the client size
        // measured next reflects this case's size.
        bar->FloatSize = c.barSize;
        frame->FloatControlBar(bar, CPoint(200, 200));
        TestDriver::PumpUntilIdle();
        CRect client;
        bar->GetClientRect(&client);
        CSize barClient = client.Size();
        // The point is passed in screen coordinates: the MDI client's origin plus the case's
        // offset.
        frame->FloatBarInMdiChild(bar, origin + c.asked, CBRS_ALIGN_TOP, TRUE);
        TestDriver::PumpUntilIdle();
        auto* floatWnd = dynamic_cast<CTkMDIFloatWnd*>(bar->GetParentFrame());
        ASSERT_NE(floatWnd, nullptr);
        EXPECT_TRUE(bar->IsFloatingInMdiChild());
        EXPECT_TRUE(floatWnd->IsWindowVisible());
        EXPECT_EQ(Text(floatWnd->m_hWnd), u"Floating pane");
        CRect placed;
        floatWnd->GetWindowRect(&placed);
        ::ScreenToClient(frame->m_hWndMDIClient, &placed.TopLeft());
        CPoint expected;
        // x is clamped to [0, max(0, area width − bar client width)]. With an area 600 px wide and
        // a 160 px client, 5000 becomes 440 and −50 becomes 0. A client wider than the area leaves
        // only 0.
        expected.x = std::clamp(static_cast<int>(c.asked.x), 0, std::max(0, area.Width() - barClient.cx));
        expected.y = std::clamp(static_cast<int>(c.asked.y), 0, std::max(0, area.Height() - barClient.cy));
        EXPECT_EQ(placed.TopLeft(), expected);
        // Confirms the case's own expectation: only "inside" keeps the asked point unchanged.
        EXPECT_EQ(placed.TopLeft() == c.asked, c.atAsked);
        EXPECT_GE(placed.left, 0);
        EXPECT_GE(placed.top, 0);
    }
    // Alone in its window with all four sides in both styles: the window is only moved.
    auto* floatWnd = dynamic_cast<CTkMDIFloatWnd*>(bar->GetParentFrame());
    ASSERT_NE(floatWnd, nullptr);
    bar->FloatSize = CSize(160, 120);
    floatWnd->RecalcLayout();
    // The float window's dock bar is given every alignment, so the bar fits it as asked with
    // CBRS_ALIGN_ANY.
    floatWnd->DockBar.m_dwStyle |= CBRS_ALIGN_ANY;
    TestDriver::PumpUntilIdle();
    CRect before;
    floatWnd->GetWindowRect(&before);
    // The float window is already there and holds only this bar, which set up the reuse checked
    // next.
    frame->FloatBarInMdiChild(bar, origin + CPoint(12, 14), CBRS_ALIGN_ANY, TRUE);
    TestDriver::PumpUntilIdle();
    // The same float window is reused rather than replaced.
    EXPECT_EQ(bar->GetParentFrame(), floatWnd) << "the lone float window is reused";
    CRect after;
    floatWnd->GetWindowRect(&after);
    // Reuse only moves the window; its size stays the same.
    EXPECT_EQ(after.Size(), before.Size());
    ::ScreenToClient(frame->m_hWndMDIClient, &after.TopLeft());
    EXPECT_EQ(after.TopLeft(), CPoint(12, 14));

    // Back into a floating frame at the window's place; the empty window goes.
    HWND floatHwnd = floatWnd->m_hWnd;
    // ID_TK_SIZEBAR_FLOAT_MDI toggles the bar between the MDI float window and the resizable
    // floating frame.
    bar->SendMessage(WM_COMMAND, ID_TK_SIZEBAR_FLOAT_MDI, 0);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(dynamic_cast<CTkSizableMiniDockFrameWnd*>(bar->GetParentFrame()));
    // The float window left empty is destroyed.
    EXPECT_FALSE(::IsWindow(floatHwnd));
    // And from there into the MDI area again by the same command.
    bar->SendMessage(WM_COMMAND, ID_TK_SIZEBAR_FLOAT_MDI, 0);
    TestDriver::PumpUntilIdle();
    EXPECT_TRUE(bar->IsFloatingInMdiChild());
}

// Refuses the creation of every window of one class name.
std::u16string RefusedClass;
// Kept so the hook procedure can pass other events on with CallNextHookEx, and so it can be
// removed.
HHOOK RefuseHook = nullptr;
// A CBT hook. Returning nonzero for HCBT_CREATEWND makes the system refuse to create the window.
// Windows of any other class, and every other hook code, are passed on unchanged.
LRESULT CALLBACK RefuseCreation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        if (cbt && cbt->lpcs && cbt->lpcs->lpszClass && RefusedClass == cbt->lpcs->lpszClass)
            return 1;
    }
    return ::CallNextHookEx(RefuseHook, code, wParam, lParam);
}

// Refuses creation of the MDI float window's class. The float command must then report the failure
// and leave the bar docked and visible.
TEST_F(MdiDockTest, AFloatWindowThatCannotBeMadeLeavesTheBarWhereItWasAndShowsWhy)
{
    CTkSizeControlBar* bar = MakeSizeBar(TKSCB_MDI_FLOAT_COMMAND);
    ASSERT_NE(bar, nullptr);
    // The class name the float window registers: a first one is made and closed.
    frame->FloatBarInMdiChild(bar, CPoint(100, 100), CBRS_ALIGN_TOP, TRUE);
    TestDriver::PumpUntilIdle();
    auto* made = dynamic_cast<CTkMDIFloatWnd*>(bar->GetParentFrame());
    ASSERT_NE(made, nullptr);
    RefusedClass = ClassOf(made->m_hWnd);
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    TestDriver::PumpUntilIdle();
    ASSERT_EQ(DockBarId(bar), AFX_IDW_DOCKBAR_LEFT);

    // The hook covers only this thread and only the one command, and is removed right after. Later
    // windows, including the error box's, can still be created once the command returns.
    RefuseHook = ::SetWindowsHookExW(WH_CBT, RefuseCreation, nullptr, ::GetCurrentThreadId());
    // Answers the error box the failed float raises.
    TestDriver::QueueMessageBoxAnswer(IDOK);
    bar->SendMessage(WM_COMMAND, ID_TK_SIZEBAR_FLOAT_MDI, 0);
    ::UnhookWindowsHookEx(RefuseHook);
    RefuseHook = nullptr;
    TestDriver::PumpUntilIdle();
    ASSERT_EQ(TestDriver::MessageBoxes().size(), 1u);
    EXPECT_EQ(TestDriver::MessageBoxes()[0].text, u"A required resource was unavailable.");
    EXPECT_EQ(DockBarId(bar), AFX_IDW_DOCKBAR_LEFT) << "the bar stays docked";
    EXPECT_TRUE(bar->IsWindowVisible());
}

// Sends the view bar's activation message with various wParam and lParam values, docked and
// floating. The message always answers 1, sets Active from wParam, and focuses the view and
// activates the document only for the lParam values the table marks.
TEST_F(MdiDockTest, TheViewBarsActivationMessageMovesActivityAndFocusAndAlwaysAnswersOne)
{
    CTkMDIChildWndSizeDock* normal = NewDocument();
    CTkMDIChildWndSizeDock* docked = NewDocument();
    ASSERT_TRUE(normal && docked);
    ASSERT_TRUE(docked->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    CTkSizeViewBar& bar = docked->ViewBar;
    struct Case {
        bool floating;
        WPARAM active;
        LPARAM source;
        bool viewFocused; // the view gets the focus
    } cases[] = {
        {false, 1, 1, false}, {false, 0, 1, false}, {false, 1, 2, true},  {false, 0, 2, false},
        {false, 1, 3, true},  {false, 1, 0, false}, {false, 1, 77, false}, {false, 1, -1, false},
        {true, 1, 1, false},  {true, 0, 1, false},  {true, 1, 2, true},   {true, 1, 3, true},
        {true, 0, 3, false},  {true, 1, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.floating ? "floating" : "docked") << " wParam " << c.active << " lParam "
                                        << c.source);
        // Docked cases come first, so the bar is floated once at the first floating case and stays
        // floating for the rest.
        if (c.floating && !bar.IsFloating())
            frame->FloatControlBar(&bar, CPoint(320, 220));
        // Every case starts with the other document active and the focus on the MDI client. A
        // focused view can then only come from the message.
        frame->ActivateChild(normal);
        ::SetFocus(frame->m_hWndMDIClient);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(bar.SendMessage(WM_TK_VIEWBAR_ACTIVATE, c.active, c.source), 1);
        // Active follows wParam alone, whatever lParam is.
        EXPECT_EQ(bar.Active, c.active ? TRUE : FALSE);
        EXPECT_EQ(::GetFocus() == ViewOf(docked), c.viewFocused);
        if (c.viewFocused) {
            EXPECT_EQ(frame->GetActiveChild(), docked) << "the docked document became the active one";
        }
    }
    // Undocked, the message only sets the bar's state.
    docked->SetDocked(FALSE);
    // The undocked check again starts from the other document and MDI-client focus.
    frame->ActivateChild(normal);
    ::SetFocus(frame->m_hWndMDIClient);
    // Even undocked, the message answers 1, but the focus and the active document stay where they
    // are.
    EXPECT_EQ(bar.SendMessage(WM_TK_VIEWBAR_ACTIVATE, 1, 2), 1);
    EXPECT_NE(::GetFocus(), ViewOf(docked));
    EXPECT_EQ(frame->GetActiveChild(), normal);
}

// Activating hidden docked documents makes each of them the frame's active document in turn, with
// the caption, wrapper activation and command routing following.
TEST_F(MdiDockTest, HiddenDockedDocumentsTakeTheirTurnAsTheActiveOne)
{
    CTkMDIChildWndSizeDock* normal = NewDocument();
    CTkMDIChildWndSizeDock* left = NewDocument();
    CTkMDIChildWndSizeDock* bottom = NewDocument();
    ASSERT_TRUE(normal && left && bottom);
    ASSERT_TRUE(left->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    ASSERT_TRUE(bottom->SetDocked(TRUE, CBRS_ALIGN_BOTTOM));
    struct Step {
        CMDIChildWnd* activate;
        const char16_t* caption;
    } steps[] = {
        {left, u"Docking MDI - Doc2"},
        {normal, u"Docking MDI - Doc1"},
        {bottom, u"Docking MDI - Doc3"},
        {left, u"Docking MDI - Doc2"},
    };
    // Each step activates one document, checks the frame's caption and active document, then sends
    // the view command that the expected log records.
    for (const Step& step : steps) {
        // The trace label is built by narrowing the caption's characters into a std::string.
        SCOPED_TRACE(std::string(step.caption, step.caption + std::char_traits<char16_t>::length(step.caption)));
        frame->ActivateChild(step.activate);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(frame->GetActiveChild(), step.activate);
        EXPECT_EQ(frame->GetActiveDocument(), step.activate->GetActiveDocument());
        EXPECT_EQ(Text(frame->m_hWnd), step.caption);
        // Only the active document's wrapper shows an active caption.
        for (CTkMDIChildWndSizeDock* child : {left, bottom})
            EXPECT_EQ(child->ViewBar.Wrapper.SendMessage(WM_NCACTIVATE, TRUE, 0) != 0, child == step.activate);
        // Each step logs one entry, so the log order below must match the order of activation.
        frame->SendMessage(WM_COMMAND, ID_TK_VIEW_COMMAND, 0);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"view Doc2", "view Doc1", "view Doc3", "view Doc2"}));
    // The bar check hiding the active document's bar brings up the next visible document.
    frame->ActivateChild(left);
    // Hiding the active document's bar by its control id moves activation to the next visible
    // document, here the plain window.
    EXPECT_TRUE(frame->OnBarCheckViewBar(left->ViewBar.GetDlgCtrlID()));
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(left->ViewBar.IsWindowVisible());
    EXPECT_EQ(frame->GetActiveChild(), normal);
}

// Whichever side is closed (bar, document window or its wrapper, or the bar's floating frame), the
// other goes with it. A modified document whose save question is cancelled keeps both.
TEST_F(MdiDockTest, ClosingEitherSideClosesTheOtherAndARefusedSaveKeepsBoth)
{
    struct Case {
        const char* name;
        bool modified;
        int answer; // to "Save changes to ...?"
        // Captureless lambdas, so each case can hold its way of closing as a plain function
        // pointer.
        void (*close)(CTkMDIChildWndSizeDock*);
        bool documentCloses;
    } cases[] = {
        {"the bar goes", false, 0, [](CTkMDIChildWndSizeDock* c) { c->ViewBar.DestroyWindow(); }, true},
        {"the window closes", false, 0, [](CTkMDIChildWndSizeDock* c) { c->SendMessage(WM_CLOSE); }, true},
        {"the window is destroyed", false, 0, [](CTkMDIChildWndSizeDock* c) { c->DestroyWindow(); }, true},
        {"the wrapper closes", false, 0, [](CTkMDIChildWndSizeDock* c) { c->ViewBar.Wrapper.SendMessage(WM_CLOSE); },
         true},
        {"the wrapper closes, save refused", true, IDCANCEL,
         [](CTkMDIChildWndSizeDock* c) { c->ViewBar.Wrapper.SendMessage(WM_CLOSE); }, false},
        {"the floating frame closes", false, 0,
         [](CTkMDIChildWndSizeDock* c) {
             c->GetDockFrame()->FloatControlBar(&c->ViewBar, CPoint(300, 240));
             c->ViewBar.GetParentFrame()->SendMessage(WM_CLOSE);
         },
         true},
        {"the floating frame closes, save refused", true, IDCANCEL,
         [](CTkMDIChildWndSizeDock* c) {
             c->GetDockFrame()->FloatControlBar(&c->ViewBar, CPoint(300, 240));
             c->ViewBar.GetParentFrame()->SendMessage(WM_CLOSE);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTkMDIChildWndSizeDock* child = NewDocument();
        ASSERT_TRUE(child && child->SetDocked(TRUE, CBRS_ALIGN_RIGHT));
        CDocument* document = child->GetActiveDocument();
        // Only modified documents bring up the save question. Cases with answer 0 never show one,
        // so nothing is queued for them.
        document->SetModifiedFlag(c.modified);
        HWND childHwnd = child->m_hWnd;
        CTkSizeViewBar* bar = &child->ViewBar;
        HWND barHwnd = bar->m_hWnd;
        if (c.answer)
            TestDriver::QueueMessageBoxAnswer(c.answer);
        c.close(child);
        TestDriver::PumpUntilIdle();
        // The document window and the bar either both go or both stay.
        EXPECT_EQ(!::IsWindow(childHwnd), c.documentCloses);
        EXPECT_EQ(!::IsWindow(barHwnd), c.documentCloses);
        if (c.documentCloses) {
            // After a close, no record is left pointing at the dead bar: not the bar list, not the
            // active docked child or active size bar, and not any of the four dock bars.
            EXPECT_FALSE(InBarList(bar)) << "no list keeps the bar of a window that went";
            EXPECT_EQ(frame->ActiveDockedChild, nullptr);
            EXPECT_EQ(frame->m_pActiveSizeBar, nullptr);
            for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
                if (auto* dock = dynamic_cast<CDockBar*>(frame->GetControlBar(id))) {
                    EXPECT_LT(dock->FindBar(bar), 0);
                }
        } else {
            // After the refused save, the document is still docked. Its modified flag is cleared
            // so the clean-up close passes without another question.
            EXPECT_TRUE(child->Docked);
            document->SetModifiedFlag(FALSE);
            child->SendMessage(WM_CLOSE);
            TestDriver::PumpUntilIdle();
        }
    }
    // Every case's document is gone by the end, including the ones kept by a refused save.
    EXPECT_TRUE(App().docTemplate->GetDocuments().empty());
}

// The floating frame asks the document before the bar goes back; the document window's own close,
// which follows, must not put the same question a second time, whatever the first answer was.
TEST_F(MdiDockTest, ClosingAFloatingViewBarsFrameAsksToSaveOnce)
{
    // Each answer to the save question is tried once: Yes and No close the document, Cancel keeps
    // it.
    struct Case {
        int answer; // to "Save changes to ...?"
        bool documentCloses;
    } cases[] = {{IDYES, true}, {IDNO, true}, {IDCANCEL, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CTkMDIChildWndSizeDock* child = NewDocument();
        ASSERT_TRUE(child && child->SetDocked(TRUE, CBRS_ALIGN_RIGHT));
        CDocument* document = child->GetActiveDocument();
        document->SetModifiedFlag(TRUE);
        // The exact prompt expected, built from the document's title.
        const CString prompt = u"Save changes to " + document->GetTitle() + u"?";
        HWND childHwnd = child->m_hWnd;
        frame->FloatControlBar(&child->ViewBar, CPoint(300, 240));
        TestDriver::PumpUntilIdle();
        // Boxes shown before the close are counted, so exactly one new question can be checked.
        const size_t asked = TestDriver::MessageBoxes().size();
        TestDriver::QueueMessageBoxAnswer(c.answer);
        child->ViewBar.GetParentFrame()->SendMessage(WM_CLOSE);
        TestDriver::PumpUntilIdle();
        const auto boxes = TestDriver::MessageBoxes();
        ASSERT_EQ(boxes.size(), asked + 1) << "the user is asked once";
        EXPECT_EQ(boxes.back().text, std::u16string(prompt.GetString()));
        EXPECT_EQ(!::IsWindow(childHwnd), c.documentCloses);
        if (!c.documentCloses) {
            // CloseAnswered is false again after a cancel, so the next close asks anew.
            EXPECT_FALSE(child->CloseAnswered) << "a kept window asks at its next close";
            document->SetModifiedFlag(FALSE);
            child->SendMessage(WM_CLOSE);
            TestDriver::PumpUntilIdle();
        }
    }
    EXPECT_TRUE(App().docTemplate->GetDocuments().empty());
}

// Cancelling the save question while the frame closes keeps every window and resets Closing. The
// next close then asks again, and answering No closes everything.
TEST_F(MdiDockTest, ARefusedSaveDoesNotBlockTheNextCloseOfTheFrame)
{
    CTkMDIChildWndSizeDock* left = NewDocument();
    CTkMDIChildWndSizeDock* bottom = NewDocument();
    CTkMDIChildWndSizeDock* plain = NewDocument();
    ASSERT_TRUE(left && bottom && plain);
    ASSERT_TRUE(left->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    ASSERT_TRUE(bottom->SetDocked(TRUE, CBRS_ALIGN_BOTTOM));
    bottom->GetActiveDocument()->SetModifiedFlag(TRUE);
    HWND frameHwnd = frame->m_hWnd;
    // Only the bottom document is modified, so exactly one question comes per close attempt.
    TestDriver::QueueMessageBoxAnswer(IDCANCEL);
    frame->SendMessage(WM_CLOSE);
    TestDriver::PumpUntilIdle();
    ASSERT_TRUE(::IsWindow(frameHwnd));
    EXPECT_FALSE(frame->Closing);
    EXPECT_TRUE(left->Docked && bottom->Docked) << "nothing changed";
    TestDriver::QueueMessageBoxAnswer(IDNO);
    frame->SendMessage(WM_CLOSE);
    TestDriver::PumpUntilIdle();
    // Two boxes, one per close attempt, show that the second close was not blocked.
    EXPECT_EQ(TestDriver::MessageBoxes().size(), 2u);
    EXPECT_FALSE(::IsWindow(frameHwnd));
    EXPECT_TRUE(App().docTemplate->GetDocuments().empty());
}

// The close step between hiding the application and closing its documents brings every view home.
TEST_F(MdiDockTest, TheFramesCloseUndocksEveryDocumentBeforeTheyClose)
{
    CTkMDIChildWndSizeDock* left = NewDocument();
    CTkMDIChildWndSizeDock* right = NewDocument();
    ASSERT_TRUE(left && right);
    ASSERT_TRUE(left->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    ASSERT_TRUE(right->SetDocked(TRUE, CBRS_ALIGN_RIGHT));
    HWND views[] = {ViewOf(left), ViewOf(right)};
    // Undocks every document without showing their windows, so the views go home while the
    // application is hidden.
    frame->BeforeCloseAllDocuments();
    EXPECT_FALSE(left->Docked || right->Docked);
    EXPECT_EQ(::GetParent(views[0]), left->m_hWnd);
    EXPECT_EQ(::GetParent(views[1]), right->m_hWnd);
    EXPECT_FALSE(left->IsWindowVisible() || right->IsWindowVisible()) << "undocked without being shown";
    EXPECT_FALSE(left->ViewBar.IsWindowVisible() || right->ViewBar.IsWindowVisible());
    // Docks one again before a real close, which must still end with every document closed.
    ASSERT_TRUE(left->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    HWND frameHwnd = frame->m_hWnd;
    frame->SendMessage(WM_CLOSE);
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(::IsWindow(frameHwnd));
    EXPECT_TRUE(App().docTemplate->GetDocuments().empty());
}

TEST_F(MdiDockTest, TheDockItemSitsInTheSystemContextAndFloatingMenusCheckedWhileDocked)
{
    CTkMDIChildWndSizeDock* child = NewDocument();
    ASSERT_NE(child, nullptr);
    // The dock command id is obtained at run time rather than fixed.
    const UINT command = TkGetDockMdiChildCommand();
    ASSERT_GE(command, 0xC000u);
    ASSERT_LT(command, 0xF000u) << "below the system's own commands, so it is routed as a command";
    // Reads the dock item's state by command, so it works in any menu that holds the item.
    auto state = [&](HMENU menu) { return ::GetMenuState(menu, command, MF_BYCOMMAND); };
    HMENU system = ::GetSystemMenu(child->m_hWnd, FALSE);
    int count = ::GetMenuItemCount(system);
    ASSERT_GE(count, 2);
    // The dock item is the last entry of the system menu, with a separator just before it.
    EXPECT_EQ(::GetMenuItemID(system, count - 1), command);
    EXPECT_TRUE(::GetMenuState(system, static_cast<UINT>(count - 2), MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_FALSE(state(system) & MF_CHECKED);

    // The system command docks the view; the bar's menu then offers the item checked.
    child->SendMessage(WM_SYSCOMMAND, command, 0);
    ASSERT_TRUE(child->Docked);
    // In WM_INITMENUPOPUP, a high word of 1 in lParam marks the window menu. Handling it brings
    // the check mark up to date with Docked.
    child->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(system), MAKELPARAM(0, 1));
    EXPECT_TRUE(state(system) & MF_CHECKED);
    HMENU context = ::CreatePopupMenu();
    // The bar fills a new context menu. The dock item is first, with no separator before it.
    child->ViewBar.SendMessage(WM_TK_SIZEBAR_FILL_MENU, 0, reinterpret_cast<LPARAM>(context));
    EXPECT_EQ(::GetMenuItemID(context, 0), command);
    EXPECT_TRUE(state(context) & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(context, 0, MF_BYPOSITION) & MF_SEPARATOR) << "no separator on a context menu";
    ::DestroyMenu(context);

    // Floating, the floating frame's system menu gets it too, and its command toggles docking.
    frame->FloatControlBar(&child->ViewBar, CPoint(300, 220));
    TestDriver::PumpUntilIdle();
    auto* mini = dynamic_cast<CTkSizableMiniDockFrameWnd*>(child->ViewBar.GetParentFrame());
    ASSERT_NE(mini, nullptr);
    HMENU miniMenu = ::GetSystemMenu(mini->m_hWnd, FALSE);
    // The floating frame's system menu gets the dock item too, checked while the view is docked.
    mini->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(miniMenu), MAKELPARAM(0, 1));
    EXPECT_TRUE(state(miniMenu) & MF_CHECKED);
    mini->SendMessage(WM_SYSCOMMAND, command, 0);
    TestDriver::PumpUntilIdle();
    // The command from the floating frame undocks the document and puts the view back in its
    // window.
    EXPECT_FALSE(child->Docked);
    EXPECT_EQ(::GetParent(ViewOf(child)), child->m_hWnd);
}

// Calls with missing views, windowless or null bars, stray activation values, maximise requests
// while docked, and a destroyed document window must each leave things as they were.
TEST_F(MdiDockTest, BadInputIsIgnored)
{
    CTkMDIChildWndSizeDock* child = NewDocument();
    ASSERT_NE(child, nullptr);
    const UINT command = TkGetDockMdiChildCommand();
    // A document window without a view has nothing to dock.
    CView* view = child->GetActiveView();
    // With the active view removed, the dock command finds nothing to dock and never creates the
    // bar's window.
    child->SetActiveView(nullptr, FALSE);
    child->SendMessage(WM_COMMAND, command, 0);
    EXPECT_FALSE(child->Docked);
    EXPECT_EQ(child->ViewBar.m_hWnd, nullptr);
    // The view is restored so the rest of the test has a normal document.
    child->SetActiveView(view, FALSE);
    // A bar given to float that has no window, or a point far off, changes nothing or is clamped.
    CTkSizeControlBar unmade;
    frame->FloatBarInMdiChild(&unmade, CPoint(10, 10), CBRS_ALIGN_TOP, TRUE);
    frame->FloatBarInMdiChild(nullptr, CPoint(10, 10), CBRS_ALIGN_TOP, TRUE);
    // Floating a null bar into a floating frame must also return without effect.
    frame->FloatBarInMiniFrame(nullptr, CBRS_ALIGN_TOP);
    // Activation messages with any lParam, and undocking what is not docked.
    EXPECT_FALSE(child->Undock(TRUE, TRUE));
    ASSERT_TRUE(child->SetDocked(TRUE, CBRS_ALIGN_TOP));
    // Out-of-table values still answer 1.
    EXPECT_EQ(child->ViewBar.SendMessage(WM_TK_VIEWBAR_ACTIVATE, 5, -3), 1);
    // Maximise and restore requests wait while docked.
    child->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // Maximise is held back while docked, so the window is neither zoomed nor shown.
    EXPECT_FALSE(child->IsZoomed());
    EXPECT_FALSE(child->IsWindowVisible());
    // A window that went: the frame's records do not keep it.
    HWND hwnd = child->m_hWnd;
    ::DestroyWindow(hwnd);
    TestDriver::PumpUntilIdle();
    // Once the document window is destroyed, the frame holds no active docked child and no active
    // child.
    EXPECT_EQ(frame->ActiveDockedChild, nullptr);
    EXPECT_EQ(frame->GetActiveChild(), nullptr);
    frame->SendMessage(WM_COMMAND, ID_TK_VIEW_COMMAND, 0);
    // The frame's command then reaches no view, so nothing is logged.
    EXPECT_TRUE(events.empty());
}

// Activating one ordinary size bar deactivates the other ordinary ones, never a view bar. The
// frame's active bar follows the last one activated and its own activation.
TEST_F(MdiDockTest, OtherSizeBarsLeaveViewBarsActiveAndTheFrameFollowsTheActiveBar)
{
    CTkMDIChildWndSizeDock* child = NewDocument();
    ASSERT_TRUE(child && child->SetDocked(TRUE, CBRS_ALIGN_BOTTOM));
    CTkSizeControlBar* pane = MakeSizeBar();
    CTkSizeControlBar* other = MakeSizeBar();
    ASSERT_TRUE(pane && other);
    child->ViewBar.SetActive(TRUE, FALSE);
    other->SetActive(TRUE, FALSE);
    // The frame's active size bar is the last bar made active.
    EXPECT_EQ(frame->m_pActiveSizeBar, other);
    pane->SetActive(TRUE, TRUE);
    EXPECT_EQ(frame->m_pActiveSizeBar, pane);
    // Activating pane switched the other ordinary bar off.
    EXPECT_FALSE(other->Active) << "other size bars are deactivated";
    EXPECT_TRUE(child->ViewBar.Active) << "view bars are not";
    // The frame's activation, other than by a click, passes to the active bar.
    frame->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    // Deactivating the frame deactivates its active bar; reactivating it, other than by a click,
    // gives the bar its activity back.
    EXPECT_FALSE(pane->Active);
    frame->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(pane->Active);
    frame->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    frame->SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0);
    // A click activation does not restore the bar's activity.
    EXPECT_FALSE(pane->Active) << "a click activates what it clicks";
    // A bar that goes is forgotten.
    pane->DestroyWindow();
    // Destroying the active bar clears the frame's pointer to it.
    EXPECT_EQ(frame->m_pActiveSizeBar, nullptr);
}

// A bar in an MDI float window ignores docking toggles, and its menus reflect that place. Hiding
// it activates the next document, and moving or resizing its window updates the bar's floating
// place and size.
TEST_F(MdiDockTest, ABarInAFloatWindowStaysThereOnADoubleClickAndHidesWithTheNextDocumentComingUp)
{
    CTkMDIChildWndSizeDock* child = NewDocument();
    ASSERT_NE(child, nullptr);
    CTkSizeControlBar* bar = MakeSizeBar(TKSCB_MDI_FLOAT_COMMAND);
    ASSERT_NE(bar, nullptr);
    // From docked, the float command moves the bar straight into an MDI float window.
    bar->SendMessage(WM_COMMAND, ID_TK_SIZEBAR_FLOAT_MDI, 0);
    TestDriver::PumpUntilIdle();
    auto* floatWnd = dynamic_cast<CTkMDIFloatWnd*>(bar->GetParentFrame());
    ASSERT_NE(floatWnd, nullptr);
    ASSERT_TRUE(dynamic_cast<CTkDragDockContext*>(bar->m_pDockContext));
    // Toggling docking is a no-op while the bar floats in the MDI area.
    bar->m_pDockContext->ToggleDocking();
    EXPECT_EQ(bar->GetParentFrame(), floatWnd) << "docking toggles do nothing in the MDI area";
    // The system menu of the float window has no dock item: it holds no view.
    EXPECT_EQ(::GetMenuState(::GetSystemMenu(floatWnd->m_hWnd, FALSE), TkGetDockMdiChildCommand(), MF_BYCOMMAND),
              static_cast<UINT>(-1));
    // The context menu's float item is checked there; hiding it brings the next document up.
    HMENU menu = ::CreatePopupMenu();
    bar->FillContextMenu(menu);
    EXPECT_TRUE(::GetMenuState(menu, ID_TK_SIZEBAR_FLOAT_MDI, MF_BYCOMMAND) & MF_CHECKED);
    // The toggle-docking item is absent there (state -1).
    EXPECT_EQ(::GetMenuState(menu, ID_TK_SIZEBAR_TOGGLE_DOCKING, MF_BYCOMMAND), static_cast<UINT>(-1));
    ::DestroyMenu(menu);
    // The float window is made the active MDI child first, so hiding the bar must hand activation
    // to the real document.
    frame->ActivateChild(floatWnd);
    bar->SendMessage(WM_COMMAND, ID_TK_SIZEBAR_HIDE, 0);
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(frame->GetActiveChild(), child);
    // Moving the window keeps its place as the bar's floating position.
    floatWnd->ShowWindow(SW_SHOW);
    // The window is moved to (33, 44) in MDI-client terms. The floating position the bar records
    // is compared with the screen position GetWindowRect returns.
    floatWnd->SetWindowPos(nullptr, 33, 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CRect placed;
    floatWnd->GetWindowRect(&placed);
    EXPECT_EQ(bar->m_pDockContext->m_ptMRUFloatPos, placed.TopLeft());
    // A resize is the bar's new floating size; a zero one is ignored.
    CSize before = bar->FloatSize;
    // A WM_SIZE with zero width and height leaves FloatSize as it was.
    floatWnd->SendMessage(WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_EQ(bar->FloatSize, before);
    floatWnd->SetWindowPos(nullptr, 0, 0, placed.Width() + 40, placed.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    // Growing the window by 40 × 30 grows FloatSize by exactly the same amounts.
    EXPECT_EQ(bar->FloatSize, CSize(before.cx + 40, before.cy + 30));
}

// Under the classic skin, a view bar's floating frame answers WM_NCACTIVATE according to whether
// its document is the active one.
TEST_F(MdiDockTest, TheClassicFloatingFrameOfAViewBarLooksActiveOnlyForTheActiveDocument)
{
    CTkMDIChildWndSizeDock* floated = NewDocument();
    CTkMDIChildWndSizeDock* other = NewDocument();
    ASSERT_TRUE(floated && other);
    ASSERT_TRUE(floated->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    frame->FloatControlBar(&floated->ViewBar, CPoint(300, 220));
    TestDriver::PumpUntilIdle();
    auto* mini = dynamic_cast<CTkSizableMiniDockFrameWnd*>(floated->ViewBar.GetParentFrame());
    ASSERT_NE(mini, nullptr);
    // The skin is switched after floating so the floating frame is already in place.
    ASSERT_TRUE(static_cast<DockingApp&>(*app).SelectSkin(u"Classic"));
    frame->ActivateChild(other);
    // A request to look active answers 0 while another document is active.
    EXPECT_EQ(mini->SendMessage(WM_NCACTIVATE, TRUE, 0), 0) << "another document is the active one";
    frame->ActivateChild(floated);
    EXPECT_NE(mini->SendMessage(WM_NCACTIVATE, TRUE, 0), 0);
    // With its own document active, the frame answers nonzero even to a deactivation request.
    EXPECT_NE(mini->SendMessage(WM_NCACTIVATE, FALSE, 0), 0);
}

// The screen's picture of a window and what lies over it.
std::filesystem::path SnapshotArea(HWND hwnd, const std::string& name)
{
    // The window's rectangle on the screen bounds the picture, so windows and menus lying over it
    // are captured too.
    RECT area = TestDriver::ScreenRect(hwnd);
    // If the screen cannot be composed, the failure is recorded and an empty path is returned.
    auto screen = platform::ui::ComposeScreen();
    EXPECT_TRUE(screen);
    if (!screen)
        return {};
    // Pixels are copied row by row with the top byte masked off. Points outside the composed
    // screen become black.
    platform::ui::DibSurface part(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x)
            part.Row(y)[x] = screen->Contains(area.left + x, area.top + y)
                                 ? screen->At(area.left + x, area.top + y) & 0xFFFFFF
                                 : 0;
    // Pictures go to a folder fixed at build time, created if missing.
    std::filesystem::path folder = BRIMVALE_SNAPSHOTS;
    std::filesystem::create_directories(folder);
    auto file = folder / (name + ".png");
    EXPECT_TRUE(platform::ui::SavePng(part, file)) << name;
    // The saved picture is compared with a kept reference under the "toolkit" group.
    testsupport::CompareWithReferenceIfKept(file, "toolkit", name);
    return file;
}

// Puts five documents in different states and saves a picture of the frame with an open context
// menu in each skin. Activation and focus on the left-docked document must survive each skin
// change.
TEST_F(MdiDockTest, PicturesOfDockedFloatingAndMdiViewsInEachLook)
{
    struct Look {
        const char16_t* name;
        const char* file;
    } looks[] = {{u"Classic", "classic"}, {u"Office XP", "officexp"}, {u"Office 2003", "office2003"}};
    CTkMDIChildWndSizeDock* left = NewDocument();
    CTkMDIChildWndSizeDock* bottom = NewDocument();
    CTkMDIChildWndSizeDock* floating = NewDocument();
    CTkMDIChildWndSizeDock* mdiFloat = NewDocument();
    CTkMDIChildWndSizeDock* plain = NewDocument();
    ASSERT_TRUE(left && bottom && floating && mdiFloat && plain);
    ASSERT_TRUE(left->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    ASSERT_TRUE(bottom->SetDocked(TRUE, CBRS_ALIGN_BOTTOM));
    ASSERT_TRUE(floating->SetDocked(TRUE, CBRS_ALIGN_RIGHT));
    ASSERT_TRUE(mdiFloat->SetDocked(TRUE, CBRS_ALIGN_RIGHT));
    // The frame is enlarged to 800 × 600 so every state fits in one picture.
    frame->MoveWindow(20, 20, 800, 600);
    TestDriver::PumpUntilIdle();
    CPoint area(0, 0);
    ::ClientToScreen(frame->m_hWndMDIClient, &area);
    // The five documents end docked left, docked bottom, in a floating frame, in an MDI float
    // window, and as a plain window moved to (10, 10).
    frame->FloatControlBar(&floating->ViewBar, CPoint(480, 370));
    frame->FloatBarInMdiChild(&mdiFloat->ViewBar, area + CPoint(330, 20), CBRS_ALIGN_TOP, TRUE);
    plain->MoveWindow(10, 10, 260, 170);
    frame->ActivateChild(left);
    // The caption is checked both before and after the pump, so idle processing cannot move
    // activation away.
    EXPECT_EQ(Text(frame->m_hWnd), u"Docking MDI - Doc1");
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Text(frame->m_hWnd), u"Docking MDI - Doc1");
    for (const Look& look : looks) {
        SCOPED_TRACE(look.file);
        ASSERT_TRUE(static_cast<DockingApp&>(*app).SelectSkin(look.name));
        // Windows are laid out again for the new skin's metrics before redrawing.
        CTkSkinnedApp::RelayoutWindowTree(frame->m_hWnd);
        ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(frame->GetActiveChild(), left);
        EXPECT_EQ(frame->MDIGetActive(), left);
        EXPECT_EQ(Text(frame->m_hWnd), u"Docking MDI - Doc1");
        EXPECT_EQ(::GetActiveWindow(), frame->m_hWnd);
        EXPECT_EQ(::GetFocus(), ViewOf(left));
        EXPECT_TRUE(left->ViewBar.Active);
        // The bar's context menu open over the frame shows the dock item checked.
        CRect barRect;
        left->ViewBar.GetWindowRect(&barRect);
        bool shown = false;
        // The step runs inside the context menu's modal loop. It saves the picture while the menu
        // is open, then ends the menu so SendMessage can return.
        TestDriver::QueueModalStep([&](HWND) {
            SnapshotArea(frame->m_hWnd, std::string("mdidock-") + look.file + "-views");
            shown = true;
            ::EndMenu();
        });
        // The menu is opened at a screen point 30 px in from and 60 px below the bar's top-left
        // corner.
        left->ViewBar.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(left->ViewBar.m_hWnd),
                                  MAKELPARAM(barRect.left + 30, barRect.top + 60));
        TestDriver::PumpUntilIdle();
        // shown confirms the modal step actually ran and the picture was taken.
        EXPECT_TRUE(shown);
    }
}

TEST_F(MdiDockTest, AHiddenActiveDocumentGivesWayAndTheFramesRegisteredBarsGoWithIt)
{
    CTkMDIChildWndSizeDock* first = NewDocument();
    CTkMDIChildWndSizeDock* second = NewDocument();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(frame->GetActiveChild(), second);
    // Hiding the active document window makes the other document active.
    second->ShowWindow(SW_HIDE);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(frame->GetActiveChild(), first) << "the next document comes up";
    second->ShowWindow(SW_SHOW);

    // A registered bar of the frame is destroyed and deleted with it; view bars never are.
    const int before = CTkSizeControlBar::RegisteredBarCount();
    // Allocated with new and never deleted by the test; the frame's destruction must remove it
    // from the registered count.
    auto* registered = new CTkSizeControlBar(TKSCB_REGISTERED);
    ASSERT_TRUE(registered->Create(frame, u"Registered", 0xE870, WS_CHILD | WS_VISIBLE | CBRS_LEFT, CRect(0, 0, 120, 90)));
    registered->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(registered, AFX_IDW_DOCKBAR_RIGHT);
    ASSERT_TRUE(first->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    // View bars carry neither the delete-on-close nor the registered flag, so the frame's teardown
    // leaves them alone.
    EXPECT_EQ(first->ViewBar.BarFlags & (TKSCB_DELETE_ON_CLOSE | TKSCB_REGISTERED), 0u);
    EXPECT_EQ(CTkSizeControlBar::RegisteredBarCount(), before + 1);
    frame->DestroyWindow();
    // The frame's window is destroyed here, so the pointer is cleared.
    frame = nullptr;
    TestDriver::PumpUntilIdle();
    // Back to the count before, showing the registered bar went with the frame.
    EXPECT_EQ(CTkSizeControlBar::RegisteredBarCount(), before);
}

// Saves the state of two docked view bars, closes one document, then loads the state. The entry
// for the bar that is gone must be skipped while the kept bar gets its place back.
TEST_F(MdiDockTest, SavedPlacesOfViewBarsThatAreGoneAreSkipped)
{
    CTkMDIChildWndSizeDock* kept = NewDocument();
    CTkMDIChildWndSizeDock* gone = NewDocument();
    ASSERT_TRUE(kept && gone);
    ASSERT_TRUE(kept->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    ASSERT_TRUE(gone->SetDocked(TRUE, CBRS_ALIGN_BOTTOM));
    // Saves the frame's bar state under the name "BarStates".
    frame->SaveBarState(u"BarStates");
    gone->SendMessage(WM_CLOSE);
    TestDriver::PumpUntilIdle();
    TkLoadSizeBarState(frame, u"BarStates");
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(DockBarId(&kept->ViewBar), AFX_IDW_DOCKBAR_LEFT);
    EXPECT_TRUE(kept->ViewBar.IsWindowVisible());
    // Loading the state keeps the view inside the wrapper of the kept bar.
    EXPECT_EQ(::GetParent(ViewOf(kept)), kept->ViewBar.Wrapper.m_hWnd);
}

// A key typed in a docked view goes through the application's message loop and the frame's
// accelerators, and its command reaches the docked document's view.
TEST_F(MdiDockTest, TheFramesKeysReachTheDockedViewsDocument)
{
    CTkMDIChildWndSizeDock* child = NewDocument();
    ASSERT_TRUE(child && child->SetDocked(TRUE, CBRS_ALIGN_LEFT));
    // Without an accelerator table the key could not become a command.
    ASSERT_NE(frame->m_hAccelTable, nullptr);
    ::SetActiveWindow(frame->m_hWnd);
    ::SetFocus(ViewOf(child));
    ASSERT_EQ(::GetFocus(), ViewOf(child));
    // Through the application's loop, as a key typed in the view would come.
    TestDriver::KeyDown(VK_CONTROL);
    // Pending messages, including those from pressing Ctrl, are drained through the application's
    // own loop so the key state is current before the key arrives.
    MSG pending;
    while (::PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE))
        ASSERT_TRUE(app->PumpMessage());
    ASSERT_TRUE(::PostMessageW(ViewOf(child), WM_KEYDOWN, 'E', 0));
    // One turn of the application's loop takes the posted key, as it would for a key typed in the
    // view. The expected log shows Ctrl+E reaching the view command of Doc1.
    ASSERT_TRUE(app->PumpMessage());
    TestDriver::KeyUp(VK_CONTROL);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(events, std::vector<std::string>{"view Doc1"});
}

} // namespace
