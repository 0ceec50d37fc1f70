// The caption buttons of a maximised document window as the Office sets draw them on a bar.

#include "platform/display/TestDriver.h"
#include "platform/framework/Wnd.h"
#include "platform/gdi/FrameControls.h"
#include "platform/user/Input.h"
#include "platform/user/User.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "toolkit/ColourMath.h"
#include "toolkit/Skin2003.h"

namespace {

using platform::ui::TestDriver;
using skintest::Canvas;
using skintest::Rgb;
using skintest::SkinTest;

// Fixture for drawing caption buttons: it owns a visible 100x40 popup at screen (100,100), which
// is passed to DrawCaptionButton as the owner so cursor position and capture can be checked
// against it.
class CaptionButtonTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        // At this size, client point (60,30) lies in the window but outside the 18x16 button, and
        // (5,5) lies inside it. The cases rely on both points.
        owner.Attach(skintest::CreatePlainWindow(WS_POPUP | WS_VISIBLE, CRect(100, 100, 200, 140)));
        ASSERT_NE(owner.m_hWnd, nullptr);
    }
    // Detach hands back the handle and clears m_hWnd before the window is destroyed, so the CWnd
    // no longer holds it when it goes out of scope.
    void TearDown() override
    {
        ::DestroyWindow(owner.Detach());
        SkinTest::TearDown();
    }
    // Where the owner's client point lies on the screen.
    POINT Screen(int x, int y) { return TestDriver::ScreenPoint(owner.m_hWnd, POINT{x, y}); }

    CWnd owner;
};

TEST_F(CaptionButtonTest, TheButtonShowsHotPressedDimmedAndPushedStates)
{
    CTkSkinXP xp;
    const RECT button{0, 0, 18, 16};
    const COLORREF background = RGB(212, 208, 200);
    // Each case gives the cursor spot, whether the owner holds capture, the dim and down flags,
    // and the colours expected at (0,0) and (1,1). Dimmed buttons expect the background moved by
    // TkOffsetColor: -96 plain and +64 when down.
    struct Case {
        const char* state;
        POINT cursor;   // client point of the owner
        bool capture;
        BOOL dim, down;
        COLORREF corner; // the frame's pixel
        COLORREF inside; // a background pixel inside the frame
    } cases[] = {
        {"normal", {60, 30}, false, FALSE, FALSE, background, background},
        {"hot", {5, 5}, false, FALSE, FALSE, xp.GetHighlightBorderColor(), xp.GetHotColor()},
        {"pressed", {5, 5}, true, FALSE, FALSE, xp.GetHighlightBorderColor(), xp.GetPressedColor()},
        {"down", {60, 30}, false, FALSE, TRUE, background, background},
        {"dim", {5, 5}, false, TRUE, FALSE, TkOffsetColor(background, -96), TkOffsetColor(background, -96)},
        {"dim-down", {60, 30}, false, TRUE, TRUE, TkOffsetColor(background, 64), TkOffsetColor(background, 64)},
    };
    // Six 20-pixel columns on a green fill, so the 2-pixel gaps between the 18-pixel buttons stay
    // visible.
    Canvas strip(20 * 6, 16, RGB(0, 128, 0));
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // The cursor is moved before each draw, and capture is held only around the draw call. The
        // pressed case differs from hot only by capture.
        TestDriver::MoveMouse(Screen(c.cursor.x, c.cursor.y));
        if (c.capture)
            ::SetCapture(owner.m_hWnd);
        Canvas canvas(18, 16);
        xp.DrawCaptionButton(canvas.dc(), button, DFCS_CAPTIONCLOSE, c.dim, c.down, background, &owner);
        if (c.capture)
            ::ReleaseCapture();
        EXPECT_EQ(Rgb(canvas.Pixel(0, 0)), Rgb(c.corner));
        EXPECT_EQ(Rgb(canvas.Pixel(1, 1)), Rgb(c.inside));
        // The same drawing, side by side, for a person to look at.
        RECT place{column * 20, 0, column * 20 + 18, 16};
        // The cursor is shifted by the column offset so it keeps the same place relative to the
        // shifted button. For column 1 the hot point becomes (25,5), inside {20,0,38,16}.
        TestDriver::MoveMouse(Screen(c.cursor.x + column * 20, c.cursor.y));
        if (c.capture)
            ::SetCapture(owner.m_hWnd);
        xp.DrawCaptionButton(strip.dc(), place, DFCS_CAPTIONCLOSE, c.dim, c.down, background, &owner);
        if (c.capture)
            ::ReleaseCapture();
        ++column;
    }
    strip.Save("caption-buttons-officexp-states");
}

TEST_F(CaptionButtonTest, APushedGlyphIsInvertedAndTheOthersAreNot)
{
    CTkSkinXP xp;
    const RECT button{0, 0, 18, 16};
    const COLORREF background = RGB(212, 208, 200);
    auto darkPixels = [&](BOOL down, bool hot) {
        TestDriver::MoveMouse(hot ? Screen(5, 5) : Screen(60, 30));
        Canvas canvas(18, 16);
        xp.DrawCaptionButton(canvas.dc(), button, DFCS_CAPTIONMIN, FALSE, down, background, &owner);
        int dark = 0, light = 0;
        // Rows 2 to 13 and columns 2 to 15 skip the frame pixels at the edges.
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 16; ++x) {
                COLORREF p = canvas.Pixel(x, y);
                // The low byte of a COLORREF is red. A pixel counts as dark when red is below 64,
                // and as light when red and green are both 255.
                dark += (p & 0xFF) < 64;
                light += (p & 0xFF) == 255 && (p >> 8 & 0xFF) == 255;
            }
        return std::pair{dark, light};
    };
    auto [plainDark, plainLight] = darkPixels(FALSE, false);
    auto [downDark, downLight] = darkPixels(TRUE, false);
    EXPECT_GT(plainDark, 0) << "a black glyph";
    EXPECT_EQ(plainLight, 0);
    EXPECT_EQ(downDark, 0) << "inverted: the glyph turns white";
    EXPECT_GT(downLight, 0);
    auto [hotDownDark, hotDownLight] = darkPixels(TRUE, true);
    // With the cursor over the button the down flag is expected not to invert, so the glyph stays
    // dark.
    EXPECT_GT(hotDownDark, 0) << "the down flag inverts only while the cursor is outside";
    (void)hotDownLight;
}

} // namespace
