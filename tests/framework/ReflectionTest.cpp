/*
 * Tests message reflection. A notification that a parent receives from a control is first offered
 * back to the control's own object through its reflect entries. This covers WM_COMMAND, WM_NOTIFY,
 * colour requests, owner drawing and scrolling. Plain reflect handlers keep the message. _EX
 * handlers pass it on to the parent when they return FALSE, and a colour handler passes it on by
 * returning no brush. Send builds each kind of message as a control would and sends it to
 * ParentWnd, whose handlers record what reaches them in the shared handled vector. The table
 * checks both the calls made and the value returned. A second test has an owner-drawn list box
 * draw and measure its own items.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/framework/ControlWrappers.h"
#include "platform/user/User.h"
#include "tests/framework/WindowTestSupport.h"

namespace {

using fwtest::NotifyRecord;
using fwtest::WindowTest;

// Each handler appends who ran and, for the parent, the id or kind it saw. Cases compare the whole
// vector, so order matters.
std::vector<std::string> handled;

constexpr WORD EditChange = 0x0300;
constexpr int ClickCode = -2;
constexpr UINT CtlColorEdit = 0x0133;
constexpr UINT OwnerDrawButton = 4;
constexpr UINT OwnerDrawMenu = 1;
// These brush values are only compared as returned results, so any two distinct non-null handles
// would do.
HBRUSH const ChildBrush = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(0x99));
HBRUSH const ParentBrush = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(0x77));

// A control that takes its notifications back: plainly, or with _EX answering `answer`.
class ReflectingChild : public CWnd {
public:
    void OnChange() { handled.push_back("child"); }
    // *result becomes the value that SendMessageW returns for WM_NOTIFY, which is the 5 in the
    // table.
    void OnClick(NMHDR*, LRESULT* result)
    {
        handled.push_back("child");
        *result = 5;
    }
    // kind arrives as 1 for the CtlColorEdit message that Send uses, as the "child 1" row shows.
    HBRUSH CtlColor(CDC*, UINT kind)
    {
        handled.push_back("child " + std::to_string(kind));
        return ChildBrush;
    }
    void DrawItem(LPDRAWITEMSTRUCT) { handled.push_back("child"); }
    // code is the low word of wParam, so Send's MAKEWPARAM(1, 0) arrives as 1.
    void HScroll(UINT code, UINT) { handled.push_back("child " + std::to_string(code)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingChild, CWnd)
    ON_CONTROL_REFLECT(EditChange, &ReflectingChild::OnChange)
    ON_NOTIFY_REFLECT(ClickCode, &ReflectingChild::OnClick)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()

class ExChild : public CWnd {
public:
    explicit ExChild(BOOL answer) : answer(answer) { }
    // TRUE keeps the notification; FALSE lets the parent's handler run too, and the parent's
    // answer is returned.
    BOOL OnChange()
    {
        handled.push_back("child ex");
        return answer;
    }
    BOOL OnClick(NMHDR*, LRESULT* result)
    {
        handled.push_back("child ex");
        *result = 6;
        return answer;
    }
    // No brush: the parent chooses the colours.
    HBRUSH CtlColor(CDC*, UINT)
    {
        handled.push_back("child ex");
        return answer ? ChildBrush : nullptr;
    }
    BOOL answer;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ExChild, CWnd)
    ON_CONTROL_REFLECT_EX(EditChange, &ExChild::OnChange)
    ON_NOTIFY_REFLECT_EX(ClickCode, &ExChild::OnClick)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class ParentWnd : public CWnd {
public:
    // The range entries cover ids 1 to 9, so id reports which control sent the message.
    void OnChange(UINT id) { handled.push_back("parent " + std::to_string(id)); }
    void OnClick(UINT id, NMHDR* header, LRESULT* result)
    {
        // idFrom is read back from the header that Send built, so it repeats the control's id.
        handled.push_back("parent " + std::to_string(id) + " " +
                          std::to_string(reinterpret_cast<NotifyRecord*>(header)->idFrom));
        *result = 9;
    }
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT kind)
    {
        handled.push_back("parent " + std::to_string(kind));
        return ParentBrush;
    }
    // For a menu item Send passes 0 as wParam, so id is 0.
    void OnDrawItem(int id, LPDRAWITEMSTRUCT) { handled.push_back("parent " + std::to_string(id)); }
    void OnHScroll(UINT code, UINT, CScrollBar* bar)
    {
        // The only case that reaches here is the plain CWnd silent, and the table expects bar to
        // be null for it.
        handled.push_back("parent " + std::to_string(code) + (bar ? " bar" : " no bar"));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ParentWnd, CWnd)
    ON_CONTROL_RANGE(EditChange, 1, 9, &ParentWnd::OnChange)
    ON_NOTIFY_RANGE(ClickCode, 1, 9, &ParentWnd::OnClick)
    ON_WM_CTLCOLOR()
    ON_WM_DRAWITEM()
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

enum class Kind { Command, Notify, CtlColor, DrawItem, MenuDrawItem, Scroll };
// Indexed by Kind's value, so the names must stay in the order of the enum.
const char* KindName(Kind kind)
{
    static const char* names[] = {"command", "notify", "ctlcolor", "drawitem", "menu drawitem", "scroll"};
    return names[static_cast<int>(kind)];
}

// Builds the message that the control with this id would send. notify and item are built for every
// kind, but only the Notify and the two draw-item kinds read them. Both live until SendMessageW
// returns, which is as long as the pointers are used.
LRESULT Send(HWND parent, HWND child, int id, Kind kind)
{
    NotifyRecord notify{child, static_cast<UINT_PTR>(id), static_cast<UINT>(ClickCode)};
    DRAWITEMSTRUCT item{OwnerDrawButton, static_cast<UINT>(id), 0, 0, 0, child, nullptr, {}, 0};
    switch (kind) {
    case Kind::Command:
        // The id goes in the low word, the notification code in the high word, and the control's
        // handle in lParam.
        return SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, EditChange), reinterpret_cast<LPARAM>(child));
    case Kind::Notify:
        return SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&notify));
    case Kind::CtlColor:
        return SendMessageW(parent, CtlColorEdit, 0, reinterpret_cast<LPARAM>(child));
    case Kind::DrawItem:
        return SendMessageW(parent, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
    case Kind::MenuDrawItem:
        // A menu item has no control window, so hwndItem is cleared and wParam is 0. The table's
        // id of 7 belongs to no child, yet the parent still gets the message.
        item.CtlType = OwnerDrawMenu;
        item.hwndItem = nullptr;
        return SendMessageW(parent, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
    case Kind::Scroll:
        // Scroll code 1 in the low word, position 0 in the high word.
        return SendMessageW(parent, WM_HSCROLL, MAKEWPARAM(1, 0), reinterpret_cast<LPARAM>(child));
    }
    // Not reached for any of the six kinds; it keeps every path returning a value.
    return 0;
}

TEST_F(WindowTest, NotificationsGoToTheChildFirstAndAnExHandlerMayPassThemOn)
{
    ParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    ReflectingChild reflecting;
    ExChild keeps(TRUE), passes(FALSE);
    CWnd silent;
    ASSERT_TRUE(reflecting.Create(nullptr, u"", WS_VISIBLE, RECT{0, 0, 20, 20}, &parent, 1));
    ASSERT_TRUE(keeps.Create(nullptr, u"", WS_VISIBLE, RECT{0, 20, 20, 40}, &parent, 2));
    ASSERT_TRUE(passes.Create(nullptr, u"", WS_VISIBLE, RECT{0, 40, 20, 60}, &parent, 3));
    ASSERT_TRUE(silent.Create(nullptr, u"", WS_VISIBLE, RECT{0, 60, 20, 80}, &parent, 4));
    HWND native = CreateWindowExW(0, u"BrimvaleWnd", u"", WS_CHILD, 0, 80, 20, 20, parent,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(5)), nullptr, nullptr);
    ASSERT_TRUE(native);
    const auto brush = [](HBRUSH b) { return reinterpret_cast<LRESULT>(b); };
    const struct {
        HWND child;
        int id;
        Kind kind;
        std::vector<std::string> calls;
        // What SendMessageW returns: 1 for a handled WM_COMMAND, the handler's *result for
        // WM_NOTIFY, a brush for colour, and TRUE for drawing.
        LRESULT result;
    } cases[] = {
        {reflecting, 1, Kind::Command, {"child"}, 1},
        {reflecting, 1, Kind::Notify, {"child"}, 5},
        {reflecting, 1, Kind::CtlColor, {"child 1"}, brush(ChildBrush)},
        {reflecting, 1, Kind::DrawItem, {"child"}, TRUE},
        {reflecting, 1, Kind::Scroll, {"child 1"}, 0},
        {keeps, 2, Kind::Command, {"child ex"}, 1},
        {keeps, 2, Kind::Notify, {"child ex"}, 6},
        {keeps, 2, Kind::CtlColor, {"child ex"}, brush(ChildBrush)},
        // FALSE from an _EX handler: the parent has it too, and its answer is the one returned.
        {passes, 3, Kind::Command, {"child ex", "parent 3"}, 1},
        {passes, 3, Kind::Notify, {"child ex", "parent 3 3"}, 9},
        {passes, 3, Kind::CtlColor, {"child ex", "parent 1"}, brush(ParentBrush)},
        // Children that take nothing back, attached or not.
        {silent, 4, Kind::Command, {"parent 4"}, 1},
        {silent, 4, Kind::Notify, {"parent 4 4"}, 9},
        {silent, 4, Kind::DrawItem, {"parent 4"}, TRUE},
        {silent, 4, Kind::Scroll, {"parent 1 no bar"}, 0},
        {native, 5, Kind::Command, {"parent 5"}, 1},
        {native, 5, Kind::CtlColor, {"parent 1"}, brush(ParentBrush)},
        // A menu's owner drawing has no control to go back to.
        {reflecting, 7, Kind::MenuDrawItem, {"parent 0"}, TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KindName(c.kind)) + " from control " + std::to_string(c.id));
        handled.clear();
        EXPECT_EQ(Send(parent, c.child, c.id, c.kind), c.result);
        EXPECT_EQ(handled, c.calls);
    }
    parent.DestroyWindow();
}

} // namespace

namespace {

// An owner-drawn list box whose object keeps what it was asked.
class OwnListBox : public CListBox {
public:
    std::vector<std::string> calls;
    // itemID is the item's index, so the two added strings draw as 0 and 1.
    void DrawItem(LPDRAWITEMSTRUCT item) override { calls.push_back("draw " + std::to_string(static_cast<int>(item->itemID))); }
    void MeasureItem(LPMEASUREITEMSTRUCT item) override
    {
        calls.push_back("measure");
        // The list keeps 17 as the fixed height of its items, which GetItemHeight(0) reads back.
        item->itemHeight = 17;
    }
};

// A list box's parent hands the drawing and measuring of its items back to the list's object;
// the parent's own owner-draw handler never sees them.
TEST_F(WindowTest, AnOwnerDrawnListBoxDrawsAndMeasuresItsOwnItems)
{
    // Cleared because entries from the first test are still in the shared vector.
    handled.clear();
    ParentWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
    OwnListBox list;
    // With LBS_OWNERDRAWFIXED the list asks its parent once to measure and then to draw each item.
    // The parent hands both requests back to list.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, RECT{0, 0, 200, 100}, &parent, 5));
    list.AddString(u"first");
    list.AddString(u"second");
    // The items are drawn only when the visible list paints, so messages are pumped before the
    // calls are checked.
    platform::ui::TestDriver::PumpUntilIdle();
    EXPECT_EQ(list.GetItemHeight(0), 17);
    EXPECT_EQ(list.calls, (std::vector<std::string>{"measure", "draw 0", "draw 1"}));
    // The parent still chooses the list's colours, but draws none of its items.
    EXPECT_EQ(std::count(handled.begin(), handled.end(), "parent 5"), 0);
}

} // namespace
