// The Office XP and 2003 colours: derived from the system colours at each request, blended with
// single-precision weights, and themed by the visual style when one is in force.

#include <functional>

#include "platform/user/Themes.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "toolkit/ColourMath.h"
#include "toolkit/Skin2003.h"

namespace {

using skintest::Rgb;
using skintest::SkinTest;

// Checks the toolkit's colour arithmetic, and the XP and 2003 skin colours built on it, against
// fixed RGB results. The first test pins the helpers directly. The second sets system and
// visual-style colours in the fixture's profile, calls Apply(), and reads each skin colour with
// the style switched on or off per case. The third checks when the 2003 skin counts as themed.
// Several expected skin values equal helper results from the first test, which ties each skin
// colour to the arithmetic behind it.
TEST_F(SkinTest, ColourArithmeticSaturatesAndTruncates)
{
    // Offsets clamp each channel to 0..255, so 250 + 64 gives 255 while 10 + 64 gives 74. Scaling
    // truncates, so 208 x 1.2 = 249.6 gives 249. A lone blend weight darkens, so 227 x 0.55 =
    // 124.85 gives 124.
    struct Case {
        const char* what;
        COLORREF got;
        COLORREF expected;
    } cases[] = {
        {"offset below 0", TkOffsetColor(RGB(5, 5, 5), -9), RGB(0, 0, 0)},
        {"offset above 255", TkOffsetColor(RGB(192, 250, 10), 64), RGB(255, 255, 74)},
        {"offset per channel", TkOffsetColor(RGB(128, 128, 128), -8, -12, -22), RGB(120, 116, 106)},
        {"scale truncates", TkScaleColor(RGB(212, 208, 200), 1.2f), RGB(254, 249, 240)},
        {"scale saturates", TkScaleColor(RGB(255, 250, 1), 1.2f), RGB(255, 255, 1)},
        // 0.7f x 255 is just under 178.5, so single precision decides the result.
        {"blend in single precision", TkBlendColor(RGB(255, 255, 255), 0.7f, RGB(5, 5, 5), 0.3f), RGB(179, 179, 179)},
        {"blend of one colour darkens", TkBlendColor(RGB(0, 84, 227), 0.55f), RGB(0, 46, 124)},
        {"blend of three", TkBlendColor(RGB(212, 208, 200), 0.42f, RGB(255, 255, 255), 0.48f, RGB(10, 36, 106), 0.1f),
            RGB(212, 213, 216)},
        {"inverse", TkInverseColor(RGB(0, 100, 255)), RGB(255, 155, 0)},
        {"darken rounds", TkDarkenColor(RGB(255, 100, 3), 51), RGB(204, 80, 2)},
    };
    // EXPECT_EQ does not stop the test, so one mismatch does not hide the cases after it, and the
    // label names the failing helper.
    for (const Case& c : cases)
        EXPECT_EQ(Rgb(c.got), Rgb(c.expected)) << c.what;
}

TEST_F(SkinTest, OfficeColoursFollowTheSystemAndTheVisualStyleAtEachRequest)
{
    profile.colors[COLOR_WINDOW] = RGB(255, 255, 255);
    // The expected XP hot colour RGB(181, 189, 210) equals 0.7 of the window white plus 0.3 of
    // this highlight, each sum truncated; for blue, 178.5 + 31.8 = 210.3 gives 210.
    profile.colors[COLOR_HIGHLIGHT] = RGB(10, 36, 106);
    // The XP tab face RGB(254, 249, 240) is this face scaled by 1.2. The XP checked colour is the
    // three-way blend from the first test, with this face, white and the highlight as inputs.
    profile.colors[COLOR_BTNFACE] = RGB(212, 208, 200);
    profile.colors[COLOR_BTNSHADOW] = RGB(128, 128, 128);
    // The expected inactive tab text RGB(120, 116, 106) equals grey 128 offset by -8, -12 and -22,
    // as in the first test.
    profile.colors[COLOR_GRAYTEXT] = RGB(128, 128, 128);
    // The themed 2003 menu border RGB(0, 46, 124) is this caption colour weighted by 0.55 alone.
    profile.themeActiveCaptionColor = RGB(0, 84, 227);
    profile.themeHighlightColor = RGB(49, 106, 197);
    Apply();
    CTkSkinXP xp;
    CTkSkin2003 office;
    using Get = std::function<COLORREF()>;
    // The getter is wrapped in a lambda so that the query runs only after the style has been
    // switched for that case.
    struct Case {
        const char* what;
        bool themed;
        Get get;
        COLORREF expected;
    } cases[] = {
        {"XP hot", false, [&] { return xp.GetHotColor(); }, RGB(181, 189, 210)},
        {"XP hot ignores the style", true, [&] { return xp.GetHotColor(); }, RGB(181, 189, 210)},
        {"XP checked", false, [&] { return xp.GetCheckedColor(); }, RGB(212, 213, 216)},
        {"XP pressed", false, [&] { return xp.GetPressedColor(); }, RGB(132, 145, 180)},
        {"XP bar background", false, [&] { return xp.GetBarBackgroundColor(); }, RGB(218, 215, 208)},
        {"XP mini frame background is the bar's", false, [&] { return xp.GetMiniFrameBackgroundColor(); },
            RGB(218, 215, 208)},
        {"XP separator", false, [&] { return xp.GetSeparatorColor(); }, RGB(166, 166, 166)},
        {"XP disabled menu text is the separator", false, [&] { return xp.GetDisabledMenuTextColor(); },
            RGB(166, 166, 166)},
        {"XP gripper", false, [&] { return xp.GetGripperColor(); }, RGB(160, 160, 160)},
        {"XP shadow", false, [&] { return xp.GetShadowColor(); }, RGB(119, 119, 119)},
        {"XP inactive tab text", false, [&] { return xp.GetInactiveTabTextColor(); }, RGB(120, 116, 106)},
        {"XP tab face", false, [&] { return xp.GetXPTabFaceColor(); }, RGB(254, 249, 240)},
        {"XP status bar", false, [&] { return xp.GetXPStatusBarColor(); }, RGB(229, 220, 216)},
        {"2003 hot, themed", true, [&] { return office.GetHotColor(); }, RGB(255, 238, 194)},
        {"2003 hot, plain", false, [&] { return office.GetHotColor(); }, RGB(181, 189, 210)},
        {"2003 border, themed", true, [&] { return office.GetHighlightBorderColor(); }, RGB(0, 0, 128)},
        {"2003 border, plain", false, [&] { return office.GetHighlightBorderColor(); }, RGB(10, 36, 106)},
        {"2003 menu border, themed", true, [&] { return office.GetMenuBorderColor(); }, RGB(0, 46, 124)},
        {"2003 separator, themed", true, [&] { return office.GetSeparatorColor(); }, RGB(90, 135, 208)},
        {"2003 tab border, themed", true, [&] { return office.GetTabBorderColor(); }, RGB(24, 53, 98)},
        {"2003 tab border, plain, is the separator", false, [&] { return office.GetTabBorderColor(); },
            RGB(166, 166, 166)},
        {"2003 separator, plain", false, [&] { return office.GetSeparatorColor(); }, RGB(166, 166, 166)},
        {"2003 disabled text, themed", true, [&] { return office.GetDisabledTextColor(); }, RGB(141, 141, 141)},
        {"2003 dock background, themed", true, [&] { return office.GetDockBackgroundColor(); }, RGB(193, 210, 237)},
        {"2003 mini frame background follows the dock's", true, [&] { return office.GetMiniFrameBackgroundColor(); },
            RGB(193, 210, 237)},
        {"2003 dock background, plain", false, [&] { return office.GetDockBackgroundColor(); }, RGB(212, 208, 200)},
        {"2003 bar dark, plain", false, [&] { return office.GetBarGradientDarkColor(); }, RGB(213, 209, 202)},
        {"2003 bar light, plain", false, [&] { return office.GetBarGradientLightColor(); }, RGB(245, 244, 242)},
        {"2003 pale mid, plain, is the bar background", false, [&] { return office.GetPaleMidColor(); },
            RGB(218, 215, 208)},
        {"2003 hot gradient, plain, is the hot colour", false, [&] { return office.GetHotGradientTopColor(); },
            RGB(181, 189, 210)},
        {"2003 header expanded", false, [&] { return office.GetHeaderExpandedColor(); }, RGB(238, 149, 21)},
    };
    for (const Case& c : cases) {
        // Both skins read the style at request time, so it must be set before each call. The XP
        // hot cases expect the same value either way.
        Themed(c.themed);
        EXPECT_EQ(Rgb(c.get()), Rgb(c.expected)) << c.what;
        // A nonzero count means a getter returned without closing the theme data it opened.
        EXPECT_EQ(platform::ui::OpenThemeHandleCount(), 0) << c.what << ": theme data closed after the query";
    }

    // Nothing is cached: a new highlight shows at the next request.
    Themed(false);
    // With this highlight, XP hot must become the single-precision blend 179 from the first test.
    // That holds only if the colour is recomputed rather than stored.
    profile.colors[COLOR_HIGHLIGHT] = RGB(5, 5, 5);
    Apply();
    EXPECT_EQ(Rgb(xp.GetHotColor()), Rgb(RGB(179, 179, 179)));
    // Unthemed, the 2003 tab border must keep tracking the separator after the system change.
    EXPECT_EQ(Rgb(office.GetTabBorderColor()), Rgb(office.GetSeparatorColor()));
}

TEST_F(SkinTest, Office2003IsUnthemedWithoutTheStyleLibraryOrItsExport)
{
    // The style is reported active but the style library is absent, so the 2003 skin must give the
    // XP colours.
    profile.themesActive = true;
    profile.uxThemePresent = false;
    Apply();
    {
        CTkSkin2003 office;
        EXPECT_FALSE(office.IsThemed());
        EXPECT_EQ(Rgb(office.GetHotColor()), Rgb(CTkSkinXP().GetHotColor()));
    }
    profile.uxThemePresent = true;
    // The library is present, but OpenThemeData cannot be found, which must still leave the skin
    // unthemed.
    profile.hiddenExports = {"uxtheme.dll!OpenThemeData"};
    Apply();
    CTkSkin2003 office;
    EXPECT_FALSE(office.IsThemed());
    profile.hiddenExports.clear();
    // The same object becomes themed once the export is back, so IsThemed is decided at each call,
    // not at construction.
    Apply();
    EXPECT_TRUE(office.IsThemed());
}

} // namespace
