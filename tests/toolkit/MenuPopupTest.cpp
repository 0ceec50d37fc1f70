// The popup windows of a tracked bitmap menu under each look: their records, the swallowed
// erase, the room for the shadow and its darkening of what lies behind, the printed picture,
// popups at the screen's edge or taller than it, and a popup hanging from a menu-bar button.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Rectangles.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowSurfaces.h"
#include "tests/support/SnapshotReference.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "tests/toolkit/SkinnedTestApplication.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "tests/toolkit/data/ToolbarIds.h"
#include "toolkit/BitmapMenu.h"
#include "toolkit/ColourMath.h"
#include "toolkit/MenuBar.h"
#include "toolkit/MenuBarButtonWnd.h"
#include "toolkit/MenuShadow.h"
#include "toolkit/MenuSkins.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinXP.h"
#include "toolkit/SkinnedApp.h"

namespace {

using platform::ui::TestDriver;
using skintest::Look;
using skintest::Looks;
using skintest::Rgb;

constexpr COLORREF Grey = RGB(128, 128, 128);

// The fixture menu: every kind of item a skin draws, with a sub-menu.
using TaskMenu = skinapp::AppMenu;

class MenuPopupTest : public bartest::ToolbarTest {
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
        images = skintest::TwoImages();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(IDR_TEST_MENU));
        frame->ShowWindow(SW_SHOW);
        frame->MoveWindow(20, 20, 420, 260);
        // The menus' owner enables every item: a frame would disable commands it cannot route.
        ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
        TestDriver::PumpUntilIdle();
    }
    void TearDown() override
    {
        if (barMenu)
            ::DestroyMenu(barMenu);
        owner.DestroyWindow();
        ImageList_Destroy(images);
        ToolbarTest::TearDown();
    }
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<CTkSkinnedApp>(); }
    CTkSkinnedApp& Skinned() { return static_cast<CTkSkinnedApp&>(*app); }
    void Select(const Look& look)
    {
        ASSERT_TRUE(skintest::SelectLook(Skinned(), environment, look));
    }
    // The whole screen in one colour, with nothing in front of where the popups open.
    void GreyScreen()
    {
        frame->MoveWindow(20, 20, 300, 200);
        TestDriver::PumpUntilIdle();
        HDC screen = ::GetDC(nullptr);
        SIZE size = platform::ui::ScreenSize();
        RECT all{0, 0, size.cx, size.cy};
        HBRUSH grey = ::CreateSolidBrush(Grey);
        ::FillRect(screen, &all, grey);
        ::DeleteObject(grey);
        ::ReleaseDC(nullptr, screen);
    }
    // Tracks the menu, running `step` with its newest popup once the loop waits, then closing
    // it (unless the step leaves that to a step of its own).
    void Track(CTkBitmapMenu& menu, POINT at, const std::function<void(HWND)>& step, const RECT* button = nullptr,
        bool close = true)
    {
        // The step runs inside the menu's modal loop. `open.back()` is the newest popup, which is
        // the top-level one when no sub-menu has been opened.
        TestDriver::QueueModalStep([&, close](HWND) {
            std::vector<HWND> open = TestDriver::OpenMenus();
            ASSERT_FALSE(open.empty());
            step(open.back());
            // A step that stopped on a failure closes the menu, or the loop would wait for ever.
            if (close || HasFatalFailure())
                EndMenu();
        });
        // With TPM_RETURNCMD the chosen command comes back as the return value rather than being
        // sent to the owner; the value is dropped here. `button` is forwarded unchanged and is
        // null for a popup that does not hang from a button.
        menu.TrackPopupMenu(TPM_RETURNCMD, at.x, at.y, &owner, button);
    }
    // The popup's picture as WM_PRINT draws it.
    static std::vector<COLORREF> Printed(HWND popup, int& width, int& height)
    {
        // The size comes from the window rectangle, not the client, so the bitmap also covers the
        // frame. In the Office looks it covers the 4-pixel shadow room too.
        RECT rect = TestDriver::ScreenRect(popup);
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
        HDC screen = ::GetDC(nullptr);
        HDC dc = ::CreateCompatibleDC(screen);
        // The bitmap is made compatible with the screen DC and not with the memory DC, because a
        // memory DC's compatible bitmap is monochrome until something else is selected into it.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
        ::ReleaseDC(nullptr, screen);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        ::SendMessageW(popup, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
        // Pixels are stored row by row, so the pixel at (x, y) sits at index y * width + x. Each
        // is masked to its low 24 bits so that comparisons see only the colour.
        std::vector<COLORREF> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(::GetPixel(dc, x, y) & 0xFFFFFF);
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        return pixels;
    }
    static COLORREF ScreenPixel(const platform::ui::DibSurface& screen, int x, int y)
    {
        // The same 24-bit mask as in Printed, so screen and printed pixels compare alike.
        return platform::ui::ColorFromPixel(screen.At(x, y)) & 0xFFFFFF;
    }

    // A menu bar on the frame with two drop-down buttons, "&Task" and "&Help".
    std::unique_ptr<CTkMenuBar> MakeMenuBar()
    {
        // The handle is kept in the fixture so that TearDown destroys it; the bar is only given
        // the handle.
        barMenu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_TEST_MENU));
        auto bar = std::make_unique<CTkMenuBar>();
        EXPECT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 300));
        bar->SetMenu(barMenu);
        // The texts for the Classic look, which shows the control's own buttons.
        bar->SendMessage(TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(u"Task\0Help\0"));
        // The buttons start zeroed. Their command ids are 1 and 2, and iString indexes the two
        // strings just added, 0 for "Task" and 1 for "Help".
        TBBUTTON buttons[2]{};
        for (int i = 0; i < 2; ++i) {
            buttons[i].idCommand = i + 1;
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = TBSTYLE_DROPDOWN;
            buttons[i].iString = i;
        }
        bar->SendMessage(TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons));
        // Clearing the extended styles drops TBSTYLE_EX_DRAWDDARROWS, so each drop-down button is
        // one part with no separate arrow section.
        bar->SendMessage(TB_SETEXTENDEDSTYLE, 0, 0);
        // 44 x 22 buttons, the same size as the button rectangles used in
        // TheEdgeSharedWithTheButtonIsOpenOnEachSide, for example {200, 100, 244, 122}.
        bar->SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(44, 22));
        // A 400 x 24 strip at the top of the frame, two pixels taller than its buttons.
        bar->MoveWindow(0, 0, 400, 24);
        return bar;
    }

    // Two-image list from skintest::TwoImages, made in SetUp and destroyed in TearDown; every
    // TaskMenu in these tests draws from it.
    HIMAGELIST images = nullptr;
    // Created with new and shown in SetUp; its LoadFrame and move both happen before any test body
    // runs.
    CMDIFrameWnd* frame = nullptr;
    // Hidden 1 x 1 popup used as the owner of every tracked menu, and destroyed in TearDown.
    CWnd owner;
    // Null unless MakeMenuBar ran; TearDown destroys it only when it is set.
    HMENU barMenu = nullptr;
};

TEST_F(MenuPopupTest, OfficePopupsAreRecordedWidenedAndKeepTheirBackgroundClassicPassesAllOn)
{
    // `office` is true for every look except the one named "classic". `xp` is null whenever the
    // current menu skin is not a CTkMenuSkinXP, and the remembered-position checks are then
    // skipped.
    for (const Look& look : Looks) {
        SCOPED_TRACE(look.name);
        Select(look);
        bool office = std::string(look.name) != "classic";
        auto* xp = dynamic_cast<CTkMenuSkinXP*>(Skinned().GetCurrentSkin()->GetMenuSkin());
        TaskMenu menu(images);
        EXPECT_TRUE(menu.IsKindOf(RUNTIME_CLASS(CTkBitmapMenu)));
        EXPECT_TRUE(menu.recent.IsKindOf(RUNTIME_CLASS(CMenu)));
        Track(menu, POINT{500, 200}, [&](HWND popup) {
            EXPECT_EQ(CTkBitmapMenu::GetTrackedMenu(), &menu);
            auto& popups = menu.GetMenuRecord().popups;
            // Classic keeps no popup record. An Office look keeps exactly one, for the very popup
            // the step was handed.
            ASSERT_EQ(popups.size(), office ? 1u : 0u);
            if (office) {
                EXPECT_EQ(popups.front().hwnd, popup);
            }
            // Office: the erase is swallowed; Classic: the window's own erase answers.
            HDC dc = ::GetDC(popup);
            // WM_ERASEBKGND returns nonzero when the background was erased. Office returns 0, so
            // the system's erase never paints over what the skin draws.
            EXPECT_EQ(::SendMessageW(popup, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), office ? 0 : 1);
            ::ReleaseDC(popup, dc);
            // Office: 4 more pixels right and below than the 3-pixel frame, kept out of the client.
            RECT window = TestDriver::ScreenRect(popup), client{};
            ::GetClientRect(popup, &client);
            // Classic: 3 + 3 frame pixels, giving 6. Office: 3 + 3 + 4 shadow pixels on the right,
            // giving 10. The same holds for the height, with the shadow below.
            EXPECT_EQ(window.right - window.left - client.right, office ? 10 : 6);
            EXPECT_EQ(window.bottom - window.top - client.bottom, office ? 10 : 6);
            if (xp) {
                EXPECT_EQ(xp->RememberedPositionCount(), 1u);
            }
            int width = 0, height = 0;
            std::vector<COLORREF> printed = Printed(popup, width, height);
            if (!office) {
                // The system's own raised frame.
                EXPECT_EQ(Rgb(printed[static_cast<std::size_t>(width) + width / 2]), Rgb(GetSysColor(COLOR_3DHILIGHT)));
            } else {
                // The printed border is the shadow colour; the frame's top row past the corner too.
                EXPECT_EQ(Rgb(printed[static_cast<std::size_t>(width / 2)]), Rgb(GetSysColor(COLOR_BTNSHADOW)));
                // Row height - 5 is the frame's bottom row, since the last 4 rows are shadow room.
                // Column 10 lies past the corner. For a height of 100 this is row 95.
                EXPECT_EQ(Rgb(printed[static_cast<std::size_t>(height - 5) * width + 10]), Rgb(GetSysColor(COLOR_BTNSHADOW)));
            }
        });
        // Once TrackPopupMenu returns, nothing is tracked or subclassed and the record list is
        // empty.
        EXPECT_EQ(CTkBitmapMenu::GetTrackedMenu(), nullptr);
        EXPECT_EQ(CTkBitmapMenu::SubclassedPopupCount(), 0u);
        EXPECT_TRUE(menu.GetMenuRecord().popups.empty());
        // Destroyed popups leave no remembered position behind, however many open.
        if (xp) {
            EXPECT_EQ(xp->RememberedPositionCount(), 0u);
            // Each of the 20 menus is opened at a slightly different x and closed by Track's
            // default. The count coming back to 0 shows positions go with their popups.
            for (int i = 0; i < 20; ++i)
                Track(menu, POINT{100 + i, 300}, [](HWND) {});
            EXPECT_EQ(xp->RememberedPositionCount(), 0u);
        }
    }
}

TEST_F(MenuPopupTest, ASubMenuGetsItsOwnRecordNewestFirst)
{
    Select(Looks[1]);
    GreyScreen();
    TaskMenu menu(images);
    std::vector<HWND> seen;
    // close is false because the nested step below ends the menu itself, after the sub-menu has
    // opened.
    Track(menu, POINT{300, 150}, [&](HWND) {
        // The sub-menu item is the seventh; the right arrow opens it.
        for (int i = 0; i < 6; ++i)
            TestDriver::PressKey(VK_DOWN);
        // The keys are handled by the running loop. The nested step runs only when the loop next
        // waits, so by then the sub-menu is open.
        TestDriver::PressKey(VK_RIGHT);
        TestDriver::QueueModalStep([&](HWND) {
            // EndMenu comes first so that a failing ASSERT below, which returns early, still ends
            // the loop. The checks expect both popups still listed after the call.
            EndMenu();
            std::vector<HWND> open = TestDriver::OpenMenus();
            // Copied before any assertion, so that the outer EXPECT can tell whether this step ran
            // at all.
            seen = open;
            ASSERT_EQ(open.size(), 2u);
            auto& popups = menu.GetMenuRecord().popups;
            ASSERT_EQ(popups.size(), 2u);
            // Records are newest first: front is the sub-menu, the last popup opened, and back is
            // the top-level popup.
            EXPECT_EQ(popups.front().hwnd, open.back());
            EXPECT_EQ(popups.back().hwnd, open.front());
            // The sub-menu's shadow falls on its parent.
            RECT parent = TestDriver::ScreenRect(open.front()), child = TestDriver::ScreenRect(open.back());
            RECT area{};
            ::UnionRect(&area, &parent, &child);
            testsupport::ExpectSameAsReference(*skintest::ScreenArea(area), "toolkit", "menu-popup-officexp-submenu");
        });
    }, nullptr, false);
    // `seen` stays empty if the nested step never ran, which happens when the right arrow opened
    // nothing.
    EXPECT_FALSE(seen.empty()) << "the sub-menu opened";
}

TEST_F(MenuPopupTest, TheShadowDarkensAUniformGreyByColumnAndStaysTheSameOnRepaints)
{
    // The two looks whose popups have a shadow, each drawn over the uniform grey.
    for (const Look& look : {Looks[1], Looks[3]}) {
        SCOPED_TRACE(look.name);
        Select(look);
        GreyScreen();
        TaskMenu menu(images);
        Track(menu, POINT{500, 300}, [&](HWND popup) {
            RECT window = TestDriver::ScreenRect(popup);
            int width = window.right - window.left, height = window.bottom - window.top;
            auto first = platform::ui::ComposeScreen();
            // The right strip, column j from the outside in.
            for (int j = 1; j <= 4; ++j) {
                // j = 1 is the outermost column of the right strip and j = 4 the innermost, next
                // to the frame.
                int x = window.right - j;
                for (int y = 0; y < 4; ++y)
                    EXPECT_EQ(Rgb(ScreenPixel(*first, x, window.top + y)), Rgb(Grey)) << "top rows kept";
                for (int row = 4; row < 8; ++row)
                    EXPECT_EQ(Rgb(ScreenPixel(*first, x, window.top + row)), Rgb(TkDarkenColor(Grey, 3 * j * (row - 3))));
                // Halfway down the strip the darkening is 15 per column: 15 for j = 1 up to 60 for
                // j = 4.
                EXPECT_EQ(Rgb(ScreenPixel(*first, x, window.top + height / 2)), Rgb(TkDarkenColor(Grey, 15 * j)))
                    << "column " << j;
                // The bottom end ramps down the same way. For j = 4 and up = 4 the darkening is
                // 48.
                for (int up = 1; up <= 4; ++up)
                    EXPECT_EQ(Rgb(ScreenPixel(*first, x, window.bottom - up)), Rgb(TkDarkenColor(Grey, 3 * j * up)));
            }
            // The bottom strip the same way along x.
            for (int i = 1; i <= 4; ++i) {
                int y = window.bottom - i;
                // The bottom strip's first 4 columns, under the popup's left edge, stay grey.
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(Rgb(ScreenPixel(*first, window.left + x, y)), Rgb(Grey));
                // Column 6 is 3 columns into the ramp, so row i darkens by 9 * i. For i = 1 that
                // is 9.
                EXPECT_EQ(Rgb(ScreenPixel(*first, window.left + 6, y)), Rgb(TkDarkenColor(Grey, 3 * i * 3)));
                EXPECT_EQ(Rgb(ScreenPixel(*first, window.left + width / 2, y)), Rgb(TkDarkenColor(Grey, 15 * i)));
            }
            // Outside the window nothing changes.
            EXPECT_EQ(Rgb(ScreenPixel(*first, window.right, window.top + height / 2)), Rgb(Grey));
            EXPECT_EQ(Rgb(ScreenPixel(*first, window.left + width / 2, window.bottom)), Rgb(Grey));
            // Repaints darken the saved background, not their own shadow; the printed picture agrees.
            for (int i = 0; i < 3; ++i) {
                ::SendMessageW(popup, WM_NCPAINT, 1, 0);
                ::RedrawWindow(popup, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
            }
            auto again = platform::ui::ComposeScreen();
            int printedWidth = 0, printedHeight = 0;
            std::vector<COLORREF> printed = Printed(popup, printedWidth, printedHeight);
            for (int y = window.top; y < window.bottom; ++y)
                for (int x = window.left; x < window.right; ++x) {
                    ASSERT_EQ(ScreenPixel(*again, x, y), ScreenPixel(*first, x, y)) << x << "," << y;
                    // The printed border is the shadow colour, the painted one the look's.
                    bool inFrame = x < window.right - 4 && y < window.bottom - 4;
                    // Only those border lines may differ between print and screen; every other
                    // printed pixel, shadow included, must match the screen.
                    if (inFrame && (x == window.left || y == window.top || x == window.right - 5 || y == window.bottom - 5))
                        continue;
                    ASSERT_EQ(Rgb(printed[static_cast<std::size_t>(y - window.top) * printedWidth + (x - window.left)]),
                        Rgb(ScreenPixel(*first, x, y)))
                        << x << "," << y;
                }
        });
    }
}

TEST_F(MenuPopupTest, APopupAtTheScreensEdgeNeitherReadsNorDarkensPixelsOffTheScreen)
{
    Select(Looks[1]);
    GreyScreen();
    SIZE screen = platform::ui::ScreenSize();
    TaskMenu menu(images);
    // Anchored 2 pixels inside the bottom-right corner, so the popup and its shadow room reach
    // past both screen edges.
    Track(menu, POINT{screen.cx - 2, screen.cy - 2}, [&](HWND popup) {
        RECT window = TestDriver::ScreenRect(popup);
        // Placed for its size without the shadow: part of the shadow's room lies off the screen.
        EXPECT_GT(window.right, screen.cx);
        EXPECT_GT(window.bottom, screen.cy);
        // `saved` says the popup kept the background under its shadow strips.
        const TkPopupRecord* record = menu.FindPopupRecord(popup);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->saved);
        // Exactly the strip pixels off the screen are marked unread.
        int width = window.right - window.left, height = window.bottom - window.top;
        long off = 0;
        // Adds 1 for each strip pixel that lies right of or below the screen.
        auto count = [&](int x, int y) { off += window.left + x >= screen.cx || window.top + y >= screen.cy; };
        // The right strip: 4 columns at full height.
        for (int y = 0; y < height; ++y)
            for (int x = width - 4; x < width; ++x)
                count(x, y);
        // The bottom strip, without the 4 corner columns that the right strip already counted.
        for (int y = height - 4; y < height; ++y)
            for (int x = 0; x < width - 4; ++x)
                count(x, y);
        // One stored pixel per strip pixel. For a 120 x 200 window that is 800 + 464 = 1264.
        ASSERT_EQ(record->pixels.size(), static_cast<std::size_t>(4 * height + 4 * (width - 4)));
        EXPECT_GT(off, 0);
        // 0xFF000000 marks a pixel that was not read because it lies off the screen. Their count
        // must equal `off`.
        EXPECT_EQ(std::count(record->pixels.begin(), record->pixels.end(), 0xFF000000u), off);
        // The frame's corner is drawn, the shadow in view darkened, the screen beside untouched.
        auto shown = platform::ui::ComposeScreen();
        auto* xp = dynamic_cast<CTkSkinXP*>(Skinned().GetCurrentSkin());
        ASSERT_NE(xp, nullptr);
        // (right - 5, bottom - 5) is the frame's bottom-right corner.
        EXPECT_EQ(Rgb(ScreenPixel(*shown, window.right - 5, window.bottom - 5)), Rgb(xp->GetMenuBorderColor()));
        // Column right - 4 is the innermost shadow column, and halfway down it darkens by 15 * 4 =
        // 60.
        EXPECT_EQ(Rgb(ScreenPixel(*shown, window.right - 4, window.top + height / 2)), Rgb(TkDarkenColor(Grey, 60)));
        // A screen pixel just left of the popup on the last row is left grey.
        EXPECT_EQ(Rgb(ScreenPixel(*shown, window.left - 1, screen.cy - 1)), Rgb(Grey));
    });
    // Half off the right edge only: the bottom strip in view is read and darkened.
    Track(menu, POINT{screen.cx - 2, 300}, [&](HWND popup) {
        RECT window = TestDriver::ScreenRect(popup);
        auto shown = platform::ui::ComposeScreen();
        // The middle of the popup without its right strip. Row bottom - 1 is the outermost shadow
        // row, darkened by 15 * 1; the row below it stays grey.
        int middle = (window.left + window.right - 4) / 2;
        EXPECT_EQ(Rgb(ScreenPixel(*shown, middle, window.bottom - 1)), Rgb(TkDarkenColor(Grey, 15)));
        EXPECT_EQ(Rgb(ScreenPixel(*shown, middle, window.bottom)), Rgb(Grey));
    });
}

TEST_F(MenuPopupTest, LongTextsAndPopupsTallerThanTheScreenStayInBounds)
{
    SIZE screen = platform::ui::ScreenSize();
    for (const Look& look : Looks) {
        SCOPED_TRACE(look.name);
        Select(look);
        CTkBitmapMenu menu;
        menu.SetImageList(images);
        // 600 characters of text and a 520-character accelerator after the tab, so both columns
        // are far wider than usual.
        std::u16string longText(600, u'W');
        std::u16string longAccelerator = u"x\t" + std::u16string(520, u'M');
        menu.AppendItem(1, longText.c_str(), 0);
        menu.AppendItem(2, longAccelerator.c_str());
        // Sixty more items make the popup taller than the screen.
        for (int i = 0; i < 60; ++i)
            // Images -1, in the list, and past its end.
            menu.AppendItem(static_cast<UINT>(10 + i), u"Item", i % 4 - 1, i % 2 ? TKMS_RARE : 0);
        Track(menu, POINT{10, 10}, [&](HWND popup) {
            RECT window = TestDriver::ScreenRect(popup);
            // Width may exceed the screen by no more than the 10 pixels of frame and shadow room.
            EXPECT_LE(window.right - window.left, screen.cx + 10);
            // The popup's height is not cut to the screen.
            EXPECT_GT(window.bottom - window.top, screen.cy);
            int width = 0, height = 0;
            std::vector<COLORREF> printed = Printed(popup, width, height);
            // The printed buffer has exactly one pixel per window pixel.
            EXPECT_EQ(printed.size(), static_cast<std::size_t>(width) * height);
        });
    }
}

TEST_F(MenuPopupTest, PrintingDispatchesPendingPaintsAndKeepsOtherMessages)
{
    Select(Looks[2]);
    TaskMenu menu(images);
    bool closedByKey = true;
    // The menu is tracked directly rather than through Track, so this step can queue its own
    // follow-up step.
    TestDriver::QueueModalStep([&](HWND) {
        HWND popup = TestDriver::OpenMenus().back();
        ::InvalidateRect(frame->GetSafeHwnd(), nullptr, TRUE);
        // An Escape key-down waits in the input queue while the popup is printed.
        TestDriver::KeyDown(VK_ESCAPE);
        int width = 0, height = 0;
        Printed(popup, width, height);
        RECT update{};
        // The print must have dispatched the frame's pending paint.
        EXPECT_FALSE(::GetUpdateRect(frame->GetSafeHwnd(), &update, FALSE)) << "the frame's paint was dispatched";
        TestDriver::KeyUp(VK_ESCAPE);
        // Had the key been dropped, the menu would still be open at the next step.
        TestDriver::QueueModalStep([&](HWND) {
            closedByKey = false;
            EndMenu();
        });
    });
    menu.TrackPopupMenu(TPM_RETURNCMD, 200, 200, &owner);
    EXPECT_TRUE(closedByKey);
    // Lets any leftover messages run before the next test.
    TestDriver::PumpUntilIdle();
}

TEST_F(MenuPopupTest, PaintsAndPrintsLeaveNoGdiObjectBehind)
{
    auto bar = MakeMenuBar();
    for (const Look& look : Looks) {
        SCOPED_TRACE(look.name);
        Select(look);
        CTkMenuBarButtonWnd button;
        // A button window for the bar's first button, with its popup below, so the button's
        // painting is counted too.
        ASSERT_TRUE(button.Open(bar.get(), 0, CTkMenuBarButtonWnd::PopupBelow));
        TaskMenu menu(images);
        Track(menu, POINT{300, 200}, [&](HWND popup) {
            HDC screen = ::GetDC(nullptr);
            HDC dc = ::CreateCompatibleDC(screen);
            HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, 400);
            ::ReleaseDC(nullptr, screen);
            HGDIOBJ old = ::SelectObject(dc, bitmap);
            // One round repaints the button, then the popup's frame and client, then prints the
            // popup into the memory bitmap.
            auto paint = [&] {
                ::RedrawWindow(button.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                ::SendMessageW(popup, WM_NCPAINT, 1, 0);
                ::RedrawWindow(popup, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                ::SendMessageW(popup, WM_PRINT, reinterpret_cast<WPARAM>(dc), PRF_NONCLIENT | PRF_CLIENT);
            };
            // A first round before counting, so that objects created once and then kept are
            // already in `before`.
            paint();
            std::size_t before = platform::ui::LiveGdiObjectCount();
            // 1000 rounds, so an object kept per round would show as a difference of 1000.
            for (int i = 0; i < 1000; ++i)
                paint();
            EXPECT_EQ(platform::ui::LiveGdiObjectCount(), before);
            ::SelectObject(dc, old);
            ::DeleteObject(bitmap);
            ::DeleteDC(dc);
        });
        // Each look gets its own button window; it is destroyed before the next look is selected.
        button.DestroyWindow();
    }
}

// A menu bar whose first button has its popup open, as a person sees it.
TEST_F(MenuPopupTest, APopupOpenedFromAMenuBarButtonInEachLook)
{
    // The frame's own menu bar gives way to the toolkit's.
    ::SetMenu(frame->GetSafeHwnd(), nullptr);
    auto bar = MakeMenuBar();
    for (const Look& look : Looks) {
        SCOPED_TRACE(look.name);
        Select(look);
        GreyScreen();
        // Redraws the bar in the newly selected look over the grey before the button opens.
        bar->Invalidate();
        TestDriver::PumpUntilIdle();
        CTkMenuBarButtonWnd button;
        ASSERT_TRUE(button.Open(bar.get(), 0, CTkMenuBarButtonWnd::PopupBelow));
        TestDriver::PumpUntilIdle();
        // The button's rectangle in screen coordinates, since it is compared below with the
        // popup's screen rectangle.
        RECT opener = button.GetButtonRect();
        TaskMenu menu(images);
        Track(
            menu, POINT{opener.left, opener.bottom},
            [&](HWND popup) {
                RECT window = TestDriver::ScreenRect(popup);
                EXPECT_EQ(window.top, opener.bottom) << "the popup hangs from the button";
                // The second item under the mouse: selected.
                auto items = TestDriver::MenuItems(popup);
                ASSERT_GT(items.size(), 2u);
                // Moves the mouse to the middle of the second item so that it is shown selected.
                TestDriver::MoveMouse(POINT{(items[1].screen.left + items[1].screen.right) / 2,
                    (items[1].screen.top + items[1].screen.bottom) / 2});
                // Runs once the loop has handled the mouse move. `window` is copied because the
                // enclosing step has returned by then.
                TestDriver::QueueModalStep([&, window](HWND) {
                EndMenu();
                auto shown = platform::ui::ComposeScreen();
                // The button and the popup with its shadow, plus 8 pixels around them, compared
                // with a stored picture per look.
                RECT area{opener.left - 8, opener.top - 8, window.right + 8, window.bottom + 8};
                auto picture = skintest::ScreenArea(area);
                testsupport::ExpectSameAsReference(*picture, "toolkit", std::string("menu-popup-") + look.name + "-open");
                if (std::string(look.name) != "classic") {
                    // The shared edge is not the border colour: button and popup are one shape.
                    int middle = (opener.left + opener.right) / 2;
                    // The popup's top row under the middle of the button is not the system shadow
                    // colour, since that edge is left open.
                    EXPECT_NE(Rgb(ScreenPixel(*shown, middle, window.top)), Rgb(GetSysColor(COLOR_BTNSHADOW)));
                }
                });
            },
            &opener, false);
        button.DestroyWindow();
    }
    // The bar is destroyed here, within the test body.
    bar.reset();
}

TEST_F(MenuPopupTest, TheButtonFrameIsOpenTowardsThePopupWithItsShadowBeside)
{
    auto bar = MakeMenuBar();
    struct Case {
        UINT side;
        bool open[4]; // top, right, bottom, left
        // `open` lists, for top, right, bottom and left, whether that side of the button faces the
        // popup and has no border. A popup above or below gets its shadow to the right of the
        // button; a popup to either side gets it below.
        bool rightShadow;
    } cases[] = {
        {CTkMenuBarButtonWnd::PopupBelow, {false, false, true, false}, true},
        {CTkMenuBarButtonWnd::PopupRight, {false, true, false, false}, false},
        {CTkMenuBarButtonWnd::PopupAbove, {true, false, false, false}, true},
        {CTkMenuBarButtonWnd::PopupLeft, {false, false, false, true}, false},
    };
    for (const Look& look : {Looks[1], Looks[3]}) {
        Select(look);
        auto* xp = dynamic_cast<CTkSkinXP*>(Skinned().GetCurrentSkin());
        ASSERT_NE(xp, nullptr);
        bool is2003 = std::string(look.name) != "officexp";
        // The 2003 look uses its own menu border colour; the XP look uses the system button
        // shadow.
        COLORREF border = is2003 ? xp->GetMenuBorderColor() : GetSysColor(COLOR_BTNSHADOW);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << look.name << " side " << c.side);
            bar->Invalidate();
            TestDriver::PumpUntilIdle();
            CTkMenuBarButtonWnd button;
            ASSERT_TRUE(button.Open(bar.get(), 0, c.side));
            TestDriver::PumpUntilIdle();
            EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(CTkMenuBarButtonWnd)));
            RECT r = button.GetButtonRect();
            auto shown = platform::ui::ComposeScreen();
            // The screen composed without the button, used as the undarkened reference for the
            // shadow and the plain strip.
            auto behind = platform::ui::ComposeScreen(button.GetSafeHwnd());
            int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
            // The middle pixel of each of the button's four edges, inside its rectangle: top row,
            // right column, bottom row, left column.
            POINT sides[] = {{midX, r.top}, {r.right - 1, midY}, {midX, r.bottom - 1}, {r.left, midY}};
            for (int i = 0; i < 4; ++i) {
                COLORREF got = ScreenPixel(*shown, sides[i].x, sides[i].y);
                if (c.open[i])
                    EXPECT_NE(Rgb(got), Rgb(border)) << "side " << i;
                else
                    EXPECT_EQ(Rgb(got), Rgb(border)) << "side " << i;
            }
            // The shadow beside the button: darkest next to it.
            POINT shade = c.rightShadow ? POINT{r.right, midY} : POINT{midX, r.bottom};
            // Darkened by 60, the same amount as the innermost column of a popup's shadow.
            EXPECT_EQ(Rgb(ScreenPixel(*shown, shade.x, shade.y)),
                Rgb(TkDarkenColor(ScreenPixel(*behind, shade.x, shade.y), 60)));
            // The other strip shows the screen as it was.
            POINT plain = c.rightShadow ? POINT{midX, r.bottom + 1} : POINT{r.right + 1, midY};
            EXPECT_EQ(Rgb(ScreenPixel(*shown, plain.x, plain.y)), Rgb(ScreenPixel(*behind, plain.x, plain.y)));
            if (is2003) {
                // The face is the gradient from the pale colour at the top.
                COLORREF top = ScreenPixel(*shown, midX, r.top + 1);
                COLORREF pale = static_cast<CTkSkin2003*>(xp)->GetPaleColor();
                for (int shift : {0, 8, 16})
                    EXPECT_NEAR(static_cast<int>(top >> shift & 0xFF), static_cast<int>(pale >> shift & 0xFF), 12);
            }
            button.DestroyWindow();
        }
    }
}

TEST_F(MenuPopupTest, TheMenuFrameOfAWindowInTheXPLook)
{
    Select(Looks[1]);
    GreyScreen();
    auto* xp = dynamic_cast<CTkSkinXP*>(Skinned().GetCurrentSkin());
    ASSERT_NE(xp, nullptr);
    // A plain window from (600, 100) to (720, 180) is given the menu frame directly, without a
    // menu.
    HWND window = skintest::CreatePlainWindow(WS_POPUP | WS_VISIBLE, RECT{600, 100, 720, 180});
    TestDriver::PumpUntilIdle();
    xp->GetMenuSkin()->DrawMenuFrame(window);
    auto shown = platform::ui::ComposeScreen();
    struct Probe {
        POINT at;
        COLORREF colour;
    } probes[] = {
        {{600, 140}, GetSysColor(COLOR_BTNSHADOW)}, {{719, 179}, GetSysColor(COLOR_BTNSHADOW)},
        {{605, 101}, xp->GetMenuBackgroundColor()}, {{605, 102}, xp->GetBarBackgroundColor()},
        // The column is as wide as the icons (16) + metric 1 (3) + 7, from the border in.
        {{626, 140}, xp->GetBarBackgroundColor()}, {{627, 140}, xp->GetMenuBackgroundColor()},
        {{605, 178}, xp->GetMenuBackgroundColor()}, {{660, 140}, xp->GetMenuBackgroundColor()},
    };
    // Column 601 starts the icon column, so 26 columns end at 626 and the menu background starts
    // at 627. Rows 101 and 178 are the menu-background lines inside the border, and row 102 starts
    // the bar colour.
    for (const Probe& p : probes)
        EXPECT_EQ(Rgb(ScreenPixel(*shown, p.at.x, p.at.y)), Rgb(p.colour)) << p.at.x << "," << p.at.y;
    ::DestroyWindow(window);
}

TEST_F(MenuPopupTest, AnOpenPopupFollowsASwitchOfLookAndForgetsPositionsLeftBehind)
{
    Select(Looks[1]);
    auto* xp = dynamic_cast<CTkMenuSkinXP*>(Skinned().GetCurrentSkin()->GetMenuSkin());
    ASSERT_NE(xp, nullptr);
    TaskMenu menu(images);
    Track(menu, POINT{300, 200}, [&](HWND popup) {
        // While the popup is open in the XP look, one position is remembered.
        EXPECT_EQ(xp->RememberedPositionCount(), 1u);
        // Classic, then no set at all: the popup's messages go to its own procedure.
        for (LPCWSTR name : {u"Classic", u"No such look"}) {
            SCOPED_TRACE(testing::Message() << std::string(name, name + std::char_traits<char16_t>::length(name)).c_str());
            Skinned().SelectSkin(name);
            ::RedrawWindow(popup, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
            HDC dc = ::GetDC(popup);
            // The popup's own procedure erases and returns 1, as for a Classic popup.
            EXPECT_EQ(::SendMessageW(popup, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
            ::ReleaseDC(popup, dc);
            int width = 0, height = 0;
            std::vector<COLORREF> printed = Printed(popup, width, height);
            // Row 1, middle column: the system's raised frame again.
            EXPECT_EQ(Rgb(printed[static_cast<std::size_t>(width) + width / 2]), Rgb(GetSysColor(COLOR_3DHILIGHT)));
        }
    });
    // Destroyed under another look: the XP skin was not told, and forgets it at its next popup.
    EXPECT_EQ(xp->RememberedPositionCount(), 1u);
    Select(Looks[1]);
    // During the new popup the count stays 1: the stale position is dropped as the new one is
    // added.
    Track(menu, POINT{300, 200}, [&](HWND) { EXPECT_EQ(xp->RememberedPositionCount(), 1u); });
    // With the popup closed in the XP look, nothing is remembered.
    EXPECT_EQ(xp->RememberedPositionCount(), 0u);
}

TEST_F(MenuPopupTest, TheEdgeSharedWithTheButtonIsOpenOnEachSide)
{
    Select(Looks[1]);
    auto* xp = dynamic_cast<CTkSkinXP*>(Skinned().GetCurrentSkin());
    ASSERT_NE(xp, nullptr);
    struct Case {
        const char* side;
        RECT button;
        POINT at;
        UINT flags;
        // `gap` lies on the popup's edge beside the button and must show the bar background.
        // `border` lies further along the same edge and must show the menu border colour. For
        // "above" and "left" the edge is one pixel before the button, at 739 and 899.
        POINT gap, border; // on the popup's edge: beside the button, and past it
    } cases[] = {
        {"below", {200, 100, 244, 122}, {200, 122}, TPM_VERTICAL, {222, 122}, {260, 122}},
        {"above", {200, 740, 244, 762}, {200, 762}, TPM_VERTICAL, {222, 739}, {260, 739}},
        {"right", {100, 300, 144, 322}, {144, 300}, 0, {144, 310}, {144, 340}},
        {"left", {900, 300, 944, 322}, {900, 300}, 0, {899, 310}, {899, 340}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        TaskMenu menu(images);
        // The step checks both pixels, then ends the menu so that TrackPopupMenu returns and the
        // next case can run.
        TestDriver::QueueModalStep([&](HWND) {
            auto shown = platform::ui::ComposeScreen();
            EXPECT_EQ(Rgb(ScreenPixel(*shown, c.gap.x, c.gap.y)), Rgb(xp->GetBarBackgroundColor()));
            EXPECT_EQ(Rgb(ScreenPixel(*shown, c.border.x, c.border.y)), Rgb(xp->GetMenuBorderColor()));
            EndMenu();
        });
        // TPM_VERTICAL is used for the cases above and below the button. The button rectangle
        // tells the menu which edge to leave open.
        menu.TrackPopupMenu(TPM_RETURNCMD | c.flags, c.at.x, c.at.y, &owner, &c.button);
    }
}

} // namespace
