// The shortcut-bar skins over a small view of the bar and its groups: header states, the drop
// mark, item frames, backgrounds and the Office 2003 title band.

#include <map>

#include "platform/framework/Wnd.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/User.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "toolkit/ColourMath.h"
#include "toolkit/ShortcutBarSkin2003.h"
#include "toolkit/ShortcutBarSkinClassic.h"
#include "toolkit/Skin2003.h"

namespace {

using skintest::Canvas;
using skintest::Rgb;
using skintest::SkinTest;

// Tests the classic, XP and 2003 shortcut-bar skins without a real bar. FakeBar and FakeList
// implement the views the skins query. They hold groups, expanded, hot, pressed, dragged and
// drop-target indices, and a list colour in public fields that each test sets before calling
// DrawGroupHeader, DrawItemFrame, FillBackground or DrawTitleBar on a Canvas. Header builds the
// DRAWITEMSTRUCT a skin receives for one group, and pixels are compared with the shade and mark
// helpers checked first. GetGroup answers FALSE for any index missing from the map, and -1 in an
// index field means no group.
class FakeBar : public CTkShortcutBarView {
public:
    DWORD GetBarStyle() const override { return style; }
    BOOL GetGroup(int index, TkShortcutGroupView& group) const override
    {
        auto found = groups.find(index);
        if (found == groups.end())
            return FALSE;
        group = found->second;
        return TRUE;
    }
    int GetExpandedGroup() const override { return expanded; }
    int GetHotGroup() const override { return hot; }
    int GetPressedGroup() const override { return pressed; }
    int GetDraggedGroup() const override { return dragged; }
    int GetDropTargetGroup() const override { return dropTarget; }
    BOOL IsInDragState() const override { return dragState; }
    HWND GetBarWindow() const override { return window; }

    DWORD style = TKSB_FLATHEADERS | TKSB_BOLDEXPANDED;
    std::map<int, TkShortcutGroupView> groups;
    int expanded = 0, hot = -1, pressed = -1, dragged = -1, dropTarget = -1;
    BOOL dragState = FALSE;
    HWND window = nullptr;
};

class FakeList : public CTkShortcutListView {
public:
    COLORREF GetListBackgroundColor() const override { return colour; }
    COLORREF colour = RGB(100, 150, 200);
};

TkShortcutGroupView Group(LPCWSTR text, COLORREF background)
{
    TkShortcutGroupView group;
    group.text = text;
    group.backgroundColor = background;
    group.textColor = RGB(0, 0, 0);
    return group;
}

// itemID carries the group index. All other fields stay zero apart from the DC and rectangle.
DRAWITEMSTRUCT Header(Canvas& canvas, int index, const RECT& rect)
{
    DRAWITEMSTRUCT item{};
    item.itemID = static_cast<UINT>(index);
    item.hDC = canvas.dc()->GetSafeHdc();
    item.rcItem = rect;
    return item;
}

// The cases pin the shade and mark helpers to exact colours. Light adds to each channel and stops
// at 255: 192 becomes 255 and 100 becomes 164. Dark takes away and stops at 0: 192 becomes 64,
// while 100 and 5 become 0.
TEST_F(SkinTest, ShortcutShadesAndMarksSaturateAndStandOut)
{
    struct Case {
        const char* what;
        COLORREF got, expected;
    } cases[] = {
        {"light of a channel above 191", TkShortcutLightShade(RGB(192, 100, 255)), RGB(255, 164, 255)},
        {"dark never below 0", TkShortcutDarkShade(RGB(192, 100, 5)), RGB(64, 0, 0)},
        {"mark over blue", TkShortcutDropMarkColor(RGB(0, 0, 255)), RGB(255, 0, 0)},
        {"mark over red", TkShortcutDropMarkColor(RGB(255, 0, 0)), RGB(0, 0, 255)},
        {"mark over near red", TkShortcutDropMarkColor(RGB(200, 60, 60)), RGB(0, 0, 255)},
        {"mark over just not near red", TkShortcutDropMarkColor(RGB(200, 70, 70)), RGB(255, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rgb(c.got), Rgb(c.expected)) << c.what;
    // A weight of 0 or 400 both give 700, and 800 gives 1000.
    EXPECT_EQ(TkShortcutBoldWeight(0), 700);
    EXPECT_EQ(TkShortcutBoldWeight(400), 700);
    EXPECT_EQ(TkShortcutBoldWeight(800), 1000);
}

TEST_F(SkinTest, ClassicHeadersShowTheirStateInTheirEdges)
{
    CTkShortcutBarSkinClassic skin;
    const COLORREF colour = RGB(100, 150, 200);
    // Expected edge colours come from the same helpers the skin is measured against.
    const COLORREF light = TkShortcutLightShade(colour), dark = TkShortcutDarkShade(colour);
    struct Case {
        const char* what;
        DWORD style;
        int hot, pressed;
        BOOL dragState;
        COLORREF outerTopLeft, innerTopLeft, innerBottomRight;
    } cases[] = {
        {"raised edges", 0, -1, -1, FALSE, light, light, dark},
        {"flat", TKSB_FLATHEADERS, -1, -1, FALSE, light, colour, colour},
        {"flat, pressed", TKSB_FLATHEADERS, -1, 0, FALSE, light, colour, dark},
        {"flat, hot", TKSB_FLATHEADERS, 0, -1, FALSE, light, colour, dark},
        {"flat, hot and pressed", TKSB_FLATHEADERS, 0, 0, FALSE, dark, dark, light},
        {"flat, another hot", TKSB_FLATHEADERS, 1, 0, FALSE, light, colour, colour},
        {"flat, while dragging", TKSB_FLATHEADERS, 0, 0, TRUE, light, colour, colour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeBar bar;
        bar.style = c.style;
        bar.groups[0] = Group(u"Tasks", colour);
        bar.hot = c.hot;
        bar.pressed = c.pressed;
        bar.dragState = c.dragState;
        // No group is expanded, so the expanded drawing does not enter the edge checks.
        bar.expanded = -1;
        Canvas canvas(120, 24);
        DRAWITEMSTRUCT item = Header(canvas, 0, RECT{0, 0, 120, 24});
        skin.DrawGroupHeader(&item, &bar);
        EXPECT_EQ(Rgb(canvas.Pixel(0, 0)), Rgb(c.outerTopLeft));
        EXPECT_EQ(Rgb(canvas.Pixel(1, 1)), Rgb(c.innerTopLeft));
        EXPECT_EQ(Rgb(canvas.Pixel(118, 22)), Rgb(c.innerBottomRight));
        // (110, 12) lies inside the edges, where only the header's face colour shows.
        EXPECT_EQ(Rgb(canvas.Pixel(110, 12)), Rgb(colour)) << "the face";
    }
}

TEST_F(SkinTest, ADraggedGroupIsInvertedAndItsDropTargetIsMarked)
{
    // Constructed with a null skin set; the calls in this test run on that skin.
    CTkShortcutBarSkinXP skin(nullptr);
    FakeBar bar;
    bar.groups[0] = Group(u"First", RGB(255, 0, 0));
    bar.groups[1] = Group(u"Second", RGB(100, 150, 200));
    bar.dragged = 1;
    bar.dropTarget = 0;
    Canvas canvas(120, 48);
    DRAWITEMSTRUCT first = Header(canvas, 0, RECT{0, 0, 120, 24});
    DRAWITEMSTRUCT second = Header(canvas, 1, RECT{0, 24, 120, 48});
    skin.DrawGroupHeader(&first, &bar);
    skin.DrawGroupHeader(&second, &bar);
    // The drop frame uses TkShortcutDropMarkColor of the header's red, which gives blue.
    EXPECT_EQ(Rgb(canvas.Pixel(0, 0)), Rgb(RGB(0, 0, 255))) << "a blue frame on a red header";
    EXPECT_EQ(Rgb(canvas.Pixel(119, 23)), Rgb(RGB(0, 0, 255)));
    // The arrows point up (the target comes first), their heads' tips 4 pixels in.
    EXPECT_EQ(Rgb(canvas.Pixel(7, 4)), Rgb(RGB(0, 0, 255)));
    // The pixel left of the arrow's tip keeps the header's red.
    EXPECT_EQ(Rgb(canvas.Pixel(6, 4)), Rgb(RGB(255, 0, 0)));
    EXPECT_EQ(Rgb(canvas.Pixel(4, 7)), Rgb(RGB(0, 0, 255))) << "the head's widest row";
    EXPECT_EQ(Rgb(canvas.Pixel(112, 4)), Rgb(RGB(0, 0, 255)));
    EXPECT_EQ(Rgb(canvas.Pixel(110, 12)), Rgb(RGB(255, 0, 0))) << "the target keeps its face";
    // (110, 36) lies in the second header, the dragged one, whose face is inverted.
    EXPECT_EQ(Rgb(canvas.Pixel(110, 36)), Rgb(TkInverseColor(RGB(100, 150, 200)))) << "the dragged group, inverted";

    // Below the dragged group the arrows point down.
    bar.dragged = 0;
    bar.dropTarget = 1;
    Canvas below(120, 24);
    DRAWITEMSTRUCT target = Header(below, 1, RECT{0, 0, 120, 24});
    skin.DrawGroupHeader(&target, &bar);
    // Over the header colour (100, 150, 200), which is not near red, the mark is red.
    EXPECT_EQ(Rgb(below.Pixel(0, 0)), Rgb(RGB(255, 0, 0))) << "a red frame elsewhere";
    EXPECT_EQ(Rgb(below.Pixel(7, 19)), Rgb(RGB(255, 0, 0)));
    // Row 4 now shows the header's face, since the tip has moved to the bottom.
    EXPECT_EQ(Rgb(below.Pixel(7, 4)), Rgb(RGB(100, 150, 200)));
}

TEST_F(SkinTest, ItemFramesAndBackgroundsPerSkin)
{
    CTkSkinXP xp;
    CTkShortcutBarSkinClassic classic;
    // The XP shortcut skin draws with the colours of this CTkSkinXP, which the expectations read
    // back.
    CTkShortcutBarSkinXP office(&xp);
    FakeList list;
    struct Case {
        const char* what;
        CTkShortcutBarSkin* skin;
        BOOL hot, pressed;
        COLORREF topLeft, inside;
    } cases[] = {
        {"classic hot", &classic, TRUE, FALSE, TkShortcutLightShade(list.colour), RGB(255, 0, 255)},
        {"classic pressed", &classic, FALSE, TRUE, TkShortcutDarkShade(list.colour), RGB(255, 0, 255)},
        {"classic idle", &classic, FALSE, FALSE, RGB(255, 0, 255), RGB(255, 0, 255)},
        {"XP hot", &office, TRUE, FALSE, xp.GetHighlightBorderColor(), xp.GetHotColor()},
        {"XP pressed", &office, FALSE, TRUE, xp.GetHighlightBorderColor(), xp.GetCheckedColor()},
        {"XP hot and pressed", &office, TRUE, TRUE, xp.GetHighlightBorderColor(), xp.GetPressedColor()},
        {"XP idle", &office, FALSE, FALSE, xp.GetHighlightBorderColor(), RGB(255, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas(10, 10);
        c.skin->DrawItemFrame(canvas.dc(), RECT{0, 0, 10, 10}, c.hot, c.pressed, &list);
        EXPECT_EQ(Rgb(canvas.Pixel(0, 0)), Rgb(c.topLeft));
        EXPECT_EQ(Rgb(canvas.Pixel(4, 4)), Rgb(c.inside));
    }
    EXPECT_EQ(Rgb(classic.GetBackgroundColor()), Rgb(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(Rgb(classic.GetTextColor()), Rgb(GetSysColor(COLOR_CAPTIONTEXT)));
    EXPECT_EQ(Rgb(office.GetBackgroundColor()), Rgb(xp.GetBarBackgroundColor()));
    EXPECT_EQ(Rgb(office.GetTextColor()), Rgb(GetSysColor(COLOR_WINDOWTEXT)));
    Canvas filled(10, 10);
    // With no list and FALSE, the fill is the XP bar's background.
    office.FillBackground(filled.dc(), RECT{2, 2, 6, 6}, nullptr, FALSE, 0);
    EXPECT_EQ(Rgb(filled.Pixel(2, 2)), Rgb(xp.GetBarBackgroundColor()));
    // With TRUE, the colour passed in is used instead.
    office.FillBackground(filled.dc(), RECT{2, 2, 6, 6}, nullptr, TRUE, RGB(1, 2, 3));
    EXPECT_EQ(Rgb(filled.Pixel(5, 5)), Rgb(RGB(1, 2, 3)));
    // The rectangle's right and bottom are exclusive, so (6, 6) is not filled.
    EXPECT_EQ(filled.Pixel(6, 6), RGB(255, 0, 255));
}

TEST_F(SkinTest, Office2003HeadersShadeByStateOverABlueLine)
{
    // Without the gradient library a wide header is shaded down, top colour to bottom colour.
    profile.msimg32Present = false;
    Apply();
    CTkSkin2003 set;
    CTkShortcutBarSkin2003 skin(&set);
    const COLORREF pale = set.GetPaleColor(), paleMid = set.GetPaleMidColor();
    const COLORREF expanded = set.GetHeaderExpandedColor(), pressed = set.GetHeaderPressedColor();
    struct Case {
        const char* what;
        int expandedGroup, pressedGroup;
        COLORREF top, bottom;
    } cases[] = {
        {"expanded and pressed", 0, 0, expanded, pale},
        {"expanded", 0, -1, pale, expanded},
        {"pressed", 1, 0, pale, pressed},
        {"other", 1, -1, pale, paleMid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeBar bar;
        bar.groups[0] = Group(u"", RGB(0, 0, 0));
        bar.expanded = c.expandedGroup;
        bar.pressed = c.pressedGroup;
        Canvas canvas(100, 21);
        DRAWITEMSTRUCT item = Header(canvas, 0, RECT{0, 0, 100, 21});
        skin.DrawGroupHeader(&item, &bar);
        EXPECT_EQ(Rgb(canvas.Pixel(50, 0)), Rgb(c.top));
        // Row 19 of 21 is the software fill's step toward the bottom colour.
        auto step = [&](int shift) {
            int from = static_cast<int>(c.top >> shift & 0xFF), to = static_cast<int>(c.bottom >> shift & 0xFF);
            // Integer division truncates toward zero. For example, 200 to 100 gives 200 + (-1900 /
            // 21) = 200 - 90 = 110.
            return static_cast<BYTE>(from + 19 * (to - from) / 21);
        };
        EXPECT_EQ(Rgb(canvas.Pixel(50, 19)), Rgb(RGB(step(0), step(8), step(16))));
        // The bottom row is the blue line, whatever the state.
        EXPECT_EQ(Rgb(canvas.Pixel(50, 20)), Rgb(RGB(0, 45, 150)));
    }
}

// An item list as the skins see it: a window of its own inside the bar.
class ListWindow : public CWnd, public CTkShortcutListView {
public:
    COLORREF GetListBackgroundColor() const override { return RGB(100, 150, 200); }
};

// The list lies at (10, 20) to (50, 60) in the bar's client area, so the two skins place a
// background fill differently.
TEST_F(SkinTest, AnItemListsBackgroundIsPlacedByItsWindow)
{
    HWND barWindow = skintest::CreatePlainWindow(WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 80});
    ListWindow list;
    list.Attach(skintest::CreatePlainWindow(WS_CHILD | WS_VISIBLE, RECT{10, 20, 50, 60}, barWindow));
    CTkSkinXP xp;
    CTkShortcutBarSkinXP office(&xp);
    {
        // Classic and XP: the rectangle moves to the list's own origin.
        Canvas canvas(100, 80);
        office.FillBackground(canvas.dc(), RECT{30, 30, 40, 40}, &list, TRUE, RGB(1, 2, 3));
        EXPECT_EQ(Rgb(canvas.Pixel(0, 0)), Rgb(RGB(1, 2, 3)));
        EXPECT_EQ(Rgb(canvas.Pixel(9, 9)), Rgb(RGB(1, 2, 3)));
        // Only a 10 x 10 block at the canvas origin is filled, and (30, 30) itself stays
        // untouched.
        EXPECT_EQ(canvas.Pixel(10, 10), RGB(255, 0, 255));
        EXPECT_EQ(canvas.Pixel(30, 30), RGB(255, 0, 255));
    }
    {
        // 2003: the list's whole client area where the list lies in the bar.
        CTkSkin2003 set;
        CTkShortcutBarSkin2003 skin(&set);
        Canvas canvas(100, 80);
        // The rectangle passed in is not used for placement. The fill covers (10, 20) to (49, 59),
        // the list's client area in the bar.
        skin.FillBackground(canvas.dc(), RECT{0, 0, 5, 5}, &list, TRUE, RGB(1, 2, 3));
        EXPECT_EQ(canvas.Pixel(9, 19), RGB(255, 0, 255));
        EXPECT_EQ(Rgb(canvas.Pixel(10, 20)), Rgb(RGB(1, 2, 3)));
        EXPECT_EQ(Rgb(canvas.Pixel(49, 59)), Rgb(RGB(1, 2, 3)));
        EXPECT_EQ(canvas.Pixel(50, 60), RGB(255, 0, 255));
    }
    ::DestroyWindow(list.Detach());
    ::DestroyWindow(barWindow);
}

// The headers of a small bar in every look, for a person to look at: an expanded group, a
// pressed one, a hot one and one a dragged group would drop on; and the Office 2003 band.
TEST_F(SkinTest, ShortcutBarHeadersInEveryLook)
{
    for (bool themed : {false, true}) {
        Themed(themed);
        CTkSkinXP xp;
        CTkSkin2003 office;
        CTkShortcutBarSkinClassic classic;
        CTkShortcutBarSkinXP officeXP(&xp);
        CTkShortcutBarSkin2003 office2003(&office);
        struct Look {
            const char* name;
            CTkShortcutBarSkin* skin;
        } looks[] = {{"classic", &classic}, {"officexp", &officeXP}, {"office2003", &office2003}};
        for (const Look& look : looks) {
            // The themed pass draws only the 2003 look.
            if (themed && look.skin != &office2003)
                continue;
            HWND window = skintest::CreatePlainWindow(WS_POPUP, RECT{0, 0, 160, 150});
            FakeBar bar;
            // DrawTitleBar is given a real window through this field.
            bar.window = window;
            const COLORREF face = GetSysColor(COLOR_BTNFACE);
            bar.groups[0] = Group(u"Backup tasks", face);
            bar.groups[1] = Group(u"Restore", face);
            bar.groups[2] = Group(u"Synchronise", face);
            bar.groups[3] = Group(u"Shortcuts", face);
            bar.expanded = 0;
            bar.pressed = 1;
            bar.hot = 2;
            bar.dragged = 1;
            bar.dropTarget = 3;
            Canvas canvas(160, 150);
            RECT all{0, 0, 160, 150};
            // The background is filled before the title bar and headers are drawn over it.
            look.skin->FillBackground(canvas.dc(), all, nullptr, FALSE, 0);
            look.skin->DrawTitleBar(&bar, canvas.dc());
            for (int i = 0; i < 4; ++i) {
                // Headers are 26 pixels high, start at y 30 and sit 28 pixels apart, leaving a
                // 2-pixel gap between them.
                DRAWITEMSTRUCT item = Header(canvas, i, RECT{0, 30 + 28 * i, 160, 30 + 28 * i + 26});
                look.skin->DrawGroupHeader(&item, &bar);
            }
            ::DestroyWindow(window);
            // The band stays out of the clipping region; the picture is the whole bitmap.
            bool band = look.skin == &office2003;
            if (band) {
                // (5, 5) lies in the band, which is outside the clip region, so the read gives
                // CLR_INVALID.
                EXPECT_EQ(canvas.Pixel(5, 5), CLR_INVALID & 0xFFFFFF) << "read through the clip";
            }
            // Clearing the clip makes the band readable and lets the saved picture show the whole
            // bitmap.
            canvas.dc()->SelectClipRgn(nullptr);
            if (band) {
                // Row 0 is the top of the band's shading.
                EXPECT_EQ(Rgb(canvas.Pixel(80, 0)), Rgb(RGB(83, 128, 208))) << "the band's top, shaded";
            }
            canvas.Save(std::string("shortcutbar-") + look.name + (themed ? "-themed" : "") + "-headers");
        }
    }
}

} // namespace
