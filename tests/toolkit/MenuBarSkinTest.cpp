// A menu bar under the toolbar skins: its face, its item texts, and the caption buttons of a
// maximised document window at its end.

#include "platform/controls/Controls.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/gdi/Blits.h"
#include "platform/gdi/FrameControls.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "tests/toolkit/data/ToolbarIds.h"
#include "toolkit/MenuBar.h"
#include "toolkit/SkinnedApp.h"
#include "toolkit/ToolbarSkinXP.h"

namespace {

using platform::ui::TestDriver;
using skintest::Canvas;
using skintest::Rgb;

// The colour the test expects in a Canvas made without a fill colour wherever nothing has drawn;
// the first loop in CaptionButtonsShowOnlyForAMaximisedDocument compares pixels against it to show
// DrawMdiButtons painted nothing.
constexpr COLORREF Untouched = RGB(255, 0, 255);

class MenuBarSkinTest : public bartest::ToolbarTest {
protected:
    // The order matters: the base SetUp runs first, then the frame is given its size and the bar
    // is bound to a separately loaded copy of the menu and to the frame, whose active child the
    // caption-button drawing reads.
    void SetUp() override
    {
        ToolbarTest::SetUp();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(IDR_TEST_MENU));
        frame->ShowWindow(SW_SHOW);
        frame->MoveWindow(20, 20, 420, 260);
        menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_TEST_MENU));
        bar = std::make_unique<CTkMenuBar>();
        ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 300));
        bar->SetMenu(menu);
        bar->SetMdiFrame(frame);
        // One drop-down button per item, command = position + 1.
        TBBUTTON buttons[2]{};
        // iString is -1, so the toolbar holds no strings of its own; any text drawn on a button
        // has to come from the menu at that button's position.
        for (int i = 0; i < 2; ++i) {
            buttons[i].iBitmap = 0;
            buttons[i].idCommand = i + 1;
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE;
            buttons[i].iString = -1;
        }
        bar->SendMessage(TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons));
        // Clears every extended style, including the drop-down arrow style, so only the plain
        // drop-down buttons remain.
        bar->SendMessage(TB_SETEXTENDEDSTYLE, 0, 0);
        // 400 by 24 matches the canvases the tests draw the bar's face into.
        bar->MoveWindow(0, 0, 400, 24);
    }
    void TearDown() override
    {
        // The bar goes before the menu is destroyed, because it still refers to that menu; the
        // test owns the menu and frees it here.
        bar.reset();
        if (menu)
            ::DestroyMenu(menu);
        ToolbarTest::TearDown();
    }
    // Because this override makes the app a CTkSkinnedApp, the static_cast in Skinned() is valid.
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<CTkSkinnedApp>(); }
    CTkSkinnedApp& Skinned() { return static_cast<CTkSkinnedApp&>(*app); }
    CMDIChildWnd* MaximisedChild()
    {
        auto* child = new CMDIChildWnd;
        child->Create(nullptr, u"Document", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(10, 10, 200, 150), frame);
        child->MDIMaximize();
        // Pumping lets the maximise take effect, so the MDIGetActive check that follows sees a
        // maximised child.
        TestDriver::PumpUntilIdle();
        return child;
    }

    CMDIFrameWnd* frame = nullptr;
    HMENU menu = nullptr;
    std::unique_ptr<CTkMenuBar> bar;
};

TEST_F(MenuBarSkinTest, UnderTheXPSkinAMenuBarHasTheButtonFaceNoImagesAndItsMenusTexts)
{
    ASSERT_TRUE(Skinned().SelectSkin(u"Office XP"));
    auto* skin = dynamic_cast<CTkToolbarSkinXP*>(bar->GetToolbarSkin());
    ASSERT_NE(skin, nullptr);
    Canvas face(400, 24);
    skin->FillBackground(face.dc(), bar.get());
    // Pixel (200, 10) lies in the middle of the 400 by 24 face.
    EXPECT_EQ(Rgb(face.Pixel(200, 10)), Rgb(GetSysColor(COLOR_BTNFACE)));

    // The button of item 0 shows "&Task" from the menu, twice alike; no image.
    TBBUTTON button = bartest::Button(*bar, 0);
    auto draw = [&](Canvas& canvas) { skin->DrawButton(canvas.dc(), &button, CRect(0, 0, 60, 22), bar.get(), TRUE); };
    Canvas first(60, 22), second(60, 22);
    // Drawing twice and requiring identical pixels shows that DrawButton leaves no state behind
    // that would change the next draw.
    draw(first);
    draw(second);
    int text = 0;
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 60; ++x) {
            ASSERT_EQ(first.Pixel(x, y), second.Pixel(x, y));
            text += first.Pixel(x, y) == GetSysColor(COLOR_BTNTEXT);
        }
    // More than 10 pixels in COLOR_BTNTEXT within the 60 by 22 button count as the item's text
    // having been drawn.
    EXPECT_GT(text, 10) << "the item's text";
    EXPECT_EQ(bar->GetMenuItemText(0), CString(u"&Task"));
    EXPECT_TRUE(::IsMenu(menu)) << "the menu stays the bar's";
    first.Save("menubar-officexp-item");
}

TEST_F(MenuBarSkinTest, CaptionButtonsShowOnlyForAMaximisedDocument)
{
    // The rectangles are set by hand: close at x 370 to 386, restore at 352 to 368 and minimise at
    // 336 to 352, all at y 3 to 17.
    bar->m_rectCloseButton = CRect(370, 3, 386, 17);
    bar->m_rectRestoreButton = CRect(352, 3, 368, 17);
    bar->m_rectMinimizeButton = CRect(336, 3, 352, 17);
    // (1000, 700) lies outside the 400 by 24 bar, so no button is drawn under the mouse.
    TestDriver::MoveMouse(POINT{1000, 700});
    struct Look {
        LPCWSTR name;
        bool themed;
        const char* file;
    } looks[] = {{u"Classic", false, "classic"}, {u"Office XP", false, "officexp"},
        {u"Office 2003", true, "office2003-themed"}};
    for (const Look& look : looks) {
        SCOPED_TRACE(look.file);
        environment.themesActive = look.themed;
        platform::ui::SetEnvironment(environment);
        ASSERT_TRUE(Skinned().SelectSkin(look.name));
        Canvas none(400, 22);
        bar->GetToolbarSkin()->DrawMdiButtons(none.dc(), bar.get());
        // Without an active child, row 10 from x 330 to 389 must keep the canvas's initial colour
        // across the whole span of the three button rectangles.
        for (int x = 330; x < 390; ++x)
            ASSERT_EQ(none.Pixel(x, 10), Untouched) << "no active child: nothing";
    }
    CMDIChildWnd* child = MaximisedChild();
    BOOL maximised = FALSE;
    ASSERT_EQ(frame->MDIGetActive(&maximised), child);
    ASSERT_TRUE(maximised);
    // 66 pixels holds three rows of 22, one for each look, stacked at row * 22.
    Canvas strip(400, 66, GetSysColor(COLOR_BTNFACE));
    int row = 0;
    for (const Look& look : looks) {
        SCOPED_TRACE(look.file);
        environment.themesActive = look.themed;
        platform::ui::SetEnvironment(environment);
        ASSERT_TRUE(Skinned().SelectSkin(look.name));
        Canvas one(400, 22, GetSysColor(COLOR_BTNFACE));
        bar->GetToolbarSkin()->DrawMdiButtons(one.dc(), bar.get());
        int glyph = 0;
        // Counts black pixels inside the 16 by 14 close rectangle; more than 5 of its 224 pixels
        // are taken as the close glyph.
        for (int y = 3; y < 17; ++y)
            for (int x = 370; x < 386; ++x)
                glyph += one.Pixel(x, y) == RGB(0, 0, 0);
        EXPECT_GT(glyph, 5) << "the close glyph";
        ::BitBlt(strip.dc()->GetSafeHdc(), 0, row * 22, 400, 22, one.dc()->GetSafeHdc(), 0, 0, SRCCOPY);
        ++row;
    }
    strip.Save("menubar-all-looks-mdi-buttons");
}

} // namespace
