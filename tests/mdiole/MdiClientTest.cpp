// The "MDICLIENT" window and the default frame and child procedures, driven through the plain
// window calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/TestDriver.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Shapes.h"
#include "platform/user/Mdi.h"
#include "platform/user/Menus.h"
#include "platform/user/Snapshot.h"
#include "platform/user/User.h"
#include "platform/user/Timers.h"
#include "platform/user/WindowDC.h"
#include "tests/support/CaptionButtonPicture.h"
#include "tests/mdiole/MdiPictures.h"

namespace {

using platform::ui::TestDriver;

// Passed as the first child ID in CLIENTCREATESTRUCT; the children get FirstChild, FirstChild + 1
// and so on, and each child's window-menu item carries that same ID as its command.
constexpr UINT FirstChild = 0xFF00;
// The Windows virtual-key codes for Ctrl, Shift, F4 and F6, used when driving
// TranslateMDISysAccel.
constexpr int VkControl = 0x11, VkShift = 0x10, VkF4 = 0x73, VkF6 = 0x75;

// Shared with FrameProc, which must pass the client to DefFrameProcW; it is set in SetUp and
// cleared in TearDown.
HWND theClient = nullptr;
std::vector<std::string> activations; // "<title> on" / "<title> off" as WM_MDIACTIVATE arrives

// Copies each UTF-16 unit into one char, so only plain ASCII titles come out intact; all the
// titles used here are ASCII.
std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Everything the frame receives goes to the default frame procedure along with the client.
    // That procedure handles window-menu commands for children and the commands from the buttons a
    // maximised child lends the frame.
    return DefFrameProcW(hwnd, theClient, message, wParam, lParam);
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The lParam of WM_MDIACTIVATE is the window being activated, so comparing it with hwnd tells
    // the child gaining activation from the one losing it.
    if (message == WM_MDIACTIVATE)
        activations.push_back(Narrow(TestDriver::Text(hwnd)) + (reinterpret_cast<HWND>(lParam) == hwnd ? " on" : " off"));
    // Fills the client with the window colour, so the saved pictures show each child with a plain
    // filled client.
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
        EndPaint(hwnd, &paint);
        return 0;
    }
    // All other messages go to DefMDIChildProcW, and so does WM_MDIACTIVATE once it has been
    // recorded.
    return DefMDIChildProcW(hwnd, message, wParam, lParam);
}

void RegisterClasses()
{
    // The static initialiser runs once per process, so both classes are registered only once
    // however many tests run.
    static bool done = [] {
        WNDCLASSEXW info{};
        info.cbSize = sizeof info;
        info.lpfnWndProc = &FrameProc;
        info.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // The system colour index plus one, cast to a brush, is the Win32 way to give a class a
        // system-colour background.
        info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_3DFACE + 1));
        info.lpszClassName = u"MdiTestFrame";
        RegisterClassExW(&info);
        // The same structure is reused, and only the procedure and the class name change for the
        // child class.
        info.lpfnWndProc = &ChildProc;
        info.lpszClassName = u"MdiTestChild";
        RegisterClassExW(&info);
        return true;
    }();
    (void)done;
}

class MdiClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ui::InstallDrawing();
        TestDriver::Reset();
        RegisterClasses();
        activations.clear();
        menu = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuW(file, MF_STRING, 100, u"&Open");
        // This popup is where the client lists its children after the Cascade item, and
        // WindowMenuTexts reads it back from here.
        windowMenu = CreatePopupMenu();
        AppendMenuW(windowMenu, MF_STRING, 200, u"&Cascade");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu), u"&Window");
        frame = CreateWindowExW(0, u"MdiTestFrame", u"Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 480, 340,
                                nullptr, menu, nullptr, nullptr);
        ASSERT_NE(frame, nullptr);
        // The client receives the window menu and the first child ID through its creation
        // parameter.
        CLIENTCREATESTRUCT ccs{windowMenu, FirstChild};
        RECT area;
        GetClientRect(frame, &area);
        // The client fills the frame's client area, and WS_CLIPCHILDREN keeps its own painting off
        // its children.
        theClient = CreateWindowExW(WS_EX_CLIENTEDGE, u"MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                    0, 0, area.right, area.bottom, frame, nullptr, nullptr, &ccs);
        ASSERT_NE(theClient, nullptr);
        ShowWindow(frame, SW_SHOW);
        TestDriver::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The frame is destroyed only if its window still exists.
        if (IsWindow(frame))
            DestroyWindow(frame);
        TestDriver::PumpUntilIdle();
        // Cleared only after the frame is gone, so no FrameProc call made during destruction finds
        // the client missing.
        theClient = nullptr;
        TestDriver::Reset();
    }
    HWND NewChild(const char16_t* title, DWORD style = WS_VISIBLE)
    {
        // CW_USEDEFAULT for the position and size lets the client choose them.
        MDICREATESTRUCTW mcs{u"MdiTestChild", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, style, 0};
        return reinterpret_cast<HWND>(SendMessageW(theClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    }
    HWND Active(BOOL* maximized = nullptr)
    {
        // If lParam is not null, it receives whether the active child is maximised.
        return reinterpret_cast<HWND>(SendMessageW(theClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }
    std::vector<std::u16string> WindowMenuTexts()
    {
        std::vector<std::u16string> texts;
        // A checked entry gets " *" added, which marks the active child. With three children the
        // list is Cascade, an empty separator, and the three numbered titles.
        for (int i = 0; i < GetMenuItemCount(windowMenu); ++i) {
            WCHAR text[64] = {};
            GetMenuStringW(windowMenu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            bool checked = (GetMenuState(windowMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
            texts.push_back(std::u16string(text) + (checked ? u" *" : u""));
        }
        return texts;
    }
    HWND frame = nullptr;
    HMENU menu = nullptr;
    HMENU windowMenu = nullptr;
};

TEST_F(MdiClient, NewChildrenAreNumberedActivatedAndListedInTheWindowMenu)
{
    HWND one = NewChild(u"One");
    HWND two = NewChild(u"Two");
    HWND three = NewChild(u"Three");
    ASSERT_TRUE(one && two && three);
    // The last child created is active; each creation deactivated the child before it, as the
    // activations list records.
    EXPECT_EQ(Active(), three);
    EXPECT_EQ(GetDlgCtrlID(one), static_cast<int>(FirstChild));
    EXPECT_EQ(GetDlgCtrlID(three), static_cast<int>(FirstChild + 2));
    EXPECT_EQ(GetWindowLongW(one, GWL_EXSTYLE) & WS_EX_MDICHILD, static_cast<LONG>(WS_EX_MDICHILD));
    EXPECT_EQ(activations, (std::vector<std::string>{"One on", "One off", "Two on", "Two off", "Three on"}));
    // The empty string is the separator that the client put in front of the child entries.
    EXPECT_EQ(WindowMenuTexts(), (std::vector<std::u16string>{u"&Cascade", u"", u"&1 One", u"&2 Two", u"&3 Three *"}));
    // The window menu's item activates its child; the numbers close up when a child goes.
    SendMessageW(frame, WM_COMMAND, FirstChild, 0);
    EXPECT_EQ(Active(), one);
    SendMessageW(theClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_FALSE(IsWindow(one));
    EXPECT_NE(Active(), nullptr);
    // Destroying One renumbers the others: Two takes FirstChild and Three takes FirstChild + 1.
    // The menu is left with Cascade, the separator and two entries.
    EXPECT_EQ(GetDlgCtrlID(two), static_cast<int>(FirstChild));
    EXPECT_EQ(GetDlgCtrlID(three), static_cast<int>(FirstChild + 1));
    EXPECT_EQ(WindowMenuTexts().size(), 4u);
}

TEST_F(MdiClient, NextSkipsHiddenChildrenWhileAHiddenChildMayStayActive)
{
    HWND a = NewChild(u"A");
    HWND b = NewChild(u"B");
    HWND c = NewChild(u"C");
    ASSERT_EQ(Active(), c);
    ShowWindow(b, SW_HIDE);
    ShowWindow(c, SW_HIDE);
    // Hiding takes nothing away: C is still the active child.
    EXPECT_EQ(Active(), c);
    struct Step {
        WPARAM from;
        LPARAM previous;
        HWND expected;
    };
    // From the hidden active C, the only visible other child is A, in either direction.
    for (const Step& step : {Step{0, 0, a}, Step{0, 0, a}, Step{0, 1, a}}) {
        SendMessageW(theClient, WM_MDINEXT, step.from, step.previous);
        EXPECT_EQ(Active(), step.expected);
    }
    ShowWindow(b, SW_SHOW);
    // With B shown again, a forward step from A reaches B and the next one wraps back to A.
    SendMessageW(theClient, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), b);
    SendMessageW(theClient, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), a);
    // Only hidden children besides the active one: it stays.
    ShowWindow(b, SW_HIDE);
    SendMessageW(theClient, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), a);
}

TEST_F(MdiClient, AMaximisedChildLendsItsCaptionAndButtonsToTheFrame)
{
    HWND one = NewChild(u"One");
    HWND two = NewChild(u"Two");
    int itemsBefore = GetMenuItemCount(menu);
    // Maximising Two adds four items to the menu bar: the child's system menu at the front, and
    // minimise, restore and close at the end.
    SendMessageW(theClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(two), 0);
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), two);
    EXPECT_TRUE(maximized);
    // The frame's title becomes its own text, then " - [", the child's title and "]".
    EXPECT_EQ(TestDriver::Text(frame), u"Frame - [Two]");
    // The child's client fills the MDI client: its caption and frame lie outside.
    RECT clientArea, childClient;
    GetClientRect(theClient, &clientArea);
    GetClientRect(two, &childClient);
    EXPECT_EQ(childClient.right, clientArea.right);
    EXPECT_EQ(childClient.bottom, clientArea.bottom);
    POINT origin{0, 0};
    MapWindowPoints(two, theClient, &origin, 1);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    ASSERT_EQ(GetMenuItemCount(menu), itemsBefore + 4);
    EXPECT_EQ(GetSubMenu(menu, 0), GetSystemMenu(two, FALSE));
    std::vector<UINT> tail;
    // The system menu was inserted at index 0 and pushed the old items up by one, so indices
    // itemsBefore + 1 to itemsBefore + 3 are the three added buttons.
    for (int i = itemsBefore + 1; i < itemsBefore + 4; ++i)
        tail.push_back(GetMenuItemID(menu, i));
    EXPECT_EQ(tail, (std::vector<UINT>{static_cast<UINT>(SC_MINIMIZE), static_cast<UINT>(SC_RESTORE),
                                       static_cast<UINT>(SC_CLOSE)}));
    TestDriver::PumpUntilIdle();
    mditest::KeepPicture(frame, "mdi-child-maximised");

    // The frame's own title change keeps the child's part.
    SetWindowTextW(frame, u"Renamed");
    EXPECT_EQ(TestDriver::Text(frame), u"Renamed - [Two]");
    // Switching keeps the maximised look on the newly active child.
    SendMessageW(theClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_TRUE(IsZoomed(one));
    EXPECT_FALSE(IsZoomed(two));
    EXPECT_EQ(TestDriver::Text(frame), u"Renamed - [One]");
    EXPECT_EQ(GetSubMenu(menu, 0), GetSystemMenu(one, FALSE));
    EXPECT_EQ(GetMenuItemCount(menu), itemsBefore + 4);
    // The restore button in the bar restores through the frame.
    SendMessageW(frame, WM_COMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsZoomed(one));
    EXPECT_EQ(TestDriver::Text(frame), u"Renamed");
    EXPECT_EQ(GetMenuItemCount(menu), itemsBefore);
}

TEST_F(MdiClient, ClosingTheMaximisedChildGivesTheMenuBarBack)
{
    NewChild(u"One");
    // Created maximised, Two lends the bar its four items at once, and those items are included in
    // the count taken next.
    HWND two = NewChild(u"Two", WS_VISIBLE | WS_MAXIMIZE);
    int items = GetMenuItemCount(menu);
    EXPECT_TRUE(IsZoomed(two));
    // The close button of the bar sends the child its system command.
    SendMessageW(frame, WM_COMMAND, SC_CLOSE, 0);
    EXPECT_FALSE(IsWindow(two));
    HWND one = Active();
    ASSERT_NE(one, nullptr);
    // Closing the maximised child leaves the next active child maximised, so the lent items stay
    // until the last child closes.
    EXPECT_TRUE(IsZoomed(one));
    EXPECT_EQ(TestDriver::Text(frame), u"Frame - [One]");
    SendMessageW(frame, WM_COMMAND, SC_CLOSE, 0);
    EXPECT_EQ(Active(), nullptr);
    // With no child left the four lent items are removed, leaving items - 4.
    EXPECT_EQ(GetMenuItemCount(menu), items - 4);
    EXPECT_EQ(TestDriver::Text(frame), u"Frame");
}

TEST_F(MdiClient, SystemKeysCloseAndStepThroughChildren)
{
    HWND a = NewChild(u"A");
    HWND b = NewChild(u"B");
    HWND c = NewChild(u"C");
    struct Case {
        bool shift;
        int key;
        HWND expected;
    };
    // Ctrl is held through the test driver so TranslateMDISysAccel finds it down in the key state;
    // Shift is added only for the backward step.
    TestDriver::KeyDown(VkControl);
    TestDriver::PumpUntilIdle();
    // From C, Ctrl+F6 moves to B, and from B, Ctrl+Shift+F6 moves back to C.
    for (const Case& step : {Case{false, VkF6, b}, Case{true, VkF6, c}}) {
        if (step.shift) {
            TestDriver::KeyDown(VkShift);
            TestDriver::PumpUntilIdle();
        }
        // The message is built by hand and addressed to the frame; TranslateMDISysAccel acts on it
        // without it ever being posted.
        MSG msg{frame, WM_KEYDOWN, static_cast<WPARAM>(step.key), 0, 0, {}};
        EXPECT_TRUE(TranslateMDISysAccel(theClient, &msg));
        EXPECT_EQ(Active(), step.expected);
        if (step.shift) {
            TestDriver::KeyUp(VkShift);
            TestDriver::PumpUntilIdle();
        }
    }
    // Ctrl+F4 closes the active child, C.
    MSG close{frame, WM_KEYDOWN, static_cast<WPARAM>(VkF4), 0, 0, {}};
    EXPECT_TRUE(TranslateMDISysAccel(theClient, &close));
    EXPECT_FALSE(IsWindow(c));
    TestDriver::KeyUp(VkControl);
    TestDriver::PumpUntilIdle();
    // Without Ctrl the keys are the application's.
    MSG plain{frame, WM_KEYDOWN, static_cast<WPARAM>(VkF6), 0, 0, {}};
    // F6 without Ctrl is not translated, and every child is left as it was.
    EXPECT_FALSE(TranslateMDISysAccel(theClient, &plain));
    EXPECT_TRUE(IsWindow(a));
}

TEST_F(MdiClient, TileAndCascadeArrangeTheVisibleChildren)
{
    HWND a = NewChild(u"A");
    HWND b = NewChild(u"B");
    // Hidden is created visible and then hidden, so tiling and cascading must leave it out.
    HWND hidden = NewChild(u"Hidden");
    ShowWindow(hidden, SW_HIDE);
    RECT area;
    GetClientRect(theClient, &area);
    // Tiling two visible children vertically halves the width: in a client 460 wide, each child is
    // 230 wide, side by side at the same top.
    SendMessageW(theClient, WM_MDITILE, MDITILE_VERTICAL, 0);
    RECT ra = TestDriver::ScreenRect(a), rb = TestDriver::ScreenRect(b);
    EXPECT_EQ(ra.right - ra.left, area.right / 2);
    EXPECT_EQ(rb.right - rb.left, area.right / 2);
    EXPECT_NE(ra.left, rb.left);
    EXPECT_EQ(ra.top, rb.top);
    SendMessageW(theClient, WM_MDICASCADE, 0, 0);
    ra = TestDriver::ScreenRect(a);
    rb = TestDriver::ScreenRect(b);
    // The active child (B) ends last, one step down and right, on top.
    EXPECT_EQ(rb.left - ra.left, 20);
    EXPECT_EQ(rb.top - ra.top, 20);
    EXPECT_EQ(GetWindow(theClient, GW_CHILD), b);
}

TEST_F(MdiClient, BadRequestsAreRefusedQuietly)
{
    // A popup of the child class that was not created through the client, so the client must not
    // treat it as one of its children.
    HWND stranger = CreateWindowExW(0, u"MdiTestChild", u"Stranger", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    nullptr, nullptr);
    HWND a = NewChild(u"A");
    SendMessageW(theClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(stranger), 0);
    SendMessageW(theClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(stranger), 0);
    SendMessageW(theClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(stranger), 0);
    // A create request with a null structure returns 0 instead of a window.
    EXPECT_EQ(SendMessageW(theClient, WM_MDICREATE, 0, 0), 0);
    MDICREATESTRUCTW unknown{u"NoSuchClass", u"X", nullptr, 0, 0, 10, 10, WS_VISIBLE, 0};
    EXPECT_EQ(SendMessageW(theClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&unknown)), 0);
    EXPECT_EQ(Active(), a);
    EXPECT_TRUE(IsWindow(stranger));
    EXPECT_FALSE(IsZoomed(stranger));
    // A null message with the frame passed as the client is declined as well.
    EXPECT_FALSE(TranslateMDISysAccel(frame, nullptr));
    DestroyWindow(stranger);
}

} // namespace

namespace {

TEST_F(MdiClient, TheMouseActivatesAChildAndPressesTheLentButtons)
{
    HWND one = NewChild(u"One");
    HWND two = NewChild(u"Two");
    // Cascading leaves One's caption showing above and to the left of Two.
    SendMessageW(theClient, WM_MDICASCADE, 0, 0);
    TestDriver::PumpUntilIdle();
    mditest::KeepPicture(frame, "mdi-children-cascaded");
    // One lies under Two, cascaded up and left of it: a click on its visible caption activates it.
    RECT r = TestDriver::ScreenRect(one);
    // A point 30 pixels in and 8 pixels down from One's corner is taken to be on its caption,
    // clear of Two.
    TestDriver::Click(POINT{r.left + 30, r.top + 8});
    TestDriver::PumpUntilIdle();
    EXPECT_EQ(Active(), one);
    // Maximised, its close button sits at the right end of the frame's menu bar.
    SendMessageW(theClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(one), 0);
    TestDriver::PumpUntilIdle();
    // The close button lent to the bar is the last menu item, so its point is looked up by that
    // index.
    int last = GetMenuItemCount(menu) - 1;
    POINT close = TestDriver::MenuBarItemPoint(frame, last);
    RECT frameRect = TestDriver::ScreenRect(frame);
    // A point within 30 pixels of the frame's right edge shows that the button sits at the right
    // end of the bar.
    EXPECT_GT(close.x, frameRect.right - 30);
    TestDriver::Click(close);
    TestDriver::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(one));
    EXPECT_EQ(Active(), two);
}

TEST_F(MdiClient, AChildsCaptionButtonIsPushedWhileHeldOverItAndActsOnlyOnAReleaseOverIt)
{
    HWND one = NewChild(u"One");
    ASSERT_NE(one, nullptr);
    TestDriver::PumpUntilIdle();
    // Each case presses a caption button, drags off it and back, then releases either over it or
    // off it; only a release over the button acts.
    struct Case {
        LRESULT hit;
        bool releasedOver;
    } cases[] = {{HTCLOSE, false}, {HTMAXBUTTON, false}, {HTMINBUTTON, false}, {HTMAXBUTTON, true}, {HTCLOSE, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hit) + (c.releasedOver ? " released over it" : " released off it"));
        RECT box{};
        ASSERT_TRUE(platform::ui::CaptionButtonRect(one, c.hit, &box));
        const POINT over{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
        // A point 80 pixels left of and 60 pixels below the button's centre is taken to be off
        // every caption button.
        const POINT off{over.x - 80, over.y + 60};
        // Each button must start drawn normal, or the pushed look checked later would prove
        // nothing.
        ASSERT_TRUE(testsupport::CaptionButtonDrawnAs(one, c.hit, 0));
        std::vector<std::string> seen;
        auto look = [&](const char* when) {
            seen.push_back(std::string(when) + (testsupport::CaptionButtonDrawnAs(one, c.hit, DFCS_PUSHED) ? " pushed"
                                                    : testsupport::CaptionButtonDrawnAs(one, c.hit, 0)     ? " normal"
                                                                                                            : " neither"));
        };
        // Moving the tick count past the double-click time keeps this press from pairing with the
        // previous case's press as a double click.
        platform::ui::AdvanceTickCount(GetDoubleClickTime() + 1);
        // The press starts a modal tracking loop. Each queued step runs inside that loop, records
        // the button's look, moves the mouse and queues the next step, so the three looks are
        // taken in order before the release ends the loop.
        TestDriver::Press(WM_LBUTTONDOWN, over);
        TestDriver::QueueModalStep([&](HWND) {
            look("held");
            TestDriver::MoveMouse(off);
            TestDriver::QueueModalStep([&](HWND) {
                look("off");
                TestDriver::MoveMouse(over);
                TestDriver::QueueModalStep([&](HWND) {
                    look("back");
                    POINT at = c.releasedOver ? over : off;
                    TestDriver::MoveMouse(at);
                    TestDriver::Release(WM_LBUTTONDOWN, at);
                });
            });
        });
        // The pump drives the press and its nested steps until the tracking loop ends.
        TestDriver::PumpUntilIdle();
        EXPECT_EQ(seen, (std::vector<std::string>{"held pushed", "off normal", "back pushed"}));
        if (!c.releasedOver) {
            ASSERT_TRUE(IsWindow(one));
            EXPECT_TRUE(testsupport::CaptionButtonDrawnAs(one, c.hit, 0)) << "normal after the release";
            EXPECT_FALSE(IsZoomed(one) || IsIconic(one));
        } else if (c.hit == HTMAXBUTTON) {
            BOOL maximised = FALSE;
            EXPECT_EQ(Active(&maximised), one);
            EXPECT_TRUE(maximised);
            SendMessageW(theClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(one), 0);
            TestDriver::PumpUntilIdle();
        } else {
            EXPECT_FALSE(IsWindow(one)) << "the close box closed the child";
        }
    }
    // At the end the mouse is left at a point near the screen's corner.
    TestDriver::MoveMouse(POINT{5, 5});
    TestDriver::PumpUntilIdle();
}

} // namespace
