// The menu skins' item drawing: metrics, the item layout, the backgrounds by state, texts with
// and without an accelerator, separators, and a whole menu drawn in each look.

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/ImageList.h"
#include "platform/user/User.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "toolkit/ColourMath.h"
#include "toolkit/MenuSkins.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinClassic.h"
#include "toolkit/SkinXP.h"

namespace {

using skintest::Canvas;
using skintest::Rgb;
using skintest::SkinTest;

// How many pixels of the rectangle are not the white the canvas was filled with.
int Inked(Canvas& canvas, const RECT& r)
{
    // Counts pixels that differ from white, one by one, across the rectangle.
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            count += canvas.Pixel(x, y) != RGB(255, 255, 255);
    return count;
}

TEST_F(SkinTest, MenuMetricsAndItemLayoutPerLook)
{
    CTkSkinClassic classic;
    CTkSkinXP xp;
    CTkSkin2003 office2003;
    struct Case {
        CTkMenuSkin* skin;
        // Ten metrics per skin, compared in order. The failure message numbers them from 1,
        // matching "metric 1" and "metric 2" in the comments below.
        int metrics[10];
        const std::type_info& type;
    } cases[] = {
        {classic.GetMenuSkin(), {2, 0, 8, 2, 3, 4, 3, 8, 0, 12}, typeid(CTkMenuSkinClassic)},
        {xp.GetMenuSkin(), {3, 5, 15, 12, 6, 10, 4, 3, 16, 16}, typeid(CTkMenuSkinXP)},
        {office2003.GetMenuSkin(), {3, 5, 15, 12, 6, 10, 4, 3, 16, 16}, typeid(CTkMenuSkin2003)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.name());
        ASSERT_NE(c.skin, nullptr);
        // The dynamic type of the returned skin must be exactly the listed class, not just a base
        // of it.
        EXPECT_EQ(typeid(*c.skin), c.type);
        const int* metrics = c.skin->GetMetrics();
        ASSERT_NE(metrics, nullptr);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(metrics[i], c.metrics[i]) << "metric " << i + 1;
    }

    // An item 200 x 22 at (10, 40): icon 16, text 14 high, widest text 80, accelerator 40.
    TkMenuRecord menu;
    menu.iconWidth = 16;
    menu.textHeight = 14;
    menu.widestText = 80;
    menu.widestAccelerator = 40;
    // 200 x 22, so a 16-high image sits (22 - 16) / 2 = 3 below the top at y 43, and 14-high text
    // 4 below it at y 44.
    RECT item{10, 40, 210, 62};
    struct Layout {
        CTkMenuSkin* skin;
        RECT image, check, text, accelerator;
    } layouts[] = {
        // Text from 8 + 16 + 2; accelerator ending 3 before the right, moved left by half of
        // the 200 - 3 - 40 - (26 + 80) = 51 between them (25).
        {classic.GetMenuSkin(), {12, 43, 28, 59}, {10, 41, 30, 61}, {36, 44, 116, 58}, {142, 44, 182, 58}},
        // Text from 15 + 16 + 3; accelerator ending 6 before the right, space 200-6-40-114=40 → 20.
        {xp.GetMenuSkin(), {13, 43, 29, 59}, {11, 41, 31, 61}, {44, 44, 124, 58}, {144, 44, 184, 58}},
    };
    // XP: text from 10 + 34 = 44 to 44 + 80 = 124. Its accelerator ends at 210 - 6 - 20 = 184 and
    // starts 40 earlier, at 144.
    for (const Layout& l : layouts) {
        TkMenuItemLayout out;
        l.skin->LayoutItem(item, out, menu);
        auto same = [](const RECT& a, const RECT& b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        EXPECT_TRUE(same(out.image, l.image)) << out.image.left << "," << out.image.top << "," << out.image.right;
        EXPECT_TRUE(same(out.check, l.check)) << out.check.left << "," << out.check.top << "," << out.check.right;
        EXPECT_TRUE(same(out.text, l.text)) << out.text.left << "," << out.text.top << "," << out.text.right;
        EXPECT_TRUE(same(out.accelerator, l.accelerator))
            << out.accelerator.left << "," << out.accelerator.top << "," << out.accelerator.right;
    }
    // Zero or negative sizes lay out empty rectangles, never inverted ones.
    TkMenuRecord odd;
    // Negative widths and heights, with an accelerator width of 0.
    odd.iconWidth = -5;
    odd.textHeight = -3;
    odd.widestText = -10;
    odd.widestAccelerator = 0;
    TkMenuItemLayout out;
    xp.GetMenuSkin()->LayoutItem(item, out, odd);
    EXPECT_GE(out.text.right, out.text.left);
    EXPECT_GE(out.image.right, out.image.left);
    int value = 9;
    // The XP skin turns 9 into 5; the Classic skin leaves it at 9.
    xp.GetMenuSkin()->HalveValue(value);
    EXPECT_EQ(value, 5);
    value = 9;
    classic.GetMenuSkin()->HalveValue(value);
    EXPECT_EQ(value, 9);
}

TEST_F(SkinTest, MenuItemBackgroundsFollowTheStatePerLook)
{
    CTkSkinXP xp;
    CTkSkin2003 office2003;
    TkMenuRecord menu;
    menu.iconWidth = 16;
    RECT item{0, 0, 120, 20};
    RECT none{};
    COLORREF menuBack = xp.GetMenuBackgroundColor();
    COLORREF bar = xp.GetBarBackgroundColor();
    COLORREF hot = xp.GetHotColor();
    COLORREF border = xp.GetHighlightBorderColor();
    struct Case {
        UINT state;
        COLORREF middle, column, edge;
    } cases[] = {
        {0, menuBack, bar, menuBack},
        {TKMS_SELECTED, hot, hot, border},
        {TKMS_SELECTED | TKMS_DISABLED, menuBack, bar, menuBack}, // a disabled selected item looks unselected
        {TKMS_RARE, menuBack, TkOffsetColor(::GetSysColor(COLOR_BTNFACE), -8), menuBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state);
        Canvas canvas(130, 24);
        xp.GetMenuSkin()->DrawItemBackground(canvas.dc(), c.state, item, none, none, menu);
        EXPECT_EQ(Rgb(canvas.Pixel(80, 10)), Rgb(c.middle));
        EXPECT_EQ(Rgb(canvas.Pixel(5, 10)), Rgb(c.column));
        EXPECT_EQ(Rgb(canvas.Pixel(119, 10)), Rgb(c.edge));
        // The icon column ends at icon width + metric 2 + metric 1.
        if (!(c.state & TKMS_SELECTED) || (c.state & TKMS_DISABLED)) {
            EXPECT_EQ(Rgb(canvas.Pixel(23, 10)), Rgb(c.column));
            EXPECT_EQ(Rgb(canvas.Pixel(24, 10)), Rgb(menuBack));
        }
    }
    // 2003: the column's first colour is the pale one, darker by 0.93 for a rare item.
    RECT shifted{4, 0, 124, 20};
    for (UINT state : {0u, static_cast<UINT>(TKMS_RARE)}) {
        Canvas canvas(130, 24);
        office2003.GetMenuSkin()->DrawItemBackground(canvas.dc(), state, shifted, none, none, menu);
        COLORREF pale = office2003.GetPaleColor();
        // A rare item's column starts at the pale colour scaled by 0.93.
        COLORREF want = state ? TkScaleColor(pale, 0.93f) : pale;
        COLORREF got = canvas.Pixel(2, 10);
        // The gradient's first column, within the fill's rounding of one step.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(static_cast<int>(got >> shift & 0xFF), static_cast<int>(want >> shift & 0xFF), 1)
                << state << " " << Rgb(got) << " " << Rgb(want);
        // Where nothing is drawn, a canvas made without a colour shows magenta.
        EXPECT_EQ(Rgb(canvas.Pixel(1, 10)), Rgb(RGB(255, 0, 255))) << "the column starts 2 pixels left of the item";
    }
    // Classic rules above and below a rare item's text area.
    CTkSkinClassic classic;
    Canvas rules(130, 24);
    // A rare item with rules above and below: the shadow line is on row 0 and the highlight on row
    // 18.
    classic.GetMenuSkin()->DrawItemBackground(rules.dc(), TKMS_RARE | TKMS_RULEABOVE | TKMS_RULEBELOW, item, none, none,
        menu);
    EXPECT_EQ(Rgb(rules.Pixel(80, 0)), Rgb(::GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(Rgb(rules.Pixel(80, 18)), Rgb(::GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(Rgb(rules.Pixel(80, 19)), Rgb(RGB(255, 0, 255))) << "the text area ends a pixel above the bottom";
}

TEST_F(SkinTest, TheAcceleratorIsTheTextAfterTheFirstTabRightAligned)
{
    CTkSkinXP xp;
    RECT text{30, 2, 110, 18}, accelerator{120, 2, 190, 18};
    Canvas with(200, 20, RGB(255, 255, 255)), without(200, 20, RGB(255, 255, 255));
    // The same label drawn with and without "\tCtrl+O".
    xp.GetMenuSkin()->DrawItemText(with.dc(), 0, u"&Open\tCtrl+O", text, accelerator);
    xp.GetMenuSkin()->DrawItemText(without.dc(), 0, u"&Open", text, accelerator);
    EXPECT_GT(Inked(with, accelerator), 0);
    EXPECT_EQ(Inked(without, accelerator), 0);
    // The label part draws the same either way, so the tab and what follows it never reach the
    // text rectangle.
    EXPECT_EQ(Inked(with, text), Inked(without, text));
    // Right-aligned: the accelerator's last column is near the rectangle's right, its first
    // columns empty.
    EXPECT_EQ(Inked(with, RECT{120, 2, 140, 18}), 0);
}

TEST_F(SkinTest, AGlyphItemIsAMarlettArrowInClassicAndItsTextInTheOfficeLooks)
{
    CTkSkinClassic classic;
    CTkSkinXP xp;
    RECT text{30, 2, 110, 18}, accelerator{120, 2, 190, 18};
    // Classic: one glyph in the middle of the text rectangle, the text itself not drawn.
    Canvas glyph(200, 20, RGB(255, 255, 255));
    classic.GetMenuSkin()->DrawItemGlyph(glyph.dc(), 0, u"Customize\tAlt+C", text, accelerator);
    // The text rectangle runs from 30 to 110, so its centre is 70. Ink appears between 60 and 80
    // but not on the left.
    EXPECT_GT(Inked(glyph, RECT{60, 2, 80, 18}), 0);
    EXPECT_EQ(Inked(glyph, RECT{30, 2, 55, 18}), 0);
    EXPECT_EQ(Inked(glyph, accelerator), 0);
    // Office: the item's text, exactly as a text item draws it.
    Canvas asGlyph(200, 20, RGB(255, 255, 255)), asText(200, 20, RGB(255, 255, 255));
    xp.GetMenuSkin()->DrawItemGlyph(asGlyph.dc(), 0, u"Customize\tAlt+C", text, accelerator);
    xp.GetMenuSkin()->DrawItemText(asText.dc(), 0, u"Customize\tAlt+C", text, accelerator);
    EXPECT_GT(Inked(asGlyph, text), 0);
    // The Office glyph item must match the text item pixel for pixel.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(asGlyph.Pixel(x, y), asText.Pixel(x, y)) << x << "," << y;
}

TEST_F(SkinTest, MenuImagesByStateAndLook)
{
    CTkSkinClassic classic;
    CTkSkinXP xp;
    CTkSkin2003 office2003;
    HIMAGELIST images = skintest::TwoImages();
    constexpr COLORREF White = RGB(255, 255, 255), Red = RGB(200, 0, 0), Green = RGB(0, 150, 0);
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    struct Case {
        const char* name;
        CTkMenuSkin* skin;
        UINT state;
        TkMenuItemImage image;
        // In the two-image list, image 0 is red at its centre and image 1 green. A fourth value of
        // 1 names image 1 for the selected state.
        COLORREF atCentre;  // (10, 10): the image's middle at (2, 2)
        COLORREF atCorner;  // (16, 16): the lifted image's shadow, else the background
    } cases[] = {
        {"plain", xp.GetMenuSkin(), 0, {images, 0, FALSE, -1}, Red, White},
        {"selected: lifted", xp.GetMenuSkin(), TKMS_SELECTED, {images, 0, FALSE, -1}, Red, shadow},
        {"selected image", xp.GetMenuSkin(), TKMS_SELECTED, {images, 0, FALSE, 1}, Green, shadow},
        {"2003 never lifted", office2003.GetMenuSkin(), TKMS_SELECTED, {images, 0, FALSE, -1}, Red, White},
        {"check image unchecked", xp.GetMenuSkin(), 0, {images, 1, TRUE, -1}, White, White},
        {"check image checked", xp.GetMenuSkin(), TKMS_CHECKED, {images, 1, TRUE, -1}, Green, White},
        {"disabled: mono shadow", xp.GetMenuSkin(), TKMS_DISABLED, {images, 0, FALSE, -1}, shadow, White},
        {"index past the list", xp.GetMenuSkin(), 0, {images, 2, FALSE, -1}, White, White},
        {"index -1", classic.GetMenuSkin(), 0, {images, -1, FALSE, -1}, White, White},
        {"no list", classic.GetMenuSkin(), 0, {nullptr, 0, FALSE, -1}, White, White},
        {"classic plain", classic.GetMenuSkin(), TKMS_SELECTED, {images, 0, FALSE, -1}, Red, White},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(24, 24, White);
        c.skin->DrawItemImage(canvas.dc(), c.state, c.image, RECT{2, 2, 18, 18});
        EXPECT_EQ(Rgb(canvas.Pixel(10, 10)), Rgb(c.atCentre));
        // (16, 16) lies inside the image rectangle near its bottom-right, where a lifted image's
        // shadow falls.
        EXPECT_EQ(Rgb(canvas.Pixel(16, 16)), Rgb(c.atCorner));
    }
    ImageList_Destroy(images);
}

TEST_F(SkinTest, AMenuDrawnInEachLook)
{
    CTkSkinClassic classic;
    CTkSkinXP xp;
    CTkSkin2003 office2003;
    struct Look {
        CTkMenuSkin* skin;
        bool themed;
        const char* name;
    } looks[] = {
        {classic.GetMenuSkin(), false, "menu-classic-items"},
        {xp.GetMenuSkin(), false, "menu-officexp-items"},
        {office2003.GetMenuSkin(), false, "menu-office2003-items"},
        {office2003.GetMenuSkin(), true, "menu-office2003-themed-items"},
    };
    struct Row {
        LPCWSTR text;
        UINT state;
        bool separator;
    } rows[] = {
        {u"&Open\tCtrl+O", 0, false},
        {u"&Save\tCtrl+S", TKMS_SELECTED, false},
        {u"", 0, true},
        {u"Show &toolbar", TKMS_CHECKED, false},
        {u"&Restore", TKMS_DISABLED, false},
        {u"Verify archive", TKMS_RARE | TKMS_RULEABOVE | TKMS_RULEBELOW, false},
        {u"E&xit\tAlt+F4", 0, false},
    };
    for (const Look& look : looks) {
        Themed(look.themed);
        TkMenuRecord menu;
        menu.iconWidth = 16;
        menu.textHeight = 14;
        menu.widestText = 90;
        menu.widestAccelerator = 56;
        // 200 for the items plus the arrow at 202 to 222. The height allows 22 per row even though
        // the separator takes only 8.
        Canvas canvas(224, 7 * 22, RGB(255, 255, 255));
        // A popup draws its items in the menu font, Tahoma 8 here, not in the DC's default one.
        HFONT menuFont = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
        HGDIOBJ oldFont = ::SelectObject(canvas.dc()->GetSafeHdc(), menuFont);
        HIMAGELIST images = skintest::TwoImages();
        int top = 0;
        for (const Row& row : rows) {
            // Separators are 8 high and items 22, so `top` advances by those amounts.
            int height = row.separator ? 8 : 22;
            RECT item{0, top, 200, top + height};
            if (row.separator) {
                look.skin->DrawSeparator(canvas.dc(), item, menu);
            } else {
                TkMenuItemLayout layout;
                look.skin->LayoutItem(item, layout, menu);
                look.skin->DrawItemBackground(canvas.dc(), row.state, item, layout.text, layout.image, menu);
                look.skin->DrawCheckFrame(canvas.dc(), row.state, item, layout.check);
                // Open has an image, Show toolbar a check image.
                TkMenuItemImage image{images, row.state & TKMS_CHECKED ? 1 : 0, (row.state & TKMS_CHECKED) != 0, -1};
                // Images are drawn for the first row (Open) and for checked, selected or disabled
                // rows only.
                if (top == 0 || (row.state & (TKMS_CHECKED | TKMS_SELECTED | TKMS_DISABLED)))
                    look.skin->DrawItemImage(canvas.dc(), row.state, image, layout.image);
                look.skin->DrawItemText(canvas.dc(), row.state, row.text, layout.text, layout.accelerator);
            }
            top += height;
        }
        RECT arrow{202, 0, 222, 22};
        // The expand arrow sits right of the first row, in state 0.
        look.skin->DrawExpandArrow(canvas.dc(), arrow, 0);
        canvas.Save(look.name);
        ::SelectObject(canvas.dc()->GetSafeHdc(), oldFont);
        ::DeleteObject(menuFont);
        ImageList_Destroy(images);
    }
}

TEST_F(SkinTest, TheGapJoiningAPopupToItsButtonPerLook)
{
    CTkSkinXP xp;
    CTkSkin2003 office2003;
    // A one-pixel row from x 2 to 41 at y 4.
    RECT gap{2, 4, 42, 5};
    Canvas plain(50, 10), gradient(50, 10);
    static_cast<CTkMenuSkinXP*>(xp.GetMenuSkin())->FrameGap(plain.dc(), gap);
    // XP fills the gap flat with the bar colour, and column 42 is left untouched.
    EXPECT_EQ(Rgb(plain.Pixel(2, 4)), Rgb(xp.GetBarBackgroundColor()));
    EXPECT_EQ(Rgb(plain.Pixel(41, 4)), Rgb(xp.GetBarBackgroundColor()));
    EXPECT_EQ(Rgb(plain.Pixel(42, 4)), Rgb(RGB(255, 0, 255)));
    static_cast<CTkMenuSkinXP*>(office2003.GetMenuSkin())->FrameGap(gradient.dc(), gap);
    auto near = [](COLORREF a, COLORREF b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 8)
                return false;
        return true;
    };
    // 2003 runs a gradient from the dark hot colour at the left to the pale colour at the right,
    // each channel within 8.
    EXPECT_TRUE(near(gradient.Pixel(2, 4), office2003.GetMenuHotDarkColor())) << Rgb(gradient.Pixel(2, 4));
    EXPECT_TRUE(near(gradient.Pixel(41, 4), office2003.GetPaleColor())) << Rgb(gradient.Pixel(41, 4));
    // The 2003 menu area is left to the icon column's gradient.
    Canvas area(20, 20);
    // 2003 leaves the area untouched; XP fills it with the bar colour.
    static_cast<CTkMenuSkinXP*>(office2003.GetMenuSkin())->FillMenuArea(area.dc()->GetSafeHdc(), RECT{0, 0, 20, 20});
    EXPECT_EQ(Rgb(area.Pixel(10, 10)), Rgb(RGB(255, 0, 255)));
    static_cast<CTkMenuSkinXP*>(xp.GetMenuSkin())->FillMenuArea(area.dc()->GetSafeHdc(), RECT{0, 0, 20, 20});
    EXPECT_EQ(Rgb(area.Pixel(10, 10)), Rgb(xp.GetBarBackgroundColor()));
}

TEST_F(SkinTest, MenuDrawingLeavesNoGdiObjectBehind)
{
    CTkSkinClassic classic;
    CTkSkinXP xp;
    CTkSkin2003 office2003;
    TkMenuRecord menu;
    RECT item{0, 0, 120, 20}, none{};
    Canvas canvas(130, 24);
    for (CTkMenuSkin* skin : {classic.GetMenuSkin(), xp.GetMenuSkin(), office2003.GetMenuSkin()}) {
        auto paint = [&](int i) {
            // Keeps only the five state bits, so any `i` maps to one of their 32 combinations.
            UINT state = static_cast<UINT>(i) & (TKMS_SELECTED | TKMS_DISABLED | TKMS_CHECKED | TKMS_RARE | TKMS_RULEABOVE);
            skin->DrawItemBackground(canvas.dc(), state, item, none, item, menu);
            skin->DrawCheckFrame(canvas.dc(), state, item, item);
            skin->DrawItemText(canvas.dc(), state, u"A\tB", item, item);
            skin->DrawSeparator(canvas.dc(), item, menu);
            skin->DrawExpandArrow(canvas.dc(), item, state);
            skin->DrawDragFrame(canvas.dc(), item);
        };
        // A first round of every state, so that what the system keeps once is in place.
        for (int i = 0; i < 0x2000 * 2; i += 1)
            if ((i & ~(TKMS_SELECTED | TKMS_DISABLED | TKMS_CHECKED | TKMS_RARE | TKMS_RULEABOVE)) == 0)
                paint(i);
        std::size_t before = platform::ui::LiveGdiObjectCount();
        // Multiples of 7 under the mask cycle through varied combinations.
        for (int i = 0; i < 300; ++i)
            paint(i * 7);
        EXPECT_EQ(platform::ui::LiveGdiObjectCount(), before);
    }
}

} // namespace
