// The skinned test application switched between the skin sets: its toolbar, tab control and
// status bar take the new set's element skins and are drawn in the new look at once; a name that
// is no set leaves every window its own Classic skin, drawn exactly as under the Classic set; and
// painting in any look leaves no drawing object behind.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/gdi/Blits.h"
#include "platform/gdi/DibSurface.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Input.h"
#include "platform/user/Menus.h"
#include "platform/user/User.h"
#include "platform/user/Snapshot.h"
#include "platform/user/WindowDC.h"
#include "platform/user/WindowSurfaces.h"
#include "tests/support/SnapshotReference.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "tests/toolkit/SkinnedTestApplication.h"
#include "tests/toolkit/ToolbarTestSupport.h"
#include "toolkit/MenuSkins.h"
#include "toolkit/SkinnedApp.h"
#include "toolkit/StatusbarSkins.h"
#include "toolkit/TabSkins.h"
#include "toolkit/ToolbarSkin2003.h"
#include "toolkit/ToolbarSkinClassic.h"
#include "toolkit/ToolbarSkinXP.h"

namespace {

using platform::ui::TestDriver;

constexpr int NumLock = 0x90;

// The window as it shows, frame included, one colour per pixel.
std::vector<COLORREF> Picture(HWND hwnd)
{
    RECT window;
    ::GetWindowRect(hwnd, &window);
    int width = window.right - window.left, height = window.bottom - window.top;
    skintest::Canvas canvas(width, height);
    HDC dc = ::GetWindowDC(hwnd);
    ::BitBlt(canvas.dc()->GetSafeHdc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ::ReleaseDC(hwnd, dc);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(canvas.Pixel(x, y));
    return pixels;
}

// How many pixels of two pictures of the same window differ.
std::size_t Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b)
{
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        differing += a[i] != b[i];
    return differing;
}

void RepaintAll(HWND hwnd)
{
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    TestDriver::PumpUntilIdle();
}

class SkinSwitchTest : public bartest::ToolbarTest {
protected:
    std::unique_ptr<CWinApp> MakeApp() override { return std::make_unique<CTkSkinnedApp>(); }
    CTkSkinnedApp& Skinned() { return static_cast<CTkSkinnedApp&>(*app); }
    void SetUp() override
    {
        ToolbarTest::SetUp();
        bartest::NotifiedFrame* frame = MakeFrame(40, 40, 520, 300);
        ASSERT_NE(frame, nullptr);
        CTkCoolToolBar* toolbar = MakeBar(frame);
        ASSERT_NE(toolbar, nullptr);
        application = std::make_unique<skinapp::SkinnedTestApplication>(*app, frame, toolbar);
        // Caps lock on, num lock off: one indicator lit, one greyed.
        ::SetForegroundWindow(frame->m_hWnd);
        ::SetFocus(frame->m_hWnd);
        if (!(::GetKeyState(VK_CAPITAL) & 1))
            TestDriver::PressKey(VK_CAPITAL);
        if (::GetKeyState(NumLock) & 1)
            TestDriver::PressKey(NumLock);
        TestDriver::PumpUntilIdle();
    }
    void TearDown() override
    {
        application.reset();
        ToolbarTest::TearDown();
    }
    void Theme(bool on)
    {
        environment.themesActive = on;
        platform::ui::SetEnvironment(environment);
    }
    // Every window of the application, the tab control's arrows included.
    std::vector<HWND> Windows()
    {
        std::vector<HWND> windows{application->frame->m_hWnd, application->statusBar.m_hWnd,
            application->tabs.m_hWnd, application->toolbar->m_hWnd};
        if (HWND arrows = application->tabs.FindScrollArrows())
            windows.push_back(arrows);
        if (application->progress.progress)
            windows.push_back(application->progress.progress);
        return windows;
    }
    void ExpectNothingWaitsToBePainted()
    {
        for (HWND hwnd : Windows())
            EXPECT_FALSE(::GetUpdateRect(hwnd, nullptr, FALSE)) << hwnd;
    }
    // The toolbar, the tab control and the status bar each hold a skin of the given class.
    void ExpectElementSkins(const std::type_info& toolbar, const std::type_info& tab, const std::type_info& statusBar)
    {
        CTkToolbarSkin* toolbarSkin = application->toolbar->GetToolbarSkin();
        CTkTabSkin* tabSkin = application->tabs.GetTabSkin();
        CTkStatusbarSkin* statusSkin = application->statusBar.GetStatusbarSkin();
        ASSERT_TRUE(toolbarSkin && tabSkin && statusSkin);
        EXPECT_EQ(typeid(*toolbarSkin), toolbar);
        EXPECT_EQ(typeid(*tabSkin), tab);
        EXPECT_EQ(typeid(*statusSkin), statusBar);
    }
    std::unique_ptr<skinapp::SkinnedTestApplication> application;
};

struct Look {
    LPCWSTR set;
    bool themed;
    const char* name;
    const std::type_info& toolbar;
    const std::type_info& tab;
    const std::type_info& statusBar;
};

const Look Looks[] = {
    {u"Office XP", false, "officexp", typeid(CTkToolbarSkinXP), typeid(CTkTabSkinXP), typeid(CTkStatusbarSkinXP)},
    {u"Office 2003", false, "office2003", typeid(CTkToolbarSkin2003), typeid(CTkTabSkin2003),
        typeid(CTkStatusbarSkin2003)},
    {u"Office 2003", true, "office2003-themed", typeid(CTkToolbarSkin2003), typeid(CTkTabSkin2003),
        typeid(CTkStatusbarSkin2003)},
    {u"Classic", false, "classic", typeid(CTkToolbarSkinClassic), typeid(CTkTabSkinClassic),
        typeid(CTkStatusbarSkinClassic)},
};

TEST_F(SkinSwitchTest, EachSetRedrawsTheWholeApplicationAndAnUnknownNameShowsItAsClassic)
{
    std::vector<COLORREF> classic;
    for (const Look& look : Looks) {
        SCOPED_TRACE(look.name);
        Theme(look.themed);
        ASSERT_TRUE(Skinned().SelectSkin(look.set));
        // The switch itself lays out and redraws: nothing waits to be painted.
        ExpectNothingWaitsToBePainted();
        TestDriver::PumpUntilIdle();
        ASSERT_NO_FATAL_FAILURE(ExpectElementSkins(look.toolbar, look.tab, look.statusBar));
        HWND arrows = application->tabs.FindScrollArrows();
        ASSERT_NE(arrows, nullptr) << "eight tabs do not fit";
        EXPECT_TRUE(::IsWindowVisible(arrows));
        bartest::SaveSnapshot(application->frame->m_hWnd, std::string("app-") + look.name + "-switched");
        if (std::u16string(look.set) == u"Classic")
            classic = Picture(application->frame->m_hWnd);
    }
    ASSERT_FALSE(classic.empty());

    // No set by that name: nothing current, every window on its own Classic skin.
    EXPECT_FALSE(Skinned().SelectSkin(u"Office 2007"));
    EXPECT_EQ(Skinned().GetCurrentSkin(), nullptr);
    ASSERT_NO_FATAL_FAILURE(
        ExpectElementSkins(typeid(CTkToolbarSkinClassic), typeid(CTkTabSkinClassic), typeid(CTkStatusbarSkinClassic)));
    RepaintAll(application->frame->m_hWnd);
    ExpectNothingWaitsToBePainted();
    std::vector<COLORREF> fallback = Picture(application->frame->m_hWnd);
    ASSERT_EQ(fallback.size(), classic.size());
    EXPECT_EQ(Differing(classic, fallback), 0u);
}

TEST_F(SkinSwitchTest, AnOpenPopupTakesEachSetsMenuSkinAndAnUnknownNameDrawsItAsClassic)
{
    struct Case {
        LPCWSTR set;
        bool themed;
        const char* name; // null: no set by that name
        const std::type_info& skin;
        bool recorded; // the Office skins keep a record of each popup; Classic passes it all on
    } cases[] = {
        {u"Office XP", false, "officexp", typeid(CTkMenuSkinXP), true},
        {u"Office 2003", false, "office2003", typeid(CTkMenuSkin2003), true},
        {u"Office 2003", true, "office2003-themed", typeid(CTkMenuSkin2003), true},
        {u"Classic", false, "classic", typeid(CTkMenuSkinClassic), false},
        {u"Office 2007", false, nullptr, typeid(CTkMenuSkinClassic), false},
    };
    HWND frame = application->frame->m_hWnd;
    std::vector<COLORREF> classic;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "unknown");
        Theme(c.themed);
        EXPECT_EQ(Skinned().SelectSkin(c.set) != FALSE, c.name != nullptr);
        if (!c.name)
            RepaintAll(frame);
        skinapp::AppMenu menu(application->Images());
        RECT frameRect;
        ::GetWindowRect(frame, &frameRect);
        std::vector<COLORREF> picture;
        TestDriver::QueueModalStep([&](HWND) {
            std::vector<HWND> open = TestDriver::OpenMenus();
            ASSERT_FALSE(open.empty());
            HWND popup = open.back();
            CTkMenuSkin* skin = menu.GetMenuSkin();
            ASSERT_NE(skin, nullptr);
            EXPECT_EQ(typeid(*skin), c.skin);
            EXPECT_EQ(menu.FindPopupRecord(popup) != nullptr, c.recorded);
            EXPECT_FALSE(::GetUpdateRect(popup, nullptr, FALSE));
            ExpectNothingWaitsToBePainted();
            // The application as the screen shows it, the popup and its shadow over it.
            RECT popupRect = TestDriver::ScreenRect(popup);
            RECT area{frameRect.left, frameRect.top, std::max(frameRect.right, popupRect.right + 4),
                std::max(frameRect.bottom, popupRect.bottom + 4)};
            auto shot = skintest::ScreenArea(area);
            for (int y = 0; y < shot->Height(); ++y)
                for (int x = 0; x < shot->Width(); ++x)
                    picture.push_back(shot->Row(y)[x]);
            if (c.name)
                testsupport::ExpectSameAsReference(*shot, "toolkit", std::string("app-") + c.name + "-popup");
            EndMenu();
        });
        // Over the tab control's page, clear of the mouse.
        menu.TrackPopupMenu(TPM_RETURNCMD, frameRect.left + 60, frameRect.top + 110, &application->menuOwner);
        ASSERT_FALSE(picture.empty());
        if (c.name && std::string(c.name) == "classic")
            classic = picture;
        if (!c.name) {
            ASSERT_EQ(picture.size(), classic.size());
            EXPECT_EQ(Differing(classic, picture), 0u);
        }
    }
}

TEST_F(SkinSwitchTest, AThousandPaintsInEachLookLeaveTheLiveDrawingObjectsAsTheyWere)
{
    struct Case {
        LPCWSTR set;
        bool themed;
    } cases[] = {
        {u"Classic", false},
        {u"Office XP", false},
        {u"Office 2003", false},
        {u"Office 2003", true},
        {u"Office 2007", false},
    };
    // The tab control with its arrows and the status bar with its progress control; the
    // toolbar's own paints are counted by its tests.
    auto paint = [&] {
        for (HWND hwnd : {application->tabs.m_hWnd, application->statusBar.m_hWnd})
            ::RedrawWindow(hwnd, nullptr, nullptr,
                RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        TestDriver::PumpUntilIdle();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Theme(c.themed);
        Skinned().SelectSkin(c.set);
        paint();
        std::size_t before = platform::ui::LiveGdiObjectCount();
        for (int i = 0; i < 1000; ++i)
            paint();
        EXPECT_EQ(platform::ui::LiveGdiObjectCount(), before);
    }
}

// The same application under a plain application object: no sets at all.
class PlainApplicationSkinTest : public SkinSwitchTest {
protected:
    std::unique_ptr<CWinApp> MakeApp() override { return ToolbarTest::MakeApp(); }
};

TEST_F(PlainApplicationSkinTest, WithoutASkinnedApplicationEveryWindowDrawsAsUnderTheClassicSet)
{
    ASSERT_EQ(dynamic_cast<CTkSkinnedApp*>(app.get()), nullptr);
    ASSERT_NO_FATAL_FAILURE(
        ExpectElementSkins(typeid(CTkToolbarSkinClassic), typeid(CTkTabSkinClassic), typeid(CTkStatusbarSkinClassic)));
    // The skins each window made for itself stay the ones it hands out.
    CTkTabSkin* tabSkin = application->tabs.GetTabSkin();
    CTkStatusbarSkin* statusSkin = application->statusBar.GetStatusbarSkin();
    EXPECT_EQ(application->tabs.GetTabSkin(), tabSkin);
    EXPECT_EQ(application->statusBar.GetStatusbarSkin(), statusSkin);
    RepaintAll(application->frame->m_hWnd);
    ExpectNothingWaitsToBePainted();
    auto reference = std::filesystem::path(BRIMVALE_SOURCE_DIR) / "tests/toolkit/snapshots/app-classic-switched.png";
    ASSERT_TRUE(std::filesystem::exists(reference));
    auto taken = std::filesystem::path(BRIMVALE_SNAPSHOTS) / "app-plain-application.png";
    ASSERT_TRUE(platform::ui::SnapshotWindow(application->frame->m_hWnd, taken));
    testsupport::CompareWithReferenceIfKept(taken, "toolkit", "app-classic-switched");
}

} // namespace
