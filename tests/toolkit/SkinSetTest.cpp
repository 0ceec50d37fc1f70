// The skin sets, the skinned application and the one rule by which windows find their element
// skin.

#include <map>
#include <memory>
#include <typeinfo>

#include "platform/base/ModuleTable.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/Wnd.h"
#include "platform/user/User.h"
#include "platform/user/WindowClass.h"
#include "tests/toolkit/SkinTestSupport.h"
#include "toolkit/DockbarSkin2003.h"
#include "toolkit/DockbarSkinClassic.h"
#include "toolkit/ElementSkin.h"
#include "toolkit/MenuSkins.h"
#include "toolkit/FrameSkin2003.h"
#include "toolkit/FrameSkinClassic.h"
#include "toolkit/MiniFrameSkinClassic.h"
#include "toolkit/MiniFrameSkinXP.h"
#include "toolkit/ShortcutBarSkin2003.h"
#include "toolkit/ShortcutBarSkinClassic.h"
#include "toolkit/Skin2003.h"
#include "toolkit/SkinClassic.h"
#include "toolkit/SkinnedApp.h"
#include "toolkit/StatusbarSkins.h"
#include "toolkit/TabSkins.h"
#include "toolkit/ToolbarSkin2003.h"
#include "toolkit/ToolbarSkinClassic.h"
#include "toolkit/UxTheme.h"

namespace {

using skintest::SkinTest;

// Returns the current set after selecting name, or null when the selection fails, so a case
// asserts on one pointer.
CTkSkin* Held(CTkSkinnedApp& app, LPCWSTR name)
{
    if (!app.SelectSkin(name))
        return nullptr;
    return app.GetCurrentSkin();
}

// Gives the pointee's dynamic type, or typeid(nullptr) for a null pointer, so an empty slot
// compares unequal to every skin class instead of being dereferenced.
template <class T> const std::type_info& TypeOf(T* object) { return object ? typeid(*object) : typeid(nullptr); }

TEST_F(SkinTest, EachSetFillsItsSlotsAndTheApplicationStartsWithOfficeXP)
{
    CTkSkinnedApp app;
    ASSERT_NE(app.GetCurrentSkin(), nullptr);
    EXPECT_EQ(app.GetCurrentSkin()->GetName(), CString(u"Office XP"));
    EXPECT_EQ(TypeOf(app.GetCurrentSkin()->GetToolbarSkin()), typeid(CTkToolbarSkinXP));
    // A fresh application already holds Office XP as current, with type code 1.
    EXPECT_EQ(app.GetCurrentSkinType(), 1);

    // There is one row per set, giving the class expected in each slot. Office 2003 shares type
    // code 1 with Office XP and keeps the XP class in its second toolbar slot and mini frame. It
    // is the only set whose shortcut bar disallows animation.
    struct Case {
        LPCWSTR name;
        int type;
        const std::type_info& toolbar;
        const std::type_info& secondToolbar;
        const std::type_info& shortcutBar;
        BOOL animation;
        const std::type_info& statusBar;
        const std::type_info& tab;
        const std::type_info& menu;
        const std::type_info& dockbar;
        const std::type_info& miniFrame;
        const std::type_info& frame;
    } cases[] = {
        {u"Classic", 0, typeid(CTkToolbarSkinClassic), typeid(CTkToolbarSkinClassic), typeid(CTkShortcutBarSkinClassic), TRUE,
            typeid(CTkStatusbarSkinClassic), typeid(CTkTabSkinClassic), typeid(CTkMenuSkinClassic),
            typeid(CTkDockbarSkinClassic), typeid(CTkMiniFrameSkinClassic), typeid(CTkFrameSkinClassic)},
        {u"Office XP", 1, typeid(CTkToolbarSkinXP), typeid(CTkToolbarSkinXP), typeid(CTkShortcutBarSkinXP), TRUE,
            typeid(CTkStatusbarSkinXP), typeid(CTkTabSkinXP), typeid(CTkMenuSkinXP),
            typeid(CTkDockbarSkinXP), typeid(CTkMiniFrameSkinXP), typeid(CTkFrameSkinXP)},
        {u"Office 2003", 1, typeid(CTkToolbarSkin2003), typeid(CTkToolbarSkinXP), typeid(CTkShortcutBarSkin2003), FALSE,
            typeid(CTkStatusbarSkin2003), typeid(CTkTabSkin2003), typeid(CTkMenuSkin2003),
            typeid(CTkDockbarSkin2003), typeid(CTkMiniFrameSkinXP), typeid(CTkFrameSkin2003)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << (&c - cases));
        CTkSkin* skin = Held(app, c.name);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->GetName(), CString(c.name));
        EXPECT_EQ(skin->GetType(), c.type);
        EXPECT_EQ(app.GetCurrentSkinType(), c.type);
        EXPECT_EQ(TypeOf(skin->GetToolbarSkin()), c.toolbar);
        EXPECT_EQ(TypeOf(skin->GetSecondToolbarSkin()), c.secondToolbar);
        EXPECT_EQ(TypeOf(skin->GetShortcutBarSkin()), c.shortcutBar);
        EXPECT_EQ(skin->GetShortcutBarSkin()->AnimationAllowed, c.animation);
        // In each of the three sets the two toolbar slots are distinct objects, even where both
        // hold the same class.
        EXPECT_NE(skin->GetToolbarSkin(), skin->GetSecondToolbarSkin());
        // The kinds the later parts bring stay empty until then.
        EXPECT_EQ(TypeOf(skin->GetMenuSkin()), c.menu);
        EXPECT_EQ(TypeOf(skin->GetTabSkin()), c.tab);
        EXPECT_EQ(TypeOf(skin->GetStatusbarSkin()), c.statusBar);
        EXPECT_EQ(TypeOf(skin->GetDockbarSkin()), c.dockbar);
        EXPECT_EQ(TypeOf(skin->GetMiniFrameSkin()), c.miniFrame);
        EXPECT_EQ(TypeOf(skin->GetFrameSkin()), c.frame);
        EXPECT_TRUE(skin->GetProperties().IsEmpty());
    }
}

// Names match exactly, so a wrong case or a trailing space fails. A failed selection leaves no
// current set but keeps the last selected type code. Reselecting the current name succeeds.
TEST_F(SkinTest, SelectingANameIsExactAndAnUnknownOneLeavesEveryWindowItsOwnClassicSkin)
{
    CTkSkinnedApp app;
    std::unique_ptr<CTkToolbarSkinClassic> own;
    struct Step {
        LPCWSTR name;
        BOOL selected;
        const std::type_info& toolbar; // what the getter gives after the step
        int type;                      // the stored type code after it
    } steps[] = {
        {u"Office 2003", 1, typeid(CTkToolbarSkin2003), 1},
        {u"office xp", 0, typeid(CTkToolbarSkinClassic), 1},
        {u"Classic", 1, typeid(CTkToolbarSkinClassic), 0},
        {u"Classic", 1, typeid(CTkToolbarSkinClassic), 0},
        {u"Office XP ", 0, typeid(CTkToolbarSkinClassic), 0},
        {u"Office XP", 1, typeid(CTkToolbarSkinXP), 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << (&step - steps));
        EXPECT_EQ(app.SelectSkin(step.name), step.selected);
        // With a current set the getter's slot comes back; with none, a Classic toolbar skin is
        // made into own, and that same object returns on later calls.
        CTkToolbarSkin* skin = TkGetElementSkin(&CTkSkin::GetToolbarSkin, own);
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(TypeOf(skin), step.toolbar);
        EXPECT_EQ(app.GetCurrentSkinType(), step.type);
        if (step.selected) {
            EXPECT_EQ(skin, app.GetCurrentSkin()->GetToolbarSkin());
        } else {
            EXPECT_EQ(app.GetCurrentSkin(), nullptr);
            EXPECT_EQ(skin, own.get()) << "the window's own skin, not the Classic set's";
            EXPECT_EQ(TkGetElementSkin(&CTkSkin::GetToolbarSkin, own), skin) << "made once";
        }
    }
}

// A framework application with no skin sets, under which windows keep their own skins.
class PlainApp : public CWinApp {
};

// A run-time subclass of CTkSkinnedApp, which the test shows still hands out its sets.
class DerivedSkinnedApp : public CTkSkinnedApp {
    DECLARE_DYNAMIC(DerivedSkinnedApp)
};
IMPLEMENT_DYNAMIC(DerivedSkinnedApp, CTkSkinnedApp)

TEST_F(SkinTest, OnlyASkinnedApplicationHandsOutItsSets)
{
    std::unique_ptr<CTkShortcutBarSkinClassic> ownShortcut;
    std::unique_ptr<CTkToolbarSkinClassic> ownToolbar;
    {
        // No application object at all.
        CTkShortcutBarSkin* first = TkGetElementSkin(&CTkSkin::GetShortcutBarSkin, ownShortcut);
        EXPECT_EQ(first, ownShortcut.get());
        EXPECT_TRUE(first->AnimationAllowed);
    }
    {
        // A plain CWinApp hands out nothing either: both calls return ownToolbar's object, made
        // once.
        PlainApp app;
        CTkToolbarSkin* first = TkGetElementSkin(&CTkSkin::GetToolbarSkin, ownToolbar);
        EXPECT_EQ(TkGetElementSkin(&CTkSkin::GetToolbarSkin, ownToolbar), first);
        EXPECT_EQ(first, ownToolbar.get());
        EXPECT_EQ(TkGetElementSkin(&CTkSkin::GetShortcutBarSkin, ownShortcut), ownShortcut.get());
    }
    {
        DerivedSkinnedApp app;
        EXPECT_EQ(TkGetElementSkin(&CTkSkin::GetToolbarSkin, ownToolbar), app.GetCurrentSkin()->GetToolbarSkin());
        EXPECT_EQ(TypeOf(TkGetElementSkin(&CTkSkin::GetShortcutBarSkin, ownShortcut)), typeid(CTkShortcutBarSkinXP));
    }
    {
        // CTkSkinnedApp supports dynamic creation, and the object made that way is a CWinApp.
        std::unique_ptr<CObject> created(RUNTIME_CLASS(CTkSkinnedApp)->CreateObject());
        ASSERT_NE(created, nullptr);
        EXPECT_TRUE(created->IsKindOf(RUNTIME_CLASS(CWinApp)));
    }
}

// A set that counts its own destruction.
class CountedSkin : public CTkSkin {
public:
    CountedSkin(LPCWSTR name, int& deleted) : m_deleted(deleted) { m_strName = name; }
    ~CountedSkin() override { ++m_deleted; }

private:
    // Refers to the test's counter, which must outlive every CountedSkin so the destructor's
    // increment lands.
    int& m_deleted;
};

// Adding a set under a held name keeps the replaced set alive until the application is destroyed.
// It also clears the current set if the replaced one was current. Re-adding the same pointer
// changes nothing, and the final count of 2 shows each set is deleted once.
TEST_F(SkinTest, ASetAddedOverAHeldNameReplacesItWithoutLeakingOrDanglingTheCurrentSet)
{
    // Declared outside the application's scope so the count can be read after its destructor runs.
    int deleted = 0;
    {
        CTkSkinnedApp app;
        auto* first = new CountedSkin(u"Mine", deleted);
        app.AddSkin(first);
        ASSERT_TRUE(app.SelectSkin(u"Mine"));
        auto* second = new CountedSkin(u"Mine", deleted);
        app.AddSkin(second);
        EXPECT_EQ(deleted, 0) << "the replaced set is kept until the application goes";
        EXPECT_EQ(app.GetCurrentSkin(), nullptr) << "the replaced set was current";
        ASSERT_TRUE(app.SelectSkin(u"Mine"));
        EXPECT_EQ(app.GetCurrentSkin(), second);
        // The same set again changes nothing.
        app.AddSkin(second);
        EXPECT_EQ(app.GetCurrentSkin(), second);
    }
    EXPECT_EQ(deleted, 2);
}

// Counts the relayout a skin switch sends each window of the main window's tree.
struct Relayouts {
    int sizes = 0;
    int frameChanges = 0;
};
// A window procedure takes no captured state, so the recorder reaches the map through this
// pointer. While it is null, as during window creation and after the test, nothing is counted.
std::map<HWND, Relayouts>* relayouts = nullptr;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (relayouts && message == WM_SIZE)
        ++(*relayouts)[hwnd].sizes;
    // WM_NCCALCSIZE stands for a frame change, as SetWindowPos with SWP_FRAMECHANGED sends it.
    if (relayouts && message == WM_NCCALCSIZE)
        ++(*relayouts)[hwnd].frameChanges;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(SkinTest, SelectingASetLaysOutTheMainWindowAndItsChildrenAgain)
{
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = &RecordingProc;
    cls.lpszClassName = u"SkinRelayoutProbe";
    RegisterClassExW(&cls);
    CTkSkinnedApp app;
    // Three levels, so the grandchild shows the relayout reaches every descendant, not only direct
    // children.
    HWND main = CreateWindowExW(0, u"SkinRelayoutProbe", u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
        nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExW(0, u"SkinRelayoutProbe", u"child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, main, nullptr,
        nullptr, nullptr);
    HWND grandchild = CreateWindowExW(0, u"SkinRelayoutProbe", u"grandchild", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
        child, nullptr, nullptr, nullptr);
    CWnd mainObject;
    mainObject.Attach(main);
    // m_pMainWnd takes a CWnd, so one is attached to the raw handle to name the main window.
    app.m_pMainWnd = &mainObject;

    std::map<HWND, Relayouts> seen;
    // Counting starts only now, so the messages of window creation are left out.
    relayouts = &seen;
    EXPECT_TRUE(app.SelectSkin(u"Office 2003"));
    for (HWND hwnd : {main, child, grandchild}) {
        EXPECT_EQ(seen[hwnd].sizes, 1);
        EXPECT_EQ(seen[hwnd].frameChanges, 1);
    }
    // An unknown name lays out nothing; a maximised window gets its frame but no WM_SIZE.
    seen.clear();
    EXPECT_FALSE(app.SelectSkin(u"Office 2007"));
    EXPECT_TRUE(seen.empty());
    // Once maximised, the main window sees WM_NCCALCSIZE but no WM_SIZE on a switch, while its
    // child still gets one.
    ShowWindow(main, SW_MAXIMIZE);
    seen.clear();
    EXPECT_TRUE(app.SelectSkin(u"Classic"));
    EXPECT_EQ(seen[main].sizes, 0);
    EXPECT_EQ(seen[main].frameChanges, 1);
    EXPECT_EQ(seen[child].sizes, 1);
    // Teardown stops counting and drops the application's pointer first. It then detaches the CWnd
    // from the handle and destroys the main window, which takes its descendants with it.
    relayouts = nullptr;
    app.m_pMainWnd = nullptr;
    mainObject.Detach();
    DestroyWindow(main);
}

// Constructing a 2003 set loads UxTheme and Msimg32, and destroying it releases them. Without
// Msimg32, or with GradientFill hidden, the set reports no gradient fill. The last check shows no
// Msimg32 handle stays from either case.
TEST_F(SkinTest, TheOffice2003SetHoldsItsLibrariesOnlyWhileItLives)
{
    ASSERT_EQ(GetModuleHandleW(u"UxTheme.dll"), nullptr);
    ASSERT_EQ(GetModuleHandleW(u"Msimg32.dll"), nullptr);
    {
        CTkSkin2003 skin;
        EXPECT_NE(GetModuleHandleW(u"UxTheme.dll"), nullptr);
        EXPECT_NE(GetModuleHandleW(u"Msimg32.dll"), nullptr);
        EXPECT_TRUE(skin.HasGradientFill());
    }
    EXPECT_EQ(GetModuleHandleW(u"UxTheme.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleW(u"Msimg32.dll"), nullptr);

    struct Case {
        const char* what;
        bool msimg32;
        const char* hidden;
        BOOL gradientFill;
    } cases[] = {
        {"no Msimg32", false, "", FALSE},
        {"no GradientFill", true, "msimg32.dll!GradientFill", FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile.msimg32Present = c.msimg32;
        // An entry names a hidden export as module!function.
        profile.hiddenExports = {c.hidden};
        Apply();
        CTkSkin2003 skin;
        EXPECT_EQ(skin.HasGradientFill(), c.gradientFill);
    }
    EXPECT_EQ(GetModuleHandleW(u"Msimg32.dll"), nullptr);
}

// Only version 5.1 with themes on counts as active, and only with UxTheme exporting IsThemeActive
// and IsAppThemed and common controls 6 reporting its version. Windows 2000, Server 2003 and Vista
// fail on version alone.
TEST_F(SkinTest, XpThemesAreActiveOnlyOnWindowsXPWithAStyleAndCommonControlsSix)
{
    struct Case {
        const char* what;
        DWORD major, minor;
        bool themes, uxTheme;
        const char* hidden;
        DWORD comctlMajor;
        bool dllGetVersion;
        BOOL active;
    } cases[] = {
        {"XP themed", 5, 1, true, true, "", 6, true, 1},
        {"XP classic look", 5, 1, false, true, "", 6, true, 0},
        {"Windows 2000", 5, 0, true, true, "", 6, true, 0},
        {"Server 2003", 5, 2, true, true, "", 6, true, 0},
        {"Vista", 6, 0, true, true, "", 6, true, 0},
        {"no UxTheme", 5, 1, true, false, "", 6, true, 0},
        {"no IsThemeActive", 5, 1, true, true, "uxtheme.dll!IsThemeActive", 6, true, 0},
        {"no IsAppThemed", 5, 1, true, true, "uxtheme.dll!IsAppThemed", 6, true, 0},
        {"common controls 5.81", 5, 1, true, true, "", 5, true, 0},
        {"no version export", 5, 1, true, true, "", 6, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the default environment so no field of an earlier case carries
        // over.
        profile = platform::ui::DefaultEnvironment();
        profile.majorVersion = c.major;
        profile.minorVersion = c.minor;
        profile.themesActive = c.themes;
        profile.uxThemePresent = c.uxTheme;
        profile.hiddenExports = {c.hidden};
        profile.commonControlsMajor = c.comctlMajor;
        // Common controls major 5 is given minor 81, that is 5.81.
        profile.commonControlsMinor = c.comctlMajor == 5 ? 81 : 0;
        profile.dllGetVersionPresent = c.dllGetVersion;
        Apply();
        EXPECT_EQ(IsXpThemeActive(), c.active);
        // Nothing stays loaded: each call probes again.
        EXPECT_EQ(GetModuleHandleW(u"UxTheme.dll"), nullptr);
        EXPECT_NE(GetModuleHandleW(u"comctl32.dll"), nullptr) << "the linked library stays";
    }
}

} // namespace
