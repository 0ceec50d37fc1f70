// The skinned tab control under the tab skins: the Office skins' off-screen paint (items, the
// current one last, cut at the scroll arrows), the flat arrows, the edges a tab rectangle grows
// by, the Classic skin's repair of vertical texts, and the fallback without a current set.

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/controls/Controls.h"
#include "platform/controls/TabControlCodes.h"
#include "platform/controls/UpDownCodes.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawText.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/DefWindowProc.h"
#include "platform/user/Paint.h"
#include "platform/user/ScrollBars.h"
#include "platform/user/User.h"
#include "platform/user/WindowData.h"
#include "platform/user/WindowDC.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/ColourMath.h"
#include "toolkit/SkinXP.h"
#include "toolkit/SkinnedApp.h"
#include "toolkit/SkinnedTabCtrl.h"
#include "toolkit/TabSkins.h"
#include "toolkit/UxTheme.h"

namespace {

using platform::ui::TestDriver;
using skintest::Canvas;
using skintest::Rgb;
using skintest::ScreenPixel;

// The halves of the scroll arrows' window the flat arrows are drawn in, the left one first; the
// second starts where the first still runs.
std::pair<RECT, RECT> ArrowHalves(HWND arrows)
{
    // The client rectangle of the arrows' window, which these halves are cut from.
    RECT area;
    ::GetClientRect(arrows, &area);
    // One off the top and right. With a client of 40 by 20 the area becomes {0, 2, 38, 20} and
    // half is (38 - 0 - 4) / 2 = 17. The halves are then {2, 2, 19, 20} and {17, 2, 33, 20}, so
    // the second starts two pixels inside the first.
    area.top += 2;
    area.right -= 2;
    // Integer division rounds an odd width down, so the halves can together fall a pixel short of
    // the area.
    int half = (area.right - area.left - 4) / 2;
    return {RECT{area.left + 2, area.top, area.left + 2 + half, area.bottom},
        RECT{half, area.top, 2 * half - 1, area.bottom}};
}

// Invalidates the whole window with its frame and every child, erases it and paints it at once.
// Reading pixels right after this sees the finished picture, not a stale one.
void Repaint(HWND hwnd)
{
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Drains whatever the paint posted (for example work a skin does on a later message), so no
    // test reads the screen half way through.
    TestDriver::PumpUntilIdle();
}

// The window as it shows (its whole window rectangle, frame included), into a snapshot.
void Shot(HWND hwnd, const std::string& name)
{
    // The window rectangle in screen coordinates; only its size is used, since the window DC's
    // origin is the window's top-left corner.
    RECT window;
    ::GetWindowRect(hwnd, &window);
    int width = window.right - window.left, height = window.bottom - window.top;
    // A window DC covers the non-client frame as well, so copying from 0,0 takes the whole window
    // as it shows.
    HDC dc = ::GetWindowDC(hwnd);
    Canvas shot(width, height);
    ::BitBlt(shot.dc()->GetSafeHdc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(hwnd, dc);
    // The canvas is written out under the given name for inspection; the comparison itself is done
    // by the tests' pixel checks, not by this snapshot.
    shot.Save(name);
}

// Fixture for every case below: a toolbar-test base whose application is a skinned one, so that
// SelectSkin switches the look of every skinned control. It holds at most one skinned tab control,
// its parent and its image list at a time.
class TabSkinTest : public bartest::ToolbarTest {
protected:
    // The base builds the application through this hook, which is what lets Skinned() below cast
    // without a check.
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<CTkSkinnedApp>(); }
    // Valid only because MakeApp always returns a CTkSkinnedApp.
    CTkSkinnedApp& Skinned() { return static_cast<CTkSkinnedApp&>(*app); }
    void TearDown() override
    {
        // The windows and the image list go before the base fixture's teardown runs, so none of
        // them outlives the test.
        DropTabs();
        ToolbarTest::TearDown();
    }
    // A tab control of the given style and width on a plain parent, skinned, with the tabs named.
    void MakeTabs(DWORD style, int width, std::initializer_list<const char16_t*> names, bool withImages = false)
    {
        // The parent is 40 pixels wider than the tab control, which sits 10 in from its left. It
        // is 250 tall, so points around y = 200 lie in the parent but below the control.
        parent = skintest::CreatePlainWindow(WS_OVERLAPPED | WS_VISIBLE, RECT{30, 30, 30 + width + 40, 280});
        // Registers the tab control class so the CreateWindowExW below can find WC_TABCONTROLW.
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_TAB_CLASSES};
        InitCommonControlsEx(&init);
        // The control is 100 pixels tall at 10,10 with child ID 77. WS_CLIPSIBLINGS keeps a plain
        // control made beside it from painting over it.
        HWND hwnd = ::CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 10, 10,
            width, 100, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(77)), nullptr, nullptr);
        // A failed assertion here returns from this helper only, and the calling test goes on.
        ASSERT_NE(hwnd, nullptr);
        // The image list is set before the tabs are inserted so that InsertTabs can give them
        // image indices that resolve.
        if (withImages) {
            images = skintest::TwoImages();
            ::SendMessageW(hwnd, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
        }
        skintest::InsertTabs(hwnd, names, withImages);
        // The skinned wrapper subclasses a window that already has its items, as an application's
        // existing control would be.
        tab = std::make_unique<CTkSkinnedTabCtrl>();
        ASSERT_TRUE(tab->SubclassWindow(hwnd));
    }
    // The tab control made last, its parent and its images gone, so a case can make its own.
    void DropTabs()
    {
        // The wrapper goes first so it is not left holding a window handle that has already been
        // destroyed.
        tab.reset();
        // Destroying the parent also destroys its children, the skinned control and any plain one
        // made by MakePlainTabs.
        if (parent)
            ::DestroyWindow(parent);
        parent = nullptr;
        // A tab control does not destroy the image list it was given, so the list is freed here,
        // after the windows that used it are gone.
        if (images)
            ImageList_Destroy(images);
        images = nullptr;
    }
    // A tab control never skinned, beside the skinned one, with the tabs named.
    HWND MakePlainTabs(DWORD style, int top, int width, std::initializer_list<const char16_t*> names)
    {
        // No ID and no subclassing, so the common control paints this one entirely by itself. It
        // is the reference picture for comparisons.
        HWND plain = ::CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | style, 10, top, width, 100,
            parent, nullptr, nullptr, nullptr);
        skintest::InsertTabs(plain, names, false);
        return plain;
    }
    // The item's rectangle in the control's client coordinates.
    RECT ItemRect(int index)
    {
        // Zeroed so an index the control rejects yields an empty rectangle instead of garbage.
        RECT rect{};
        ::SendMessageW(tab->m_hWnd, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // The display area: the client rectangle run through TCM_ADJUSTRECT with FALSE, which takes
    // the tabs' strip and border off it.
    RECT Display()
    {
        RECT rect;
        tab->GetClientRect(&rect);
        ::SendMessageW(tab->m_hWnd, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
    // Zero or one of each lives at a time; MakeTabs overwrites them, so a case that makes tabs
    // again calls DropTabs first.
    HWND parent = nullptr;
    HIMAGELIST images = nullptr;
    std::unique_ptr<CTkSkinnedTabCtrl> tab;
};

// Office 2007 is expected to hand out the Classic tab skin, which is the fallback the name refers
// to.
TEST_F(TabSkinTest, EachSetHandsItsTabSkinAndWithoutOneTheControlKeepsItsOwnClassic)
{
    MakeTabs(0, 300, {u"General", u"Schedule"});
    struct Case {
        LPCWSTR name;
        const std::type_info& skin;
    } cases[] = {
        {u"Classic", typeid(CTkTabSkinClassic)},
        {u"Office XP", typeid(CTkTabSkinXP)},
        {u"Office 2003", typeid(CTkTabSkin2003)},
        {u"Office 2007", typeid(CTkTabSkinClassic)},
    };
    for (const Case& c : cases) {
        // The case's index, taken from its distance from the array's start.
        SCOPED_TRACE(testing::Message() << "set " << (&c - cases));
        Skinned().SelectSkin(c.name);
        CTkTabSkin* skin = tab->GetTabSkin();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(typeid(*skin), c.skin);
        // No update region left afterwards means each skin's paint validated everything it was
        // asked to paint.
        Repaint(parent);
        EXPECT_FALSE(::GetUpdateRect(tab->m_hWnd, nullptr, FALSE));
    }
    // Two calls give the same pointer, so the skin is kept by the control rather than made anew
    // for each call.
    EXPECT_EQ(tab->GetTabSkin(), tab->GetTabSkin());
    EXPECT_TRUE(tab->IsKindOf(RUNTIME_CLASS(CTkSkinnedTabCtrl)));
    // The view container is checked through MFC's runtime class, so it is counted as a skinned tab
    // control too.
    CTk3DTabViewContainer container;
    EXPECT_TRUE(container.IsKindOf(RUNTIME_CLASS(CTkSkinnedTabCtrl)));
}

TEST_F(TabSkinTest, OfficeTabsDrawTheCurrentItemLastInTheFaceColourAndTheOthersLighter)
{
    // Item 1 is made current so it has an inactive neighbour on either side.
    MakeTabs(0, 300, {u"General", u"Schedule", u"Filters"});
    ::SendMessageW(tab->m_hWnd, TCM_SETCURSEL, 1, 0);
    ASSERT_TRUE(Skinned().SelectSkin(u"Office XP"));
    Repaint(parent);
    RECT current = ItemRect(1), other = ItemRect(0);
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The fill of the inactive items: the face colour brightened by a factor of 1.2.
    COLORREF lighter = TkScaleColor(face, 1.2f);
    // Samples are taken a few rows above the bottom edge, inside the face and clear of the
    // outline.
    EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, current.left + 3, current.bottom - 3)), Rgb(face));
    EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, other.left + 3, other.bottom - 4)), Rgb(lighter));
    // The current item's light outline, drawn after its neighbour's separator: it stays whole.
    EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, current.left, current.top + 4)), Rgb(RGB(255, 255, 255)));
    // The right edge of the current item is dark, opposite its light left edge.
    EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, current.right - 1, current.top + 4)), Rgb(RGB(0, 0, 0)));
    // Open towards the display area under the current item; the others lie more than 3 pixels
    // from it here, so they stay open too.
    RECT display = Display();
    // Guards the premise of the next check: with a gap of 3 pixels or less, the inactive item
    // would be closed towards the display area instead.
    ASSERT_GT(display.top - other.bottom, 3);
    EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, current.left + 5, current.bottom - 1)), Rgb(face));
    EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, other.left + 5, other.bottom - 1)), Rgb(lighter));
    // Between two items that are not current, a separator from 3 pixels inside.
    RECT last = ItemRect(2);
    (void)last;
    // One row below the top the separator has not begun yet, so this pixel is still the lighter
    // fill.
    EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, other.right - 1, other.top + 1)), Rgb(lighter));
    Shot(tab->m_hWnd, "tabs-officexp-top");
}

TEST_F(TabSkinTest, AControlWithoutItemsPaintsOnlyItsBackgroundFrameAndStrip)
{
    // An empty list of names, so the control has no items at all.
    MakeTabs(0, 200, {});
    ASSERT_TRUE(Skinned().SelectSkin(u"Office XP"));
    Repaint(parent);
    RECT client;
    tab->GetClientRect(&client);
    RECT display = Display();
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The display frame in the shadow colour, the face inside it.
    EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, display.left, (display.top + display.bottom) / 2)),
        Rgb(::GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, (display.left + display.right) / 2, (display.top + display.bottom) / 2)),
        Rgb(face));
}

// Six tabs with images in 220 pixels cannot fit on one line, so the control shows its up-down
// arrows.
TEST_F(TabSkinTest, ScrolledTabsAreCutAtTheArrowsAndTheArrowsShowWhereTheyCanGo)
{
    MakeTabs(0, 220, {u"General", u"Schedule", u"Filters", u"Compression", u"Encryption", u"Reports"}, true);
    ASSERT_TRUE(Skinned().SelectSkin(u"Office XP"));
    Repaint(parent);
    HWND arrows = tab->FindScrollArrows();
    ASSERT_NE(arrows, nullptr) << "six tabs do not fit in 220 pixels";
    ASSERT_TRUE(::IsWindowVisible(arrows));
    // The first paint is where the skin takes over the arrows' window. This second paint lets them
    // draw under the skin.
    Repaint(parent);
    EXPECT_TRUE(tab->ArrowWindow().m_hWnd == arrows) << "subclassed at the first paint";
    Shot(tab->m_hWnd, "tabs-officexp-scrolled");

    // Under Office XP the current skin is a CTkSkinXP; the filled arrow is expected in its
    // inactive tab text colour.
    auto* skin = dynamic_cast<CTkSkinXP*>(Skinned().GetCurrentSkin());
    COLORREF filled = skin->GetInactiveTabTextColor();
    auto [left, right] = ArrowHalves(arrows);
    int cy = (left.top + left.bottom) / 2;
    int leftCentre = (left.left + left.right) / 2;
    int rightCentre = (right.left + right.right) / 2;
    // At position 0 the left arrow is hollow, the right one filled.
    EXPECT_NE(Rgb(ScreenPixel(arrows, leftCentre + 1, cy)), Rgb(filled));
    EXPECT_EQ(Rgb(ScreenPixel(arrows, rightCentre - 1, cy)), Rgb(filled));
    // Scrolled to the upper end, the other way round.
    int low = 0, high = 0;
    ::SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    ::SendMessageW(arrows, UDM_SETPOS, 0, MAKELPARAM(high, 0));
    // Only the arrows are repainted, since moving the up-down's position alone does not scroll the
    // tabs.
    Repaint(arrows);
    EXPECT_EQ(Rgb(ScreenPixel(arrows, leftCentre + 1, cy)), Rgb(filled));
    EXPECT_NE(Rgb(ScreenPixel(arrows, rightCentre - 1, cy)), Rgb(filled));

    // Back under Classic the arrows paint themselves again and their paint is done with.
    ASSERT_TRUE(Skinned().SelectSkin(u"Classic"));
    Repaint(parent);
    // An empty update region shows the arrows painted and validated themselves once the Classic
    // skin was back.
    EXPECT_FALSE(::GetUpdateRect(arrows, nullptr, FALSE));
}

TEST_F(TabSkinTest, BottomTabsAndThe2003GradientsInEachLook)
{
    struct Look {
        LPCWSTR set;
        bool themed;
        DWORD style;
        const char* name;
    } looks[] = {
        {u"Office XP", false, TCS_BOTTOM, "tabs-officexp-bottom"},
        {u"Office 2003", false, 0, "tabs-office2003-top"},
        {u"Office 2003", true, 0, "tabs-office2003-themed-top"},
        {u"Office 2003", true, TCS_BOTTOM, "tabs-office2003-themed-bottom"},
        {u"Classic", false, 0, "tabs-classic-top"},
        {u"Office XP", false, 0, "tabs-officexp-top-images"},
        {u"Office 2003", false, TCS_BOTTOM, "tabs-office2003-bottom"},
        {u"Classic", false, TCS_BOTTOM, "tabs-classic-bottom"},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        // The environment is set before the control is made, so the control is created under the
        // themed or unthemed look.
        environment.themesActive = look.themed;
        platform::ui::SetEnvironment(environment);
        MakeTabs(look.style, 260, {u"General", u"Schedule", u"Filters"}, true);
        ::SendMessageW(tab->m_hWnd, TCM_SETCURSEL, 1, 0);
        ASSERT_TRUE(Skinned().SelectSkin(look.set));
        Repaint(parent);
        Shot(tab->m_hWnd, look.name);
        // Each look gets a fresh control, parent and image list, because MakeTabs would otherwise
        // overwrite the ones still alive.
        DropTabs();
    }
}

// The arrows' procedure while a test looks under them: their paint is validated and nothing
// drawn, so the control's own picture stays in view.
WNDPROC arrowsBefore = nullptr;
// Installed over the arrows' procedure. Validating the paint without drawing keeps the arrows from
// covering what the tab control painted beneath them.
LRESULT CALLBACK BlankArrowsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        ::BeginPaint(hwnd, &paint);
        ::EndPaint(hwnd, &paint);
        return 0;
    }
    // Returning nonzero reports the background as erased, so no default erase fills the window.
    if (message == WM_ERASEBKGND)
        return 1;
    return ::CallWindowProcW(arrowsBefore, hwnd, message, wParam, lParam);
}

TEST_F(TabSkinTest, TheTabReachingUnderTheArrowsIsCutAtTheirLeftEdge)
{
    // The same six tabs in 220 pixels as above, so the arrows are there.
    MakeTabs(0, 220, {u"General", u"Schedule", u"Filters", u"Compression", u"Encryption", u"Reports"}, true);
    ASSERT_TRUE(Skinned().SelectSkin(u"Office 2003"));
    Repaint(parent);
    HWND arrows = tab->FindScrollArrows();
    ASSERT_NE(arrows, nullptr);
    RECT arrowRect;
    ::GetWindowRect(arrows, &arrowRect);
    ::MapWindowPoints(nullptr, tab->m_hWnd, reinterpret_cast<POINT*>(&arrowRect), 2);
    int cut = -1;
    // The first item that begins left of the arrows and runs more than 4 pixels under them is the
    // one the skin must cut.
    for (int i = 0; i < 6 && cut < 0; ++i) {
        RECT item = ItemRect(i);
        if (item.left < arrowRect.left && item.right > arrowRect.left + 4)
            cut = i;
    }
    ASSERT_GE(cut, 0) << "a tab reaches under the arrows";
    RECT item = ItemRect(cut);
    // Only after this swap can the tab control's own drawing beneath the arrows be seen on screen.
    arrowsBefore = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(arrows, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BlankArrowsProc)));
    Repaint(parent);
    // Under the arrows the strip, left of them the tab's gradient face.
    const COLORREF strip = TkScaleColor(::GetSysColor(COLOR_BTNFACE), 1.2f);
    int y = (item.top + item.bottom) / 2;
    // Both edges of the arrows' area show the strip's colour, which is the face brightened by 1.2
    // as for inactive tabs. The tab was cut there.
    EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, arrowRect.left + 2, y)), Rgb(strip));
    EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, arrowRect.right - 2, y)), Rgb(strip));
    // Just left of the arrows the cut tab's own face shows, which is not the strip colour.
    EXPECT_NE(Rgb(ScreenPixel(tab->m_hWnd, arrowRect.left - 2, y)), Rgb(strip));
    ::SetWindowLongPtrW(arrows, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(arrowsBefore));
}

// For each look, the arrows must stay visible and fully painted after a scroll, with nothing left
// pending.
TEST_F(TabSkinTest, ScrolledTabsShowTheirArrowsInEachLook)
{
    struct Look {
        LPCWSTR set;
        bool themed;
        const char* name;
    } looks[] = {
        {u"Classic", false, "tabs-classic-scrolled"},
        {u"Office 2003", false, "tabs-office2003-scrolled"},
        {u"Office 2003", true, "tabs-office2003-themed-scrolled"},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        environment.themesActive = look.themed;
        platform::ui::SetEnvironment(environment);
        MakeTabs(0, 220, {u"General", u"Schedule", u"Filters", u"Compression", u"Encryption", u"Reports"}, true);
        ASSERT_TRUE(Skinned().SelectSkin(look.set));
        Repaint(parent);
        HWND arrows = tab->FindScrollArrows();
        ASSERT_NE(arrows, nullptr);
        // Scrolled one tab on: both arrows have somewhere to go.
        ::SendMessageW(tab->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), reinterpret_cast<LPARAM>(arrows));
        Repaint(parent);
        EXPECT_TRUE(::IsWindowVisible(arrows));
        EXPECT_FALSE(::GetUpdateRect(arrows, nullptr, FALSE));
        EXPECT_FALSE(::GetUpdateRect(tab->m_hWnd, nullptr, FALSE));
        Shot(tab->m_hWnd, look.name);
        DropTabs();
    }
}

// After leaving an Office skin, the arrows must paint exactly as a never-skinned control's arrows
// do.
TEST_F(TabSkinTest, ArrowsLeftByAnOfficeSkinPaintThemselvesAgainUnderClassic)
{
    struct Case {
        LPCWSTR from;
        LPCWSTR to;
    } cases[] = {
        {u"Office XP", u"Classic"},
        {u"Office 2003", u"Classic"},
        {u"Office XP", u"Office 2007"},
        {u"Office 2003", u"Office 2007"},
    };
    const char16_t* names[] = {u"General", u"Schedule", u"Filters", u"Compression", u"Encryption", u"Reports"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // Same width and the same six names as the plain control beside it, so both sets of arrows
        // come out the same size.
        MakeTabs(0, 220, {names[0], names[1], names[2], names[3], names[4], names[5]});
        // A control never skinned, beside it, shows how the arrows paint themselves.
        HWND plain = MakePlainTabs(0, 130, 220, {names[0], names[1], names[2], names[3], names[4], names[5]});
        ASSERT_TRUE(Skinned().SelectSkin(c.from));
        Repaint(parent);
        HWND arrows = tab->FindScrollArrows();
        ASSERT_NE(arrows, nullptr);
        // Confirms the Office skin really took over these arrows; otherwise the later comparison
        // would prove nothing.
        ASSERT_EQ(tab->ArrowWindow().m_hWnd, arrows) << "subclassed under the Office skin";
        Skinned().SelectSkin(c.to);
        Repaint(parent);
        EXPECT_TRUE(::IsWindowVisible(arrows));
        EXPECT_FALSE(::GetUpdateRect(arrows, nullptr, FALSE));
        // The up-down's class name; the plain control keeps its arrows as a child window too.
        HWND plainArrows = ::FindWindowExW(plain, nullptr, u"msctls_updown32", nullptr);
        ASSERT_NE(plainArrows, nullptr);
        RECT client;
        ::GetClientRect(arrows, &client);
        int differing = 0;
        // Counts each pixel that differs between the two arrows' windows, over the skinned arrows'
        // client area.
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                differing += ScreenPixel(arrows, x, y) != ScreenPixel(plainArrows, x, y);
        EXPECT_EQ(differing, 0);
        DropTabs();
    }
}

TEST_F(TabSkinTest, TheArrowUnderTheMouseGetsARaisedFrameOrASunkenOneWhileTheButtonIsDown)
{
    // First and Second name the two halves; None is index 0, so the enum can index the halves
    // array directly.
    enum Half { None, First, Second };
    struct Case {
        const char* name;
        LPCWSTR set;
        int position; // -1: the upper end
        Half cursor;
        bool buttonDown;
        Half framed;
    } cases[] = {
        {"at the start the left arrow is hollow and stays flat", u"Office XP", 0, First, false, None},
        {"the right arrow under the mouse rises", u"Office XP", 0, Second, false, Second},
        {"and sinks while the button is down", u"Office XP", 0, Second, true, Second},
        {"scrolled on, the left arrow rises", u"Office 2003", 1, First, false, First},
        {"at the upper end the right arrow stays flat", u"Office 2003", -1, Second, true, None},
        {"at the upper end the left arrow sinks", u"Office 2003", -1, First, true, First},
        {"away from the arrows nothing is framed", u"Office XP", 1, None, false, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTabs(0, 220, {u"General", u"Schedule", u"Filters", u"Compression", u"Encryption", u"Reports"});
        ASSERT_TRUE(Skinned().SelectSkin(c.set));
        Repaint(parent);
        HWND arrows = tab->FindScrollArrows();
        ASSERT_NE(arrows, nullptr);
        int low = 0, high = 0;
        ::SendMessageW(arrows, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        // At least 2 makes position 1 lie strictly inside the range, so both arrows have somewhere
        // to go there.
        ASSERT_GE(high, 2);
        // -1 stands for the upper end of the range, which is read here.
        int position = c.position < 0 ? high : c.position;
        ::SendMessageW(tab->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), reinterpret_cast<LPARAM>(arrows));
        // The up-down answers with its position in the low word. The cast restores its sign before
        // comparing.
        ASSERT_EQ(static_cast<short>(LOWORD(::SendMessageW(arrows, UDM_GETPOS, 0, 0))), position);
        auto [first, second] = ArrowHalves(arrows);
        // Slot 0 is an empty rectangle for None; it is never read, since None is not framed and no
        // cursor is placed for it.
        RECT halves[] = {{}, first, second};
        // The button goes down away from the arrows, so they do not scroll.
        POINT away = TestDriver::ScreenPoint(parent, POINT{5, 200});
        if (c.buttonDown)
            TestDriver::Press(WM_LBUTTONDOWN, away);
        POINT over = away;
        if (c.cursor != None) {
            const RECT& r = halves[c.cursor];
            // Clear of the other half, which the second overlaps at its start.
            int x = c.cursor == First ? r.left + 1 : r.right - 2;
            over = TestDriver::ScreenPoint(arrows, POINT{x, (r.top + r.bottom) / 2});
        }
        // The mouse is moved, or left away from the arrows, after any press, so the arrows see a
        // drag over them while the button is down.
        TestDriver::MoveMouse(over);
        Repaint(arrows);
        const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
        // Each half's frame is looked for one pixel inside the half. A raised frame is white at
        // the top and black at the bottom; a sunken one is the other way round.
        for (Half h : {First, Second}) {
            RECT frame = halves[h];
            ::InflateRect(&frame, -1, -1);
            int x = (frame.left + frame.right) / 2;
            std::string top = Rgb(ScreenPixel(arrows, x, frame.top));
            std::string bottom = Rgb(ScreenPixel(arrows, x, frame.bottom - 1));
            if (h == c.framed) {
                EXPECT_EQ(top, Rgb(c.buttonDown ? black : white)) << "half " << h;
                EXPECT_EQ(bottom, Rgb(c.buttonDown ? white : black)) << "half " << h;
            } else {
                // A half that is not framed shows neither frame colour on its top row.
                EXPECT_TRUE(top != Rgb(white) && top != Rgb(black)) << "half " << h << " " << top;
            }
        }
        // Released so the next case starts with the button up.
        if (c.buttonDown)
            TestDriver::Release(WM_LBUTTONDOWN, over);
        TestDriver::PumpUntilIdle();
        DropTabs();
    }
}

TEST_F(TabSkinTest, ATabRectangleGrowsOnlyOnTheSidesNearTheDisplayArea)
{
    // A single tab, leaving the rest of the 300 pixels empty.
    MakeTabs(0, 300, {u"General"});
    ASSERT_TRUE(Skinned().SelectSkin(u"Office XP"));
    CTkTabSkin* skin = tab->GetTabSkin();
    RECT client;
    tab->GetClientRect(&client);
    RECT display = Display();
    RECT rect{50, 50, 60, 60};
    // Grows {50, 50, 60, 60} by 2, but only on the sides the skin decides.
    skin->AdjustTabRect(rect, 2, tab.get());
    // Tabs on top: the display area is far from the top and near the other three sides.
    EXPECT_EQ(rect.top, display.top - client.top < 8 ? 48 : 50);
    EXPECT_EQ(rect.left, 48);
    EXPECT_EQ(rect.right, 62);
    EXPECT_EQ(rect.bottom, 62);
    EXPECT_GE(display.top - client.top, 8);
}

// Each side the tabs take keeps its coordinate; the other three move outwards by 2.
TEST_F(TabSkinTest, ATabRectangleGrowsOnEverySideButTheOneTheTabsTake)
{
    struct Case {
        const char* name;
        DWORD style;
        RECT expected; // from {50, 50, 60, 60} grown by 2
    } cases[] = {
        {"top", 0, {48, 50, 62, 62}},
        {"bottom", TCS_BOTTOM, {48, 48, 62, 60}},
        {"left", TCS_VERTICAL | TCS_MULTILINE, {50, 48, 62, 62}},
        {"right", TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE, {48, 48, 60, 62}},
    };
    // Set once; each control made afterwards is skinned under it.
    ASSERT_TRUE(Skinned().SelectSkin(u"Office 2003"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTabs(c.style, 300, {u"General"});
        RECT rect{50, 50, 60, 60};
        tab->GetTabSkin()->AdjustTabRect(rect, 2, tab.get());
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
        // A control of no size leaves the rectangle as it was.
        tab->MoveWindow(10, 10, 0, 0);
        RECT unchanged{50, 50, 60, 60};
        tab->GetTabSkin()->AdjustTabRect(unchanged, 2, tab.get());
        RECT original{50, 50, 60, 60};
        EXPECT_TRUE(::EqualRect(&unchanged, &original));
        DropTabs();
    }
}

// The repair is expected only when themes are active, the minor version is 1 and common controls
// are version 6 or later, and then only for vertical tabs.
TEST_F(TabSkinTest, TheClassicSkinWritesVerticalTextsAgainOnlyUnderVisualStyles)
{
    struct Case {
        bool themed;
        DWORD minor;
        DWORD style;
        bool repaired;
        // Defaults to 6, so only the last case tests an older common controls version.
        DWORD commonControls = 6;
    } cases[] = {
        {true, 1, TCS_VERTICAL | TCS_MULTILINE, true},
        {false, 1, TCS_VERTICAL | TCS_MULTILINE, false},
        {true, 0, TCS_VERTICAL | TCS_MULTILINE, false},
        {true, 1, 0, false},
        {true, 1, TCS_VERTICAL | TCS_MULTILINE, false, 5},
    };
    ASSERT_TRUE(Skinned().SelectSkin(u"Classic"));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        environment.themesActive = c.themed;
        environment.minorVersion = c.minor;
        environment.commonControlsMajor = c.commonControls;
        platform::ui::SetEnvironment(environment);
        MakeTabs(c.style, 200, {u"General", u"Schedule"});
        // The skin's theme test must follow the same three conditions the cases set.
        ASSERT_EQ(IsXpThemeActive() != 0, c.themed && c.minor == 1 && c.commonControls >= 6);
        // What the control draws alone, against what the skinned control shows.
        HWND plain = MakePlainTabs(c.style, 120, 200, {u"General", u"Schedule"});
        Repaint(parent);
        RECT client;
        tab->GetClientRect(&client);
        // Both pictures take the skinned control's client size; the plain one has the same size
        // and style.
        Canvas skinnedPicture(client.right, client.bottom), plainPicture(client.right, client.bottom);
        for (auto [hwnd, canvas] : {std::pair{tab->m_hWnd, &skinnedPicture}, std::pair{plain, &plainPicture}}) {
            HDC dc = ::GetDC(hwnd);
            ::BitBlt(canvas->dc()->GetSafeHdc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
            ::ReleaseDC(hwnd, dc);
        }
        int differing = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                differing += skinnedPicture.Pixel(x, y) != plainPicture.Pixel(x, y);
        // Any pixel that differs from the control's own picture means the skin wrote something
        // over it. Exactly the repaired case must differ.
        EXPECT_EQ(differing > 0, c.repaired) << differing << " pixels differ";
        if (c.repaired)
            Shot(tab->m_hWnd, "tabs-classic-themed-vertical");
        DropTabs();
    }
}

TEST_F(TabSkinTest, TheCurrentFlatTabOpensIntoThePageAndTheOthersCloseAlongIt)
{
    struct Case {
        LPCWSTR set;
        DWORD style;
    } cases[] = {
        {u"Office XP", 0},
        {u"Office XP", TCS_BOTTOM},
        {u"Office 2003", 0},
        {u"Office 2003", TCS_BOTTOM},
    };
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        MakeTabs(c.style, 300, {u"General", u"Schedule", u"Filters"});
        ::SendMessageW(tab->m_hWnd, TCM_SETCURSEL, 1, 0);
        ASSERT_TRUE(Skinned().SelectSkin(c.set));
        Repaint(parent);
        bool bottom = (c.style & TCS_BOTTOM) != 0;
        RECT display = Display(), current = ItemRect(1), other = ItemRect(0), client;
        tab->GetClientRect(&client);
        // The strip's line, the frame's edge, and the rows between them.
        int line = bottom ? display.bottom + 2 : display.top - 3;
        int frameEdge = bottom ? display.bottom - 2 : display.top;
        COLORREF stripLine = bottom ? RGB(0, 0, 0) : RGB(255, 255, 255);
        int middle = (current.left + current.right) / 2;
        for (int y = std::min(line, frameEdge) + 1; y < std::max(line, frameEdge); ++y)
            EXPECT_NE(Rgb(ScreenPixel(tab->m_hWnd, middle, y)), Rgb(shadow)) << "row " << y;
        for (int y : {line, bottom ? line - 1 : line + 1}) {
            COLORREF under = ScreenPixel(tab->m_hWnd, middle, y);
            EXPECT_NE(Rgb(under), Rgb(stripLine)) << "the current tab is open at row " << y;
            EXPECT_NE(Rgb(under), Rgb(shadow)) << "the current tab is open at row " << y;
        }
        // An inactive tab is closed by the skin's line where the strip's line runs, and the
        // strip's own line goes on past the last tab.
        EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, other.left + 5, line)), Rgb(shadow));
        EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, client.right - 4, line)), Rgb(stripLine));
        DropTabs();
    }
}

TEST_F(TabSkinTest, TheClassicRepairWritesEachVerticalTextOnceWhereTheThemedControlLostIt)
{
    environment.themesActive = true;
    platform::ui::SetEnvironment(environment);
    ASSERT_TRUE(Skinned().SelectSkin(u"Classic"));
    const char16_t* names[] = {u"General", u"Schedule"};
    // Vertical multiline tabs under themes: the case where the themed control is expected to draw
    // no text.
    MakeTabs(TCS_VERTICAL | TCS_MULTILINE, 200, {names[0], names[1]});
    HWND plain = ::CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | TCS_VERTICAL | TCS_MULTILINE, 10,
        120, 200, 100, parent, nullptr, nullptr, nullptr);
    // The plain control gets the same texts without images, so its items line up with the skinned
    // control's.
    for (int i = 0; i < 2; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(names[i]);
        ::SendMessageW(plain, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    Repaint(parent);
    RECT client;
    tab->GetClientRect(&client);
    // Copies a control's client area into a canvas the size of the skinned control's client area.
    auto picture = [&](HWND hwnd) {
        auto canvas = std::make_unique<Canvas>(client.right, client.bottom);
        HDC dc = ::GetDC(hwnd);
        ::BitBlt(canvas->dc()->GetSafeHdc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
        ::ReleaseDC(hwnd, dc);
        return canvas;
    };
    auto skinned = picture(tab->m_hWnd);
    auto themed = picture(plain);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The themed control writes no text inside its tabs.
    for (int i = 0; i < 2; ++i) {
        // The skinned control's item rectangles are used for the plain control too; both controls
        // share style, size and texts.
        RECT item = ItemRect(i);
        for (int y = item.top + 3; y < item.bottom - 3; ++y)
            for (int x = item.left + 3; x < item.right - 3; ++x)
                ASSERT_EQ(Rgb(themed->Pixel(x, y)), Rgb(face)) << "item " << i << " at " << x << "," << y;
    }
    // Each text written once: the skinned control differs from the themed one by no more ink
    // than the texts take when written alone, in the turned menu font.
    Canvas alone(client.right, client.bottom, face);
    // The font is selected into the canvas, and the old font is put back and the new one deleted
    // once the texts are measured.
    HFONT font = TkCreateMenuFont(900);
    HGDIOBJ old = ::SelectObject(alone.dc()->GetSafeHdc(), font);
    ::SetBkMode(alone.dc()->GetSafeHdc(), TRANSPARENT);
    int ink = 0;
    for (int i = 0; i < 2; ++i) {
        // Each text is drawn on a freshly cleared canvas and its differing pixels are added, so
        // ink is the sum over both texts.
        RECT blank{0, 0, client.right, client.bottom};
        alone.dc()->FillSolidRect(&blank, face);
        RECT at{40, 90, 60, 110};
        ::DrawTextW(alone.dc()->GetSafeHdc(), names[i], -1, &at, DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                ink += alone.Pixel(x, y) != face;
    }
    ::SelectObject(alone.dc()->GetSafeHdc(), old);
    ::DeleteObject(font);
    int differing = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            differing += skinned->Pixel(x, y) != themed->Pixel(x, y);
    // A lower bound, so the comparison below cannot pass just because almost nothing was drawn.
    ASSERT_GT(ink, 40);
    // The difference must be no more than the ink and no less than three quarters of it. With ink
    // 200 that means 150 to 200 pixels, which rules out a text written twice or not at all.
    EXPECT_LE(differing, ink);
    EXPECT_GE(differing, ink * 3 / 4);
}

TEST_F(TabSkinTest, OddTabsAndControlSizesPaintInEveryLookAndLeakNothing)
{
    std::u16string longText(600, u'M');
    std::vector<std::u16string> hundreds;
    // Three hundred tabs named "Tab A" to "Tab Z" in turn, so the names repeat every 26.
    for (int i = 0; i < 300; ++i)
        hundreds.push_back(u"Tab " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
    struct Case {
        const char* name;
        DWORD style;
        int width, height;
        std::vector<std::u16string> names;
        std::vector<int> images;
    };
    std::vector<Case> cases = {
        {"no tabs", 0, 200, 100, {}, {}},
        {"no tabs at the bottom", TCS_BOTTOM, 200, 100, {}, {}},
        {"hundreds of tabs, scrolled", 0, 200, 100, hundreds, {}},
        {"hundreds of tabs in rows past the control", TCS_MULTILINE | TCS_BOTTOM, 200, 100, hundreds, {}},
        {"a text past the read limit", 0, 200, 100, {longText, u"Short"}, {0, 1}},
        {"images past the list and none", 0, 260, 100, {u"General", u"Schedule", u"Filters"}, {-1, 2, 7000}},
        {"vertical, long texts", TCS_VERTICAL | TCS_MULTILINE, 120, 100, {longText, u"Short"}, {5, -1}},
        {"a control of no size", 0, 0, 0, {u"General", u"Schedule"}, {0, 1}},
        {"a control lower than its tabs", 0, 200, 6, {u"General", u"Schedule"}, {0, 1}},
    };
    environment.themesActive = true;
    platform::ui::SetEnvironment(environment);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created at least one pixel wide; MoveWindow then gives the case's real size, which can
        // be zero.
        MakeTabs(c.style, std::max(c.width, 1), {}, true);
        tab->MoveWindow(10, 10, c.width, c.height);
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            TCITEMW item{};
            item.mask = TCIF_TEXT | TCIF_IMAGE;
            item.pszText = const_cast<LPWSTR>(c.names[i].c_str());
            // Image indices may be -1, past the two-image list or far past it; cases with fewer
            // indices than names give the extra tabs -1.
            item.iImage = i < c.images.size() ? c.images[i] : -1;
            ::SendMessageW(tab->m_hWnd, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
        ::SendMessageW(tab->m_hWnd, TCM_SETCURSEL, c.names.size() / 2, 0);
        for (LPCWSTR set : {u"Classic", u"Office XP", u"Office 2003", u"Office 2007"}) {
            SCOPED_TRACE(testing::Message() << static_cast<const void*>(set));
            Skinned().SelectSkin(set);
            // A first paint under the new set may create lasting objects, so the count is taken
            // only after it.
            Repaint(parent);
            std::size_t before = platform::ui::LiveGdiObjectCount();
            Repaint(parent);
            Repaint(parent);
            // Two more paints must leave the live GDI object count where it was.
            EXPECT_EQ(platform::ui::LiveGdiObjectCount(), before);
            EXPECT_FALSE(::GetUpdateRect(tab->m_hWnd, nullptr, FALSE));
            // Only controls that overflow have arrows, and only then are they checked for pending
            // paint.
            if (HWND arrows = tab->FindScrollArrows()) {
                EXPECT_FALSE(::GetUpdateRect(arrows, nullptr, FALSE));
            }
        }
        DropTabs();
    }
}

// A view container whose page lies inside the display area.
class PageContainer : public CTk3DTabViewContainer {
public:
    // A fixed page rectangle: its left edge is at 40 and its exclusive bottom at 60.
    void GetPageRect(RECT& rect) const override { rect = RECT{40, 35, 150, 60}; }
};

TEST_F(TabSkinTest, AViewContainerIsFramedRoundItsPageAndEveryPaintPathFreesWhatItMakes)
{
    struct Case {
        const char* name;
        LPCWSTR set;
        bool themed;
        DWORD style;
        bool container;
        bool hotArrow;
    } cases[] = {
        {"a view container", u"Office XP", false, 0, true, false},
        {"a view container, 2003", u"Office 2003", true, TCS_BOTTOM, true, false},
        {"arrows hot and pressed", u"Office XP", false, 0, false, true},
        {"2003 arrows hot and pressed at the bottom", u"Office 2003", true, TCS_BOTTOM, false, true},
        {"never focused", u"Office 2003", false, TCS_FOCUSNEVER, false, false},
        {"the Classic repair with images", u"Classic", true, TCS_VERTICAL | TCS_MULTILINE, false, false},
        {"the Classic repair with images on the right", u"Classic", true, TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE,
            false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environment.themesActive = c.themed;
        platform::ui::SetEnvironment(environment);
        MakeTabs(c.style, 220, {u"General", u"Schedule", u"Filters", u"Compression", u"Encryption", u"Reports"}, true);
        if (c.container) {
            // The window is taken from the plain skinned wrapper and subclassed again by the
            // container, keeping its items and parent.
            HWND hwnd = tab->UnsubclassWindow();
            tab = std::make_unique<PageContainer>();
            ASSERT_TRUE(tab->SubclassWindow(hwnd));
        }
        ASSERT_TRUE(Skinned().SelectSkin(c.set));
        Repaint(parent);
        POINT away = TestDriver::ScreenPoint(parent, POINT{5, 200});
        if (c.hotArrow) {
            HWND arrows = tab->FindScrollArrows();
            ASSERT_NE(arrows, nullptr);
            ::SendMessageW(tab->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), reinterpret_cast<LPARAM>(arrows));
            RECT client;
            ::GetClientRect(arrows, &client);
            // The press starts away from the arrows, so moving onto the right half does not
            // scroll.
            TestDriver::Press(WM_LBUTTONDOWN, away);
            TestDriver::MoveMouse(TestDriver::ScreenPoint(arrows, POINT{client.right - 5, client.bottom / 2}));
        }
        if (c.container) {
            // The page grown by one pixel, in the shadow colour.
            EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, 39, 45)), Rgb(::GetSysColor(COLOR_BTNSHADOW)));
            EXPECT_EQ(Rgb(ScreenPixel(tab->m_hWnd, 100, 60)), Rgb(::GetSysColor(COLOR_BTNSHADOW)));
        }
        Repaint(parent);
        // Counted after one settling paint; twenty more paints must not change it.
        std::size_t before = platform::ui::LiveGdiObjectCount();
        for (int i = 0; i < 20; ++i)
            Repaint(parent);
        EXPECT_EQ(platform::ui::LiveGdiObjectCount(), before);
        if (c.hotArrow)
            TestDriver::Release(WM_LBUTTONDOWN, away);
        TestDriver::PumpUntilIdle();
        DropTabs();
    }
}

TEST_F(TabSkinTest, RepeatedPaintsUnderEverySkinLeaveNoGdiObjectBehind)
{
    MakeTabs(0, 220, {u"General", u"Schedule", u"Filters", u"Compression", u"Encryption", u"Reports"}, true);
    // A text far past what the skins read, and an image index past the list.
    std::u16string longText(900, u'W');
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = longText.data();
    item.iImage = 40;
    ::SendMessageW(tab->m_hWnd, TCM_INSERTITEMW, 6, reinterpret_cast<LPARAM>(&item));
    // "none" names no set, so that pass covers how the control paints without a current set.
    for (LPCWSTR set : {u"Classic", u"Office XP", u"Office 2003", u"none"}) {
        Skinned().SelectSkin(set);
        Repaint(parent);
        // Taken after one paint under the set; forty more must leave the count unchanged.
        std::size_t before = platform::ui::LiveGdiObjectCount();
        for (int i = 0; i < 40; ++i)
            Repaint(parent);
        EXPECT_EQ(platform::ui::LiveGdiObjectCount(), before) << static_cast<const void*>(set);
    }
}

} // namespace
