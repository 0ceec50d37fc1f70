/*
 * Draws standard buttons in each of their states and checks chosen pixels against the current
 * system colours. The first test turns each LookCase into a button on a five-column grid of a
 * panel, applies its state action, runs its check on the captured image and saves a snapshot. It
 * then adds a group box with radios and an owner-drawn button and saves the whole panel. The
 * second test places buttons and statics without text and compares the panel with a stored
 * reference picture.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/display/TestDriver.h"
#include "tests/controls/ControlsTestSupport.h"

using namespace controlstest;
using platform::ui::DibSurface;
using platform::ui::TestDriver;

namespace {

// The colour is read at each call, so expected colours follow the system's current settings.
COLORREF Sys(int index) { return GetSysColor(index); }

// Pixels of an area that are none of the given colours.
int CountOthers(const DibSurface& image, RECT area, std::initializer_list<COLORREF> colours)
{
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF c = PixelAt(image, x, y);
            bool listed = false;
            for (COLORREF each : colours)
                listed = listed || c == each;
            // Adds one for each pixel matching no listed colour, so with an empty list every pixel
            // counts. For example, the area {3, 3, 72, 4} is one row of 69 pixels.
            count += !listed;
        }
    return count;
}

// One button to draw: a null state leaves the button as created, and check gets the button's
// captured pixels.
struct LookCase {
    const char* name;
    DWORD style;
    const char16_t* text;
    std::function<void(HWND)> state;
    std::function<void(const DibSurface&)> check;
};

// Every button state, drawn in the classic look on one panel, each saved as its own picture
// as well as the whole panel.
TEST(ButtonLook, EachStateDrawsTheClassicLook)
{
    StartStandardControls();
    HWND panel = MakeParent(460, 330);
    auto press = [](HWND b) { SendMessageW(b, BM_SETSTATE, TRUE, 0); };
    auto focus = [](HWND b) { SetFocus(b); };
    auto check = [](HWND b) { SendMessageW(b, BM_SETCHECK, BST_CHECKED, 0); };
    auto disable = [](HWND b) { EnableWindow(b, FALSE); };
    const RECT interior{4, 4, 71, 19}; // inside a push button's edges and focus rectangle
    std::vector<LookCase> cases = {
        {"push-normal", BS_PUSHBUTTON, u"&Next", nullptr,
            [&](const DibSurface& image) {
                // Each button is 75 by 23, so (74, 22) is its last pixel; the dark shadow sits
                // there and the plain shadow one pixel inside it.
                EXPECT_EQ(PixelAt(image, 0, 0), Sys(COLOR_3DHILIGHT));
                EXPECT_EQ(PixelAt(image, 74, 22), Sys(COLOR_3DDKSHADOW));
                EXPECT_EQ(PixelAt(image, 73, 21), Sys(COLOR_3DSHADOW));
                // Row 3 passes where a focus rectangle would be drawn, so it must be all face
                // colour here.
                EXPECT_EQ(CountOthers(image, {3, 3, 72, 4}, {Sys(COLOR_3DFACE)}), 0) << "no focus rectangle";
            }},
        {"push-focused", BS_PUSHBUTTON, u"&Next", focus,
            [&](const DibSurface& image) {
                // Over 20 of the same 69 pixels differ once the button has the focus.
                EXPECT_GT(CountOthers(image, {3, 3, 72, 4}, {Sys(COLOR_3DFACE)}), 20) << "the dotted focus line";
            }},
        {"push-pressed", BS_PUSHBUTTON, u"&Next", press,
            [&](const DibSurface& image) {
                // Pressing swaps the edge colours: shadow at the top left and highlight at the
                // bottom right.
                EXPECT_EQ(PixelAt(image, 0, 0), Sys(COLOR_3DSHADOW));
                EXPECT_EQ(PixelAt(image, 74, 22), Sys(COLOR_3DHILIGHT));
            }},
        {"push-default", BS_DEFPUSHBUTTON, u"&Finish", nullptr,
            [&](const DibSurface& image) {
                // The default button gets a black outer frame, which pushes the highlight one
                // pixel inward.
                EXPECT_EQ(PixelAt(image, 0, 0), RGB(0, 0, 0));
                EXPECT_EQ(PixelAt(image, 1, 1), Sys(COLOR_3DHILIGHT));
            }},
        {"push-default-pressed", BS_DEFPUSHBUTTON, u"&Finish", press,
            [&](const DibSurface& image) {
                EXPECT_EQ(PixelAt(image, 0, 0), RGB(0, 0, 0));
                EXPECT_EQ(PixelAt(image, 1, 1), Sys(COLOR_3DSHADOW));
                EXPECT_EQ(PixelAt(image, 2, 2), Sys(COLOR_3DFACE));
            }},
        {"push-disabled", BS_PUSHBUTTON, u"&Previous", disable,
            [&](const DibSurface& image) {
                // Disabled text is embossed, so highlight pixels appear inside the face.
                EXPECT_GT(CountColour(image, Sys(COLOR_3DHILIGHT), interior), 5) << "embossed text";
            }},
        {"check-unchecked", BS_AUTOCHECKBOX, u"&Put task icon on desktop", nullptr,
            [&](const DibSurface& image) {
                // The 9 by 9 area lies inside the check box's square, which is all window colour
                // when unchecked.
                EXPECT_EQ(CountOthers(image, {2, 7, 11, 16}, {Sys(COLOR_WINDOW)}), 0);
            }},
        {"check-checked", BS_AUTOCHECKBOX, u"&Put task icon on desktop", check,
            [&](const DibSurface& image) {
                EXPECT_GT(CountColour(image, Sys(COLOR_WINDOWTEXT), {2, 7, 11, 16}), 10) << "the check mark";
            }},
        {"check-indeterminate", BS_AUTO3STATE, u"&Some files", [](HWND b) { SendMessageW(b, BM_SETCHECK, BST_INDETERMINATE, 0); },
            [&](const DibSurface& image) {
                EXPECT_GT(CountColour(image, Sys(COLOR_3DSHADOW), {2, 7, 11, 16}), 10) << "a grey mark";
                // The indeterminate square is filled with something other than the window colour.
                EXPECT_EQ(CountColour(image, Sys(COLOR_WINDOW), {2, 7, 11, 16}), 0) << "on the face";
            }},
        {"check-pressed", BS_AUTOCHECKBOX, u"&Pressed", press,
            [&](const DibSurface& image) {
                // Held down, the square is filled with the face colour instead of the window
                // colour.
                EXPECT_EQ(CountOthers(image, {2, 7, 11, 16}, {Sys(COLOR_3DFACE)}), 0);
            }},
        {"check-focused", BS_AUTOCHECKBOX, u"&Focused", focus,
            [&](const DibSurface& image) {
                // Over the caption, pixels that are neither face nor text colour come from the
                // focus rectangle.
                EXPECT_GT(CountOthers(image, {16, 0, 60, 23}, {Sys(COLOR_3DFACE), Sys(COLOR_WINDOWTEXT)}), 5);
            }},
        {"check-disabled", BS_AUTOCHECKBOX, u"&Use burning", [&](HWND b) { check(b); disable(b); },
            [&](const DibSurface& image) {
                EXPECT_GT(CountColour(image, Sys(COLOR_3DSHADOW), {2, 7, 11, 16}), 10) << "a grey mark";
                EXPECT_GT(CountColour(image, Sys(COLOR_3DHILIGHT), {17, 2, 74, 21}), 5) << "embossed text";
            }},
        {"check-lefttext", BS_AUTOCHECKBOX | BS_LEFTTEXT, u"&Left text", check,
            [&](const DibSurface& image) {
                // With left text the square sits at the right end, from x 64 to 72 of the 75-pixel
                // width.
                EXPECT_GT(CountColour(image, Sys(COLOR_WINDOWTEXT), {64, 7, 73, 16}), 10) << "the box at the right";
            }},
        {"check-pushlike", BS_AUTOCHECKBOX | BS_PUSHLIKE, u"&Toggle", check,
            [&](const DibSurface& image) {
                EXPECT_EQ(PixelAt(image, 0, 0), Sys(COLOR_3DSHADOW)) << "sunk in while checked";
            }},
        {"radio-unchecked", BS_AUTORADIOBUTTON | WS_GROUP, u"&Copy files", nullptr,
            [&](const DibSurface& image) {
                // The 6 by 6 area is the centre of the radio circle, where the dot is drawn.
                EXPECT_EQ(CountColour(image, Sys(COLOR_WINDOWTEXT), {3, 8, 9, 14}), 0);
            }},
        {"radio-checked", BS_AUTORADIOBUTTON | WS_GROUP, u"Create &ZIP", check,
            [&](const DibSurface& image) {
                EXPECT_GT(CountColour(image, Sys(COLOR_WINDOWTEXT), {3, 8, 9, 14}), 4) << "the dot";
            }},
        {"radio-disabled", BS_AUTORADIOBUTTON | WS_GROUP, u"&Disabled", [&](HWND b) { check(b); disable(b); },
            [&](const DibSurface& image) {
                EXPECT_EQ(CountColour(image, Sys(COLOR_WINDOWTEXT), {3, 8, 9, 14}), 0);
                EXPECT_GT(CountColour(image, Sys(COLOR_3DSHADOW), {3, 8, 9, 14}), 4) << "a grey dot";
            }},
    };
    std::vector<std::pair<HWND, const LookCase*>> made;
    int index = 0;
    for (const LookCase& c : cases) {
        // Buttons go five to a row, 88 pixels apart across and 36 down. Index 7 gives column 2,
        // row 1 and the rect {186, 46, 261, 69}. The 17 cases fill rows 0 to 3, ending at y 141,
        // above the group box.
        int column = index % 5, row = index / 5;
        RECT rect{10 + column * 88, 10 + row * 36, 10 + column * 88 + 75, 10 + row * 36 + 23};
        HWND button = MakeControl(u"Button", c.text, c.style | WS_VISIBLE, panel, rect, 100 + index);
        ++index;
        // Messages from the creation are handled before the state action and the capture.
        TestDriver::PumpUntilIdle();
        if (c.state)
            c.state(button);
        auto image = Pixels(button);
        ASSERT_TRUE(image);
        SCOPED_TRACE(c.name);
        c.check(*image);
        Snapshot(button, std::string("button-") + c.name);
        // Focus goes back to the panel, so a focused case does not leave its button focused while
        // the next one is drawn.
        SetFocus(panel);
    }
    HWND group = MakeControl(u"Button", u"Backup &method", BS_GROUPBOX | WS_VISIBLE, panel, {10, 170, 250, 260}, 300);
    // This radio's WS_GROUP starts the group that the next radio joins.
    MakeControl(u"Button", u"&Copy files as they are", BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP, panel,
        {20, 190, 240, 206}, 301);
    HWND zip = MakeControl(u"Button", u"Create &ZIP archive", BS_AUTORADIOBUTTON | WS_VISIBLE, panel, {20, 210, 240, 226}, 302);
    SendMessageW(zip, BM_SETCHECK, BST_CHECKED, 0);
    auto framed = Pixels(group);
    // The frame's top edge runs through the middle of the caption's text height: shadow on that
    // row and highlight one row below.
    int line = DialogFontMetrics().tmHeight / 2;
    EXPECT_EQ(PixelAt(*framed, 1, line), Sys(COLOR_3DSHADOW)) << "the etched frame through the caption's middle";
    EXPECT_EQ(PixelAt(*framed, 1, line + 1), Sys(COLOR_3DHILIGHT));
    EXPECT_EQ(PixelAt(*framed, 200, line), Sys(COLOR_3DSHADOW));
    // At x 5, before the caption, the line is drawn; at x 12 the caption interrupts it.
    EXPECT_EQ(PixelAt(*framed, 5, line), Sys(COLOR_3DSHADOW));
    EXPECT_NE(PixelAt(*framed, 12, line), Sys(COLOR_3DSHADOW)) << "the caption cuts the frame";
    Snapshot(group, "button-groupbox");

    HWND owner = MakeControl(u"Button", u"Owner", BS_OWNERDRAW | WS_VISIBLE, panel, {270, 180, 430, 210}, 303);
    SetFocus(owner);
    Snapshot(owner, "button-ownerdrawn");
    Snapshot(panel, "buttons");
    DestroyWindow(panel);
}

} // namespace

namespace {

// Without text the pixels do not depend on the fonts installed, so this picture has a reference.
TEST(ButtonLook, TextFreeStatesMatchTheirReference)
{
    StartStandardControls();
    HWND panel = MakeParent(300, 110);
    // One control to place: a window class, a style, a rect on the panel and an optional state
    // action.
    struct Placed {
        const char16_t* className;
        DWORD style;
        RECT rect;
        std::function<void(HWND)> state;
    };
    auto press = [](HWND b) { SendMessageW(b, BM_SETSTATE, TRUE, 0); };
    auto check = [](HWND b) { SendMessageW(b, BM_SETCHECK, BST_CHECKED, 0); };
    auto disable = [](HWND b) { EnableWindow(b, FALSE); };
    // Push buttons are 30 by 20 and check boxes and radios 16 by 16, so no caption fits. The last
    // row holds one static of each etched, grey, black, white and sunken kind.
    std::vector<Placed> placed = {
        {u"Button", BS_PUSHBUTTON, {10, 10, 40, 30}, nullptr},
        {u"Button", BS_PUSHBUTTON, {50, 10, 80, 30}, press},
        {u"Button", BS_DEFPUSHBUTTON, {90, 10, 120, 30}, nullptr},
        {u"Button", BS_DEFPUSHBUTTON, {130, 10, 160, 30}, press},
        {u"Button", BS_PUSHBUTTON, {170, 10, 200, 30}, disable},
        {u"Button", BS_AUTOCHECKBOX | BS_PUSHLIKE, {210, 10, 240, 30}, check},
        {u"Button", BS_AUTOCHECKBOX, {10, 40, 26, 56}, nullptr},
        {u"Button", BS_AUTOCHECKBOX, {30, 40, 46, 56}, check},
        {u"Button", BS_AUTO3STATE, {50, 40, 66, 56}, [](HWND b) { SendMessageW(b, BM_SETCHECK, BST_INDETERMINATE, 0); }},
        {u"Button", BS_AUTOCHECKBOX, {70, 40, 86, 56}, press},
        {u"Button", BS_AUTOCHECKBOX, {90, 40, 106, 56}, [&](HWND b) { check(b); disable(b); }},
        {u"Button", BS_AUTORADIOBUTTON | WS_GROUP, {120, 40, 136, 56}, nullptr},
        {u"Button", BS_AUTORADIOBUTTON | WS_GROUP, {140, 40, 156, 56}, check},
        {u"Button", BS_AUTORADIOBUTTON | WS_GROUP, {160, 40, 176, 56}, press},
        {u"Button", BS_AUTORADIOBUTTON | WS_GROUP, {180, 40, 196, 56}, [&](HWND b) { check(b); disable(b); }},
        {u"Static", SS_ETCHEDHORZ, {10, 70, 60, 72}, nullptr},
        {u"Static", SS_ETCHEDVERT, {70, 66, 72, 100}, nullptr},
        {u"Static", SS_ETCHEDFRAME, {80, 66, 110, 100}, nullptr},
        {u"Static", SS_GRAYRECT, {120, 66, 150, 100}, nullptr},
        {u"Static", SS_BLACKFRAME, {160, 66, 190, 100}, nullptr},
        {u"Static", SS_WHITEFRAME, {200, 66, 230, 100}, nullptr},
        {u"Static", SS_LEFT | SS_SUNKEN, {240, 66, 290, 100}, nullptr},
    };
    for (const Placed& p : placed) {
        // Every control gets empty text and id 0, and state actions run right after creation,
        // before any pumping.
        HWND control = MakeControl(p.className, u"", p.style | WS_VISIBLE, panel, p.rect, 0);
        if (p.state)
            p.state(control);
    }
    TestDriver::PumpUntilIdle();
    controlstest::ExpectSameAsReference(panel, "buttons-statics-textfree");
    DestroyWindow(panel);
}

} // namespace
