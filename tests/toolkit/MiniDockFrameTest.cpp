// The toolkit's floating frame: its system menu per contained bar, resizes kept as the bar's
// floating size, closing, the close box of each look (the Classic one pushed while held), the
// hover hook, and skin switches.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/framework/DockBar.h"
#include "platform/framework/MiniDockFrameWnd.h"
#include "platform/framework/WinApp.h"
#include "platform/user/Input.h"
#include "platform/user/Menus.h"
#include "platform/user/NonClient.h"
#include "platform/user/Timers.h"
#include "platform/user/User.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowDC.h"
#include "platform/gdi/Shapes.h"
#include "tests/support/CaptionButtonPicture.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/MDIChildWndSizeDock.h"
#include "toolkit/MDIFloatWnd.h"
#include "toolkit/MDIFrameWndSizeDock.h"
#include "toolkit/MiniFrameSkinClassic.h"
#include "toolkit/MiniFrameSkinXP.h"
#include "toolkit/SizableMiniDockFrameWnd.h"
#include "toolkit/SizeBarWrapper.h"
#include "toolkit/SizeControlBar.h"
#include "toolkit/SizeDockBar.h"
#include "toolkit/Skin.h"
#include "toolkit/SkinXP.h"
#include "toolkit/SkinnedApp.h"

namespace {

using platform::ui::TestDriver;

// Fixture for the floating-frame tests: a skinned app, one size-docking main frame whose floated
// bars get the toolkit's sizable mini frame, and the stack-owned size bars that must outlive their
// frames until teardown.
class MiniDockFrameTest : public bartest::ToolbarTest {
protected:
    // The app is always a CTkSkinnedApp, which is what lets Skinned() use a static_cast instead of
    // a checked one.
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<CTkSkinnedApp>(); }
    CTkSkinnedApp& Skinned() { return static_cast<CTkSkinnedApp&>(*app); }

    void SetUp() override
    {
        ToolbarTest::SetUp();
        // The main frame every bar here floats from; each test that needs a second main window
        // makes its own.
        frame = MakeSizeDockingFrame(u"Floating", 40, 30, 640, 420);
        ASSERT_NE(frame, nullptr);
        // Floating frames are made from this run-time class, so every bar floated from this frame
        // lands in a CTkSizableMiniDockFrameWnd that FrameOf can find.
        frame->m_pFloatingFrameClass = RUNTIME_CLASS(CTkSizableMiniDockFrameWnd);
    }
    void TearDown() override
    {
        // The bars this test owns are destroyed first, while the frame they were created in still
        // exists and before the base fixture's teardown.
        sizeBars.clear();
        // The app is left with no main window before the base teardown runs.
        if (app)
            app->m_pMainWnd = nullptr;
        ToolbarTest::TearDown();
    }

    // A size bar floated in the toolkit's frame at a screen point. Heap bars (flag 0x01) are
    // the frame's to delete and are not kept here.
    CTkSizeControlBar* FloatSizeBar(DWORD flags = 0, CPoint at = CPoint(420, 200), CSize size = CSize(220, 140),
                                    const char16_t* title = u"Floating pane")
    {
        // Ids stay distinct across stack and heap bars: the count of kept bars plus 16 per earlier
        // call. The first call gives 0xE840; after one stack bar, the second gives 0xE840 + 1 + 16
        // = 0xE851.
        UINT id = 0xE840 + static_cast<UINT>(sizeBars.size()) + 16 * created++;
        CTkSizeControlBar* bar = bartest::NewSizeBar(frame, sizeBars, id, flags, title, size);
        if (!bar)
            return nullptr;
        // Floating creates the frame and posts its layout; pumping lets both finish before the
        // caller inspects the frame.
        frame->FloatControlBar(bar, at);
        TestDriver::PumpUntilIdle();
        return bar;
    }

    static CTkSizableMiniDockFrameWnd* FrameOf(CControlBar* bar)
    {
        // Null for a null bar, and for a bar whose parent frame is not the toolkit's floating
        // class.
        return dynamic_cast<CTkSizableMiniDockFrameWnd*>(bar ? bar->GetParentFrame() : nullptr);
    }

    // A size bar of the test's floated in the toolkit's frame, and that frame; null when either
    // is missing.
    CTkSizableMiniDockFrameWnd* FloatInFrame(CTkSizeControlBar*& bar, CPoint at = CPoint(420, 200),
                                             CSize size = CSize(220, 140))
    {
        bar = FloatSizeBar(0, at, size);
        return FrameOf(bar);
    }

    // The same at (200, 200), the frame's system menu trimmed already.
    CTkSizableMiniDockFrameWnd* FloatInTrimmedFrame(CTkSizeControlBar*& bar)
    {
        CTkSizableMiniDockFrameWnd* mini = FloatInFrame(bar, CPoint(200, 200), CSize(220, 120));
        if (mini)
            mini->TrimSystemMenu();
        return mini;
    }

    // Reads a menu by position: separators come back as "-", and other labels are cut at 127
    // characters by the buffer.
    static std::vector<std::u16string> MenuTexts(HMENU menu)
    {
        std::vector<std::u16string> texts;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            if (::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) {
                texts.emplace_back(u"-");
                continue;
            }
            WCHAR text[128] = {};
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            texts.emplace_back(text);
        }
        return texts;
    }

    // The main frame made in SetUp; owned and destroyed by the base fixture.
    bartest::NotifiedFrame* frame = nullptr;
    // Stack-style bars created by NewSizeBar and destroyed in TearDown; heap bars deleted on close
    // are never stored here.
    std::vector<std::unique_ptr<CTkSizeControlBar>> sizeBars;
    // Counts FloatSizeBar calls, so ids grow even when no bar is kept.
    int created = 0;
};

// One bar hides on close and one is deleted on close; both must get a thick-framed frame whose
// trimmed menu ends in the same SC_CLOSE command under a different label.
TEST_F(MiniDockFrameTest, ASizeBarsFrameIsResizableAndItsSystemMenuOnlyMovesSizesAndHides)
{
    CTkSizeControlBar* hides = FloatSizeBar();
    CTkSizeControlBar* closes = FloatSizeBar(TKSCB_DELETE_ON_CLOSE, CPoint(120, 260));
    ASSERT_TRUE(hides && closes);
    struct Case {
        const char* name;
        CTkSizeControlBar* bar;
        std::vector<std::u16string> menu;
    } cases[] = {
        {"size bar", hides, {u"&Move", u"&Size", u"&Hide"}},
        {"size bar deleted on close", closes, {u"&Move", u"&Size", u"&Close"}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each bar is alone in its own floating frame, so the frame's trimmed menu reflects that
        // bar's close style only.
        CTkSizableMiniDockFrameWnd* mini = FrameOf(c.bar);
        ASSERT_NE(mini, nullptr) << "bars float in the toolkit's frame";
        // A size bar's frame sizes by its thick frame alone: neither the four-sided toolbar frame
        // nor the move-only frame.
        EXPECT_TRUE(mini->GetStyle() & WS_THICKFRAME);
        EXPECT_TRUE(mini->m_dwMiniStyle & MFS_THICKFRAME);
        EXPECT_FALSE(mini->m_dwMiniStyle & (MFS_4THICKFRAME | MFS_MOVEFRAME));
        EXPECT_EQ(mini->TrimSystemMenu(), CTkSizableMiniDockFrameWnd::MenuSizeBar);
        HMENU menu = ::GetSystemMenu(mini->m_hWnd, FALSE);
        std::vector<std::u16string> texts = MenuTexts(menu);
        // The label may carry its accelerator after a tab.
        for (auto& text : texts)
            text = text.substr(0, text.find(u'\t'));
        EXPECT_EQ(texts, c.menu);
        // The third item keeps the SC_CLOSE id whether it reads Hide or Close, so one command
        // handler serves both.
        EXPECT_EQ(::GetMenuItemID(menu, 2), static_cast<UINT>(SC_CLOSE));
        // A second call returns the stored decision instead of trimming the menu again.
        EXPECT_EQ(mini->TrimSystemMenu(), CTkSizableMiniDockFrameWnd::MenuSizeBar) << "decided once";
    }
    // The heap bar is not in sizeBars, so its frame is closed here to delete it along with the
    // bar.
    FrameOf(closes)->SendMessage(WM_CLOSE);
    TestDriver::PumpUntilIdle();
}

TEST_F(MiniDockFrameTest, AFrameWithoutABarYetDecidesNothingAndOtherBarsMoveOrSizeByTheirStyle)
{
    // A frame made directly has no bar yet, so there is nothing to decide its menu from.
    auto* empty = static_cast<CTkSizableMiniDockFrameWnd*>(frame->CreateFloatingFrame(CBRS_ALIGN_TOP));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->TrimSystemMenu(), CTkSizableMiniDockFrameWnd::MenuUndecided);
    // The undecided answer is not stored as a decision: the state stays undecided for a later bar.
    EXPECT_EQ(empty->MenuState, CTkSizableMiniDockFrameWnd::MenuUndecided);
    empty->DestroyWindow();

    // A cool toolbar floated: with a dynamic size it sizes on four sides, else it only moves.
    for (bool dynamic : {true, false}) {
        SCOPED_TRACE(dynamic ? "dynamic" : "fixed");
        // A fresh toolbar for each case, so the dynamic style of one case never carries into the
        // other's frame.
        CTkCoolToolBar* bar = MakeBar(frame);
        ASSERT_NE(bar, nullptr);
        bar->SetBarStyle(dynamic ? bar->GetBarStyle() | CBRS_SIZE_DYNAMIC : bar->GetBarStyle() & ~CBRS_SIZE_DYNAMIC);
        frame->FloatControlBar(bar, CPoint(300, 300));
        TestDriver::PumpUntilIdle();
        CTkSizableMiniDockFrameWnd* mini = FrameOf(bar);
        ASSERT_NE(mini, nullptr);
        EXPECT_EQ(mini->TrimSystemMenu(), CTkSizableMiniDockFrameWnd::MenuOrdinary);
        // Dynamic bars get the four-sided sizing frame and a thick window border; fixed ones get
        // only the move frame and no thick border.
        EXPECT_EQ((mini->m_dwMiniStyle & MFS_4THICKFRAME) != 0, dynamic);
        EXPECT_EQ((mini->m_dwMiniStyle & MFS_MOVEFRAME) != 0, !dynamic);
        EXPECT_EQ((mini->GetStyle() & WS_THICKFRAME) != 0, dynamic);
    }
}

TEST_F(MiniDockFrameTest, ResizingTheFrameKeepsTheBarsFloatingSize)
{
    CTkSizeControlBar* bar = nullptr;
    CTkSizableMiniDockFrameWnd* mini = FloatInFrame(bar);
    ASSERT_NE(mini, nullptr);
    // Borders are cleared first so the first sizes compare directly with the WM_SIZE arguments.
    bar->SetBarStyle(bar->GetBarStyle() & ~CBRS_BORDER_ANY);
    mini->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    EXPECT_EQ(bar->FloatSize, CSize(300, 200));
    // A 0 x 0 WM_SIZE is skipped, so a minimised or collapsing frame does not wipe the stored
    // size.
    mini->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 0));
    EXPECT_EQ(bar->FloatSize, CSize(300, 200)) << "0 x 0 changes nothing";
    // Each border style adds twice the border width on its side.
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_BORDER_LEFT | CBRS_BORDER_BOTTOM);
    mini->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 200));
    // Left and bottom borders add twice the border width to each axis: with one-pixel borders, 300
    // x 200 becomes 302 x 202.
    EXPECT_EQ(bar->FloatSize, CSize(300 + 2 * GetSystemMetrics(SM_CXBORDER), 200 + 2 * GetSystemMetrics(SM_CYBORDER)));
    // And the frame is laid out around the bar at that size, without its own sizing counting
    // as a resize that grows the bar by its borders once more.
    CRect client;
    mini->GetClientRect(&client);
    // The client area equals the bar's fixed layout at its stored size, so the frame's own
    // relayout did not feed its client size back as a second resize.
    EXPECT_EQ(client.Size(), bar->CalcFixedLayout(FALSE, TRUE));
}

TEST_F(MiniDockFrameTest, ClosingHidesOnceOrDeletesAHeapBarWithItsFrame)
{
    CTkSizeControlBar* kept = FloatSizeBar();
    ASSERT_NE(kept, nullptr);
    CTkSizableMiniDockFrameWnd* mini = FrameOf(kept);
    ASSERT_NE(mini, nullptr);
    // A close arriving while one is handled is ignored.
    mini->Closing = TRUE;
    mini->SendMessage(WM_CLOSE);
    EXPECT_TRUE(kept->IsWindowVisible());
    mini->Closing = FALSE;
    mini->SendMessage(WM_CLOSE);
    EXPECT_FALSE(kept->IsWindowVisible()) << "the bar is hidden";
    // The guard is cleared once the close is handled, so a later close is not lost.
    EXPECT_FALSE(mini->Closing) << "and the frame may close again later";
    // A kept bar's frame is only hidden, never destroyed.
    EXPECT_TRUE(::IsWindow(mini->m_hWnd));

    CTkSizeControlBar* heap = FloatSizeBar(TKSCB_DELETE_ON_CLOSE, CPoint(100, 300));
    ASSERT_NE(heap, nullptr);
    // Handles are taken before the close, because the bar object and its frame are gone
    // afterwards.
    HWND heapWindow = heap->m_hWnd;
    HWND heapFrame = FrameOf(heap)->m_hWnd;
    ::SendMessageW(heapFrame, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(heapWindow));
    EXPECT_FALSE(::IsWindow(heapFrame));
    // Nothing points at the deleted bar: the frame lays out, idles and saves its bars.
    EXPECT_EQ(frame->m_listControlBars.Find(heap), nullptr);
    frame->RecalcLayout();
    TestDriver::PumpUntilIdle();
    frame->SaveBarState(u"BarStates");
    frame->LoadBarState(u"BarStates");
    frame->RecalcLayout();
}

TEST_F(MiniDockFrameTest, TheCloseBoxAnswersPerLookAndAnEmptySystemMenuHasNone)
{
    CTkSizeControlBar* bar = nullptr;
    CTkSizableMiniDockFrameWnd* mini = FloatInFrame(bar);
    ASSERT_NE(mini, nullptr);
    struct Case {
        LPCWSTR look;
        bool emptyMenu;
        int answer;
    };
    const Case cases[] = {
        {u"Classic", false, 0}, {u"Classic", true, 0},   {u"Office XP", false, 1},
        {u"Office XP", true, 1}, {u"Office 2003", false, 1}, {u"Office 2003", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.look[0] == u'C' ? "classic" : "office") << (c.emptyMenu ? " empty" : ""));
        ::GetSystemMenu(mini->m_hWnd, TRUE);
        if (c.emptyMenu) {
            HMENU menu = ::GetSystemMenu(mini->m_hWnd, FALSE);
            // Every item is deleted by position 0 until none remain, giving an empty system menu.
            while (::GetMenuItemCount(menu) > 0)
                ::DeleteMenu(menu, 0, MF_BYPOSITION);
        }
        // Selecting the skin swaps the frame's mini-frame skin, which is queried next.
        ASSERT_TRUE(Skinned().SelectSkin(c.look));
        // Per the table, the answer depends only on the look: Classic gives 0 and both Office
        // looks give 1, with or without menu items.
        EXPECT_EQ(mini->GetMiniFrameSkin()->DrawCloseBox(mini), c.answer);
    }
    ASSERT_TRUE(Skinned().SelectSkin(u"Office 2003"));
    // The Office 2003 skin floats its frames with the XP mini-frame skin rather than a separate
    // one.
    EXPECT_NE(dynamic_cast<CTkMiniFrameSkinXP*>(mini->GetMiniFrameSkin()), nullptr) << "2003 floats in the XP look";
    ::GetSystemMenu(mini->m_hWnd, TRUE);
}

TEST_F(MiniDockFrameTest, SelectingASkinLaysOutOwnedAndForeignFloatingFramesAgain)
{
    CTkSizeControlBar* owned = FloatSizeBar();
    ASSERT_NE(owned, nullptr);
    CTkSizableMiniDockFrameWnd* ownedFrame = FrameOf(owned);
    // A floating frame of another main window's.
    bartest::NotifiedFrame* other = MakeFrame(80, 60, 400, 300);
    other->m_pFloatingFrameClass = RUNTIME_CLASS(CTkSizableMiniDockFrameWnd);
    // The second window gets size docking too, so its bar floats in the same toolkit frame class.
    TkEnableSizeDocking(other, CBRS_ALIGN_ANY);
    auto foreignBar = std::make_unique<CTkSizeControlBar>();
    // The test owns this bar through a unique_ptr, so it is destroyed after its window, at the end
    // of the test.
    ASSERT_TRUE(foreignBar->Create(other, u"Foreign", 0xE8F0, WS_CHILD | WS_VISIBLE | CBRS_LEFT, CRect(0, 0, 160, 120)));
    foreignBar->EnableDocking(CBRS_ALIGN_ANY);
    other->FloatControlBar(foreignBar.get(), CPoint(200, 380));
    TestDriver::PumpUntilIdle();
    CTkSizableMiniDockFrameWnd* foreignFrame = FrameOf(foreignBar.get());
    ASSERT_TRUE(ownedFrame && foreignFrame);

    // Floating sizes no longer matching their frames show whether a frame was laid out again:
    // a laid-out frame hands its size to its bar.
    owned->FloatSize = CSize(250, 150);
    foreignBar->FloatSize = CSize(250, 150);
    ASSERT_TRUE(Skinned().SelectSkin(u"Office 2003"));
    CRect client;
    ownedFrame->GetClientRect(&client);
    EXPECT_EQ(owned->FloatSize, client.Size()) << "the main window's floating frame follows the switch";
    EXPECT_NE(client.Size(), CSize(250, 150));
    // The foreign frame keeps the stale 250 x 150: the skin switch reaches only the main window's
    // floating frames.
    EXPECT_EQ(foreignBar->FloatSize, CSize(250, 150)) << "another window's frame is not the switch's";
    EXPECT_NE(dynamic_cast<CTkMiniFrameSkinXP*>(ownedFrame->GetMiniFrameSkin()), nullptr);
    // The bar's window goes before its frame's, and the unique_ptr frees the object afterwards.
    foreignBar->DestroyWindow();
    other->DestroyWindow();
}

TEST_F(MiniDockFrameTest, TheHoverHookLivesWhileAnyFrameDoes)
{
    // Counted relative to what already exists, since frames from elsewhere may still be alive.
    const int before = CTkSizableMiniDockFrameWnd::LiveFrameCount();
    CTkSizeControlBar* first = FloatSizeBar();
    CTkSizeControlBar* second = FloatSizeBar(0, CPoint(100, 300));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(CTkSizableMiniDockFrameWnd::LiveFrameCount(), before + 2);
    EXPECT_TRUE(CTkSizableMiniDockFrameWnd::IsHoverHookInstalled());
    // One frame going leaves the other's hot close box a hook to clear it.
    frame->DockControlBar(first, AFX_IDW_DOCKBAR_LEFT);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(CTkSizableMiniDockFrameWnd::LiveFrameCount(), before + 1);
    // The hook stays while the second frame lives.
    EXPECT_TRUE(CTkSizableMiniDockFrameWnd::IsHoverHookInstalled());
    // Moving from one frame to another window redraws the first frame's close box, harmlessly
    // after that frame has gone.
    ASSERT_TRUE(Skinned().SelectSkin(u"Office XP"));
    // The close box rect is relative to the frame's window, so the window's top-left is added to
    // get a screen point.
    CRect box = CTkMiniFrameSkinXP::GetCloseBoxRect(FrameOf(second));
    CRect window;
    FrameOf(second)->GetWindowRect(&window);
    TestDriver::MoveMouse(POINT{window.left + box.CenterPoint().x, window.top + box.CenterPoint().y});
    TestDriver::PumpUntilIdle();
    // Moving off the hot box makes the hook redraw that frame's close box, which must still work
    // when docking destroys the frame next.
    TestDriver::MoveMouse(POINT{20, 20});
    TestDriver::PumpUntilIdle();
    frame->DockControlBar(second, AFX_IDW_DOCKBAR_LEFT);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(CTkSizableMiniDockFrameWnd::LiveFrameCount(), before);
    // With no frame of this test left, the hook remains only if frames from before the test still
    // exist.
    EXPECT_EQ(CTkSizableMiniDockFrameWnd::IsHoverHookInstalled(), before > 0);
    // A move after every frame of this test is gone must not touch a destroyed frame.
    TestDriver::MoveMouse(POINT{30, 30});
    TestDriver::PumpUntilIdle();
}

TEST_F(MiniDockFrameTest, AFloatingFrameInEachLookWithItsCloseBoxNormalHotAndPressed)
{
    CTkSizeControlBar* bar = nullptr;
    CTkSizableMiniDockFrameWnd* mini = FloatInTrimmedFrame(bar);
    ASSERT_NE(mini, nullptr);
    CRect window;
    mini->GetWindowRect(&window);
    // One snapshot per look; the two Office looks also get a second snapshot with the close box
    // hot.
    for (auto [look, name] : {std::pair{u"Classic", "classic"}, std::pair{u"Office XP", "xp"}, std::pair{u"Office 2003", "2003"}}) {
        ASSERT_TRUE(Skinned().SelectSkin(look));
        // The mouse is parked away from the frame first, so the plain snapshot is not taken with a
        // hot close box.
        TestDriver::MoveMouse(POINT{5, 5});
        ::RedrawWindow(mini->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        TestDriver::PumpUntilIdle();
        bartest::SaveSnapshot(mini->m_hWnd, std::string("miniframe-") + name);
        // Classic gets no hot snapshot.
        if (look[0] == u'C')
            continue;
        CRect box = CTkMiniFrameSkinXP::GetCloseBoxRect(mini);
        TestDriver::MoveMouse(POINT{window.left + box.CenterPoint().x, window.top + box.CenterPoint().y});
        TestDriver::PumpUntilIdle();
        // The close box is drawn directly so its hot state is on screen when the snapshot is
        // taken.
        mini->GetMiniFrameSkin()->DrawCloseBox(mini);
        bartest::SaveSnapshot(mini->m_hWnd, std::string("miniframe-hot-") + name);
    }
}

} // namespace

namespace {

TEST_F(MiniDockFrameTest, TheMdiDockingClassesAreKnownByTheirRecordsAndTheDockCommandIsRegisteredOnce)
{
    const UINT command = TkGetDockMdiChildCommand();
    // Values from 0xC000 up are the range RegisterWindowMessage hands out.
    EXPECT_GE(command, 0xC000u) << "a registered message";
    // Registering the same name again yields the same value, so the toolkit registered exactly
    // this name.
    EXPECT_EQ(command, ::RegisterWindowMessageW(u"_DOCK_MDICHILD_"));
    // Repeated calls return one value, not a new registration.
    EXPECT_EQ(TkGetDockMdiChildCommand(), command);

    // The document windows are made by run-time class; the view bar knows its child.
    for (CRuntimeClass* cls : {RUNTIME_CLASS(CTkMDIChildWndSizeDock), RUNTIME_CLASS(CTkMDIFloatWnd)}) {
        // CreateObject builds each class through its run-time record; the unique_ptr frees the
        // object, which never got a window.
        std::unique_ptr<CObject> made(cls->CreateObject());
        // The float window class also casts to the size-dock child class, so one set of checks
        // covers both.
        auto* child = dynamic_cast<CTkMDIChildWndSizeDock*>(made.get());
        ASSERT_NE(child, nullptr) << cls->m_lpszClassName;
        EXPECT_TRUE(child->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)));
        // Each child's embedded view bar points back at the child that holds it.
        EXPECT_EQ(child->ViewBar.Child, child);
        EXPECT_TRUE(child->ViewBar.IsKindOf(RUNTIME_CLASS(CTkSizeControlBar)));
        EXPECT_EQ(child->AllowedDockSides, 0xF000u);
    }
    EXPECT_TRUE(RUNTIME_CLASS(CTkMDIFrameWndSizeDock)->IsDerivedFrom(RUNTIME_CLASS(CMDIFrameWnd)));
    EXPECT_TRUE(RUNTIME_CLASS(CTkSizeBarWrapper)->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
}

} // namespace

namespace {

TEST_F(MiniDockFrameTest, ACaptionPressStartsTheBarsOwnDragWhenTheMainWindowSaysSo)
{
    CTkSizeControlBar* bar = nullptr;
    CTkSizableMiniDockFrameWnd* mini = FloatInFrame(bar);
    ASSERT_NE(mini, nullptr);
    CRect window;
    mini->GetWindowRect(&window);
    const CPoint onCaption(window.left + 40, window.top + 8);

    // The XP close box with a system menu: the press waits for the release.
    ASSERT_TRUE(Skinned().SelectSkin(u"Office XP"));
    // A press on the XP close box with a system menu returns 0 without closing, since the close
    // waits for a release over the box.
    EXPECT_EQ(mini->SendMessage(WM_NCLBUTTONDOWN, HTCLOSE, MAKELPARAM(window.right - 8, window.top + 8)), 0);
    EXPECT_TRUE(mini->IsWindowVisible());
    // The press decides the menu first, so a bar's frame whose menu was never trimmed has its
    // size-bar state afterwards.
    EXPECT_EQ(mini->MenuState, CTkSizableMiniDockFrameWnd::MenuSizeBar) << "a press trims the menu first";

    // The main frame now answers yes when asked whether the bar drags itself, so a caption press
    // goes to the bar instead of the frame's own move.
    frame->ownDragAnswer = TRUE;
    mini->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(onCaption.x, onCaption.y));
    // The bar is tracking and holds the mouse capture for its own drag.
    EXPECT_TRUE(bar->Tracking);
    EXPECT_EQ(::GetCapture(), bar->m_hWnd);
    // The grip lies where the frame was pressed, inside the floating size.
    EXPECT_GE(bar->DragOffsetX, 5);
    EXPECT_LE(bar->DragOffsetX, bar->FloatSize.cx - 20);
    ::ReleaseCapture();
    bar->Tracking = FALSE;
    frame->ownDragAnswer = FALSE;
}

} // namespace

namespace {

using skintest::Rgb;

// Reads from the window DC, so coordinates are window-relative and include the caption; the mask
// drops the top byte so only the colour is compared.
COLORREF WindowPixel(HWND hwnd, int x, int y)
{
    HDC dc = ::GetWindowDC(hwnd);
    COLORREF colour = ::GetPixel(dc, x, y) & 0xFFFFFF;
    ::ReleaseDC(hwnd, dc);
    return colour;
}

// For each Office look: hover makes the box hot, holding makes it pressed, and moving off then
// releasing outside returns it to plain without closing anything.
TEST_F(MiniDockFrameTest, TheFlatCloseBoxIsHotThenPressedWhileHeldAndPlainAfterAReleaseOutside)
{
    CTkSizeControlBar* bar = nullptr;
    CTkSizableMiniDockFrameWnd* mini = FloatInTrimmedFrame(bar);
    ASSERT_NE(mini, nullptr);
    for (auto [look, name] : {std::pair{u"Office XP", "xp"}, std::pair{u"Office 2003", "2003"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Skinned().SelectSkin(look));
        auto* colours = dynamic_cast<CTkSkinXP*>(Skinned().GetCurrentSkin());
        ASSERT_NE(colours, nullptr);
        CRect window;
        mini->GetWindowRect(&window);
        CRect box = CTkMiniFrameSkinXP::GetCloseBoxRect(mini);
        const POINT centre{window.left + box.CenterPoint().x, window.top + box.CenterPoint().y};
        // A point below the frame, clear of the close box and the frame.
        const POINT outside{window.left + 20, window.bottom + 40};
        // Inside the outline: the box's own background.
        auto background = [&] {
            // The box is redrawn before reading, so the pixel reflects the current state.
            mini->GetMiniFrameSkin()->DrawCloseBox(mini);
            // Two pixels inside the box lie within its outline, on its background fill.
            return WindowPixel(mini->m_hWnd, box.left + 2, box.top + 2);
        };
        TestDriver::MoveMouse(centre);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(Rgb(background()), Rgb(colours->GetHotColor() & 0xFFFFFF)) << "hot";
        TestDriver::Press(WM_LBUTTONDOWN, centre);
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(Rgb(background()), Rgb(colours->GetPressedColor() & 0xFFFFFF)) << "pressed while held";
        EXPECT_TRUE(mini->IsWindowVisible()) << "the press alone closes nothing";
        bartest::SaveSnapshot(mini->m_hWnd, std::string("miniframe-pressed-") + name);
        TestDriver::MoveMouse(outside);
        // Moving off before releasing means the release ends the press outside the box.
        TestDriver::Release(WM_LBUTTONDOWN, outside);
        TestDriver::PumpUntilIdle();
        // After a release outside, the box background matches the frame's border colour again.
        EXPECT_EQ(Rgb(background()), Rgb(colours->GetMiniFrameBorderColor() & 0xFFFFFF)) << "released outside";
        EXPECT_TRUE(mini->IsWindowVisible()) << "a release outside the box closes nothing";
        EXPECT_TRUE(bar->IsWindowVisible());
    }
}

// True only when the caption's close button is painted in the given DrawFrameControl state.
bool ClassicCloseBoxDrawnAs(HWND hwnd, UINT state) { return testsupport::CaptionButtonDrawnAs(hwnd, HTCLOSE, state); }

TEST_F(MiniDockFrameTest, TheClassicCloseBoxIsPushedWhileHeldOverItAndHidesTheFrameOnlyOnAReleaseOverIt)
{
    CTkSizeControlBar* bar = FloatSizeBar(0, CPoint(200, 200), CSize(220, 120));
    ASSERT_NE(bar, nullptr);
    CTkSizableMiniDockFrameWnd* mini = FrameOf(bar);
    ASSERT_NE(mini, nullptr);
    // The menu is trimmed before the press, so the close button reflects a decided menu.
    mini->TrimSystemMenu();
    ASSERT_TRUE(Skinned().SelectSkin(u"Classic"));
    ::RedrawWindow(mini->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    TestDriver::PumpUntilIdle();
    RECT box{};
    ASSERT_TRUE(platform::ui::CaptionButtonRect(mini->m_hWnd, HTCLOSE, &box));
    // The press point is the centre of the caption's close button.
    const POINT centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    CRect window;
    mini->GetWindowRect(&window);
    const POINT outside{window.left + 20, window.bottom + 40};
    ASSERT_TRUE(ClassicCloseBoxDrawnAs(mini->m_hWnd, 0)) << "normal before the press";

    // Held, moved off, brought back and released outside: pushed only while over the box.
    std::vector<std::string> seen;
    // Records what the button looks like at each step, so one comparison at the end shows the
    // whole sequence.
    auto look = [&](const char* when) {
        seen.push_back(std::string(when) + (ClassicCloseBoxDrawnAs(mini->m_hWnd, DFCS_PUSHED) ? " pushed"
                                                : ClassicCloseBoxDrawnAs(mini->m_hWnd, 0)     ? " normal"
                                                                                               : " neither"));
    };
    // The press starts the caption button's modal tracking loop; queued steps run inside that
    // loop.
    TestDriver::Press(WM_LBUTTONDOWN, centre);
    // Each step queues the next, so each runs only after the loop has handled the previous move.
    TestDriver::QueueModalStep([&](HWND) {
        look("held");
        bartest::SaveSnapshot(mini->m_hWnd, "miniframe-pressed-classic");
        TestDriver::MoveMouse(outside);
        TestDriver::QueueModalStep([&](HWND) {
            look("off");
            TestDriver::MoveMouse(centre);
            TestDriver::QueueModalStep([&](HWND) {
                look("back");
                TestDriver::MoveMouse(outside);
                // The release comes outside the box, so the loop ends without a close.
                TestDriver::Release(WM_LBUTTONDOWN, outside);
            });
        });
    });
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"held pushed", "off normal", "back pushed"}));
    EXPECT_TRUE(ClassicCloseBoxDrawnAs(mini->m_hWnd, 0)) << "normal after the release";
    EXPECT_TRUE(mini->IsWindowVisible()) << "a release outside the box closes nothing";
    EXPECT_TRUE(bar->IsWindowVisible());

    // Released over the box, after the double-click time: the frame and its bar hide.
    platform::ui::AdvanceTickCount(::GetDoubleClickTime() + 1);
    TestDriver::Press(WM_LBUTTONDOWN, centre);
    TestDriver::QueueModalStep([&](HWND) {
        EXPECT_TRUE(mini->IsWindowVisible()) << "the press alone closes nothing";
        // A release over the box while the loop runs is what hides the frame.
        TestDriver::Release(WM_LBUTTONDOWN, centre);
    });
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(mini->IsWindowVisible());
    // A kept bar is hidden with its frame rather than deleted.
    EXPECT_FALSE(bar->IsWindowVisible());
    // The mouse leaves the box, where the next frame would otherwise open hot.
    TestDriver::MoveMouse(outside);
    TestDriver::PumpUntilIdle();
}

TEST_F(MiniDockFrameTest, TheSystemMenuBoxOpensTheTrimmedMenuAtTheClientOriginInEachLook)
{
    CTkSizeControlBar* bar = nullptr;
    CTkSizableMiniDockFrameWnd* mini = FloatInFrame(bar, CPoint(200, 200), CSize(220, 120));
    ASSERT_NE(mini, nullptr);
    for (auto [look, name] : {std::pair{u"Classic", "classic"}, std::pair{u"Office XP", "xp"}, std::pair{u"Office 2003", "2003"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Skinned().SelectSkin(look));
        // The bar was hidden by the previous look's Hide, so it is shown again without a delayed
        // relayout.
        frame->ShowControlBar(bar, TRUE, FALSE);
        TestDriver::PumpUntilIdle();
        ASSERT_TRUE(mini->IsWindowVisible());
        CRect window;
        mini->GetWindowRect(&window);
        CPoint origin(0, 0);
        mini->ClientToScreen(&origin);
        std::vector<std::u16string> texts;
        CPoint opened;
        const std::string shot = std::string("miniframe-sysmenu-") + name;
        // The popup is open inside the frame's menu loop when this step runs.
        TestDriver::QueueModalStep([&](HWND popup) {
            for (const auto& item : TestDriver::MenuItems(popup)) {
                texts.push_back(item.text);
                EXPECT_EQ(item.state & MF_GRAYED, 0u) << "every item can be chosen";
            }
            opened = CRect(TestDriver::ScreenRect(popup)).TopLeft();
            bartest::SaveSnapshot(nullptr, shot);
            // The last item, by the keyboard.
            TestDriver::PressKey(VK_UP);
            TestDriver::PressKey(VK_RETURN);
        });
        // The frame was not trimmed beforehand, so the press on the system-menu box must trim the
        // menu before showing it.
        mini->SendMessage(WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(window.left + 4, window.top + 4));
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(texts, (std::vector<std::u16string>{u"&Move", u"&Size", u"&Hide"}));
        // The menu opens at the client area's top-left, not where the box was pressed.
        EXPECT_EQ(opened, origin) << "at the client's origin";
        // Choosing Hide reached the frame as a command and hid the bar.
        EXPECT_FALSE(bar->IsWindowVisible()) << "the chosen Hide went to the frame";
    }
}

TEST_F(MiniDockFrameTest, ARightPressOnTheCaptionOpensTheSystemMenuThereAndSendsTheChoice)
{
    CTkSizeControlBar* bar = nullptr;
    CTkSizableMiniDockFrameWnd* mini = FloatInTrimmedFrame(bar);
    ASSERT_NE(mini, nullptr);
    CRect window;
    mini->GetWindowRect(&window);
    const CPoint at(window.left + 60, window.top + 8);
    CPoint opened;
    // Starts grayed, so the check fails if no SC_CLOSE item is found in the popup.
    UINT hideState = MF_GRAYED;
    TestDriver::QueueModalStep([&](HWND popup) {
        opened = CRect(TestDriver::ScreenRect(popup)).TopLeft();
        for (const auto& item : TestDriver::MenuItems(popup))
            if (item.id == SC_CLOSE)
                hideState = item.state;
        TestDriver::PressKey(VK_UP);
        TestDriver::PressKey(VK_RETURN);
    });
    // A right press on the caption shows the same trimmed menu at the press point.
    mini->SendMessage(WM_NCRBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(opened, at);
    // The Hide item can be chosen, not grayed.
    EXPECT_EQ(hideState & MF_GRAYED, 0u);
    EXPECT_FALSE(bar->IsWindowVisible()) << "Hide was chosen";
}

TEST_F(MiniDockFrameTest, ATrimmedFramesBordersSizeItAndTheBarKeepsTheNewSize)
{
    CTkSizeControlBar* bar = nullptr;
    CTkSizableMiniDockFrameWnd* mini = FloatInTrimmedFrame(bar);
    ASSERT_NE(mini, nullptr);
    // Without border styles the frame ends where the edge was dropped (the growth by a bar's
    // borders is the resize test's).
    bar->SetBarStyle(bar->GetBarStyle() & ~CBRS_BORDER_ANY);
    struct Case {
        const char* name;
        int hit;
        int dx;
        int dy;
    };
    // Each case drags one edge or corner; the corner case shrinks the width by 20 and grows the
    // height by 25.
    const Case cases[] = {
        {"right edge", HTRIGHT, 40, 0},
        {"bottom edge", HTBOTTOM, 0, 30},
        {"bottom-right corner", HTBOTTOMRIGHT, -20, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRect before;
        mini->GetWindowRect(&before);
        // The start is two pixels inside the dragged edge, centred on the other axis for a single
        // edge.
        const CPoint start(c.hit == HTBOTTOM ? before.CenterPoint().x : before.right - 2,
                           c.hit == HTRIGHT ? before.CenterPoint().y : before.bottom - 2);
        const CPoint end(start.x + c.dx, start.y + c.dy);
        // The sizing loop reads the mouse from the queue: the move and the release wait there,
        // sent to the frame as its own loop would have them.
        mini->SetCapture();
        TestDriver::MoveMouse(end);
        TestDriver::Release(WM_LBUTTONDOWN, end);
        mini->SendMessage(WM_NCLBUTTONDOWN, c.hit, MAKELPARAM(start.x, start.y));
        TestDriver::PumpUntilIdle();
        CRect after;
        mini->GetWindowRect(&after);
        // Only the right and bottom sides move, so the top-left stays put.
        EXPECT_EQ(after.TopLeft(), before.TopLeft());
        EXPECT_EQ(after.Width(), before.Width() + c.dx);
        EXPECT_EQ(after.Height(), before.Height() + c.dy);
        CRect client;
        mini->GetClientRect(&client);
        // The frame hands its new client size to the bar as its floating size.
        EXPECT_EQ(bar->FloatSize, client.Size()) << "the bar floats at the new size from now on";
        EXPECT_EQ(::GetActiveWindow(), mini->m_hWnd) << "a border press activates the frame";
    }
}

TEST_F(MiniDockFrameTest, TheCursorOverAFramesEdgesShowsTheSizingDirection)
{
    CTkSizeControlBar* bar = nullptr;
    CTkSizableMiniDockFrameWnd* mini = FloatInFrame(bar);
    ASSERT_NE(mini, nullptr);
    struct Case {
        int hit;
        LPCWSTR cursor;
    };
    const Case cases[] = {
        {HTLEFT, IDC_SIZEWE},         {HTRIGHT, IDC_SIZEWE},         {HTTOP, IDC_SIZENS},
        {HTBOTTOM, IDC_SIZENS},       {HTTOPLEFT, IDC_SIZENWSE},     {HTBOTTOMRIGHT, IDC_SIZENWSE},
        {HTTOPRIGHT, IDC_SIZENESW},   {HTBOTTOMLEFT, IDC_SIZENESW},  {HTCAPTION, IDC_ARROW},
        {HTCLIENT, IDC_ARROW},        {HTCLOSE, IDC_ARROW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        // Returning 1 tells the system the cursor was set.
        EXPECT_EQ(mini->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(mini->m_hWnd), MAKELPARAM(c.hit, WM_MOUSEMOVE)), 1);
        EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, c.cursor));
    }
    // A docked bar shows the arrow over its own caption and edges and leaves its children's
    // cursors to them.
    frame->DockControlBar(bar, AFX_IDW_DOCKBAR_LEFT);
    frame->RecalcLayout();
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // Docked, the bar sets the arrow itself over its own area.
    EXPECT_EQ(bar->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(bar->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_ARROW));
    CWnd child;
    // A child window inside the docked bar, for the case where the cursor message names a child.
    ASSERT_TRUE(child.CreateEx(0, u"BrimvaleFrameOrView", u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), bar, 5));
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // For a child window the bar returns 0 and leaves the wait cursor, so the child sets its own.
    EXPECT_EQ(bar->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(child.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 0);
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
    child.DestroyWindow();
}

} // namespace
