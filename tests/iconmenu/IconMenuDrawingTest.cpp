/*
 * Draws single items and whole popups of the test menu onto a Canvas and checks chosen pixels
 * against system colours, in the classic look that the fixture's SetUp selects and, after
 * UseLook(Look::XP), in the XP look. Each test loads the main menu, picks a sub-menu by position,
 * finds an item's position from its command id and passes a hand-built owner-draw state to
 * DrawMenuItem. The last test draws two popups side by side and compares the whole bitmap with a
 * kept reference.
 */
#include <gtest/gtest.h>

#include "IconMenuFixture.h"
#include "resource.h"
#include "platform/base/EnvironmentProfile.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Menus.h"

namespace icontest {
namespace {

// Width of every item rectangle drawn here; several cases probe pixels near its right edge, such
// as ItemWidth - 3 = 197 and ItemWidth - 1 = 199.
constexpr int ItemWidth = 200;

// Answers the item's position in the menu's item data for a command id, or -1 when no entry has
// it; unlike the fixture's DataOf it does not skip popup or separator entries.
int PositionOf(CIconMenu& menu, UINT id)
{
    for (INT_PTR i = 0; i < menu.GetItemDataCount(); ++i)
        if (menu.GetItemData(i)->m_Id == id)
            return static_cast<int>(i);
    return -1;
}

// In the classic look a checked item's selection begins at x = 16 + 5 = 21, so pixel 20 keeps the
// menu colour, and a grayed item still gets the highlight when selected.
TEST_F(IconMenuTest, ClassicSelectionLeavesTheImageColumnAndIncludesGrayedItems)
{
    auto menu = LoadMainMenu();
    CIconMenu* view = SubMenu(*menu, 1);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF back = GetSysColor(COLOR_MENU);
    struct Case {
        UINT id;
        UINT state;
        int x;
        COLORREF colour;
    };
    const Case cases[] = {
        {ID_VIEW_LOG, ODS_SELECTED | ODS_CHECKED, 16 + 5, highlight},
        {ID_VIEW_LOG, ODS_SELECTED | ODS_CHECKED, 16 + 4, back},
        {ID_VIEW_LOG, 0, ItemWidth - 3, back},
        {ID_VIEW_GRAYED, ODS_SELECTED | ODS_GRAYED, ItemWidth - 3, highlight},
        {ID_VIEW_GRAYED, ODS_GRAYED, ItemWidth - 3, back},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " state " << c.state << " x " << c.x);
        Canvas canvas(ItemWidth, 19);
        canvas.Fill(back); // as the menu window erases before its items draw
        DrawMenuItem(*view, PositionOf(*view, c.id), canvas.dc, RECT{0, 0, ItemWidth, 19}, c.state);
        EXPECT_EQ(canvas.Pixel(c.x, 1), c.colour);
    }
}

// In the XP look a selected grayed item keeps the menu colour even in the frame's column, while a
// selected ordinary item has a fill of the highlight blended 70% toward white inside a
// highlight-coloured frame at x = 199.
TEST_F(IconMenuTest, XPNeverHighlightsAGrayedItem)
{
    UseLook(Look::XP);
    auto menu = LoadMainMenu();
    CIconMenu* view = SubMenu(*menu, 1);
    // The XP menu background is the window colour darkened by 2%, so a white window colour of 255
    // becomes 249, as the blend test shows.
    COLORREF menuColour = CIconMenu::BlendToBlack(GetSysColor(COLOR_WINDOW), 0.02);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF selection = CIconMenu::BlendToWhite(highlight, 0.7);
    struct Case {
        UINT id;
        UINT state;
        int x;
        int y;
        COLORREF colour;
    };
    const Case cases[] = {
        {ID_VIEW_GRAYED, ODS_SELECTED | ODS_GRAYED, ItemWidth - 3, 3, menuColour},
        {ID_VIEW_GRAYED, ODS_SELECTED | ODS_GRAYED, ItemWidth - 1, 3, menuColour},
        {ID_VIEW_LOG, ODS_SELECTED, ItemWidth - 3, 3, selection},
        {ID_VIEW_LOG, ODS_SELECTED, ItemWidth - 1, 3, highlight}, // the selection's frame
        {ID_VIEW_LOG, 0, 3, 1, GetSysColor(COLOR_BTNFACE)},       // the image column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " state " << c.state << " x " << c.x);
        // No Fill here, so the canvas stays magenta and every probed pixel must have been painted
        // by the item itself.
        Canvas canvas(ItemWidth, 22);
        DrawMenuItem(*view, PositionOf(*view, c.id), canvas.dc, RECT{0, 0, ItemWidth, 22}, c.state);
        EXPECT_EQ(canvas.Pixel(c.x, c.y), c.colour);
    }
}

// A checked item without an image draws its mark inside a box whose inside, at (3, 3), is the menu
// colour blended 60% toward white.
TEST_F(IconMenuTest, ClassicCheckMarkIsSevenStrokes)
{
    auto menu = LoadMainMenu();
    CIconMenu* more = SubMenu(*SubMenu(*menu, 1), 3);
    Canvas canvas(ItemWidth, 19);
    DrawMenuItem(*more, PositionOf(*more, ID_VIEW_DETAILS), canvas.dc, RECT{0, 0, ItemWidth, 19}, ODS_CHECKED);
    // Box at (1, 1); the mark starts at (5, 5).
    const int x = 5;
    const int y = 5;
    // Row offset where the stroke starts in each of the seven columns from x = 5; the stroke is
    // three pixels tall, so in column 0 rows 7 and 9 must be text colour while rows 6 and 10 must
    // not.
    const int starts[7] = {2, 3, 4, 3, 2, 1, 0};
    COLORREF text = GetSysColor(COLOR_MENUTEXT);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(canvas.Pixel(x + i, y + starts[i] - 1), text);
        EXPECT_EQ(canvas.Pixel(x + i, y + starts[i]), text);
        EXPECT_EQ(canvas.Pixel(x + i, y + starts[i] + 2), text);
        EXPECT_NE(canvas.Pixel(x + i, y + starts[i] + 3), text);
    }
    EXPECT_EQ(canvas.Pixel(3, 3), CIconMenu::BlendToWhite(GetSysColor(COLOR_MENU), 0.6));
}

TEST_F(IconMenuTest, GrayedImageIsEmbossedWhateverTheTextColours)
{
    auto menu = LoadMainMenu();
    CIconMenu* view = SubMenu(*menu, 1);
    Canvas canvas(ItemWidth, 19);
    // Colours left behind by earlier drawing must not change the emboss.
    SetTextColor(canvas.dc, RGB(10, 200, 30));
    // Text and background colours are set beforehand, and the asserts show shadow at the image's
    // pixels, highlight one pixel down and right at (16, 15), and the menu colour around.
    SetBkColor(canvas.dc, RGB(90, 0, 90));
    DrawMenuItem(*view, PositionOf(*view, ID_VIEW_GRAYED), canvas.dc, RECT{0, 0, ItemWidth, 19}, ODS_GRAYED);
    // The image sits at (2, 2); its square covers (2..13, 2..12) of the image.
    const int ix = 2;
    const int iy = 2;
    EXPECT_EQ(canvas.Pixel(ix + 5, iy + 5), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.Pixel(ix + 2, iy + 2), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.Pixel(ix + 14, iy + 13), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.Pixel(ix + 1, iy + 1), GetSysColor(COLOR_MENU));
    EXPECT_EQ(canvas.Pixel(ix + 15, iy + 5), GetSysColor(COLOR_MENU));
}

TEST_F(IconMenuTest, XPGreyscaleVariantKeepsBrightness)
{
    UseLook(Look::XP);
    auto menu = LoadMainMenu();
    CIconMenu* view = SubMenu(*menu, 1);
    CIconMenuData* log = view->GetItemData(PositionOf(*view, ID_VIEW_LOG));
    // Index + 3 is the last of the three variants the XP look keeps after each image in the shared
    // list.
    ASSERT_GE(log->m_ImageIndex, 0);
    Canvas canvas(16, 15);
    ImageList_Draw(CIconMenu::SharedImages(), log->m_ImageIndex + 3, canvas.dc, 0, 0, ILD_TRANSPARENT);
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    // White pixels of the image come out lighter than its black outline: a whole-number
    // brightness would have made both the bare shadow colour.
    COLORREF outline = canvas.Pixel(2, 2);
    EXPECT_EQ(outline, shadow);
    bool lighter = false;
    // A red channel more than 40 above the shadow's red anywhere in the inner square counts as
    // lighter.
    for (int y = 3; y < 12; ++y)
        for (int x = 3; x < 13; ++x)
            lighter = lighter || GetRValue(canvas.Pixel(x, y)) > GetRValue(shadow) + 40;
    EXPECT_TRUE(lighter);
    EXPECT_EQ(canvas.Pixel(0, 0), RGB(255, 0, 255)); // the background stays transparent
}

// Draws the File popup at (4, 4) with item 0 selected and the View popup 8 pixels to its right
// with item 1 selected, over a blue fill, then compares the result with the reference for each
// look.
TEST_F(IconMenuTest, PopupsInBothLooks)
{
    for (Look look : {Look::Classic, Look::XP}) {
        UseLook(look);
        auto menu = LoadMainMenu();
        Canvas canvas(460, 150);
        HBRUSH desk = CreateSolidBrush(RGB(58, 110, 165));
        RECT all{0, 0, 460, 150};
        FillRect(canvas.dc, &all, desk);
        DeleteObject(desk);
        SIZE file = DrawPopup(*SubMenu(*menu, 0), canvas.dc, 4, 4, 0);
        DrawPopup(*SubMenu(*menu, 1), canvas.dc, 4 + file.cx + 8, 4, 1);
        canvas.Save(look == Look::XP ? "popup-xp" : "popup-classic");
    }
}

} // namespace
} // namespace icontest
