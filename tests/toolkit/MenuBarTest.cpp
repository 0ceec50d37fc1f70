/*
 * Tests CTkMenuBar in two parts: reading item texts from its menu by position, and drawing a
 * maximised MDI child's caption buttons with the classic skin. The caption-button test draws on
 * Picture canvases and compares them pixel by pixel, either with blank pictures or with pictures
 * drawn directly by DrawFrameControl into the same rectangles.
 */
#include <gtest/gtest.h>

#include "data/ToolbarIds.h"
#include "platform/framework/DC.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/FrameControls.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "platform/user/WindowDC.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/MenuBar.h"
#include "toolkit/ToolbarSkinClassic.h"

namespace {

using platform::ui::TestDriver;

// A memory canvas of the screen's kind.
class Picture {
public:
    // The bitmap is compatible with the screen DC, so pixels compare exactly with other Pictures;
    // the fill with COLOR_BTNFACE gives the blank state that drawn pictures are compared against.
    Picture(int width, int height) : width(width), height(height)
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        wrapper.Attach(dc);
    }
    // The wrapper is detached first so the CDC does not hold the handle, and the old bitmap is
    // selected back before the bitmap is deleted.
    ~Picture()
    {
        wrapper.Detach();
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Compares pixels across this picture's width and height, so other must be at least as large;
    // the first differing pixel returns false.
    bool SameAs(const Picture& other) const
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (GetPixel(dc, x, y) != GetPixel(other.dc, x, y))
                    return false;
        return true;
    }
    int width, height;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    CDC wrapper;
};

class MenuBarTest : public bartest::ToolbarTest { };

TEST_F(MenuBarTest, ItemTextsAreReadByPositionAndTheMenuStaysWithTheBar)
{
    CFrameWnd* frame = MakeFrame();
    CTkMenuBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 150));
    HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_TEST_MENU));
    ASSERT_NE(menu, nullptr);
    bar.SetMenu(menu);
    // Twice: the first reading leaves the menu as it was.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(std::u16string(bar.GetMenuItemText(0).GetString()), u"&Task");
        EXPECT_EQ(std::u16string(bar.GetMenuItemText(1).GetString()), u"&Help");
        // Position 2 is one past the last of the two items, and -1 is before the first; both give
        // an empty string.
        EXPECT_TRUE(bar.GetMenuItemText(2).IsEmpty()) << "past the items";
        EXPECT_TRUE(bar.GetMenuItemText(-1).IsEmpty());
        EXPECT_TRUE(IsMenu(menu));
        EXPECT_EQ(GetMenuItemCount(menu), 2);
    }
    // With no menu set, even position 0 gives an empty string; the test, not the bar, then
    // destroys the menu.
    bar.SetMenu(nullptr);
    EXPECT_TRUE(bar.GetMenuItemText(0).IsEmpty());
    DestroyMenu(menu);
    bar.DestroyWindow();
}

TEST_F(MenuBarTest, TheClassicSkinDrawsTheMaximisedChildsCaptionButtons)
{
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(IDR_TEST_MENU));
    frame->ShowWindow(SW_SHOW);
    auto* child = new CMDIChildWnd;
    ASSERT_TRUE(child->Create(nullptr, u"Child", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                                                     WS_THICKFRAME, CRect(10, 10, 200, 150), frame));
    CTkMenuBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 150));
    bar.SetMdiFrame(frame);
    bar.m_rectMinimizeButton = CRect(2, 2, 18, 16);
    bar.m_rectRestoreButton = CRect(20, 2, 36, 16);
    bar.m_rectCloseButton = CRect(40, 2, 56, 16);
    // Marks close as the pressed button, so the expected close button is drawn with DFCS_PUSHED.
    bar.m_nPressedMdiButton = CTkMenuBar::MdiCloseButton;
    CTkToolbarSkinClassic skin;

    Picture notMaximised(60, 20);
    skin.DrawMdiButtons(&notMaximised.wrapper, &bar);
    Picture blank(60, 20);
    // The child is only restored at this point, so drawing must leave the picture at
    // COLOR_BTNFACE.
    EXPECT_TRUE(notMaximised.SameAs(blank)) << "a child that is not maximised shows no buttons";

    frame->MDIMaximize(child);
    TestDriver::PumpUntilIdle();
    // A child without a maximise box.
    child->ModifyStyle(WS_MAXIMIZEBOX, 0);
    Picture drawn(60, 20);
    skin.DrawMdiButtons(&drawn.wrapper, &bar);
    Picture expected(60, 20);
    RECT minimise = bar.m_rectMinimizeButton, restore = bar.m_rectRestoreButton, close = bar.m_rectCloseButton;
    // The expected picture uses the same three rectangles as the bar, so a match means the skin
    // drew at exactly those places.
    DrawFrameControl(expected.dc, &minimise, DFC_CAPTION, DFCS_CAPTIONMIN);
    // The child has no maximise box: its restore button is dimmed.
    DrawFrameControl(expected.dc, &restore, DFC_CAPTION, DFCS_CAPTIONRESTORE | DFCS_INACTIVE);
    DrawFrameControl(expected.dc, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE | DFCS_PUSHED);
    BOOL maximized = FALSE;
    EXPECT_EQ(frame->MDIGetActive(&maximized), child);
    EXPECT_TRUE(maximized);
    EXPECT_FALSE(child->GetStyle() & WS_MAXIMIZEBOX);
    EXPECT_TRUE(child->GetStyle() & WS_MINIMIZEBOX);
    EXPECT_FALSE(drawn.SameAs(blank));
    EXPECT_TRUE(drawn.SameAs(expected));

    // Without a close rectangle nothing is drawn.
    bar.m_rectCloseButton.SetRectEmpty();
    Picture withoutClose(60, 20);
    skin.DrawMdiButtons(&withoutClose.wrapper, &bar);
    EXPECT_TRUE(withoutClose.SameAs(blank));
    bar.DestroyWindow();
}

} // namespace
