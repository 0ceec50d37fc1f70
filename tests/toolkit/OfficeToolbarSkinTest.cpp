// The Office XP and 2003 toolbar skins on a cool toolbar of a skinned application: how each
// button state draws, the frame's first say over the drawing, and the pictures of the bar in
// every look.

#include <algorithm>
#include <functional>
#include <set>

#include "platform/controls/Controls.h"
#include "platform/framework/MDIChildWnd.h"
#include "platform/framework/MDIFrameWnd.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Input.h"
#include "platform/user/Paint.h"
#include "platform/user/WindowDC.h"
#include "platform/user/User.h"
#include "platform/user/WindowTree.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/MenuBar.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinnedApp.h"
#include "toolkit/ToolbarSkin2003.h"
#include "toolkit/ToolkitMessages.h"

namespace {

using platform::ui::TestDriver;
using skintest::Canvas;
using skintest::Rgb;

// Drives the Office XP and 2003 toolbar skins of a cool toolbar directly. Each test builds a frame
// and bar through the ToolbarTest fixture and picks a look with Look. It then calls the bar's skin
// (button, separator, non-client, gripper, custom-draw and hosted-control drawing) on a Canvas or
// on real windows, and compares pixels with colours read back from the current skin set. Look must
// run before Skin or Set, because both cast whatever the application holds at that moment.
// Untouched is the colour the tests read as "nothing drawn here", so each Canvas is expected to
// start filled with it.
constexpr COLORREF Untouched = RGB(255, 0, 255);

// A colour as the gradient library paints an end of it: channels go in as channel x 255.
COLORREF ThroughGradientFill(COLORREF c)
{
    // Scales a channel by 255/256 with truncation, so 255 becomes 254 and 128 becomes 127 (128 x
    // 255 = 32640, shifted right by 8 = 127).
    auto down = [&](int shift) { return static_cast<BYTE>(((c >> shift & 0xFF) * 255) >> 8); };
    // Red is taken from bits 0 to 7, green from bits 8 to 15 and blue from bits 16 to 23, and they
    // are packed back in the same order.
    return RGB(down(0), down(8), down(16));
}

// Fixture whose application is a skinned one, so every test can switch looks on the bar that the
// base fixture creates.
class SkinnedToolbarTest : public bartest::ToolbarTest {
protected:
    void SetUp() override
    {
        ToolbarTest::SetUp();
    }
    // Skinned's static_cast relies on this factory having put a CTkSkinnedApp into app.
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<CTkSkinnedApp>(); }
    CTkSkinnedApp& Skinned() { return static_cast<CTkSkinnedApp&>(*app); }
    // The theme flag is applied to the environment before SelectSkin runs. A name that SelectSkin
    // rejects records a fatal failure, and the assert leaves only this helper, not the calling
    // test.
    void Look(LPCWSTR name, bool themed = false)
    {
        environment.themesActive = themed;
        platform::ui::SetEnvironment(environment);
        ASSERT_TRUE(Skinned().SelectSkin(name));
    }
    // Null when the current skin is not a CTkSkinXP or a class derived from it.
    CTkSkinXP* Set() { return dynamic_cast<CTkSkinXP*>(Skinned().GetCurrentSkin()); }
    // Null when the bar's toolbar skin is not a CTkToolbarSkinXP or a class derived from it.
    CTkToolbarSkinXP* Skin(CTkCoolToolBar* bar) { return dynamic_cast<CTkToolbarSkinXP*>(bar->GetToolbarSkin()); }
};

// Draws one button of the bar on its own in a 30 x 26 canvas.
void DrawAlone(CTkToolbarSkinXP* skin, CTkCoolToolBar* bar, TBBUTTON button, Canvas& canvas)
{
    // The button is a copy taken by value, so fsState or iBitmap edits made by a test affect only
    // this drawing and never the bar's own button.
    skin->DrawButton(canvas.dc(), &button, CRect(0, 0, 30, 26), bar, TRUE);
}

TEST_F(SkinnedToolbarTest, EachButtonStateDrawsItsOwnColoursInBothOfficeLooks)
{
    auto* frame = MakeFrame();
    auto* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    // Index of the button with command 32812, reused for every state below.
    const int run = bar->CommandToIndex(32812); // a plain button, enabled
    for (bool office2003 : {false, true}) {
        SCOPED_TRACE(office2003 ? "Office 2003, themed" : "Office XP");
        // Themes are made active only for the 2003 run.
        Look(office2003 ? u"Office 2003" : u"Office XP", office2003);
        CTkToolbarSkinXP* skin = Skin(bar);
        ASSERT_NE(skin, nullptr);
        // Null in the XP look. That switches the expected fills from the flat XP colours to the
        // 2003 gradient top colours, passed through ThroughGradientFill.
        auto* office = dynamic_cast<CTkSkin2003*>(Set());
        CTkSkinXP* set = Set();
        COLORREF border = set->GetHighlightBorderColor();
        COLORREF barFace = set->GetBarBackgroundColor();
        struct Case {
            const char* what;
            BYTE state;
            bool hot;
            COLORREF frame;
            // frame is checked at (0, 0), the border's corner. A plain button expects both probes
            // Untouched, meaning it draws no border and no fill.
            COLORREF fill; // at (1, 1), the fill's first row
        } cases[] = {
            {"plain", TBSTATE_ENABLED, false, Untouched, Untouched},
            {"hot", TBSTATE_ENABLED, true, border, office ? ThroughGradientFill(office->GetHotGradientTopColor()) : set->GetHotColor()},
            {"checked", TBSTATE_ENABLED | TBSTATE_CHECKED, false, border,
                office ? ThroughGradientFill(office->GetCheckedGradientTopColor()) : set->GetCheckedColor()},
            {"checked and hot shows pressed", TBSTATE_ENABLED | TBSTATE_CHECKED, true, border,
                office ? ThroughGradientFill(office->GetPressedGradientTopColor()) : set->GetPressedColor()},
            {"pressed and hot", TBSTATE_ENABLED | TBSTATE_PRESSED, true, border,
                office ? ThroughGradientFill(office->GetPressedGradientTopColor()) : set->GetPressedColor()},
            {"pressed, mouse away", TBSTATE_ENABLED | TBSTATE_PRESSED, false, border, office ? Untouched : barFace},
        };
        // Checked and hot expects the pressed colour, not the checked colour. A pressed button
        // with the mouse away expects the bar's face in XP but leaves the fill untouched in 2003.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TBBUTTON button = bartest::Button(*bar, run);
            button.fsState = c.state;
            // Hotness comes from the bar's hot item rather than from fsState, so it is set by
            // message; -1 means no hot item.
            bar->SendMessage(TB_SETHOTITEM, c.hot ? static_cast<WPARAM>(run) : static_cast<WPARAM>(-1), 0);
            Canvas canvas(30, 26);
            DrawAlone(skin, bar, button, canvas);
            EXPECT_EQ(Rgb(canvas.Pixel(0, 0)), Rgb(c.frame));
            EXPECT_EQ(Rgb(canvas.Pixel(1, 1)), Rgb(c.fill));
        }
        // Clears the hot item so it does not carry into the next look.
        bar->SendMessage(TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
    }
}

// The colours of the pixels a button's image left, other than the canvas.
std::set<COLORREF> ImageColours(Canvas& canvas)
{
    // Skips a two-pixel margin on each side, where frame and fill edges would lie. A set with one
    // entry therefore means the image was drawn in a single colour.
    std::set<COLORREF> colours;
    for (int y = 2; y < 24; ++y)
        for (int x = 2; x < 28; ++x)
            if (canvas.Pixel(x, y) != Untouched)
                colours.insert(canvas.Pixel(x, y));
    return colours;
}

// A disabled button is expected to draw its image in the disabled text colour only. An image index
// past the list must draw exactly what index -1 draws.
TEST_F(SkinnedToolbarTest, ADisabledButtonWithoutADisabledListIsOneColourAndAMissingImageNone)
{
    auto* frame = MakeFrame();
    auto* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    bar->SetButtonTextsFromIds(0, 0xFFFF, 3); // images only
    const int stop = bar->CommandToIndex(32814);
    for (LPCWSTR look : {u"Office XP", u"Office 2003"}) {
        Look(look);
        TBBUTTON button = bartest::Button(*bar, stop);
        // With TBSTATE_ENABLED cleared the button draws as disabled.
        button.fsState = 0;
        Canvas disabled(30, 26);
        DrawAlone(Skin(bar), bar, button, disabled);
        EXPECT_EQ(ImageColours(disabled), std::set<COLORREF>{Set()->GetDisabledTextColor()});

        button.fsState = TBSTATE_ENABLED;
        Canvas plain(30, 26);
        DrawAlone(Skin(bar), bar, button, plain);
        // The enabled drawing of the same image must give more than one colour, which shows the
        // single-colour result above comes from the disabled state.
        EXPECT_GT(ImageColours(plain).size(), 1u) << "the image in its colours";

        // 99 is an index past the bar's image list.
        button.iBitmap = 99;
        Canvas missing(30, 26);
        DrawAlone(Skin(bar), bar, button, missing);
        button.iBitmap = -1;
        Canvas none(30, 26);
        DrawAlone(Skin(bar), bar, button, none);
        // Every pixel is compared, so any trace of an image or frame difference fails the test.
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(missing.Pixel(x, y), none.Pixel(x, y)) << "an index past the list draws no image";
    }
}

TEST_F(SkinnedToolbarTest, TheDraggedCommandLeavesAnEmptyPlaceOnceAndIsForgotten)
{
    auto* frame = MakeFrame();
    auto* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    Look(u"Office XP");
    // -1 means no command is being dragged.
    EXPECT_EQ(bar->DraggedCommand, -1);
    const int run = bar->CommandToIndex(32812);
    TBBUTTON button = bartest::Button(*bar, run);
    // Once the command is marked as dragged, the skin draws its place as empty bar background and
    // resets DraggedCommand to -1.
    bar->DraggedCommand = button.idCommand;
    Canvas dragged(30, 26);
    DrawAlone(Skin(bar), bar, button, dragged);
    EXPECT_EQ(ImageColours(dragged), std::set<COLORREF>{Set()->GetBarBackgroundColor()});
    // The reset happened inside the first DrawButton call.
    EXPECT_EQ(bar->DraggedCommand, -1);
    Canvas again(30, 26);
    DrawAlone(Skin(bar), bar, button, again);
    // The second draw, with nothing dragged, shows the image again.
    EXPECT_GT(ImageColours(again).size(), 1u);
}

// When the frame handles custom draw itself, the skin returns the frame's result and paints
// nothing. Otherwise the skin paints and returns CDRF_SKIPDEFAULT.
TEST_F(SkinnedToolbarTest, AFrameThatDrawsTheBarItselfGetsTheWholeSay)
{
    auto* frame = MakeFrame();
    auto* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    Look(u"Office 2003", true);
    Canvas canvas(40, 30);
    NMTBCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = bar->m_hWnd;
    draw.nmcd.hdr.idFrom = 128;
    draw.nmcd.hdr.code = NM_CUSTOMDRAW;
    // Only the prepaint stage is offered here.
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    draw.nmcd.hdc = canvas.dc()->GetSafeHdc();
    LRESULT result = 0;
    // drawsItself makes the frame answer the offer with its own result, 0x1234.
    frame->drawsItself = true;
    Skin(bar)->OnCustomDraw(&draw.nmcd.hdr, &result, bar);
    EXPECT_EQ(result, 0x1234);
    EXPECT_EQ(canvas.Pixel(5, 5), Untouched) << "the skin drew nothing";
    // With the frame declining, the skin paints the canvas itself.
    frame->drawsItself = false;
    Skin(bar)->OnCustomDraw(&draw.nmcd.hdr, &result, bar);
    EXPECT_EQ(result, CDRF_SKIPDEFAULT);
    EXPECT_NE(canvas.Pixel(5, 5), Untouched);
}

// A bar reparented onto a plain window has no frame above it to offer custom draw to. The skin
// paints on its own, and the frame's offer counter stays the same.
TEST_F(SkinnedToolbarTest, ABarWithoutAFrameDrawsWithoutAnOffer)
{
    auto* frame = MakeFrame();
    auto* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    // A bar on a plain window: no frame above it to ask.
    HWND plain = skintest::CreatePlainWindow(WS_OVERLAPPED | WS_VISIBLE, CRect(10, 10, 300, 100));
    ::SetParent(bar->m_hWnd, plain);
    Look(u"Office XP");
    // Had the frame been asked, drawsItself would have changed the result from CDRF_SKIPDEFAULT.
    frame->drawsItself = true;
    int offers = frame->customDrawOffers;
    Canvas canvas(40, 30);
    NMTBCUSTOMDRAW draw{};
    draw.nmcd.hdr.hwndFrom = bar->m_hWnd;
    draw.nmcd.dwDrawStage = CDDS_PREPAINT;
    draw.nmcd.hdc = canvas.dc()->GetSafeHdc();
    LRESULT result = 0;
    Skin(bar)->OnCustomDraw(&draw.nmcd.hdr, &result, bar);
    EXPECT_EQ(result, CDRF_SKIPDEFAULT);
    // An unchanged count shows the frame was never asked.
    EXPECT_EQ(frame->customDrawOffers, offers);
    ::SetParent(bar->m_hWnd, frame->m_hWnd);
}

TEST_F(SkinnedToolbarTest, SeparatorsAreOnePixelLinesAndEngravedIn2003)
{
    auto* frame = MakeFrame();
    auto* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    const COLORREF white = RGB(255, 255, 255);
    for (bool office2003 : {false, true}) {
        SCOPED_TRACE(office2003 ? "Office 2003" : "Office XP");
        Look(office2003 ? u"Office 2003" : u"Office XP");
        COLORREF line = Set()->GetSeparatorColor();
        // Taller than wide: a column at (left + right) / 2 - 1; 2003 leaves 4 pixels at each end
        // and adds a white line one pixel down and right.
        Canvas upright(8, 20);
        // For an 8 x 20 rectangle the column is at (0 + 8) / 2 - 1 = 3. In 2003 the line covers
        // rows 4 to 15, and its white partner covers rows 5 to 16 at x 4.
        Skin(bar)->DrawSeparator(upright.dc(), CRect(0, 0, 8, 20), bar);
        for (int y = 0; y < 20; ++y) {
            bool drawn = office2003 ? y >= 4 && y < 16 : true;
            EXPECT_EQ(Rgb(upright.Pixel(3, y)), Rgb(drawn ? line : Untouched)) << y;
            bool engraved = office2003 && y >= 5 && y < 17;
            EXPECT_EQ(Rgb(upright.Pixel(4, y)), Rgb(engraved ? white : Untouched)) << y;
        }
        // Wider than high: a row at (top + bottom) / 2 - 1.
        Canvas flat(20, 8);
        // For a 20 x 8 rectangle the row is at (0 + 8) / 2 - 1 = 3. In 2003 the ends are left out,
        // so (2, 3) stays untouched and the white line lies on row 4.
        Skin(bar)->DrawSeparator(flat.dc(), CRect(0, 0, 20, 8), bar);
        EXPECT_EQ(Rgb(flat.Pixel(10, 3)), Rgb(line));
        EXPECT_EQ(Rgb(flat.Pixel(2, 3)), Rgb(office2003 ? Untouched : line));
        EXPECT_EQ(Rgb(flat.Pixel(10, 4)), Rgb(office2003 ? white : Untouched));
    }
}

TEST_F(SkinnedToolbarTest, TheNonClientAreaIsTheBarsFaceInXPAndTheMenuBarGradientIn2003)
{
    auto* frame = MakeFrame();
    auto* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    CRect window;
    bar->GetWindowRect(&window);
    // FillNonClient works in window coordinates, so the window rectangle is moved to the origin.
    const CRect rect(0, 0, window.Width(), window.Height());
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    Look(u"Office XP");
    {
        Canvas canvas(rect.Width(), rect.Height());
        Skin(bar)->FillNonClient(canvas.dc(), rect, bar);
        for (POINT p : {POINT{0, 0}, POINT{1, 1}, POINT{2, 2}, POINT{rect.right - 3, rect.bottom - 3}})
            EXPECT_EQ(Rgb(canvas.Pixel(p.x, p.y)), Rgb(face)) << p.x << "," << p.y;
        // (2, 2) still shows the button face, while (3, 2) already shows the bar's background.
        EXPECT_EQ(Rgb(canvas.Pixel(3, 2)), Rgb(Set()->GetBarBackgroundColor()));
    }
    Look(u"Office 2003", true);
    {
        Canvas canvas(rect.Width(), rect.Height());
        Skin(bar)->FillNonClient(canvas.dc(), rect, bar);
        auto* office = dynamic_cast<CTkSkin2003*>(Set());
        // Only the non-client part is painted (here the bottom border row), in the menu-bar
        // colours measured from the frame; the client area is the control's.
        CRect client;
        ::GetClientRect(bar->m_hWnd, &client);
        // The client area must be smaller than the window, or there would be no non-client strip
        // to check.
        ASSERT_LT(client.Height(), rect.Height());
        EXPECT_EQ(canvas.Pixel(rect.Width() / 2, 1), Untouched);
        COLORREF border = canvas.Pixel(rect.Width() / 2, rect.bottom - 1);
        EXPECT_NE(border, Untouched);
        COLORREF mid = office->GetMenuBarMidColor(), light = office->GetMenuBarLightColor();
        for (int shift : {0, 8, 16}) {
            int value = static_cast<int>(border >> shift & 0xFF);
            int low = static_cast<int>(std::min(mid >> shift & 0xFF, light >> shift & 0xFF));
            int high = static_cast<int>(std::max(mid >> shift & 0xFF, light >> shift & 0xFF));
            // Each channel of the bottom border must lie between the menu-bar mid and light
            // colours. One unit of slack is allowed below the lower bound for rounding in the
            // gradient.
            EXPECT_TRUE(value >= low - 1 && value <= high) << Rgb(border) << " between " << Rgb(mid) << " and " << Rgb(light);
        }
    }
}

TEST_F(SkinnedToolbarTest, GrippersAreLinesInXPAndDotsIn2003)
{
    auto* frame = MakeFrame();
    auto* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    // The docked gripper layout checked below relies on the bar having a dock context.
    ASSERT_NE(bar->m_pDockContext, nullptr);
    const CRect area(0, 0, 12, 30);
    Look(u"Office XP");
    {
        // Docked on top with a dock context: 3 pixels wide from x 4, rows 6, 8, ... above 23.
        Canvas canvas(12, 30);
        Skin(bar)->DrawGripper(canvas.dc(), area, bar);
        COLORREF gripper = Set()->GetGripperColor();
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 12; ++x) {
                // Lines cover x 4 to 6, on the even rows 6, 8 and so on up to 22.
                bool line = x >= 4 && x < 7 && y >= 6 && y < 23 && y % 2 == 0;
                ASSERT_EQ(Rgb(canvas.Pixel(x, y)), Rgb(line ? gripper : Untouched)) << x << "," << y;
            }
        canvas.Save("gripper-officexp-docked-top");
    }
    Look(u"Office 2003", true);
    {
        Canvas canvas(12, 30);
        Skin(bar)->DrawGripper(canvas.dc(), area, bar);
        COLORREF gripper = Set()->GetGripperColor();
        // Two-pixel dots from x 5, every 4 rows from 6, each with a window-coloured dot below right.
        EXPECT_EQ(Rgb(canvas.Pixel(5, 6)), Rgb(gripper));
        EXPECT_EQ(Rgb(canvas.Pixel(6, 7)), Rgb(gripper));
        EXPECT_EQ(Rgb(canvas.Pixel(7, 8)), Rgb(GetSysColor(COLOR_WINDOW)));
        EXPECT_EQ(Rgb(canvas.Pixel(5, 8)), Rgb(Untouched));
        EXPECT_EQ(Rgb(canvas.Pixel(5, 10)), Rgb(gripper));
        EXPECT_EQ(Rgb(canvas.Pixel(4, 6)), Rgb(Untouched));
        canvas.Save("gripper-office2003-themed-docked-top");
    }
    // A floating bar has none.
    frame->FloatControlBar(bar, CPoint(100, 300));
    // Lets the float finish before the gripper is drawn again.
    TestDriver::PumpUntilIdle();
    Canvas floating(12, 30);
    Skin(bar)->DrawGripper(floating.dc(), area, bar);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(floating.Pixel(x, y), Untouched);
}

// Reads the window's own pixels as they are on its surface (the frame included).
COLORREF WindowPixel(HWND window, int x, int y)
{
    // The window DC includes the non-client frame, so (0, 0) is the border's own pixel.
    HDC dc = ::GetWindowDC(window);
    // The mask drops the top byte, so a CLR_INVALID read compares as 0xFFFFFF.
    COLORREF pixel = ::GetPixel(dc, x, y) & 0xFFFFFF;
    ::ReleaseDC(window, dc);
    return pixel;
}

// An edit and a combo box hosted on a panel get a frame in the highlight border colour only while
// they hold the focus. Otherwise the edit's inside and the combo's surround stay window-coloured.
TEST_F(SkinnedToolbarTest, HostedEditsAndCombosGetAFlatFrameThatLightsUpWithTheFocus)
{
    auto* frame = MakeFrame();
    auto* bar = MakeBar(frame);
    ASSERT_NE(bar, nullptr);
    // The classes must be registered before CreateEx below can make these controls.
    platform::ui::RegisterEditClass();
    platform::ui::RegisterComboBoxClass();
    // On a panel of the bar's colours below it, where both are seen whole.
    CWnd panel, edit, combo;
    ASSERT_TRUE(panel.Attach(skintest::CreatePlainWindow(WS_CHILD | WS_VISIBLE, CRect(0, 100, 200, 130), frame->m_hWnd)));
    ASSERT_TRUE(edit.CreateEx(0, u"Edit", u"text", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(4, 4, 84, 24), &panel, 901));
    // The height of 120 includes the drop-down list, and the visible part is shorter.
    ASSERT_TRUE(combo.CreateEx(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(94, 3, 184, 120), &panel,
        902));
    // Moves the mouse far from both controls, so hovering cannot light a frame.
    TestDriver::MoveMouse(POINT{1000, 700});
    TestDriver::PumpUntilIdle();
    for (LPCWSTR look : {u"Office XP", u"Office 2003"}) {
        Look(look, true);
        CTkToolbarSkinXP* skin = Skin(bar);
        ::SetFocus(frame->m_hWnd);
        skin->DrawEditFrame(&edit);
        EXPECT_EQ(Rgb(WindowPixel(edit.m_hWnd, 1, 1)), Rgb(GetSysColor(COLOR_WINDOW)));
        // Without the focus, the edit's corner must not be in the highlight colour.
        EXPECT_NE(WindowPixel(edit.m_hWnd, 0, 0), Set()->GetHighlightBorderColor()) << "not lit without the focus";
        ::SetFocus(edit.m_hWnd);
        skin->DrawEditFrame(&edit);
        EXPECT_EQ(Rgb(WindowPixel(edit.m_hWnd, 0, 0)), Rgb(Set()->GetHighlightBorderColor()));

        ::SetFocus(frame->m_hWnd);
        skin->DrawComboBox(&combo);
        RECT client{};
        ::GetClientRect(combo.m_hWnd, &client);
        HDC dc = ::GetDC(combo.m_hWnd);
        // buttonX is 5 pixels in from the right edge, inside the drop button.
        int buttonX = client.right - 5, middleY = client.bottom / 2;
        EXPECT_EQ(Rgb(::GetPixel(dc, 2, 2) & 0xFFFFFF), Rgb(GetSysColor(COLOR_WINDOW))) << "the edit part's surround";
        ::ReleaseDC(combo.m_hWnd, dc);
        ::SetFocus(combo.m_hWnd);
        skin->DrawComboBox(&combo);
        dc = ::GetDC(combo.m_hWnd);
        EXPECT_EQ(Rgb(::GetPixel(dc, 2, 2) & 0xFFFFFF), Rgb(Set()->GetHighlightBorderColor())) << "lit with the focus";
        // Four pixels above the middle of the drop button, the background is not window-coloured.
        EXPECT_NE(::GetPixel(dc, buttonX, middleY - 4) & 0xFFFFFF, GetSysColor(COLOR_WINDOW)) << "a button background";
        ::ReleaseDC(combo.m_hWnd, dc);
    }
    ::SetFocus(frame->m_hWnd);
    // Repaints both controls with the focus on the frame, so the snapshot shows their idle look.
    for (CWnd* control : {&edit, &combo}) {
        ::RedrawWindow(control->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        if (control == &edit)
            Skin(bar)->DrawEditFrame(control);
        else
            Skin(bar)->DrawComboBox(control);
    }
    // A picture for a person to look at, made after the last loop pass, which uses the Office 2003
    // look.
    bartest::SaveSnapshot(panel.m_hWnd, "hosted-controls-office2003-themed-idle");
    ::DestroyWindow(panel.Detach());
}

} // namespace
