/*
 * Checks how the toolbar draws: reference images for the button states, single pixels at known
 * spots for edges, separators and images, the text colour set through custom draw, and snapshots
 * of labelled bars. Every bar comes from MakeBar with the coloured squares, so a pixel's colour
 * tells which image was drawn. Tests that loop over several bars tear each one down before
 * building the next, because TearDown runs only once at the end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/base/EnvironmentProfile.h"
#include "platform/display/TestDriver.h"
#include "platform/gdi/ImageList.h"
#include "tests/controls/ToolbarFixture.h"

using namespace controlstest;
using platform::ui::TestDriver;

namespace {

using ToolbarLook = ToolbarTest;

// Four buttons with images 0 to 3 and a separator between the second and third; with 23-pixel
// buttons the separator starts at x 46.
const std::vector<ButtonRow> plain = {{1, 0, Enabled, 0, nullptr}, {2, 1, Enabled, 0, nullptr}, {0, 0, Enabled, TBSTYLE_SEP, nullptr},
    {3, 2, Enabled, 0, nullptr}, {4, 3, Enabled, 0, nullptr}};

struct Look {
    const char* name;
    DWORD style;
    std::vector<ButtonRow> buttons;
    // Optional action that puts the bar into the state to be pictured before it is compared.
    std::function<void(HWND bar)> change;
};

// Pictures without text, pinned pixel for pixel.
TEST_F(ToolbarLook, ButtonStatesLookClassic)
{
    const std::vector<Look> looks = {
        {"toolbar-flat", TBSTYLE_FLAT, plain, nullptr},
        {"toolbar-raised", 0, plain, nullptr},
        {"toolbar-hot", TBSTYLE_FLAT, plain, [](HWND b) { SendMessageW(b, TB_SETHOTITEM, 1, 0); }},
        {"toolbar-pressed", TBSTYLE_FLAT, plain, [](HWND b) { SendMessageW(b, TB_PRESSBUTTON, 2, TRUE); }},
        {"toolbar-raised-pressed", 0, plain, [](HWND b) { SendMessageW(b, TB_PRESSBUTTON, 2, TRUE); }},
        {"toolbar-checked", TBSTYLE_FLAT,
            {{1, 0, Enabled | TBSTATE_CHECKED, TBSTYLE_CHECK, nullptr}, {2, 1, Enabled, TBSTYLE_CHECK, nullptr},
                {3, 2, Enabled | TBSTATE_INDETERMINATE, 0, nullptr}},
            [](HWND b) { SendMessageW(b, TB_SETHOTITEM, 1, 0); }},
        {"toolbar-disabled", TBSTYLE_FLAT, {{1, 0, Enabled, 0, nullptr}, {2, 1, 0, 0, nullptr}, {3, 2, 0, TBSTYLE_DROPDOWN, nullptr}},
            [](HWND b) { SendMessageW(b, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS); }},
        {"toolbar-dropdown", TBSTYLE_FLAT,
            {{1, 0, Enabled, TBSTYLE_DROPDOWN, nullptr}, {2, 1, Enabled, TBSTYLE_DROPDOWN, nullptr}, {3, 2, Enabled, TBSTYLE_DROPDOWN, nullptr}},
            [](HWND b) {
                SendMessageW(b, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
                SendMessageW(b, TB_SETHOTITEM, 1, 0);
                SendMessageW(b, TB_PRESSBUTTON, 3, TRUE);
            }},
        {"toolbar-wrapped", TBSTYLE_FLAT,
            {{1, 0, Enabled, 0, nullptr}, {2, 1, Enabled | TBSTATE_WRAP, 0, nullptr}, {3, 2, Enabled, 0, nullptr},
                {0, 6, Enabled | TBSTATE_WRAP, TBSTYLE_SEP, nullptr}, {4, 3, Enabled, 0, nullptr}},
            nullptr},
        {"toolbar-insertmark", TBSTYLE_FLAT, plain, [](HWND b) {
             // The mark is at button index 3 with flags 0; since TBIMHT_AFTER is not set, it sits
             // before that button.
             TBINSERTMARK mark{3, 0};
             SendMessageW(b, TB_SETINSERTMARK, 0, reinterpret_cast<LPARAM>(&mark));
         }},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        // Every look uses the same 160x80 bar, so the reference images line up.
        MakeBar(look.style, look.buttons, {16, 15}, {0, 0, 160, 80});
        if (look.change)
            look.change(bar);
        ExpectSameAsReference(bar, look.name);
        // This look's host and list are released before the next MakeBar overwrites `bar` and
        // `list`.
        DestroyHosts();
        ImageList_Destroy(list);
        list = nullptr;
    }
}

TEST_F(ToolbarLook, StatesShowInTheirPixels)
{
    // Default 16x15 images give 23x21 buttons, so x 23 is the left edge of the second button
    // (index 1, command 2).
    MakeBar(TBSTYLE_FLAT, plain);
    TestDriver::PumpUntilIdle();
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(ClientPixel(bar, 23, 0), face); // a flat button at rest has no edge
    // TB_SETHOTITEM takes an index; 1 is the same second button that command 2 names in
    // TB_PRESSBUTTON below.
    Send(TB_SETHOTITEM, 1);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(ClientPixel(bar, 23, 0), GetSysColor(COLOR_BTNHIGHLIGHT)); // raised under the mouse
    // The hot item is cleared before pressing, so the edge checked next comes from the press
    // alone.
    Send(TB_SETHOTITEM, static_cast<WPARAM>(-1));
    Send(TB_PRESSBUTTON, 2, TRUE);
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(ClientPixel(bar, 23, 0), GetSysColor(COLOR_BTNSHADOW)); // sunken while pressed
    // The +1 in each coordinate is the pressed shift. The +3 steps over the square's 2-pixel
    // margin and 1-pixel frame into its fill, which is green for image 1.
    EXPECT_EQ(ClientPixel(bar, 23 + 4 + 1 + 3, 3 + 1 + 3), RGB(0, 128, 0)); // the image one pixel down and right
    Send(TB_PRESSBUTTON, 2, FALSE);
    // Checks the first button (command 1), whose area then shows the pattern.
    Send(TB_CHECKBUTTON, 1, TRUE);
    TestDriver::PumpUntilIdle();
    // A checked button sits on the checkerboard of face and highlight.
    EXPECT_NE(ClientPixel(bar, 2, 18), ClientPixel(bar, 3, 18));
    // The separator between the second and third buttons is an etched line.
    EXPECT_EQ(ClientPixel(bar, 46 + 3, 10), GetSysColor(COLOR_BTNSHADOW));
    // x 49 and x 50 lie inside the separator that starts at 46: shadow first, then highlight.
    EXPECT_EQ(ClientPixel(bar, 46 + 4, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(ToolbarLook, DisabledImagesComeFromTheirOwnList)
{
    MakeBar(TBSTYLE_FLAT, {{1, 0, 0, 0, nullptr}});
    // A single light square; its colour differs from the normal list's, so the pixel shows which
    // list drew it.
    HIMAGELIST disabled = MakeSquares({16, 15}, 1, true);
    Send(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(disabled));
    TestDriver::PumpUntilIdle();
    // Middle of the disabled button's image, which starts 3 pixels in from the corner.
    EXPECT_EQ(ClientPixel(bar, 3 + 8, 3 + 7), RGB(90, 90, 255));
    Send(TB_SETDISABLEDIMAGELIST, 0, 0);
    TestDriver::PumpUntilIdle();
    // With no disabled list, the normal image 0 (dark blue) must not appear in its own colour.
    EXPECT_NE(ClientPixel(bar, 3 + 8, 3 + 7), RGB(0, 0, 160)); // embossed, not in colour
    ImageList_Destroy(disabled);
}

// The parent's colours in the toolbar's own record are the ones drawn with.
TEST_F(ToolbarLook, TextColourComesFromTheCustomDrawRecord)
{
    MakeBar(TBSTYLE_FLAT, {{1, 0, Enabled, 0, u"Start"}});
    // Counts the pixels of the given colour inside the first button's rectangle, read from the
    // bar's client area.
    auto count = [&](COLORREF colour) {
        RECT r = ItemRect(0);
        int n = 0;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                n += ClientPixel(bar, x, y) == colour;
        return n;
    };
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(count(RGB(255, 0, 0)), 0);
    EXPECT_GT(count(GetSysColor(COLOR_BTNTEXT)), 0);
    // Item notices arrive only when the pre-paint answer asks for them; the item stage then writes
    // red into the toolbar's own custom-draw record.
    host->customDraw = [](NMCUSTOMDRAW& draw) -> LRESULT {
        if (draw.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (draw.dwDrawStage == CDDS_ITEMPREPAINT)
            reinterpret_cast<NMTBCUSTOMDRAW&>(draw).clrText = RGB(255, 0, 0);
        return CDRF_DODEFAULT;
    };
    // The whole bar is erased and repainted so the new colour gets drawn.
    InvalidateRect(bar, nullptr, TRUE);
    TestDriver::PumpUntilIdle();
    EXPECT_GT(count(RGB(255, 0, 0)), 0);
}

// Pictures with text, to be looked at (their pixels follow the fonts installed).
TEST_F(ToolbarLook, TextsUnderAndBesideTheImages)
{
    // Labels of different lengths, a checked button, a disabled button, a drop-down and a
    // separator, all in one bar.
    const std::vector<ButtonRow> labelled = {{1, 0, Enabled, 0, u"New task"}, {2, 1, Enabled | TBSTATE_CHECKED, TBSTYLE_CHECK, u"Start"},
        {0, 0, Enabled, TBSTYLE_SEP, nullptr}, {3, 2, 0, 0, u"Stop backup process"}, {4, 3, Enabled, TBSTYLE_DROPDOWN, u"Tools"}};
    struct Case {
        const char* name;
        DWORD style;
        int rows;
    } cases[] = {{"toolbar-text-under", TBSTYLE_FLAT, 3}, {"toolbar-list", TBSTYLE_FLAT | TBSTYLE_LIST, 1}, {"toolbar-text-raised", 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bar starts empty; the buttons are added only after the extended style, the width
        // range of at most 60 and the text-row limit have been set.
        MakeBar(c.style, {}, {24, 24}, {0, 0, 380, 90});
        Send(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
        Send(TB_SETBUTTONWIDTH, 0, MAKELPARAM(0, 60));
        Send(TB_SETMAXTEXTROWS, static_cast<WPARAM>(c.rows));
        AddButtons(labelled);
        Send(TB_SETHOTITEM, 0);
        Snapshot(bar, c.name);
        // Each snapshot's host and list are released before the next case builds its own.
        DestroyHosts();
        ImageList_Destroy(list);
        list = nullptr;
    }
}

} // namespace

namespace {

// Before 4.71 the library left a flat bar's separators to the program, which drew them itself.
TEST_F(ToolbarLook, FlatSeparatorsAreDrawnFromVersionFourSeventyOne)
{
    struct Case {
        DWORD major;
        DWORD minor;
        bool drawn;
    } cases[] = {{4, 70, false}, {4, 71, true}, {6, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.major << "." << c.minor);
        // The profile starts from the defaults, and only the common-controls version is changed.
        auto profile = platform::ui::DefaultEnvironment();
        profile.commonControlsMajor = c.major;
        profile.commonControlsMinor = c.minor;
        // Set before MakeBar, so the bar is created under that version.
        platform::ui::SetEnvironment(profile);
        MakeBar(TBSTYLE_FLAT, plain);
        TestDriver::PumpUntilIdle();
        // x 49 lies inside the separator; the shadow colour there means the bar drew the etched
        // line itself.
        EXPECT_EQ(ClientPixel(bar, 46 + 3, 10) == GetSysColor(COLOR_BTNSHADOW), c.drawn);
        DestroyHosts();
        ImageList_Destroy(list);
        list = nullptr;
    }
    // Restores the default environment so that later tests do not inherit the last version set.
    platform::ui::ResetEnvironment();
}

TEST_F(ToolbarLook, CustomEraseTellsTheParentAroundTheErasing)
{
    MakeBar(TBSTYLE_FLAT | TBSTYLE_CUSTOMERASE, plain);
    // The pre-erase answer asks for the post-erase notice; every other stage gets 0, which asks
    // for no item notices.
    host->customDraw = [](NMCUSTOMDRAW& draw) -> LRESULT { return draw.dwDrawStage == CDDS_PREERASE ? CDRF_NOTIFYPOSTERASE : 0; };
    // Calls logged by earlier painting are dropped, so only the repaint below is compared.
    host->customDraws.clear();
    InvalidateRect(bar, nullptr, TRUE);
    TestDriver::PumpUntilIdle();
    std::vector<DWORD> stages;
    for (const CustomDrawCall& call : host->customDraws)
        stages.push_back(call.stage);
    EXPECT_EQ(stages, (std::vector<DWORD>{CDDS_PREERASE, CDDS_POSTERASE, CDDS_PREPAINT}));
}

} // namespace
